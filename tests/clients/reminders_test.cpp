/*
 * Checks how reminders are kept as "s" records in a client file and how the reminder list is drawn
 * from Index. The RemindersTest cases write records to files, call SaveReminder, BuildReminderRows
 * or DismissRegoInspection, and read the result back, in some cases from Index too, since a save
 * has to refresh it. The ReminderRows cases need no files: small helpers build an Index line as
 * text and hand it to AddReminderRowsOfIndexLine with a mode and dates. Cases that go by the
 * current date set the test clock and reset it before their first ASSERT.
 */
#include "clients/reminders.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/clock.h"
#include "support/records.h"

namespace {

class RemindersTest : public ScratchFileTest {};

TEST_F(RemindersTest, SaveReplacesOnlyTheEditedReminderAndIndexesTheNewOne) {
  // Two reminders of one vehicle on one date stay two: saving one leaves the other.
  WriteRecords("1001.wsc", {"nA", "s20240301" + S + "ABC" + S + "Oil", "s20240301" + S + "ABC" + S + "Tyres",
                            "s20240301" + S + "XYZ" + S + "Other", "rABC"});
  // The old reminder is named by its whole text without the leading "s", because date and rego
  // alone would match Tyres as well.
  ASSERT_EQ(SaveReminder("1001.wsc", "20240301" + S + "ABC" + S + "Oil", "20240401" + S + "ABC" + S + "Service"), 0);
  // The edited record gives up its place and the new one goes to the end, even behind "rABC".
  std::vector<std::string> expected = {"nA", "s20240301" + S + "ABC" + S + "Tyres", "s20240301" + S + "XYZ" + S + "Other",
                                       "rABC", "s20240401" + S + "ABC" + S + "Service"};
  EXPECT_EQ(ReadRecords("1001.wsc"), expected);
  // The test writes no Index itself, so this one line has to come from the save.
  std::vector<std::string> index = ReadRecords("Index");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_NE(index[0].find(G + "s20240401" + S + "ABC" + S + "Service"), std::string::npos);
  EXPECT_NE(index[0].find(G + "s20240301" + S + "ABC" + S + "Tyres"), std::string::npos);
  EXPECT_EQ(ReminderDueDate(expected[4]), "20240401");
}

TEST_F(RemindersTest, DeletingOneOfTwoRemindersOnOneDateKeepsTheOther) {
  WriteRecords("1001.wsc", {"nA", "s20240301" + S + "ABC" + S + "Oil", "s20240301" + S + "ABC" + S + "Tyres"});
  // An empty new text means delete. Tyres is the second of two with equal date and rego, so a
  // match on those two fields would take Oil instead.
  ASSERT_EQ(SaveReminder("1001.wsc", "20240301" + S + "ABC" + S + "Tyres", ""), 0);
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"nA", "s20240301" + S + "ABC" + S + "Oil"}));
  // Two equal records are two reminders as well: one delete takes one.
  WriteRecords("1002.wsc", {"nB", "s20240301" + S + "ABC" + S + "Oil", "s20240301" + S + "ABC" + S + "Oil"});
  ASSERT_EQ(SaveReminder("1002.wsc", "20240301" + S + "ABC" + S + "Oil", ""), 0);
  EXPECT_EQ(ReadRecords("1002.wsc"), (std::vector<std::string>{"nB", "s20240301" + S + "ABC" + S + "Oil"}));
}

TEST_F(RemindersTest, SavingAnEmptyReminderDeletes) {
  WriteRecords("1001.wsc", {"nA", "s20240301" + S + "ABC" + S + "Oil"});
  SaveReminder("1001.wsc", "20240301" + S + "ABC" + S + "Oil", "");
  EXPECT_EQ(ReadRecords("1001.wsc"), (std::vector<std::string>{"nA"}));
}

}  // namespace

