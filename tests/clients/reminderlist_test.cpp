// The reminder list and the reminder dialog, driven through their windows: the modes, the
// deletion that keeps a second reminder of the same date, the dismissal, the rego search, the
// greyed Edit, and the next-service estimate from the vehicle's invoices.
#include <gtest/gtest.h>

#include "clients/reminderlist.h"
#include "clients/remindereditor.h"
#include "clients/reminders.h"
#include "clients/vehicles.h"
#include "core/indexfiles.h"
#include "platform/clock.h"
#include "support/clientui_fixture.h"

namespace {

using plat::uitest::Click;
using plat::uitest::DialogInfo;
using plat::uitest::OpenDialogs;

// What ReadList last saw. The window is gone by the time ShowVehicleReminders returns, so the
// tests compare these copies. They are globals because the queued callbacks capture nothing.
std::vector<std::string> g_items;
std::string g_title;
bool g_editEnabled = true;
int g_selection = -1;

// Reads the window opened last, so it must run while a dialog is open, which is why the tests
// queue it with At. A missing control is recorded as no rows, selection -1 or a disabled button.
void ReadList() {
  DialogInfo d = OpenDialogs().back();
  g_title = d.title;
  const plat::uitest::ControlInfo* list = plat::uitest::FindControl(d, 103);
  g_items = list ? list->items : std::vector<std::string>();
  g_selection = list ? list->selection : -1;
  const plat::uitest::ControlInfo* edit = plat::uitest::FindControl(d, 111);
  g_editEnabled = edit && edit->enabled;
}

class ReminderListTest : public ClientUiTest {
 protected:
  void SetUp() override {
    ClientUiTest::SetUp();
    // Friday, 5 February 2027: the reminders of January and 1 February are past, the one of June
    // is still to come, and the inspection of 10 March is near.
    plat::SetClockForTest({2027, 2, 5, 9, 0, 0, 0, 5});
    g_items.clear();
    g_title.clear();
    std::string abc = "rABC123" + S + "Toyota" + S + "Camry";
    // Fills fields 4 to 18, with 1001 in field 15, so that the "0310" added below becomes field
    // 19, the month and day of the inspection.
    for (int f = 4; f <= 18; ++f) abc += S + (f == 15 ? std::string("1001") : std::string());
    WriteRecords("1001.wsc", {"nSMITH" + S + "Ann", abc + S + "0310", "rABX9" + S + "Ford",
                              "s20270201" + S + "ABX9" + S + "Oil", "s20270201" + S + "ABX9" + S + "Tyres",
                              "s20270601" + S + "ABC123" + S + "Later"});
    WriteRecords("1002.wsc", {"nJONES" + S + "Bob", "rABD7" + S + "Mazda", "s20270101" + S + "ABD7" + S + "Belts"});
    // The records were written directly, so the indexes have to be rebuilt before the lists are
    // asked for.
    RebuildIndexes();
  }
  void TearDown() override {
    plat::ResetClockForTest();
    ClientUiTest::TearDown();
  }
};

TEST_F(ReminderListTest, NothingDueShowsNothingAtStartUp) {
  // Replaces the fixture's clients: no vehicle has an inspection day, and the one reminder falls
  // in June, after the date passed in. With nothing to list, this mode opens no window at all.
  WriteRecords("1001.wsc", {"nSMITH" + S + "Ann", "rABC" + S + "Toyota", "s20270601" + S + "ABC" + S + "Later"});
  WriteRecords("1002.wsc", {"nJONES" + S + "Bob"});
  RebuildIndexes();
  ShowVehicleReminders(RemindersDueAlone, "", "", "20270205");
  EXPECT_TRUE(OpenDialogs().empty());
}

TEST_F(ReminderListTest, TheRemindersDueAndEveryReminder) {
  static auto read = [] { ReadList(); };
  // Queued before the call, which blocks until the list closes: read the window first, then leave
  // it with button 2.
  At(&read);
  Click(2);
  ShowVehicleReminders(RemindersDueAlone, "", "", "20270205");
  EXPECT_EQ(g_title, "Reminders Due for the following Vehicles");
  ASSERT_EQ(g_items.size(), 4u);  // the March inspection, then Belts, Oil, Tyres by date
  // A row holds a slash with the date, the client's name, the rego, the text and the client's
  // file. An inspection row has no date after the slash; its day comes from the vehicle record,
  // where "0310" becomes 10/3.
  EXPECT_EQ(g_items[0], "/" + S + "Ann SMITH" + S + "ABC123" + S + "Rego Inspection Due - 10/3" + S + "1001.wsc");
  EXPECT_EQ(GetField(g_items[1], 4), "Belts");
  EXPECT_FALSE(g_editEnabled);  // the inspection row is selected
  EXPECT_EQ(g_selection, 0);

  At(&read);
  Click(2);
  // An empty date lifts the limit, so the reminder of June joins the other four rows. The title
  // changes with it.
  ShowVehicleReminders(RemindersFromMenu, "", "", "");
  EXPECT_EQ(g_title, "Vehicle Reminders");
  EXPECT_EQ(g_items.size(), 5u);
}

TEST_F(ReminderListTest, DeletingOneOfTwoRemindersOnOneDateKeepsTheOther) {
  static auto read = [] { ReadList(); };
  // Rows are counted from 0: the inspection, Belts, Oil, Tyres.
  plat::uitest::PickRow(103, 3);  // Tyres
  Click(114);
  // 6 answers Yes to the question about deleting.
  messageAnswers = {6};
  At(&read);
  Click(2);
  ShowVehicleReminders(RemindersFromMenu, "", "", "20270205");
  ASSERT_EQ(g_items.size(), 3u);
  EXPECT_EQ(GetField(g_items[2], 4), "Oil");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Delete this Reminder?");
  EXPECT_EQ(g_selection, 2);  // the last row went: the new last one
  std::vector<std::string> records = ReadRecords("1001.wsc");
  // Oil shares its date and rego with the deleted reminder, so a deletion that compared only those
  // two would have removed it as well.
  EXPECT_NE(std::find(records.begin(), records.end(), "s20270201" + S + "ABX9" + S + "Oil"), records.end());
  EXPECT_EQ(std::find(records.begin(), records.end(), "s20270201" + S + "ABX9" + S + "Tyres"), records.end());
}

TEST_F(ReminderListTest, DismissingAnInspectionHidesItUntilNextYear) {
  plat::uitest::PickRow(103, 0);
  Click(114);
  messageAnswers = {6};
  Click(2);
  ShowVehicleReminders(RemindersFromMenu, "", "", "");
  // Dismissing an inspection deletes no record. Today's date is written after the month and day in
  // the vehicle's field, and the list then leaves the inspection out.
  EXPECT_EQ(GetField(ReadVehicleRecord("1001.wsc", "ABC123"), VehRegoInspection), "0310,20270205");
  std::vector<std::string> rows = BuildReminderRows(RemindersFromMenu, "", "", "");
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_FALSE(IsInspectionRow(rows[0]));
}

TEST_F(ReminderListTest, TheRegoSearchAndF12WrapAndANonMatchLeavesTheSelection) {
  // Collects the selection after each step. It is static for the lambda's sake and so has to be
  // emptied before use.
  static std::vector<int> seen;
  seen.clear();
  static auto note = [] {
    ReadList();
    seen.push_back(g_selection);
  };
  // Rows: 0 ABC123 (inspection), 1 ABD7, 2 ABX9, 3 ABX9, 4 ABC123 (Later).
  plat::uitest::TypeText(101, "ab");
  At(&note);  // 0
  plat::uitest::PressKey(plat::VK_F12);
  At(&note);  // 1
  plat::uitest::TypeText(101, "X");
  At(&note);  // 2: "ABX" from the top
  plat::uitest::PressKey(plat::VK_F12);
  At(&note);  // 3
  plat::uitest::PressKey(plat::VK_F12);
  At(&note);  // wraps to 2
  plat::uitest::TypeText(101, "Q");
  At(&note);  // no match: stays
  Click(2);
  ShowVehicleReminders(RemindersFromMenu, "", "", "");
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 2, 2}));
}

