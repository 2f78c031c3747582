// The vehicle dialog through the Vehicle menu: new, load, edit, the rego date, the lessor,
// service notes, delete, a pre-filled vehicle, and two workstations drawing vehicle numbers.
#include "clients/vehicleeditor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "clients/vehicles.h"
#include "clients/vehiclesave.h"
#include "core/indexfiles.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/clientui_fixture.h"

extern char** environ;

namespace ut = plat::uitest;

namespace {

// Each test lays down its own client files through Files, then drives the dialogs with input
// queued under their titles. Dialog contents are caught by callbacks given to At, which run while
// the dialog is still open.
class VehicleEditorTest : public ClientUiTest {
 protected:
  // The indexes are rebuilt once, after all the files are written, so that they cover every
  // client.
  void Files(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
    for (const auto& f : files) WriteRecords(f.first, f.second);
    RebuildIndexes();
  }
  // Field 15 is the vehicle number; field 19 is the rego date as month and day, with an optional
  // comma and dismissal date behind it.
  static std::string Vehicle(const std::string& rego, const std::string& make, const std::string& model,
                             const std::string& number, const std::string& field19 = "") {
    FieldArray f(20);
    f[1] = "r" + rego;
    f[2] = make;
    f[3] = model;
    f[15] = number;
    f[19] = field19;
    return JoinRecord(f);
  }
  // Joins all lines for a single find; the line break between them keeps a match from running over
  // two clients.
  std::string IndexText() {
    std::string all;
    for (const std::string& r : ReadRecords("Index")) all += r + "\n";
    return all;
  }
};

TEST_F(VehicleEditorTest, RegoDateRowAndField) {
  EXPECT_EQ(RegoDateShown("0315"), "15/3");
  EXPECT_EQ(RegoDateShown("1201,20240101"), "1/12");
  EXPECT_EQ(RegoDateShown(""), "");
  // A new date keeps what follows the comma in the old field: "20/3" over "0315,20240301" gives
  // "0320,20240301". An empty entry clears the dismissal date as well. 29/2 is refused along with
  // dates no year has.
  struct Case {
    const char* typed;
    const char* old;
    bool ok;
    const char* field;
  } cases[] = {{"15/3", "", true, "0315"},   {"20/3", "0315,20240301", true, "0320,20240301"},
               {"", "0315,20240301", true, ""}, {"29/2", "", false, ""}, {"31/4", "", false, ""}, {"x", "", false, ""}};
  for (const Case& c : cases) {
    // A start value that is not empty shows that clearing the date really writes the field. For
    // refused entries the content is not compared.
    std::string field = "unchanged";
    EXPECT_EQ(RegoDateField(c.typed, c.old, field), c.ok) << c.typed;
    if (c.ok) EXPECT_EQ(field, c.field) << c.typed;
  }
}

TEST_F(VehicleEditorTest, NewVehicleFromTheMenu) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann"}},
         {"1002.wsc", {"nGreen" + S + "Bo", Vehicle("XYZ1", "Ford", "Falcon", "1007")}}});
  ut::PickRow(103, 0, "Select Client for New Vehicle");
  ut::Click(1, "Select Client for New Vehicle");
  // The rego is asked for first, in a dialog titled with the client's name. A rego taken by any
  // client is refused and asked for again; the vehicle dialog, titled "New Vehicle", follows once
  // one is accepted.
  ut::TypeText(101, "xyz1", "New Vehicle - Ann Brown");  // taken by Bo Green's Falcon
  ut::Click(1, "New Vehicle - Ann Brown");
  ut::TypeText(101, "abc123", "New Vehicle - Ann Brown");
  ut::Click(1, "New Vehicle - Ann Brown");
  ut::TypeText(103, "Toyota", "New Vehicle");
  ut::TypeText(104, "Camry", "New Vehicle");
  ut::TypeText(119, "15/3", "New Vehicle");
  ut::Click(1, "New Vehicle");
  NewVehicle("");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text.rfind("There is already a vehicle with Rego Number XYZ1", 0), 0u);
  EXPECT_EQ(messages[1].text, "New Vehicle saved - Rego: ABC123");
  std::vector<std::string> r = ReadRecords("1001.wsc");
  ASSERT_EQ(r.size(), 2u);
  FieldArray f;
  SplitRecord(r[1], f);
  EXPECT_EQ(f[1], "rABC123");
  EXPECT_EQ(f[2], "Toyota");
  EXPECT_EQ(f[3], "Camry");
  // One above 1007, which belongs to another client's vehicle: numbers run across all client
  // files.
  EXPECT_EQ(f[15], "1008");
  EXPECT_EQ(f[19], "0315");
  EXPECT_NE(IndexText().find("rABC123"), std::string::npos);
  // A make typed into the dialog is also added to the list of makes.
  EXPECT_NE(ReadWholeFile("Make.wst").find("Toyota"), std::string::npos);
}