// Reminder text may hold the marks that divide records and index segments. If they were stored as
// typed, the index line would gain a segment starting with G and "r", which is how a vehicle looks
// there. The empty old text makes this call an addition.
TEST_F(RemindersTest, AReminderTextCannotForgeAVehicle) {
  WriteRecords("1001.wsc", {"nA", "rABC" + S + "Toyota" + S + "Camry"});
  ASSERT_EQ(SaveReminder("1001.wsc", "", "20240401" + S + "ABC" + S + "Oil" + G + "rFAKE" + S + "x" + S +
                                             "Forged\r\n" + "rLINE"),
            0);
  std::vector<std::string> records = ReadRecords("1001.wsc");
  ASSERT_EQ(records.size(), 3u);
  // G is dropped with nothing in its place, giving "OilrFAKE", and the line break turns into one
  // space, giving "Forged rLINE". S stays, as it cannot start a segment.
  EXPECT_EQ(records[2], "s20240401" + S + "ABC" + S + "OilrFAKE" + S + "x" + S + "Forged rLINE");
  std::vector<std::string> index = ReadRecords("Index");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].find(G + "rFAKE"), std::string::npos);
  EXPECT_EQ(index[0].find(G + "rLINE"), std::string::npos);
}

namespace {

// An "Index" line as the index files write it.
std::string Line(const std::string& number, const std::string& segments) { return number + segments; }
std::string Client(const std::string& surname, const std::string& first) { return G + "n" + surname + S + first + S + "1 High St"; }
// The inspection is the last field of the "r" segment; the vehicle number follows in a "v" segment
// of its own.
std::string Vehicle(const std::string& rego, const std::string& inspection, const std::string& number = "5") {
  return G + "r" + rego + S + "Camry" + S + "CH1" + S + inspection + G + "v" + number;
}
std::string Reminder(const std::string& date, const std::string& rego, const std::string& text) {
  return G + "s" + date + S + rego + S + text;
}

// AddReminderRowsOfIndexLine appends to the rows it is given, so each call starts with an empty
// vector and the size counts this line's rows alone.
std::vector<std::string> RowsOf(const std::string& line, int mode, const std::string& rego, const std::string& asOf,
                                const std::string& today) {
  std::vector<std::string> rows;
  AddReminderRowsOfIndexLine(line, mode, rego, asOf, today, rows);
  return rows;
}

}  // namespace

TEST(ReminderRows, RegoInspectionsAreListedInTheMonthBeforeUntilDismissed) {
  struct Case {
    // Month and day, then optionally a comma and the date of the last dismissal: "0315,20270210"
    // is 15 March, dismissed on 10 February 2027.
    const char* inspection;
    const char* today;
    bool listed;
  } cases[] = {
      {"0315", "20270201", true},            // February lists a March rego date
      {"0315", "20270228", true},
      {"0315", "20270301", false},           // not in the month itself
      {"0315", "20270115", false},
      {"0120", "20261210", true},            // December lists January
      {"0315,20270210", "20270220", false},  // dismissed this February
      {"0315,20260210", "20270201", true},   // a year-old dismissal is over
      {"0315,20270110", "20270201", false},  // dismissed a month back: still hidden
      {"", "20270201", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inspection) + " on " + c.today);
    std::string line = Line("1001", Client("SMITH", "Ann") + Vehicle("ABC123", c.inspection));
    std::vector<std::string> rows = RowsOf(line, RemindersFromMenu, "", "", c.today);
    ASSERT_EQ(rows.size(), c.listed ? 1u : 0u);
    if (!c.listed) continue;
    EXPECT_TRUE(IsInspectionRow(rows[0]));
    // Day and month are shown without leading zeros. This expression knows just the two dates the
    // listed cases use, 0120 and 0315; a listed case with another date needs it extended.
    std::string day = c.inspection[0] == '0' && c.inspection[1] == '1' ? "20/1" : "15/3";
    // An inspection row has a bare "/" where a reminder row has "/" and its date. The last field
    // is the client file, made from the number that starts the index line.
    EXPECT_EQ(rows[0], "/" + S + "Ann SMITH" + S + "ABC123" + S + "Rego Inspection Due - " + day + S + "1001.wsc");
  }
}

