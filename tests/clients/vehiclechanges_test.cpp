// Change Vehicle Rego and Change Vehicle Owner through the Vehicle menu, with a failure of the
// second file's commit.
#include "clients/vehiclechanges.h"

#include <string>
#include <vector>

#include "clients/vehicles.h"
#include "core/indexfiles.h"
#include "platform/files.h"
#include "support/clientui_fixture.h"

namespace ut = plat::uitest;

namespace {

// Gives ABC a record of each kind that can carry a rego, next to KEEP of the same client, whose
// records must survive every change untouched. Client 1002 starts without vehicles and can receive
// one; client 1003 holds TAKEN, a rego that must be refused.
class VehicleChangesTest : public ClientUiTest {
 protected:
  void SetUp() override {
    ClientUiTest::SetUp();
    WriteRecords("1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "1001"), Vehicle("KEEP", "1002"),
                              "o20240101" + S + "77" + S + "ABC" + S + "Open job" + G + "notes" + G + "l" + S + "L1",
                              "u20240102" + S + "78" + S + "ABC" + S + "Quote", "o20240103" + S + "79" + S + "KEEP",
                              "i20231201" + S + "60" + S + "ABC" + S + "Done" + S + "50.00" + S + S + "1001",
                              "q20231202" + S + "61" + S + "ABC", "s20240601" + S + "ABC" + S + "Service",
                              "s20240602" + S + "KEEP" + S + "Service", "hABC" + G + "belt", "RABC" + S + "Old",
                              "p20231205" + S + "Cash" + S + S + S + S + S + "50.00"});
    WriteRecords("1002.wsc", {"nGreen" + S + "Bo"});
    WriteRecords("1003.wsc", {"nWhite" + S + "Cy", Vehicle("TAKEN", "1003")});
    // Has to follow the last WriteRecords: the records went straight into the files, and indexes
    // built earlier would not hold them.
    RebuildIndexes();
  }
  // Fields count from 1, so f[0] stays unused and the type letter "r" is part of field 1.
  static std::string Vehicle(const std::string& rego, const std::string& number) {
    FieldArray f(16);
    f[1] = "r" + rego;
    f[2] = "Mazda";
    f[3] = "3";
    f[15] = number;
    return JoinRecord(f);
  }
  // The vehicle finder's row of a rego (rows sorted by rego).
  int RowOf(const std::string& rego) {
    std::vector<std::string> regos;
    for (const std::string& file : {"1001.wsc", "1003.wsc"})
      for (const std::string& r : ReadRecords(file))
        if (r[0] == 'r') regos.push_back(GetField(r, 1).substr(1));
    std::sort(regos.begin(), regos.end());
    return static_cast<int>(std::find(regos.begin(), regos.end(), rego) - regos.begin());
  }
};

// The input is queued under the title of the dialog it is meant for, before ChangeVehicleRego
// opens any of them. The first two regos are refused and the dialog waits for another, so three
// entries give three messages. Typed letters count as capitals: "abc" is the same rego as ABC.
TEST_F(VehicleChangesTest, RegoChangeRenamesTheOpenBusinessOnly) {
  ut::PickRow(103, RowOf("ABC"), "Change Rego for Vehicle");
  ut::Click(1, "Change Rego for Vehicle");
  ut::TypeText(105, "abc", "Change Rego");
  ut::Click(1, "Change Rego");
  ut::TypeText(105, "taken", "Change Rego");
  ut::Click(1, "Change Rego");
  ut::TypeText(105, "new9", "Change Rego");
  ut::Click(1, "Change Rego");
  ChangeVehicleRego();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "Same rego entered");
  EXPECT_EQ(messages[1].text.rfind("There is already a vehicle with Rego Number TAKEN", 0), 0u);
  EXPECT_EQ(messages[2].text, "Rego number changed from ABC to NEW9");
  std::vector<std::string> r = ReadRecords("1001.wsc");
  EXPECT_EQ(GetField(r[1], 1), "rNEW9");
  EXPECT_EQ(GetField(r[1], 15), "1001");
  EXPECT_EQ(GetField(r[2], 1), "rKEEP");
  // Just the rego field changes; the segments behind G have to come through unaltered.
  EXPECT_EQ(r[3], "o20240101" + S + "77" + S + "NEW9" + S + "Open job" + G + "notes" + G + "l" + S + "L1");
  EXPECT_EQ(GetField(r[4], 3), "NEW9");
  EXPECT_EQ(GetField(r[5], 3), "KEEP");
  EXPECT_EQ(GetField(r[6], 3), "ABC");  // the invoice keeps the rego it was written with
  EXPECT_EQ(GetField(r[7], 3), "ABC");
  EXPECT_EQ(GetField(r[8], 2), "NEW9");
  EXPECT_EQ(GetField(r[9], 2), "KEEP");
  EXPECT_EQ(r[10], "hNEW9" + G + "belt");
  // The deleted vehicle's "R" record keeps the old rego too.
  EXPECT_EQ(r[11], "RABC" + S + "Old");
  EXPECT_EQ(FindClientFileByRego("NEW9"), "1001.wsc");
}

