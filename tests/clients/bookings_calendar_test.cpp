/*
 * Checks the month calendar that is drawn and clicked in the bookings window: the cell size, the
 * place of each day, the date under a click, the date commands and the painting. Drawing and
 * clicking share the cell size set in SetUp, so the tests hold the two against each other.
 * Painting goes to a recording device whose operations are then searched as text. The frame around
 * the shown day is remembered in a global between drawings.
 */
#include "clients/bookingcalendar.h"

#include <string>
#include <vector>

#include "core/dates.h"
#include "platform/draw.h"
#include "support/testdir.h"

namespace {

class BookingCalendarTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // 125 x 88 dialog units with the standard base units.
    SetCalendarCellSize(186, 141);
    // The frame is global and would otherwise carry over from the test before.
    CalendarDayFrame = plat::Rect();
  }
};

TEST_F(BookingCalendarTest, CellsAreTheClientSizeOverSevenAndAHalfAndTen) {
  EXPECT_EQ(CalendarCellWidth, 25);  // 24.8
  EXPECT_EQ(CalendarCellHeight, 14);  // 14.1
  SetCalendarCellSize(150, 145);
  EXPECT_EQ(CalendarCellWidth, 20);
  EXPECT_EQ(CalendarCellHeight, 14);  // 14.5 goes to the even neighbour
}

TEST_F(BookingCalendarTest, DayOneStandsUnderItsWeekday) {
  // April 2024 begins on a Monday, September 2024 on a Sunday.
  EXPECT_EQ(CalendarCell("20240410", 1), 0);
  // Cells count from 0 along rows that start on Monday. A month that begins on Sunday has day 1 in
  // cell 6, the end of the first row, and day 2 in cell 7. The day within the given date has no
  // influence.
  EXPECT_EQ(CalendarCell("20240910", 1) % 7, 6);
  EXPECT_EQ(CalendarCell("20240910", 1) / 7, 0);
  EXPECT_EQ(CalendarCell("20240910", 2), 7);
}

// The months differ in first weekday and length, with a leap and a common February among them.
TEST_F(BookingCalendarTest, AClickInsideADaysFrameChoosesThatDay) {
  for (const char* month : {"20240401", "20240901", "20240201", "20250201", "20261201"}) {
    std::string m = month;
    int days = DaysInMonth(m.substr(0, 6));
    for (int d = 1; d <= days; ++d) {
      char ymd[9];
      std::snprintf(ymd, sizeof ymd, "%s%02d", m.substr(0, 6).c_str(), d);
      plat::Rect r = CalendarFrameRect(ymd);
      // The centre and two opposite corners, three pixels inside the frame, must all lead back to
      // the day.
      for (auto [dx, dy] : {std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {r.left + 3, r.top + 3},
                            {r.right - 3, r.bottom - 3}})
        EXPECT_EQ(CalendarClickDate(m, dx, dy), ymd) << ymd << " at " << dx << "," << dy;
      // The number's drawing point must fall within its own frame too, with two pixels of play at
      // the top.
      int x = 0, y = 0;
      CalendarDayPoint(ymd, d, x, y);
      EXPECT_GT(x, r.left) << ymd;
      EXPECT_LE(x, r.right) << ymd;
      EXPECT_GE(y, r.top - 2) << ymd;
      EXPECT_LT(y, r.bottom) << ymd;
    }
  }
}

TEST_F(BookingCalendarTest, ClicksOnTheBandOrAnEmptyCellChangeNothing) {
  EXPECT_EQ(CalendarClickDate("20240910", 100, 5), "");  // the weekday band
  plat::Rect sunday1 = CalendarFrameRect("20240901");
  // Day 1 is in the last column, so 30 pixels to the left, more than a cell's width of 25, is an
  // empty cell of the first row.
  EXPECT_EQ(CalendarClickDate("20240910", sunday1.left - 30, (sunday1.top + sunday1.bottom) / 2), "");
  EXPECT_EQ(CalendarClickDate("20240910", 500, 60), "");  // right of the grid
  EXPECT_EQ(CalendarClickDate("20240910", 20, 139), "");   // below the last day
}