TEST_F(VehicleEditorTest, LoadVehicleEditsAndMovesTheRecordLast) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "Mazda", "3", "1001", "0315,20240301"), "tnotes",
                       "i20240301" + S + "50" + S + "ABC" + S + "Service" + S + "10.00",
                       "i20240501" + S + "51" + S + "ABC" + S + "Brakes" + S + "20.00"}}});
  static std::string lastSeen;
  // The lambda captures nothing, so what it reads from the open dialog goes into a static and can
  // be checked after the dialog has closed.
  static auto read = [] { lastSeen = ControlText(116); };
  ut::PickRow(103, 0, "Load Vehicle");
  ut::Click(1, "Load Vehicle");
  At(&read, "Edit Vehicle");
  ut::TypeText(113, "Red", "Edit Vehicle");
  // There is no year to go with the date, so 29/2 is refused. The dialog stays open with "Red"
  // still in it, and the second OK saves both changes.
  ut::TypeText(119, "29/2", "Edit Vehicle");
  ut::Click(1, "Edit Vehicle");
  ut::TypeText(119, "20/3", "Edit Vehicle");
  ut::Click(1, "Edit Vehicle");
  LoadVehicle();
  // Control 116 shows the later of the two invoices, number 51 of 20240501.
  EXPECT_EQ(lastSeen, "May 1, 2024          Invoice: 51");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invalid Date for Rego Inspection");
  EXPECT_EQ(messages[0].title, "Error");
  std::vector<std::string> r = ReadRecords("1001.wsc");
  // Five records as before: the old vehicle record is taken out and the edited one is written at
  // the end.
  ASSERT_EQ(r.size(), 5u);
  FieldArray f;
  SplitRecord(r.back(), f);
  EXPECT_EQ(f[1], "rABC");
  EXPECT_EQ(f[12], "Red");
  EXPECT_EQ(f[15], "1001");
  EXPECT_EQ(f[19], "0320,20240301");
}

TEST_F(VehicleEditorTest, LessorIsLinkedAndUnlinkedByClearingItsName) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "Mazda", "3", "1001")}},
         {"1002.wsc", {"nFleet Co"}}});
  std::string rego = "ABC";
  // Button 121 opens the client finder, where row 1 is Fleet Co, after Brown. The choice is stored
  // when the vehicle dialog is closed with OK.
  ut::Click(121, "Edit Vehicle");
  ut::PickRow(103, 1, "Load Client");
  ut::Click(1, "Load Client");
  ut::Click(1, "Edit Vehicle");
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 0), 0);
  // The lessor's name and client number share field 18, divided by one byte. The literal is split
  // because a hex escape would otherwise swallow the digits of 1002.
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "ABC"), 18), "Fleet Co\x85" "1002");

  // Starts false, so a callback that never ran cannot pass the check below. Button 122 opens the
  // lessor's client form.
  static bool viewEnabled = false;
  static auto read = [] {
    viewEnabled = ut::FindControl(ut::OpenDialogs().back(), 122)->enabled;
  };
  At(&read, "Edit Vehicle");
  ut::Click(122, "Edit Vehicle");
  ut::Click(2, "Client");
  ut::Focus(120, "Edit Vehicle");  // the whole name selected
  ut::PressKey(plat::VK_BACK, false, false, "Edit Vehicle");
  ut::Click(1, "Edit Vehicle");
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 0), 0);
  EXPECT_TRUE(viewEnabled);
  // Clearing the name removes the client number with it.
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "ABC"), 18), "");
}

