/*
 * Checks how bookings are kept in one file that several workstations write to. The first letter of
 * a record tells its kind: "b" a booking, "x" a booked up day, "y" a moderately booked one and "z"
 * the number of months to keep. Saving looks for the record as it was shown and replaces, removes
 * or refuses; loading turns a day into list rows. The last tests fork a second process that works
 * on the same file at the same time.
 */
#include "clients/bookingstore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/records.h"
#include "ui/metrics.h"

namespace {

class BookingStoreTest : public ScratchFileTest {
 protected:
  void SetUp() override {
    ScratchFileTest::SetUp();
    // The metrics are set up only if no earlier test in the process has done it, which the empty
    // collation shows.
    if (ProgramCollation.empty()) InitUiMetrics();
    // Purging counts its months back from this date, in March 2024.
    plat::SetClockForTest({2024, 3, 15, 10, 0, 0, 0, 5});
    // Starts without the flag, so that a test can tell whether its own call changed the file.
    SetDataChangedFlag("");
  }
  void TearDown() override {
    plat::ResetClockForTest();
    ScratchFileTest::TearDown();
  }
  // Slot 0 is unused, the notes are field 9 and the time is field 10. The kind letter "b" is not
  // included; it is put in front where a stored record is meant.
  static std::string Booking(const std::string& date, const std::string& name, const std::string& time = "",
                             const std::string& notes = "") {
    FieldArray f{"", date, name, "", "", "", "", "", "", notes, time};
    return JoinRecord(f);
  }
};

// Slot i is 30 x (i - 1) minutes after 8:00; slot 10 is 270 minutes later, 12:30 PM. Numbers past
// 29 give empty text.
TEST_F(BookingStoreTest, TimeSlotsRunFromEightInTheMorningToTenAtNight) {
  EXPECT_EQ(BookingTimeSlot(1), "  8:00 AM");
  EXPECT_EQ(BookingTimeSlot(2), "  8:30 AM");
  EXPECT_EQ(BookingTimeSlot(5), "10:00 AM");
  EXPECT_EQ(BookingTimeSlot(9), "12:00 PM");
  EXPECT_EQ(BookingTimeSlot(10), "12:30 PM");
  EXPECT_EQ(BookingTimeSlot(11), "  1:00 PM");
  EXPECT_EQ(BookingTimeSlot(29), "10:00 PM");
  EXPECT_EQ(BookingTimeSlot(30), "");
  for (int i = 1; i <= 29; ++i) {
    std::string t = BookingTimeSlot(i);
    // Hours of one digit get two spaces in front, which makes those texts 9 characters long
    // against 8 for the others.
    EXPECT_EQ(t.size(), t[0] == ' ' ? 9u : 8u) << t;
    EXPECT_EQ(BookingTimeMinutes(t), 8 * 60 + 30 * (i - 1)) << t;
  }
}

TEST_F(BookingStoreTest, ANewBookingWithoutTimeOrNotesIsStoredWithoutThem) {
  std::string b = Booking("20240320", "Smith");
  // For a new booking the first argument is just the date, as there is no earlier record to look
  // for.
  EXPECT_EQ(SaveBooking("20240320", b), BookingSaved);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b20240320" + S + "Smith"}));
  FieldArray rows;
  int mark = -1;
  std::string keep;
  // The result is the index of the last row, not a count. A booking takes three rows: an empty
  // one, the columns with the record itself behind G, and one with a colon. One booking thus gives
  // 2, two give 5, and a day without bookings gives -1.
  ASSERT_EQ(LoadDayBookings("20240320", rows, mark, keep), 2);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], S + "Smith" + S + S + S + S + S + G + b);
  EXPECT_EQ(rows[2], S + ":");
  EXPECT_EQ(mark, 0);
}

TEST_F(BookingStoreTest, TwoIdenticalBookingsStayTwoWhenOneIsEditedOrDeleted) {
  std::string b = Booking("20240320", "Smith", "  9:00 AM");
  WriteRecords(BookingFile, {"b" + b, "b" + b});
  std::string changed = Booking("20240320", "Smith", "10:00 AM");
  // Only the first of two equal records is replaced, in its place. The second stays and can still
  // be found by the same text.
  ASSERT_EQ(SaveBooking(b, changed), BookingSaved);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + changed, "b" + b}));
  // An empty new record means delete.
  ASSERT_EQ(SaveBooking(b, ""), BookingSaved);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + changed}));
}

