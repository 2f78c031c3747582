// The Bookings window's month calendar: the cell size, where each day stands, the painting with
// the day marks' colours, the frame around the shown day, the click, and the date changes of
// the window's Prev, Next, Left and Right.
#pragma once
#include <string>

#include "platform/draw.h"
#include "platform/window.h"

// Pixels, set once when the window is made (SetCalendarCellSize).
extern int CalendarCellWidth;
extern int CalendarCellHeight;
// The frame last drawn around the shown day (the calendar's client pixels); all 0 before.
extern plat::Rect CalendarDayFrame;

// From the calendar's client size: width / 7.5 and height / 10, rounded.
void SetCalendarCellSize(int clientWidth, int clientHeight);
// The grid cell of day d of the month of date (Monday first, from 0).
int CalendarCell(const std::string& date, int day);
// Where the number of day d ends (its right end) and its top, pixels.
void CalendarDayPoint(const std::string& date, int day, int& x, int& y);
// The frame around the day of date.
plat::Rect CalendarFrameRect(const std::string& date);
// Paints the whole calendar of date's month into rect with the marked days' colours (the lists
// of GetMonthDayMarks) and the frame around the shown day.
void PaintBookingCalendar(plat::Dc dc, const plat::Rect& rect, const std::string& date, const std::string& bookedUp,
                          const std::string& moderate);
// Erases the old frame and draws the one around the day of date, remembering it.
void DrawCalendarDayFrame(plat::Dc dc, const std::string& date);
// The date a click at dx, dy (pixels from the calendar's top-left corner) chooses in the month
// of the shown date; "" when the click is on no day.
std::string CalendarClickDate(const std::string& shown, int dx, int dy);
// The date after one of the window's date commands: 118 Prev (day 1 of the month before),
// 119 Next (day 1 of the month after), 196 the day before, 197 the day after.
std::string ShiftedBookingDate(const std::string& date, int command);
// The month label: the month name and the year of the date.
std::string CalendarMonthLabel(const std::string& date);