TEST_F(VehicleEditorTest, ServiceNotesAndDelete) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "Mazda", "3", "1001")}}});
  std::string rego = "ABC";
  ut::Click(134, "Edit Vehicle");
  ut::TypeText(101, "Timing belt due", "Notes - Rego ABC");
  ut::Click(1, "Notes - Rego ABC");
  ut::Click(2, "Edit Vehicle");
  // Notes are stored by their own OK, so cancelling the vehicle dialog afterwards does not lose
  // them. The cancel itself returns 1 and empties rego, which is why rego is set again for the
  // next call.
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 0), 1);
  EXPECT_EQ(rego, "");
  EXPECT_EQ(ReadServiceNotes("1001.wsc", "ABC"), "Timing belt due");

  rego = "ABC";
  ut::Click(132, "Edit Vehicle");
  messageAnswers = {6};
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 0), 0);
  // Deleting keeps the record in the file and turns its type letter from "r" to "R"; the index no
  // longer lists the vehicle.
  EXPECT_EQ(ReadRecords("1001.wsc")[1][0], 'R');
  EXPECT_EQ(IndexText().find("rABC"), std::string::npos);
}

TEST_F(VehicleEditorTest, HistoryButtonIsGreyedByAWorkOrderForTheRego) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "Mazda", "3", "1001"), "o20240101" + S + "77" + S + "ABC"}}});
  // Starts true, so the test fails if the callback never runs.
  static bool historyEnabled = true;
  static auto read = [] { historyEnabled = ut::FindControl(ut::OpenDialogs().back(), 131)->enabled; };
  At(&read, "Edit Vehicle");
  ut::Click(2, "Edit Vehicle");
  std::string rego = "ABC";
  EditVehicle("1001.wsc", rego, 0);
  EXPECT_FALSE(historyEnabled);
}

TEST_F(VehicleEditorTest, PrefilledVehicleUsesItsRegoAndIsStoredNew) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann"}}, {"1002.wsc", {"nGreen", Vehicle("TAKEN", "Ford", "Falcon", "1005")}}});
  // The rego argument can carry make and model behind the rego. They fill the dialog, and on
  // return rego is cut down to "NEW1".
  std::string rego = "NEW1" + S + "Holden" + S + "Astra";
  static std::string title, make;
  static auto read = [] {
    title = ut::OpenDialogs().back().title;
    make = ControlText(103);
  };
  At(&read, "Edit Vehicle");
  ut::Click(134, "Edit Vehicle");
  ut::TypeText(101, "Booked in", "Notes - Rego NEW1");
  ut::Click(1, "Notes - Rego NEW1");
  ut::Click(1, "Edit Vehicle");
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 0), 0);
  EXPECT_EQ(title, "Edit Vehicle");
  EXPECT_EQ(make, "Holden");
  EXPECT_EQ(rego, "NEW1");
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "NEW1"), 3), "Astra");
  // The dialog is titled "Edit Vehicle", yet the vehicle is stored as a new one and draws the
  // number after TAKEN's 1005.
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "NEW1"), 15), "1006");
  EXPECT_EQ(ReadServiceNotes("1001.wsc", "NEW1"), "Booked in");

  // A pre-filled rego that another client's live vehicle holds asks for a new one.
  std::string taken = "TAKEN" + S + "Ford" + S + "Falcon";
  ut::Click(2, "New Vehicle - Ann Brown");
  // Cancelling the question for a new rego returns 0, unlike the 1 for cancelling the vehicle
  // dialog; the emptied rego tells the caller that there is no vehicle.
  EXPECT_EQ(EditVehicle("1001.wsc", taken, 0), 0);
  EXPECT_EQ(taken, "");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.rfind("There is already a vehicle with Rego Number TAKEN", 0), 0u);
}