TEST_F(ReminderListTest, OneVehicleAddsAReminderAndReturnsToTheWholeList) {
  static auto read = [] { ReadList(); };
  Click(115);  // Add
  plat::uitest::TypeText(191, "1/7/2027", "Reminder for Ann SMITH / Rego ABX9");
  plat::uitest::TypeText(192, "Brakes");
  Click(1);
  // Read before button 116 is pressed, so the rows are those of the single vehicle and not of the
  // whole list.
  At(&read);
  Click(116);  // Return to List
  Click(2);
  ShowVehicleReminders(VehicleReminders, "1001.wsc", "ABX9", "");
  EXPECT_EQ(g_title, "Vehicle Reminders");
  // The inspection belongs to ABC123, the client's other vehicle, but is shown in the list for
  // ABX9 too.
  ASSERT_EQ(g_items.size(), 4u);  // the client's inspection, Oil, Tyres, then the new one at the end
  EXPECT_EQ(g_items[3], "/20270701" + S + "Ann SMITH" + S + "ABX9" + S + "Brakes" + S + "1001.wsc");
  EXPECT_EQ(g_selection, 3);
  // The fixture's five rows and the added one, read without a window.
  EXPECT_EQ(BuildReminderRows(RemindersFromMenu, "", "", "").size(), 6u);
}