TEST_F(VehicleChangesTest, OwnerChangeMovesTheVehicleWithItsOpenBusiness) {
  ut::PickRow(103, RowOf("ABC"), "Change Owner for Vehicle");
  ut::Click(1, "Change Owner for Vehicle");
  ut::PickRow(103, 0, "Select New Owner for Vehicle ABC");  // Ann Brown herself
  ut::Click(1, "Select New Owner for Vehicle ABC");
  ut::PickRow(103, 1, "Select New Owner for Vehicle ABC");  // Bo Green
  ut::Click(1, "Select New Owner for Vehicle ABC");
  // One answer for each message in order: 6 to "Try again?" brings the finder back, 1 lets the
  // transfer go ahead, and 1 closes the final message.
  messageAnswers = {6, 1, 1};
  ChangeVehicleOwner();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "Original owner selected. Try again?");
  EXPECT_EQ(messages[1].text, "Change ownership of Vehicle ABC from Ann Brown to Bo Green?");
  EXPECT_EQ(messages[2].text, "Vehicle ABC successfully transferred");
  std::vector<std::string> moved = ReadRecords("1002.wsc");
  // Bo's own record and the five that moved: vehicle, work order, quote, reminder and notes, added
  // in the order they had in the old file.
  ASSERT_EQ(moved.size(), 6u);
  EXPECT_EQ(GetField(moved[1], 1), "rABC");
  EXPECT_EQ(moved[2][0], 'o');
  EXPECT_EQ(moved[3][0], 'u');
  EXPECT_EQ(moved[4][0], 's');
  EXPECT_EQ(moved[5], "hABC" + G + "belt");
  std::string kinds;
  for (const std::string& r : ReadRecords("1001.wsc")) kinds += r[0];
  // What stays is in its old order: KEEP's "r", "o" and "s", and of ABC the "i", "q" and "R"
  // records, which do not follow the vehicle to a new owner.
  EXPECT_EQ(kinds, "nroiqsRp");
  EXPECT_EQ(FindClientFileByRego("ABC"), "1002.wsc");
}

TEST_F(VehicleChangesTest, OwnerChangeFailingOnTheOldFileLeavesBothFilesAsTheyWere) {
  std::vector<std::string> oldBefore = ReadRecords("1001.wsc"), newBefore = ReadRecords("1002.wsc");
  // Another workstation holds the old owner's file open: it cannot be replaced.
  int fd = -1;
  // Asserted because without this hold the move would succeed and the test would show nothing
  // about a failure.
  ASSERT_EQ(plat::OpenShared(plat::ResolveName("1001.wsc"), &fd), plat::OpenOk);
  EXPECT_EQ(MoveVehicle("1001.wsc", "1002.wsc", "ABC"), 1);
  plat::CloseFile(fd);
  // Both files are compared with copies taken before the move. If the new owner's file kept the
  // vehicle while the old one could not be rewritten, ABC would have two owners.
  EXPECT_EQ(ReadRecords("1001.wsc"), oldBefore);
  EXPECT_EQ(ReadRecords("1002.wsc"), newBefore);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Vehicle ABC not transferred: the old owner's file 1001.wsc could not be written");
  EXPECT_EQ(FindClientFileByRego("ABC"), "1001.wsc");
}

TEST_F(VehicleChangesTest, OwnerChangeFailingOnTheNewFileMovesNothing) {
  std::vector<std::string> oldBefore = ReadRecords("1001.wsc");
  int fd = -1;
  ASSERT_EQ(plat::OpenShared(plat::ResolveName("1002.wsc"), &fd), plat::OpenOk);
  EXPECT_EQ(MoveVehicle("1001.wsc", "1002.wsc", "ABC"), 1);
  plat::CloseFile(fd);
  EXPECT_EQ(ReadRecords("1001.wsc"), oldBefore);
  // Still just Bo's "n" record. The message names the file that failed, which tells this case from
  // the one above.
  EXPECT_EQ(ReadRecords("1002.wsc").size(), 1u);
  EXPECT_EQ(messages.back().text, "Vehicle ABC not transferred: the new owner's file 1002.wsc could not be written");
}

}  // namespace
