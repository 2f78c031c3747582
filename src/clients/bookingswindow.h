// The Bookings window: one day's bookings beside the month calendar, with the buttons that add,
// change, move and print bookings and turn a booking into a client, a vehicle or a work order.
// It is not modal: while it is open its own loop is the program's message loop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

// The open window, 0 while none is open. Restore posts it WM_COMMAND 1000 (reload the day).
extern plat::Hwnd BookingsWindowHandle;
// The shown date yyyymmdd.
extern std::string BookingsSelectedDate;
// The command the window's procedure recorded for the message just handled; 0 when none.
extern int BookingsCommandCell;

// Menu 210: opens the window (or brings the open one to the front) and returns when it closes.
void ShowBookings();
// The window's dialog procedure: records commands, keys of the day list and paints the list and
// the calendar.
std::intptr_t BookingsCalendarProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// The print file of Print Bookings for the shown day's bookings (booking texts), for a page of
// pageLines lines and a printable width (printer units): pages of at most pageLines lines, each
// starting with the heading; notes longer than a page go on over the following pages.
void WriteBookingsPrintFile(int out, const std::string& date, const std::vector<std::string>& bookings, int pageLines,
                            int width);