TEST_F(ReminderListTest, ShowActiveOpensTheRowsVehicleAndTheAfterPaymentListHasItsOwnButtons) {
  static std::vector<std::string> titles;
  static std::vector<std::vector<std::string>> lists;
  static std::vector<std::vector<int>> buttons;
  titles.clear();
  lists.clear();
  buttons.clear();
  static auto note = [] {
    ReadList();
    titles.push_back(g_title);
    lists.push_back(g_items);
    std::vector<int> ids;
    // Keeps the buttons in the order the window lists them, so the comparisons below check their
    // order as well as which ones are there.
    for (const plat::uitest::ControlInfo& c : OpenDialogs().back().controls)
      if (c.kind == "button" || c.kind == "defbutton") ids.push_back(c.id);
    buttons.push_back(ids);
  };
  plat::uitest::PickRow(103, 2);  // Oil of ABX9
  Click(109);
  At(&note);
  Click(116);  // back to the whole list of the reminders due by the same date
  At(&note);
  Click(2);
  ShowVehicleReminders(RemindersFromMenu, "", "", "20270205");
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], "Vehicle Reminders");
  EXPECT_EQ(lists[0].size(), 3u);  // the client's inspection, Oil and Tyres
  EXPECT_EQ(buttons[0], (std::vector<int>{115, 112, 111, 113, 114, 116}));
  EXPECT_EQ(titles[1], "Reminders Due for the following Vehicles");
  // Going back keeps the date limit: four rows, where the list without a date has five.
  EXPECT_EQ(lists[1].size(), 4u);
  // The whole list has 109 and 110 and no button for adding. The list for one vehicle begins with
  // 115 and ends with 116, which leads back. The list after a payment has the same buttons but
  // ends with 2, since there is no whole list to return to.
  EXPECT_EQ(buttons[1], (std::vector<int>{109, 112, 110, 111, 113, 114, 2}));

  At(&note);
  Click(2);
  ShowVehicleReminders(VehicleAfterPayment, "1001.wsc", "ABC123", "");
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[2], "Vehicle Reminders");
  EXPECT_EQ(lists[2].size(), 2u);  // the inspection and Later
  EXPECT_EQ(buttons[2], (std::vector<int>{115, 112, 111, 113, 114, 2}));
}