// 196 and 197 go one day back and forward. 118 and 119 go to the first of the previous and the
// next month, so the 31st never meets a shorter month.
TEST_F(BookingCalendarTest, DateCommands) {
  struct Case {
    const char* date;
    int command;
    const char* expected;
  } cases[] = {
      {"20240101", 196, "20231231"}, {"20230228", 197, "20230301"}, {"20240228", 197, "20240229"},
      {"20240331", 118, "20240201"}, {"20241215", 119, "20250101"}, {"20240115", 118, "20231201"},
      {"20240301", 196, "20240229"}, {"20241231", 197, "20250101"}, {"20240510", 196, "20240509"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftedBookingDate(c.date, c.command), c.expected) << c.date << " " << c.command;
}

TEST_F(BookingCalendarTest, MonthLabelIsTheMonthNameAndYear) {
  EXPECT_EQ(CalendarMonthLabel("20240305"), "March 2024");
  EXPECT_EQ(CalendarMonthLabel("20241231"), "December 2024");
}

TEST_F(BookingCalendarTest, PaintingColoursMarkedDaysAndFramesTheShownDay) {
  plat::Dc dc = plat::CreateRecordingDc(96, 186, 141);
  PaintBookingCalendar(dc, {0, 0, 186, 141}, "20240315", ",15,", ",3,20,");
  std::vector<std::string> ops = plat::RecordedOperations(dc);
  // Finds the colour a day number was drawn in. The quote before the number and the space after it
  // keep 3 from matching 13 or 31. The six digits after the coordinates are the colour.
  auto colourOf = [&](const std::string& number) {
    for (const std::string& op : ops)
      if (op.rfind("text ", 0) == 0 && op.find("\"" + number + " \"") != std::string::npos)
        return op.substr(op.find(' ', 5) + 1, 6);
    return std::string("none");
  };
  EXPECT_EQ(colourOf("15"), "FF0000");
  EXPECT_EQ(colourOf("3"), "808080");
  EXPECT_EQ(colourOf("20"), "808080");
  EXPECT_EQ(colourOf("4"), "0000FF");
  EXPECT_EQ(colourOf("31"), "0000FF");
  EXPECT_EQ(colourOf("32"), "none");
  plat::Rect f = CalendarFrameRect("20240315");
  std::string frame = "rect " + std::to_string(f.left) + "," + std::to_string(f.top) + "," + std::to_string(f.right) +
                      "," + std::to_string(f.bottom) + " pen 000000";
  bool framed = false;
  for (const std::string& op : ops) framed = framed || op.rfind(frame, 0) == 0;
  EXPECT_TRUE(framed);
  int initials = 0;
  // White text is used for the weekday initials alone, hence seven.
  for (const std::string& op : ops)
    if (op.rfind("text ", 0) == 0 && op.find(" FFFFFF ") != std::string::npos) ++initials;
  EXPECT_EQ(initials, 7);
  // Moving the frame erases the old one in white.
  plat::Dc dc2 = plat::CreateRecordingDc(96, 186, 141);
  // The second device starts empty, so the white rectangle found on it can only come from the
  // frame remembered from the first painting.
  DrawCalendarDayFrame(dc2, "20240316");
  std::vector<std::string> ops2 = plat::RecordedOperations(dc2);
  ASSERT_GE(ops2.size(), 2u);
  bool erased = false;
  // Same rectangle as before, with the last six characters, the pen colour, exchanged for white.
  for (const std::string& op : ops2) erased = erased || op.rfind(frame.substr(0, frame.size() - 6) + "FFFFFF", 0) == 0;
  EXPECT_TRUE(erased);
  EXPECT_EQ(CalendarDayFrame.left, CalendarFrameRect("20240316").left);
  plat::ReleaseDc(dc);
  plat::ReleaseDc(dc2);
}

}  // namespace
