/*
 * Runs the vehicle functions against small client files written into a scratch directory and
 * checks return values, stored records and captured messages. In a client file a lower-case r
 * starts a live vehicle record and a capital R a deleted one, and much of what is checked rests on
 * that difference. Tests that search across clients call RebuildIndexes, or write Index by hand,
 * before the search. Tests that name one client file go straight to it.
 */
#include "clients/vehicles.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

class VehiclesTest : public ScratchFileTest {
 protected:
  // A vehicle record with make, model and vehicle number.
  static std::string Vehicle(const std::string& kindRego, const std::string& model, const std::string& number) {
    std::string r = kindRego + S + "Toyota" + S + model;
    // Twelve more separators follow the two already there, so number lands in field 15 and fields
    // 4 to 14 stay empty.
    for (int f = 4; f <= 15; ++f) r += S;
    return r + number;
  }
};

TEST_F(VehiclesTest, NextVehicleNumber) {
  EXPECT_EQ(NextVehicleNumber(), "1001");  // no Index
  struct Case {
    std::vector<std::string> lines;
    std::string next;
  } cases[] = {
      {{}, "1001"},
      {{"1001" + G + "nA" + G + "rX" + S + "m" + G + "v1005", "1002" + G + "rY" + G + "v1012"}, "1013"},
      {{"1001" + G + "v1012.6"}, "1014"},
      {{"1001" + G + "v500"}, "1001"},
  };
  // The result is one above the highest v value over all lines, with 1001 as the floor: 1005 and
  // 1012 give 1013, while 500 alone gives 1001. A fraction is not cut off: 1012.6 gives 1014,
  // where cutting would give 1013.
  for (const Case& c : cases) {
    WriteRecords("Index", c.lines);
    EXPECT_EQ(NextVehicleNumber(), c.next);
  }
}

TEST_F(VehiclesTest, DeletedVehicleKeepsItsNumberReserved) {
  WriteRecords("1001.wsc", {"nA", Vehicle("rABC", "Camry", "1013")});
  RebuildIndexes();
  EXPECT_EQ(DeleteVehicle("1001.wsc", "ABC"), 0);
  // The deleted record still holds 1013. If only live vehicles counted, that number would be
  // handed out a second time.
  EXPECT_EQ(NextVehicleNumber(), "1014");
}

TEST_F(VehiclesTest, RecordLookupsByRegoAndNumber) {
  // The deleted RABC1 comes before the live rABC1, and rABC12 begins with the same letters, so a
  // lookup that ignores case or compares only the start would return the wrong record.
  WriteRecords("1001.wsc", {"nA", Vehicle("RABC1", "Old", "10012"), Vehicle("rABC1", "Camry", "1001"),
                            Vehicle("rABC12", "Yaris", "1002")});
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "ABC1"), 3), "Camry");
  EXPECT_EQ(VehicleNumberOfRego("1001.wsc", "ABC12"), "1002");
  // An empty rego must not match the first vehicle, and ABC is only the beginning of the stored
  // regos.
  EXPECT_EQ(ReadVehicleRecord("1001.wsc", ""), "");
  EXPECT_EQ(ReadVehicleRecord("1001.wsc", "ABC"), "");
  EXPECT_EQ(GetField(ReadVehicleByNumber("1001.wsc", "1001"), 3), "Camry");
  // Unlike the lookup by rego, the lookup by number also finds a deleted vehicle.
  EXPECT_EQ(GetField(ReadVehicleByNumber("1001.wsc", "10012"), 3), "Old");
  EXPECT_EQ(ReadVehicleByNumber("1001.wsc", "100"), "");
}

TEST_F(VehiclesTest, VehicleNumberMatchingComparesWholeNumbers) {
  // The longer number sits in the first file, so a search for 1001 that compared only the
  // beginning would stop at 1001.wsc.
  WriteRecords("1001.wsc", {"nA", Vehicle("rAAA", "M", "10012")});
  WriteRecords("1002.wsc", {"nB", Vehicle("rBBB", "M", "1001")});
  RebuildIndexes();
  EXPECT_EQ(FindClientFileByVehicleNumber("1001"), "1002.wsc");
  EXPECT_EQ(FindClientFileByVehicleNumber("10012"), "1001.wsc");
  EXPECT_EQ(FindClientFileByVehicleNumber("100"), "");
  EXPECT_EQ(FindClientFileByVehicleNumber(""), "");
}