TEST_F(ReminderListTest, AnEditedReminderKeepsItsPlace) {
  static auto read = [] { ReadList(); };
  plat::uitest::PickRow(103, 1);  // Belts, 1 January
  Click(111);
  // Day first: 1 December.
  plat::uitest::TypeText(191, "1/12/2027");
  Click(1);
  At(&read);
  Click(2);
  ShowVehicleReminders(RemindersFromMenu, "", "", "");
  ASSERT_EQ(g_items.size(), 5u);
  // The new date is later than that of each other reminder, yet the row stays at index 1. The open
  // list is not sorted again after an edit, so the selection remains on the reminder just changed.
  EXPECT_EQ(GetField(g_items[1], 1), "/20271201");
  EXPECT_EQ(g_selection, 1);
  EXPECT_EQ(ReadRecords("1002.wsc").back(), "s20271201" + S + "ABD7" + S + "Belts");
}

TEST_F(ReminderListTest, ThePastDateIsAskedAboutAndAnEmptyOneRefused) {
  // A reminder with an empty date and a rego is a new one for that vehicle.
  std::string reminder = S + "ABX9";
  // The answers match the three messages in order: OK for the empty date, OK for 31 February, and
  // 7, No, for the date that has passed.
  messageAnswers = {1, 1, 7};
  plat::uitest::Click(1);
  plat::uitest::TypeText(191, "31/2/2027");
  plat::uitest::Click(1);
  plat::uitest::TypeText(191, "4/2/2027");  // yesterday: not saved
  plat::uitest::Click(1);
  plat::uitest::Click(2);
  EXPECT_EQ(EditReminder("1001.wsc", reminder), 1);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "You must enter a date");
  EXPECT_EQ(messages[1].text, "Invalid Date");
  EXPECT_EQ(messages[1].title, "Error");
  EXPECT_EQ(messages[2].text, "Entered date has already passed. Save anyway?");
  EXPECT_EQ(messages[2].buttons, "yn");
  // After a cancel the caller's string and the file are as they were: one client, two vehicles and
  // three reminders make six records.
  EXPECT_EQ(reminder, S + "ABX9");
  EXPECT_EQ(ReadRecords("1001.wsc").size(), 6u);

  plat::uitest::TypeText(191, "5/2/2027");  // today asks nothing
  plat::uitest::Click(1);
  EXPECT_EQ(EditReminder("1001.wsc", reminder), 0);
  // A saved reminder comes back through the reference with its date filled in. The separator at
  // the end stands before an empty description.
  EXPECT_EQ(reminder, "20270205" + S + "ABX9" + S);
  EXPECT_EQ(messages.size(), 3u);
}

TEST_F(ReminderListTest, OptionsFillsInTheEstimateAndCancelSavesNothing) {
  static std::string date, description;
  static auto read = [] {
    date = ControlText(191);
    description = ControlText(192);
  };
  // The last day of a long month, so that six months on there is no such day.
  plat::SetClockForTest({2027, 8, 31, 9, 0, 0, 0, 2});
  // Button 193 opens the options menu and 102 chooses six months. ABX9 has no invoices, so the
  // count starts from today: 31 August becomes 28 February.
  Click(193);
  plat::uitest::ChooseMenuItem(102);
  At(&read);
  Click(2);
  std::string reminder = S + "ABX9";
  EXPECT_EQ(EditReminder("1001.wsc", reminder), 1);
  EXPECT_EQ(date, "28 / 2 / 2028");
  EXPECT_EQ(description, "6 month service due");
  EXPECT_EQ(ReadRecords("1001.wsc").size(), 6u);
}

}  // namespace