// The record as shown is no longer in the file, so neither the edit nor the deletion may write
// anything. The data changed flag stays empty, and the user gets a message instead.
TEST_F(BookingStoreTest, ABookingChangedElsewhereIsNotDuplicatedAndTheUserIsTold) {
  std::string shown = Booking("20240320", "Smith");
  std::string theirs = Booking("20240320", "Smith", "11:00 AM");
  WriteRecords(BookingFile, {"b" + theirs});
  SetDataChangedFlag("");
  EXPECT_EQ(SaveBooking(shown, Booking("20240320", "Smith", "  8:00 AM")), BookingChangedElsewhere);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + theirs}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("changed on another workstation"), std::string::npos);
  EXPECT_EQ(SaveBooking(shown, ""), BookingChangedElsewhere);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + theirs}));
  EXPECT_EQ(DataChangedFlag(), "");
}

// Order by text would be wrong here: the leading spaces would put 1:00 PM before 12:30 PM. The
// times are compared by the clock, and a booking without a time comes first.
TEST_F(BookingStoreTest, ADayIsListedInClockOrder) {
  std::vector<std::string> records;
  for (const char* t : {"12:30 PM", "  1:00 PM", "  9:00 AM", "10:00 PM", ""})
    records.push_back("b" + Booking("20240320", std::string("N") + t, t));
  records.push_back("b" + Booking("20240321", "Other", "  8:00 AM"));
  WriteRecords(BookingFile, records);
  FieldArray rows;
  int mark = 0;
  std::string keep;
  ASSERT_EQ(LoadDayBookings("20240320", rows, mark, keep), 14);
  std::vector<std::string> times;
  for (int k = 1; k <= 5; ++k) {
    // Booking k, counted from 1, has its empty row at 3k - 3 and its columns at 3k - 2.
    EXPECT_EQ(rows[3 * k - 3], "");
    times.push_back(GetField(rows[3 * k - 2], 1));
  }
  EXPECT_EQ(times, (std::vector<std::string>{"", "  9:00 AM", "12:30 PM", "  1:00 PM", "10:00 PM"}));
}

TEST_F(BookingStoreTest, SameTimeOrdersByName) {
  WriteRecords(BookingFile, {"b" + Booking("20240320", "zed", "  9:00 AM"), "b" + Booking("20240320", "Abel", "  9:00 AM")});
  FieldArray rows;
  int mark = 0;
  std::string keep;
  ASSERT_EQ(LoadDayBookings("20240320", rows, mark, keep), 5);
  EXPECT_EQ(GetField(rows[1], 2), "Abel");
  EXPECT_EQ(GetField(rows[4], 2), "zed");
}

TEST_F(BookingStoreTest, NotesAreStoredWithOneBreakAndShownWithSlashes) {
  // A line break becomes the single byte 85, and spaces in front and breaks at the end are
  // dropped. The literal is written in two pieces because the B of Brakes is a hex digit and would
  // be read as part of the escape.
  EXPECT_EQ(StoredBookingNotes("  Oil leak\r\nBrakes\r\n\r\n"), "Oil leak\x85" "Brakes");
  EXPECT_EQ(StoredBookingNotes("a\x86" "b"), "a b");
  std::string b = Booking("20240320", "Smith", "", StoredBookingNotes("Oil leak\r\nBrakes\r\n\r\n"));
  EXPECT_EQ(BookingNotesText(b), "Oil leak  /  Brakes");
}

// The comma appears only when both names are present.
TEST_F(BookingStoreTest, RowNameJoinsSurnameAndFirstName) {
  struct Case {
    const char *surname, *first, *name;
  } cases[] = {{"Smith", "John", "Smith, John"}, {"Smith", "", "Smith"}, {"", "John", "John"}, {"", "", ""}};
  for (const Case& c : cases) EXPECT_EQ(BookingName(c.surname, c.first), c.name) << c.surname << "/" << c.first;
  FieldArray f{"", "20240320", "Smith", "John", "9999", "0400", "ABC123", "Toyota", "Camry", "n", "  9:00 AM"};
  // The time moves from the last field to the first column; the date and the notes are left out of
  // the row.
  EXPECT_EQ(FormatBookingRow(JoinRecord(f)),
            "  9:00 AM" + S + "Smith, John" + S + "9999" + S + "0400" + S + "ABC123" + S + "Toyota" + S + "Camry");
}