TEST_F(VehicleEditorTest, ViewFormHasOnlyCancel) {
  Files({{"1001.wsc", {"nBrown" + S + "Ann", Vehicle("ABC", "Mazda", "3", "1001")}}});
  static ut::DialogInfo shown;
  // The dialog's description is copied while it is open, as the checks run after it has closed.
  static auto read = [] { shown = ut::OpenDialogs().back(); };
  At(&read, "Vehicle");
  ut::Click(2, "Vehicle");
  std::string rego = "ABC";
  EXPECT_EQ(EditVehicle("1001.wsc", rego, 1), 1);
  for (int id : {1, 121, 122, 131, 132, 133, 134}) EXPECT_EQ(ut::FindControl(shown, id), nullptr) << id;
  EXPECT_EQ(shown.height, 272);
}

// The other workstation: adds vehicles to its own client as fast as it can.
TEST_F(VehicleEditorTest, DISABLED_WorkstationAddsVehicles) {
  // This body is meant for the child processes of the next test, which pass the directory and the
  // client in the environment. The DISABLED_ prefix keeps it out of a normal run, and the ASSERT
  // stops it if either variable is absent.
  const char* dir = std::getenv("BV_SHARED_DIR");
  const char* client = std::getenv("BV_CLIENT");
  ASSERT_TRUE(dir && client);
  ASSERT_TRUE(plat::SetCurrentDirectory(dir));
  TempFileName = ChooseTempFileName();
  while (!plat::FileExists("go")) plat::SleepMs(1);
  for (int i = 0; i < 15; ++i) {
    // Field 15 stays empty, so SaveVehicle has to draw the number. The rego goes in without its
    // "r", and the empty second argument marks a new vehicle.
    FieldArray f(21);
    f[1] = std::string(client) + "-" + std::to_string(i);
    EXPECT_EQ(SaveVehicle(std::string(client) + ".wsc", "", f), 0);
  }
  plat::DeleteFile(TempFileName);
}

TEST_F(VehicleEditorTest, TwoWorkstationsAddingVehiclesGetDifferentNumbers) {
  Files({{"1001.wsc", {"nA"}}, {"1002.wsc", {"nB"}}});
  // The link leads to the running test program itself, so each child is the same binary with a
  // filter for the one test above.
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<pid_t> children;
  for (const char* client : {"1001", "1002"}) {
    std::string filter = "--gtest_filter=VehicleEditorTest.DISABLED_WorkstationAddsVehicles";
    std::string all = "--gtest_also_run_disabled_tests";
    std::string e1 = "BV_SHARED_DIR=" + dataDir, e2 = std::string("BV_CLIENT=") + client, e3 = "QT_QPA_PLATFORM=offscreen";
    // posix_spawn takes pointers to writable char, so the strings are named variables that outlive
    // the call. The children get these three environment variables and no others.
    char* argv[] = {self.data(), filter.data(), all.data(), nullptr};
    char* envp[] = {e1.data(), e2.data(), e3.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp), 0);
    children.push_back(pid);
  }
  // The children poll for this file before their first save. Writing it after both are spawned
  // keeps one from finishing its vehicles before the other exists.
  WriteWholeFile("go", "");
  for (pid_t pid : children) {
    // Minus one does not count as a normal exit, so a waitpid that fails also fails the check.
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> numbers;
  size_t vehicles = 0;
  for (const char* file : {"1001.wsc", "1002.wsc"})
    for (const std::string& r : ReadRecords(file))
      if (r[0] == 'r') {
        ++vehicles;
        numbers.insert(GetField(r, 15));
      }
  EXPECT_EQ(vehicles, 30u);
  // Two clients with 15 vehicles each. If both workstations drew the same number once, the set
  // would hold 29.
  EXPECT_EQ(numbers.size(), 30u);
}

}  // namespace