TEST(NextServiceEstimate, MonthsFromTheLastServiceOrToday) {
  struct Case {
    const char* lastService;
    int choice;
    const char* date;
    const char* description;
  } cases[] = {
      {"", 102, "20280228", "6 month service due"},           // 31 Aug + 6: February capped at 28
      {"20261130", 101, "20270228", "3 month service due"},
      {"20271130", 101, "20280228", "3 month service due"},   // also in a leap year
      {"20270131", 101, "20270430", "3 month service due"},
      {"20270315", 104, "20280315", "12 month service due"},
      {"20271015", 103, "20280715", "9 month service due"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastService);
    ServiceBasis basis;
    basis.lastService = c.lastService;
    std::string date, description;
    ASSERT_TRUE(NextServiceEstimate(basis, c.choice, "20270831", date, description));
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(description, c.description);
  }
  ServiceBasis none;
  std::string date, description;
  // Zero, meaning nothing chosen, gives no estimate, and neither does a distance without odometer
  // readings.
  EXPECT_FALSE(NextServiceEstimate(none, 0, "20270831", date, description));
  EXPECT_FALSE(NextServiceEstimate(none, 105, "20270831", date, description));  // greyed
  std::vector<std::string> captions = NextServiceCaptions(none);
  ASSERT_EQ(captions.size(), 13u);
  EXPECT_EQ(captions[3], "&12 months from today");
  EXPECT_EQ(captions[5], "  2,500 km");
  EXPECT_EQ(captions[8], "10,000 km");
  EXPECT_EQ(captions[12], "20,000 km since last service");
}

TEST_F(ScratchFileTest, TheDistanceEstimateComesFromTheVehiclesInvoices) {
  std::string vehicle = "rABC";
  // Fields 2 to 14 stay empty so that 1001 lands in field 15, the number that ties invoices to
  // this vehicle.
  for (int f = 2; f <= 14; ++f) vehicle += S;
  vehicle += S + "1001";
  auto invoice = [](const std::string& date, const std::string& n, const std::string& desc, const std::string& vn,
                    const std::string& odo) {
    return "i" + date + S + n + S + "ABC" + S + desc + S + "100.00" + S + "9.09" + S + vn + S + odo;
  };
  // All three invoices carry the rego ABC, but the last has 1002 where the vehicle has 1001. It is
  // left out, although it is the latest, mentions a service and has the highest reading. The first
  // supplies a reading but no service date, as its text is "Brakes".
  WriteRecords("1001.wsc", {"nSMITH" + S + "Ann", vehicle, invoice("20260110", "1", "Brakes", "1001", "10,000"),
                            invoice("20270110", "2", "Major service", "1001", "22 000km"),
                            invoice("20270301", "3", "Other car's SERVICE", "1002", "90000")});
  ServiceBasis basis = ReadServiceBasis("1001.wsc", "ABC");
  EXPECT_EQ(basis.lastService, "20270110");
  ASSERT_EQ(basis.readings.size(), 2u);
  // The spaces are taken out of a reading: "22 000km" is kept as "22000km".
  EXPECT_EQ(basis.readings[1], "20270110" + S + "22000km");
  EXPECT_TRUE(DistanceEstimateEnabled(basis));
  std::string date, description;
  ASSERT_TRUE(NextServiceEstimate(basis, 106, "20270205", date, description));  // 5,000 km
  EXPECT_EQ(date, "20270610");  // 12 x 5,000 / 12,000 = 5 months after the last service
  EXPECT_EQ(description, "Estimated 5,000 km service due");
  EXPECT_EQ(NextServiceCaptions(basis)[3], "&12 months since last service");

  // Readings in one month, one reading, or no rise keep the distance items greyed.
  for (auto readings : {std::vector<std::string>{"20270101" + S + "100", "20270120" + S + "900"},
                        std::vector<std::string>{"20260101" + S + "100"},
                        std::vector<std::string>{"20260101" + S + "900", "20270101" + S + "900"}}) {
    ServiceBasis b;
    b.readings = readings;
    EXPECT_FALSE(DistanceEstimateEnabled(b));
  }
}