// With one month to keep in March, February stays and all of January goes, day marks included. The
// two "z" records become one at the front, and a record of an unknown kind is left alone.
TEST_F(BookingStoreTest, PurgeDropsWhatIsOlderThanTheMonthsToKeep) {
  WriteRecords(BookingFile, {"z7", "b" + Booking("20240131", "Jan"), "b" + Booking("20240201", "Feb"),
                             "x20240110", "y20240210", "z8", "q-other"});
  PurgeBookings("1");
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"z1", "b" + Booking("20240201", "Feb"),
                                                                 "y20240210", "q-other"}));
}

// Zero or empty text switches the purge off, so even 1999 stays. The keep record is still
// rewritten with the text as given and moved to the front.
TEST_F(BookingStoreTest, PurgeWithNoMonthsKeepsEverythingAndOneKeepRecord) {
  for (const char* months : {"0", ""}) {
    WriteRecords(BookingFile, {"b" + Booking("19990101", "Old"), "z5", "x19990101"});
    PurgeBookings(months);
    EXPECT_EQ(ReadRecords(BookingFile),
              (std::vector<std::string>{std::string("z") + months, "b" + Booking("19990101", "Old"), "x19990101"}))
        << months;
  }
}

TEST_F(BookingStoreTest, PurgeWithoutAChangeWritesNothing) {
  // No file and nothing to keep: the purge must not create the file.
  PurgeBookings("");
  EXPECT_FALSE(plat::FileExists(plat::ResolveName(BookingFile)));
  WriteRecords(BookingFile, {"z3", "b" + Booking("20240301", "Now")});
  SetDataChangedFlag("");
  // The keep record already says 3 and nothing is too old, so the flag stays empty. With 4 the
  // keep record alone differs, and that is enough for a write.
  PurgeBookings("3");
  EXPECT_EQ(DataChangedFlag(), "");
  PurgeBookings("4");
  EXPECT_EQ(DataChangedFlag(), "x");
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"z4", "b" + Booking("20240301", "Now")}));
}

// 1 sets "x", 2 sets "y" and 0 removes the mark. A day has at most one, so marking the 5th turns
// its "y" into "x" instead of adding a second record.
TEST_F(BookingStoreTest, DayMarksReplaceEachOther) {
  WriteRecords(BookingFile, {"y20240305", "x20240306"});
  SetDayMark("20240305", 1);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"x20240305", "x20240306"}));
  SetDayMark("20240305", 0);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"x20240306"}));
  SetDataChangedFlag("");
  // Setting a mark that is already there, or removing one that is not, must not count as a change.
  SetDayMark("20240306", 1);
  SetDayMark("20240307", 0);
  EXPECT_EQ(DataChangedFlag(), "");
  SetDayMark("20240307", 2);
  std::string up, moderate;
  GetMonthDayMarks("202403", up, moderate);
  // Day numbers have no leading zero and a comma on both sides, the form PaintBookingCalendar
  // takes. A month without marks gives a single comma.
  EXPECT_EQ(up, ",6,");
  EXPECT_EQ(moderate, ",7,");
  up.clear();
  moderate.clear();
  GetMonthDayMarks("202404", up, moderate);
  EXPECT_EQ(up, ",");
  EXPECT_EQ(moderate, ",");
}

