// "Booking.wsd": the bookings, the day marks and the months-to-keep entry, and every operation
// on them. A booking text is a booking record without its leading "b" (field 1 the date
// yyyymmdd); there is no booking number, a booking is known by its whole text.
#pragma once
#include <string>

#include "core/record.h"

extern const char* const BookingFile;  // "Booking.wsd"

// The 29 half-hour slots from 8:00 AM to 10:00 PM as stored (one-digit hours with two blanks in
// front); slot 1 to 29, "" outside.
std::string BookingTimeSlot(int slot);
// The clock time of a slot text in minutes after midnight; -1 for an empty or unreadable text.
int BookingTimeMinutes(const std::string& time);

enum BookingSaveResult {
  BookingSaved = 0,
  BookingNotWritten = 1,   // the file could not be read or written (the user has been told)
  BookingChangedElsewhere = 2  // the old booking is no longer in the file (the user has been told)
};
// Writes newText (when not empty) in place of one record equal to "b" + oldText. An old text that
// is a date alone (or empty) adds the new booking; an empty new text deletes. Only one of two
// identical bookings is replaced or deleted. When the old booking is no longer in the file
// (another workstation changed or deleted it since it was shown) nothing is written.
int SaveBooking(const std::string& oldText, const std::string& newText);
// Keeps "z" + months text as the one months-to-keep record and, when the months are a number
// above 0, drops every booking and day mark older than that many calendar months. Writes nothing
// when nothing would change.
void PurgeBookings(const std::string& months);
// mark 0 none, 1 booked up ("x"), 2 moderately booked ("y"). Writes nothing when the day already
// carries that mark.
void SetDayMark(const std::string& date, int mark);
// Appends "," + day for every "x" (booked-up list) and "y" (moderate list) record of the month
// yyyymm, then a closing "," to each.
void GetMonthDayMarks(const std::string& yyyymm, std::string& bookedUp, std::string& moderate);
// The day-mark lists' test: "," + day + "," in the list (day without leading zero).
bool DayMarkListHas(const std::string& list, int day);
// 1 refuses a move to the date (booked up, or moderately booked and the user said No), 0 allows it.
int CheckBookingTargetDay(const std::string& date);

// The day as the Bookings window lists it, from one read of the file: rows 0..3n-1 (three per
// booking: "", the booking row + 0x87 + the booking text, 0x86 + ":" + the notes), the day's mark,
// the months-to-keep text (untouched when the file has none), and the day marks of the date's
// month as GetMonthDayMarks gives them. Returns 3n - 1 (-1 for a day without bookings).
int LoadBookingDay(const std::string& date, FieldArray& rows, int& mark, std::string& keep,
                   std::string& bookedUp, std::string& moderate);
int LoadDayBookings(const std::string& date, FieldArray& rows, int& mark, std::string& keep);
// The list row of a booking text: time, name, phone work, phone mobile, rego, make, model.
std::string FormatBookingRow(const std::string& booking);
// "Surname, First" with leading and trailing commas and blanks removed.
std::string BookingName(const std::string& surname, const std::string& firstName);
// The notes row's text after 0x86 ":": the notes with 0x85 shown as "  /  ", shortened to 890 px.
std::string BookingNotesText(const std::string& booking);
// Orders rows[1..count] by the clock time of their first field (no time first), then by the
// whole text under ProgramCollation.
void SortByTimeOfDay(FieldArray& rows, int count);
// Field 9 as stored from typed notes: CR LF as 0x85, leading and trailing blanks and 0x85 removed.
std::string StoredBookingNotes(const std::string& typed);