TEST_F(VehiclesTest, RegoInUseMatchesWholeLiveRegosAndNamesTheHolder) {
  WriteRecords("1001.wsc", {"nSMITH" + S + "John", Vehicle("rABC123", "Corolla", "1001"), Vehicle("RDEL1", "X", "1002")});
  RebuildIndexes();
  EXPECT_EQ(RegoInUse("ABC12"), 0);
  EXPECT_EQ(RegoInUse("ABC1234"), 0);
  EXPECT_EQ(RegoInUse("DEL1"), 0);
  // The three misses above must be silent; the message belongs to a hit alone. Checking here also
  // makes the count of one below meaningful.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(RegoInUse("ABC123"), 1);
  ASSERT_EQ(messages.size(), 1u);
  // The name is stored as SMITH, then John, and shown in the order John SMITH.
  EXPECT_EQ(messages[0].text, "There is already a vehicle with Rego Number ABC123" + S + "     Client:  John SMITH" + S +
                                  "     Model:  Corolla");
  EXPECT_EQ(FindClientFileByRego("ABC123"), "1001.wsc");
  EXPECT_EQ(FindClientFileByRego("DEL1"), "");
  EXPECT_EQ(FindClientFileByRego(""), "");
}

TEST_F(VehiclesTest, DeleteRefusedWhileAQuoteIsOpen) {
  // Both the i and the u record name ABC, but only the u record blocks the deletion; its second
  // field, 900007, is the number quoted in the message.
  std::vector<std::string> recs = {"nA", Vehicle("rABC", "M", "1001"), "i20240101" + S + "100001" + S + "ABC",
                                   "u20240102" + S + "900007" + S + "ABC"};
  WriteRecords("1001.wsc", recs);
  EXPECT_EQ(DeleteVehicle("1001.wsc", "ABC"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Vehicle ABC has outstanding Quote 900007 and cannot be deleted");
  // A refused deletion leaves the records as they were, in the same order.
  EXPECT_EQ(ReadRecords("1001.wsc"), recs);
}

TEST_F(VehiclesTest, DeletingOneRegoTwiceLeavesOnlyTheLatestDeletedRecord) {
  WriteRecords("1001.wsc", {"nA", Vehicle("rABC", "First", "1001"), "hABC" + G + "notes", "i20240101" + S + "1" + S + "ABC"});
  EXPECT_EQ(DeleteVehicle("1001.wsc", "ABC"), 0);
  std::vector<std::string> recs = ReadRecords("1001.wsc");
  // The same rego comes back as a new live vehicle while its first deleted record is still in the
  // file.
  recs.push_back(Vehicle("rABC", "Second", "1002"));
  WriteRecords("1001.wsc", recs);
  EXPECT_EQ(DeleteVehicle("1001.wsc", "ABC"), 0);
  // The second deletion drops the old RABC record and keeps the new one. The h and i records for
  // the rego survive both deletions.
  std::vector<std::string> expected = {"nA", "hABC" + G + "notes", "i20240101" + S + "1" + S + "ABC",
                                       Vehicle("RABC", "Second", "1002")};
  EXPECT_EQ(ReadRecords("1001.wsc"), expected);
  // This test does not call RebuildIndexes, yet the Index line must already show the second
  // deleted vehicle.
  EXPECT_NE(ReadRecords("Index")[0].find(G + "RABC" + S + "Second"), std::string::npos);
}

TEST_F(VehiclesTest, VehicleHasWorkOrderComparesTheRego) {
  WriteRecords("1001.wsc", {"nA", "o20240101" + S + "900001" + S + "ABC", "u20240101" + S + "900002" + S + "XYZ"});
  // Only the o record counts as a work order: XYZ has a u record and gives 0.
  EXPECT_EQ(VehicleHasWorkOrder("1001.wsc", "ABC"), 1);
  EXPECT_EQ(VehicleHasWorkOrder("1001.wsc", "XYZ"), 0);
  EXPECT_EQ(VehicleHasWorkOrder("1001.wsc", ""), 0);
}

TEST_F(VehiclesTest, ServiceNotesRoundTripAndRemoval) {
  WriteRecords("1001.wsc", {"nA", Vehicle("rABC", "M", "1001")});
  EXPECT_EQ(ReadServiceNotes("1001.wsc", "ABC"), "");
  WriteServiceNotes("1001.wsc", "ABC", "one\r\ntwo\r\nthree");
  // A record is one line in the file, so the line breaks of the notes are stored as separators and
  // turned back into CR LF on reading.
  EXPECT_EQ(ReadRecords("1001.wsc").back(), "hABC" + G + "one" + S + "two" + S + "three");
  EXPECT_EQ(ReadServiceNotes("1001.wsc", "ABC"), "one\r\ntwo\r\nthree");
  WriteServiceNotes("1001.wsc", "ABC", "changed");
  // Saving again replaces the notes record; a second one would make the count 4.
  EXPECT_EQ(ReadRecords("1001.wsc").size(), 3u);
  // Empty text removes the notes record altogether, taking the count from 3 to 2.
  WriteServiceNotes("1001.wsc", "ABC", "");
  EXPECT_EQ(ReadServiceNotes("1001.wsc", "ABC"), "");
  EXPECT_EQ(ReadRecords("1001.wsc").size(), 2u);
  messages.clear();
  EXPECT_EQ(WriteServiceNotes("1009.wsc", "ABC", "no such client"), 1);
  // A save for a client without a file must not create that file.
  EXPECT_FALSE(plat::FileExists("1009.wsc"));
  ASSERT_EQ(messages.size(), 1u);  // a save that cannot be done is never silent
  EXPECT_EQ(messages[0].text.rfind("Error writing file 1009.wsc - Some data may have been lost", 0), 0u);
}

TEST_F(VehiclesTest, ClientVehicleRowsListLiveVehiclesOnly) {
  WriteRecords("1001.wsc", {"nA", Vehicle("RDEL", "Gone", "1"), Vehicle("rABC", "Camry", "2")});
  EXPECT_EQ(ClientVehicleRows("1001.wsc"), (std::vector<std::string>{"ABC" + S + "Toyota" + S + "Camry"}));
  WriteRecords("1002.wsc", {"nB", Vehicle("RDEL", "Gone", "1")});
  EXPECT_TRUE(ClientVehicleRows("1002.wsc").empty());
}

}  // namespace

namespace {

class VehiclePickTest : public ScratchFileTest {};

TEST_F(VehiclePickTest, ClientWithOnlyDeletedVehiclesHasNoneToPick) {
  int f = OpenDataFileForWrite("1001.wsc");
  WriteRecord(f, "nA");
  WriteRecord(f, "RDEL" + std::string(1, '\x86') + "Ford");
  CloseDataFile(f);
  // Starts with a value so that the check below shows it being cleared when there is nothing to
  // pick.
  std::string rego = "old";
  EXPECT_EQ(PickClientVehicle("1001.wsc", rego), 0);
  EXPECT_EQ(rego, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Client has no vehicles");
}

}  // namespace

TEST_F(VehiclesTest, NextVehicleNumberPassesOverNumbersThatDoNotFit) {
  const char* damaged[] = {"v99999999999999999999999", "v9223372036854775807", "v1e300", "v-5", "vabc", "v"};
  for (const char* d : damaged) {
    SCOPED_TRACE(d);
    // The damaged value is tried beside a good one and then alone. It must neither win nor spoil
    // the search: 1005 still leads to 1006, and without it the floor of 1001 applies.
    // 9223372036854775807 is the largest signed 64-bit value, so adding one to it would overflow.
    WriteRecords("Index", {"1001" + G + "rX" + G + "v1005", "1002" + G + d});
    EXPECT_EQ(NextVehicleNumber(), "1006");
    WriteRecords("Index", {"1002" + G + d});
    EXPECT_EQ(NextVehicleNumber(), "1001");
  }
}

TEST_F(VehiclesTest, AClientNumberReadFromDataNamesOnlyAClientFileHere) {
  struct Case {
    const char* number;
    const char* file;
  } cases[] = {{"1001", "1001.wsc"}, {"123456", "123456.wsc"}, {"../victim", ""}, {"/etc/passwd", ""},
               {"1000", ""},         {"01001", ""},            {"1001 ", ""},       {"", ""},
               {"1001.wsc", ""},     {"9999999999", ""}};
  // A number must be plain digits without a leading zero, blank or extension, and within a range:
  // 1001 and 123456 pass, 1000 and 9999999999 do not. Everything refused gives an empty name.
  for (const Case& c : cases) EXPECT_EQ(ClientFileOfNumber(c.number), c.file) << c.number;
  // A planted line: the vehicle look-ups never lead out of the data directory.
  WriteWholeFile("../victim.wsc", "precious\r\n");
  // Rego and number both match and the file named does exist, so the empty results can only come
  // from refusing the client part of the line.
  WriteRecords("Index", {"../victim" + G + "nX" + G + "rABC" + S + "Camry" + G + "v1005"});
  EXPECT_EQ(FindClientFileByRego("ABC"), "");
  EXPECT_EQ(FindClientFileByVehicleNumber("1005"), "");
  EXPECT_EQ(ReadWholeFile("../victim.wsc"), "precious\r\n");
}