// A result of 1 stops the move and 0 lets it go on. The 5th must not match the mark of the 15th,
// although its number ends in 5.
TEST_F(BookingStoreTest, TargetDayCheckMatchesWholeDays) {
  WriteRecords(BookingFile, {"x20240315", "y20240316"});
  EXPECT_EQ(CheckBookingTargetDay("20240305"), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CheckBookingTargetDay("20240315"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Target day is Booked up");
  // Answers 7 and 6 are No and Yes. Only the moderately booked day asks; the booked up one just
  // refuses.
  messageAnswers = {7};
  EXPECT_EQ(CheckBookingTargetDay("20240316"), 1);
  messageAnswers = {6};
  EXPECT_EQ(CheckBookingTargetDay("20240316"), 0);
  EXPECT_EQ(messages.back().text, "Target day is moderately booked. Move booking anyway?");
  EXPECT_EQ(messages.back().buttons, "yn");
}

// The mark of 2 April is left out of March's lists, and the keep text comes without its "z".
TEST_F(BookingStoreTest, LoadingADayGivesItsMarkTheKeepTextAndTheMonthsMarks) {
  WriteRecords(BookingFile, {"z3", "y20240320", "x20240302", "x20240402", "b" + Booking("20240320", "A")});
  FieldArray rows;
  int mark = 0;
  std::string keep = "unset", up, moderate;
  EXPECT_EQ(LoadBookingDay("20240320", rows, mark, keep, up, moderate), 2);
  EXPECT_EQ(mark, 2);
  EXPECT_EQ(keep, "3");
  EXPECT_EQ(up, ",2,");
  EXPECT_EQ(moderate, ",20,");
  // A day without bookings must also clear the rows and the mark left from the day loaded before.
  EXPECT_EQ(LoadDayBookings("20240321", rows, mark, keep), -1);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(mark, 0);
}

// Two workstations adding, editing and deleting bookings of one file at the same time: every
// change of each arrives once, none is lost or doubled.
TEST_F(BookingStoreTest, TwoProcessesEditingBookingsLoseNothing) {
  std::vector<std::string> seed;
  for (int i = 0; i < 20; ++i) {
    seed.push_back("b" + Booking("20240320", "P" + std::to_string(i)));
    seed.push_back("b" + Booking("20240320", "C" + std::to_string(i)));
  }
  WriteRecords(BookingFile, seed);
  // The child edits the "C" bookings and the parent the "P" ones, so any lost or doubled record
  // points to the two saves getting in each other's way.
  pid_t pid = fork();
  if (pid == 0) {
    // The fork copies the parent's temporary file name. Without a name of its own the child would
    // share that file with the parent.
    TempFileName = ChooseTempFileName();
    int bad = 0;
    for (int i = 0; i < 20; ++i) {
      bad += SaveBooking("20240321", Booking("20240321", "C-new" + std::to_string(i))) != BookingSaved;
      // Odd numbers are deleted and even ones get a time.
      bad += SaveBooking(Booking("20240320", "C" + std::to_string(i)),
                         i % 2 ? "" : Booking("20240320", "C" + std::to_string(i), "  9:00 AM")) != BookingSaved;
    }
    // Leaves without running the parent's test clean-up in the child, which would work on the
    // files still in use. The count of failed saves is at most 40 and fits into an exit status.
    _exit(bad);
  }
  int bad = 0;
  for (int i = 0; i < 20; ++i) {
    bad += SaveBooking("20240321", Booking("20240321", "P-new" + std::to_string(i))) != BookingSaved;
    bad += SaveBooking(Booking("20240320", "P" + std::to_string(i)),
                       i % 2 ? "" : Booking("20240320", "P" + std::to_string(i), "10:00 AM")) != BookingSaved;
  }
  int status = 0;
  // The file is compared only after the child has finished its last save.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(bad, 0);
  // 40 new bookings and the 20 edited ones remain; the 20 deleted ones are gone.
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    for (const char* who : {"P", "C"}) {
      expected.push_back("b" + Booking("20240321", std::string(who) + "-new" + std::to_string(i)));
      if (i % 2 == 0)
        expected.push_back("b" + Booking("20240320", who + std::to_string(i), *who == 'P' ? "10:00 AM" : "  9:00 AM"));
    }
  }
  std::vector<std::string> got = ReadRecords(BookingFile);
  // The order of the records depends on how the two processes took turns, so both lists are sorted
  // first.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

// A booking that the other workstation changed after this one showed it is not written again
// beside the other's version.
TEST_F(BookingStoreTest, ABookingChangedByAnotherProcessIsNotDuplicated) {
  std::string shown = Booking("20240320", "Smith");
  WriteRecords(BookingFile, {"b" + shown});
  pid_t pid = fork();
  if (pid == 0) {
    TempFileName = ChooseTempFileName();
    _exit(SaveBooking(shown, Booking("20240320", "Smith", "  8:30 AM")));
  }
  int status = 0;
  // Waiting here makes the child's edit come first for certain, so the parent's copy in shown is
  // out of date when it saves.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(SaveBooking(shown, Booking("20240320", "Smith", "  9:00 AM")), BookingChangedElsewhere);
  EXPECT_EQ(ReadRecords(BookingFile), (std::vector<std::string>{"b" + Booking("20240320", "Smith", "  8:30 AM")}));
}

}  // namespace