TEST(ReminderRows, ModesChooseTheirReminders) {
  std::string line = Line("1001", Client("SMITH", "Ann") + Vehicle("ABC", "0315") + Vehicle("XYZ", "") +
                                      Reminder("20270110", "ABC", "Oil") + Reminder("20270301", "XYZ", "Tyres") +
                                      G + "R" + "OLD" + S + "m" + S + "c" + S + "0315");
  // Due by the as-of date, or every one without it; the deleted vehicle's inspection never.
  EXPECT_EQ(RowsOf(line, RemindersDueAlone, "", "20270201", "20270201").size(), 2u);
  // Without an as-of date the three rows are ABC's inspection, Oil and Tyres.
  EXPECT_EQ(RowsOf(line, RemindersFromMenu, "", "", "20270201").size(), 3u);
  // The as-of date is inclusive: Oil, due on 20270110, is still listed and Tyres is not. One day
  // earlier leaves the inspection alone, which goes by today and not by the as-of date.
  EXPECT_EQ(RowsOf(line, RemindersFromMenu, "", "20270110", "20270201").size(), 2u);
  EXPECT_EQ(RowsOf(line, RemindersFromMenu, "", "20270109", "20270201").size(), 1u);
  // One vehicle: its reminders whatever their date, and every inspection of the client.
  std::vector<std::string> one = RowsOf(line, VehicleReminders, "XYZ", "", "20270201");
  // The first row is ABC's inspection although XYZ was asked for; ABC's Oil reminder is left out.
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1], "/20270301" + S + "Ann SMITH" + S + "XYZ" + S + "Tyres" + S + "1001.wsc");
  // The name and the file are cut out of the row again, which leaves the text in the form
  // SaveReminder takes as the old reminder.
  EXPECT_EQ(RowReminderText(one[1]), "20270301" + S + "XYZ" + S + "Tyres");
  // A deleted client lists nothing.
  EXPECT_TRUE(RowsOf(Line("1002", G + "NGONE" + S + "x" + Reminder("20200101", "Q", "x")), RemindersFromMenu, "", "",
                     "20270201")
                  .empty());
}

TEST_F(RemindersTest, TheListIsBuiltFromIndexSortedInspectionsFirst) {
  // February 2027 puts Bob's 0310 inspection in the month before it falls due.
  plat::SetClockForTest({2027, 2, 5, 9, 0, 0, 0, 5});
  WriteRecords("Index", {Line("1001", Client("SMITH", "Ann") + Vehicle("ABC", "") + Reminder("20270301", "ABC", "Late") +
                                          Reminder("20270101", "ABC", "Early")),
                         Line("1002", Client("JONES", "Bob") + Vehicle("XYZ", "0310"))});
  std::vector<std::string> rows = BuildReminderRows(RemindersFromMenu, "", "", "");
  // A failing ASSERT leaves the test at once, so a reset placed after it would be skipped and the
  // fixed date would stay on.
  plat::ResetClockForTest();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(IsInspectionRow(rows[0]));
  // Bob's inspection leads although his line is second in Index, and Early comes before Late
  // although it is written after it.
  EXPECT_EQ(GetField(rows[1], RowDate), "/20270101");
  EXPECT_EQ(GetField(rows[2], RowDate), "/20270301");
  EXPECT_TRUE(BuildReminderRows(VehicleReminders, "1003.wsc", "ABC", "").empty());
}

TEST_F(RemindersTest, DismissingAnInspectionStampsTodayOnTheVehicleOnly) {
  plat::SetClockForTest({2027, 2, 10, 9, 0, 0, 0, 3});
  std::string abc = "rABC" + S + "Toyota" + S + "Camry";
  // Three fields are there already; the loop adds fields 4 to 18 with the vehicle number 7 in
  // field 15, so the "0315" appended below lands in field 19.
  for (int f = 4; f <= 18; ++f) abc += S + (f == 15 ? std::string("7") : std::string());
  WriteRecords("1001.wsc", {"nA", abc + S + "0315", "rXYZ" + S + "Ford"});
  EXPECT_EQ(DismissRegoInspection("1001.wsc", "ABC"), 0);
  // A rego the file does not hold gives 2 and leaves the records alone.
  EXPECT_EQ(DismissRegoInspection("1001.wsc", "NONE"), 2);
  plat::ResetClockForTest();
  std::vector<std::string> records = ReadRecords("1001.wsc");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(GetField(records[1], VehRegoInspection), "0315,20270210");
  EXPECT_EQ(GetField(records[1], VehNumber), "7");
  EXPECT_EQ(records[2], "rXYZ" + S + "Ford");
  // The list reads it from the refreshed index: hidden for the rest of February.
  EXPECT_TRUE(RowsOf(ReadRecords("Index")[0], RemindersFromMenu, "", "", "20270220").empty());
  // A year later the stamp 20270210 no longer counts, and the same inspection is listed again.
  EXPECT_EQ(RowsOf(ReadRecords("Index")[0], RemindersFromMenu, "", "", "20280201").size(), 1u);
}
