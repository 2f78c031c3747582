/*
 * Lays out, paints and hit-tests a month as a grid of seven columns, Monday first.
 * SetCalendarCellSize has to run before the rest, since positions scale with the two cell sizes.
 * The day numbers and the frame take their places from CalendarCell, and CalendarClickDate
 * reverses that layout. DrawCalendarDayFrame keeps its last rectangle in CalendarDayFrame so that
 * the next call can erase it. Dates travel as yyyymmdd text.
 */
#include "clients/bookingcalendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clients/bookingstore.h"
#include "core/dates.h"

int CalendarCellWidth = 0;
int CalendarCellHeight = 0;
plat::Rect CalendarDayFrame;

namespace {

// Halves go to the even neighbour, on every machine alike.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

int DayOf(const std::string& date) { return date.size() >= 8 ? std::atoi(date.substr(6, 2).c_str()) : 1; }

// Carries only the month into the year, so year 2024 with month 0 and day 1 gives 20231201; the
// day must already be valid.
std::string Ymd(int y, int m, int d) {
  while (m < 1) {
    m += 12;
    --y;
  }
  while (m > 12) {
    m -= 12;
    ++y;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

}  // namespace

void SetCalendarCellSize(int clientWidth, int clientHeight) {
  CalendarCellWidth = Round(clientWidth / 7.5);
  CalendarCellHeight = Round(clientHeight / 10.0);
}

// In a month whose first day has weekday 3, day 1 falls in cell 2 and day 10 in cell 11, the fifth
// column of the second row.
int CalendarCell(const std::string& date, int day) {
  int w = WeekdayOfDate(date.substr(0, 6) + "01");
  return w + day - 2;
}

void CalendarDayPoint(const std::string& date, int day, int& x, int& y) {
  int k = CalendarCell(date, day);
  x = Round(CalendarCellWidth * ((k % 7) + 1.1));
  y = Round((k / 7 + 1.75) * 1.24 * CalendarCellHeight);
}

plat::Rect CalendarFrameRect(const std::string& date) {
  int k = CalendarCell(date, DayOf(date));
  int col = k % 7 + 1, row = k / 7 + 1;
  plat::Rect r;
  r.left = Round(CalendarCellWidth * (col - 0.8));
  r.top = Round(CalendarCellHeight * (row * 1.25 + 0.72));
  r.right = r.left + CalendarCellWidth;
  r.bottom = r.top + Round(CalendarCellHeight * 1.3);
  return r;
}

void DrawCalendarDayFrame(plat::Dc dc, const std::string& date) {
  // Without a brush the rectangles are outlines only and leave the day's number visible inside.
  plat::SetBrush(dc, plat::kNoColor);
  const plat::Rect& old = CalendarDayFrame;
  if (old.left || old.top || old.right || old.bottom) {
    plat::SetPen(dc, plat::kWhite, 1);
    plat::Rectangle(dc, old.left, old.top, old.right, old.bottom);
  }
  plat::Rect r = CalendarFrameRect(date);
  plat::SetPen(dc, plat::kBlack, 1);
  plat::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  CalendarDayFrame = r;
}

void PaintBookingCalendar(plat::Dc dc, const plat::Rect& rect, const std::string& date, const std::string& bookedUp,
                          const std::string& moderate) {
  const int CW = CalendarCellWidth, CH = CalendarCellHeight;
  plat::FillRect(dc, rect, plat::kWhite);
  plat::Rect band{rect.left, rect.top, rect.right, Round(rect.bottom / 5.5)};
  plat::FillRect(dc, band, plat::Rgb(0, 0, 255));
  plat::SetBackgroundMode(dc, true);
  plat::SetTextAlign(dc, plat::AlignCentre);
  plat::SetTextColor(dc, plat::kWhite);
  // Sunday is name 0 but stands in the last column, hence i % 7.
  for (int i = 1; i <= 7; ++i)
    plat::TextOut(dc, Round(CW * (i - 0.2)), Round(CH * 0.4), WeekdayName(i % 7).substr(0, 1));
  plat::SetTextAlign(dc, plat::AlignRight);
  int days = DaysInMonth(date.substr(0, 6));
  for (int d = 1; d <= days; ++d) {
    plat::Color c = plat::Rgb(0, 0, 255);
    // A day on both lists shows as booked up, because that list is asked first.
    if (DayMarkListHas(bookedUp, d)) c = plat::Rgb(255, 0, 0);
    else if (DayMarkListHas(moderate, d)) c = plat::Rgb(128, 128, 128);
    plat::SetTextColor(dc, c);
    int x = 0, y = 0;
    CalendarDayPoint(date, d, x, y);
    plat::TextOut(dc, x, y, std::to_string(d) + " ");
  }
  plat::SetTextAlign(dc, plat::AlignLeft);
  // The whole calendar was just painted white: there is no old frame left to erase.
  CalendarDayFrame = plat::Rect();
  DrawCalendarDayFrame(dc, date);
}

std::string CalendarClickDate(const std::string& shown, int dx, int dy) {
  if (CalendarCellWidth <= 0 || CalendarCellHeight <= 0 || shown.size() < 8) return "";
  // Adding 0.2 before rounding lines the columns up with the frames: at a cell width of 40, dx 100
  // gives 2.7 and so column 3.
  int col = Round(static_cast<double>(dx) / CalendarCellWidth + 0.2);
  if (col < 1 || col > 7) return "";
  int row = Round(static_cast<double>(dy) / 1.25 / CalendarCellHeight - 1.15);
  int w = WeekdayOfDate(shown.substr(0, 6) + "01");
  // Undoes CalendarCell: row 2, column 5 and weekday 3 give 14 + 5 - 3 - 6 = 10. Blank cells
  // before and after the month fall outside the day range and are refused below.
  int day = row * 7 + col - w - 6;
  if (row < 1 || day < 1 || day > DaysInMonth(shown.substr(0, 6))) return "";
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", day);
  return shown.substr(0, 6) + buf;
}

std::string ShiftedBookingDate(const std::string& date, int command) {
  int y = std::atoi(date.substr(0, 4).c_str()), m = std::atoi(date.substr(4, 2).c_str()), d = DayOf(date);
  switch (command) {
    case 118:
      return Ymd(y, m - 1, 1);
    case 119:
      return Ymd(y, m + 1, 1);
    case 196: {
      if (d > 1) return Ymd(y, m, d - 1);
      std::string before = Ymd(y, m - 1, 1);
      // The inner Ymd serves only to write the day count with two digits: from 20240301 this gives
      // 202402 and 29.
      return before.substr(0, 6) + Ymd(0, 1, DaysInMonth(before.substr(0, 6))).substr(6, 2);
    }
    case 197:
      if (d < DaysInMonth(date.substr(0, 6))) return Ymd(y, m, d + 1);
      return Ymd(y, m + 1, 1);
    default:
      return date;
  }
}

std::string CalendarMonthLabel(const std::string& date) {
  std::string text = date;
  FormatDate(text, 6);
  size_t blank = text.find(' ');
  if (blank == std::string::npos || text.size() < 5) return text;
  // Joins the text before the first blank to the last five characters, which are the four of the
  // year and the one before them.
  return text.substr(0, blank) + text.substr(text.size() - 5);
}
