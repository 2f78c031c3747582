/*
 * Reads and changes a file of records told apart by their first letter: bookings, day marks and
 * the months-to-keep entry. Changes go through RewriteDataFile, whose callback copies the records
 * it keeps and then answers CommitCopy or NothingToChange, so a copy already begun can still be
 * dropped. Bookings are matched by their whole text, which is also how SaveBooking notices that a
 * record was changed elsewhere. For display, LoadBookingDay collects a day in one pass, formats
 * and sorts it, and spreads each booking over three rows.
 */
#include "clients/bookingstore.h"

#include <algorithm>
#include <cmath>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "ui/metrics.h"

const char* const BookingFile = "Booking.wsd";

namespace {

constexpr int kNotesWidth = 890;

// A months text as a number of months: rounded to the nearest whole number, 0 for none.
int MonthsToKeep(const std::string& months) { return static_cast<int>(std::nearbyint(LeadingValue(months))); }

// The date of a "b", "x" or "y" record: the eight characters after the kind letter.
std::string RecordDate(const std::string& record) { return record.size() > 1 ? record.substr(1, 8) : std::string(); }

// An empty text counts as well. A full booking is longer, since separators and further fields
// follow its date.
bool IsDateAlone(const std::string& text) { return text.size() <= 8; }

std::string ReplaceNotesBreaks(const std::string& notes) {
  std::string out;
  for (char c : notes) {
    if (c == InFieldSeparator) out += "  /  ";
    else out += c;
  }
  return out;
}

}  // namespace

// Slot 10 is 480 + 9 * 30 = 750 minutes, so hour 12 and minute 30: "12:30 PM". Noon stays 12
// because only hours above 12 are reduced. The text is both shown and stored, and the booking
// dialog finds the slot again by comparing it exactly, blanks included.
std::string BookingTimeSlot(int slot) {
  if (slot < 1 || slot > 29) return "";
  int minutes = 8 * 60 + (slot - 1) * 30;
  int hour = minutes / 60, minute = minutes % 60;
  int shown = hour > 12 ? hour - 12 : hour;
  std::string text = std::to_string(shown) + ":" + (minute ? "30" : "00") + (hour < 12 ? " AM" : " PM");
  return shown < 10 ? "  " + text : text;
}

// Blanks and letter case don't matter: "  1:30 pm" is read as "1:30PM" and gives 13 * 60 + 30 =
// 810. Minutes may be missing, so "9:" gives 540, but a digit before the colon is required.
int BookingTimeMinutes(const std::string& time) {
  std::string t;
  for (char c : time)
    if (c != ' ') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t colon = t.find(':');
  if (t.empty() || colon == std::string::npos || colon == 0) return -1;
  int hour = 0, minute = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
    hour = hour * 10 + (t[i] - '0');
  }
  size_t i = colon + 1;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) minute = minute * 10 + (t[i] - '0');
  std::string suffix = t.substr(i);
  // Taking 12 as 0 before PM adds its 12 makes "12:30 PM" 750 and "12:00 AM" 0.
  hour %= 12;
  if (suffix == "PM") hour += 12;
  return hour * 60 + minute;
}

int SaveBooking(const std::string& oldText, const std::string& newText) {
  bool adding = IsDateAlone(oldText);
  std::string old = "b" + oldText;
  bool found = false;
  int r = RewriteDataFile(BookingFile, false, [&](int in, int out) {
    // Cleared at the start of each run of the callback; it lives outside because the result is
    // judged after the rewrite.
    found = false;
    std::string record;
    // The new record goes in first, before it is known whether the old one still exists. If it
    // doesn't, NothingToChange discards this copy. The place in the file doesn't matter for the
    // day list, which is sorted on loading.
    if (!newText.empty()) WriteRecord(out, "b" + newText);
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      // Only one of two identical bookings is the one being changed.
      if (!adding && !found && record == old) {
        found = true;
        continue;
      }
      WriteRecord(out, record);
    }
    if (!adding && !found) return NothingToChange;
    if (adding && newText.empty()) return NothingToChange;
    return CommitCopy;
  });
  // An abandoned rewrite has two meanings here, and found tells them apart: an old booking that
  // was missing is reported, while adding an empty text simply had nothing to do and counts as
  // saved below.
  if (r == RewriteAbandoned && !adding && !found) {
    ShowMessage("This booking has been changed on another workstation since it was shown." "\x86"
                "The day is shown again as it is now stored.",
                "o", "Bookings");
    return BookingChangedElsewhere;
  }
  if (r == RewriteDone || r == RewriteAbandoned) return BookingSaved;
  return BookingNotWritten;
}

void PurgeBookings(const std::string& months) {
  int k = MonthsToKeep(months);
  std::string today = TodayYmd();
  std::string keep = "z" + months;
  RewriteDataFile(BookingFile, false, [&](int in, int out) {
    bool changed = false;
    int keepRecords = 0;
    WriteRecord(out, keep);
    std::string record;
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      char kind = record[0];
      // Old months-to-keep records are not copied, since the wanted one was written first. A
      // different text or a second such record is enough to make the copy worth keeping.
      if (kind == 'z') {
        ++keepRecords;
        if (record != keep || keepRecords > 1) changed = true;
        continue;
      }
      // A month difference equal to k is kept: with k = 6 a record goes at 7 months. With k = 0
      // nothing is dropped by age.
      if (k > 0 && (kind == 'b' || kind == 'x' || kind == 'y') && MonthsBetween(today, RecordDate(record)) > k) {
        changed = true;
        continue;
      }
      WriteRecord(out, record);
    }
    // No months-to-keep record and none typed is the same as an empty one.
    if (keepRecords == 0 && !months.empty()) changed = true;
    return changed ? CommitCopy : NothingToChange;
  });
}

void SetDayMark(const std::string& date, int mark) {
  std::string wanted;
  if (mark == 1 && !date.empty()) wanted = "x" + date;
  if (mark == 2 && !date.empty()) wanted = "y" + date;
  RewriteDataFile(BookingFile, false, [&](int in, int out) {
    int dropped = 0;
    bool hadWanted = false;
    if (!wanted.empty()) WriteRecord(out, wanted);
    std::string record;
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      // Drops both kinds of mark for the day, so that at most the wanted one, already written,
      // remains.
      if ((record[0] == 'x' || record[0] == 'y') && RecordDate(record) == date) {
        ++dropped;
        if (record == wanted) hadWanted = true;
        continue;
      }
      WriteRecord(out, record);
    }
    // The file is left alone only if it held exactly the wanted mark. A day carrying both "x" and
    // "y" gives dropped = 2 and is rewritten with one mark or none.
    bool same = wanted.empty() ? dropped == 0 : (dropped == 1 && hadWanted);
    return same ? NothingToChange : CommitCopy;
  });
}

namespace {
void AddDayMark(const std::string& record, const std::string& yyyymm, std::string& bookedUp, std::string& moderate) {
  // The kind letter and an eight-digit date take nine characters; for "x20240305" the month
  // compared is "202403" and the day becomes "5".
  if (record.size() < 9 || record.compare(1, 6, yyyymm) != 0) return;
  std::string day = record.substr(7, 2);
  if (!day.empty() && day[0] == '0') day.erase(0, 1);
  if (record[0] == 'x') bookedUp += "," + day;
  else moderate += "," + day;
}
}  // namespace

void GetMonthDayMarks(const std::string& yyyymm, std::string& bookedUp, std::string& moderate) {
  ReadEveryRecord(BookingFile, [&](const std::string& record) {
    if (record[0] == 'x' || record[0] == 'y') AddDayMark(record, yyyymm, bookedUp, moderate);
  });
  // The closing comma lets the last day be found too. Marks on 5 and 12 give ",5,12," and a month
  // without marks gives ",", provided the caller passed empty lists.
  bookedUp += ",";
  moderate += ",";
}

bool DayMarkListHas(const std::string& list, int day) {
  // The commas on both sides keep day 1 from matching 12 or 21.
  return list.find("," + std::to_string(day) + ",") != std::string::npos;
}

int CheckBookingTargetDay(const std::string& date) {
  std::string bookedUp, moderate;
  GetMonthDayMarks(date.substr(0, 6), bookedUp, moderate);
  int day = std::atoi(date.substr(6, 2).c_str());
  if (DayMarkListHas(bookedUp, day)) {
    ShowMessage("Target day is Booked up", "o", "");
    return 1;
  }
  // Answer 6 is Yes; any other answer refuses the move.
  if (DayMarkListHas(moderate, day))
    return ShowMessage("Target day is moderately booked. Move booking anyway?", "yn", "") == 6 ? 0 : 1;
  return 0;
}

std::string BookingName(const std::string& surname, const std::string& firstName) {
  std::string name = surname + ", " + firstName;
  size_t a = name.find_first_not_of(", ");
  if (a == std::string::npos) return "";
  size_t b = name.find_last_not_of(", ");
  return name.substr(a, b - a + 1);
}

std::string FormatBookingRow(const std::string& booking) {
  FieldArray f;
  SplitRecord(booking, f);
  // A record with fewer fields gets empty ones, so that fields up to 10 can be read.
  f.resize(std::max<size_t>(f.size(), 11));
  // The time must come first, because SortByTimeOfDay reads field 1 of the row. In this order the
  // rego is field 5 of the row, although it is field 6 of the booking.
  std::string row = f[10] + FieldSeparator + BookingName(f[2], f[3]);
  for (int i = 4; i <= 8; ++i) row += FieldSeparator + f[i];
  return row;
}

std::string BookingNotesText(const std::string& booking) {
  std::string notes = ReplaceNotesBreaks(GetField(booking, 9));
  // No character of the list's font is 16 pixels wide: a short text fits unmeasured.
  if (notes.size() * 16 <= static_cast<size_t>(kNotesWidth)) return notes;
  return FitTextWithEllipsis(notes, kNotesWidth);
}

void SortByTimeOfDay(FieldArray& rows, int count) {
  if (count < 2 || static_cast<int>(rows.size()) <= count) return;
  struct Keyed {
    int minutes;
    std::string text;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(count);
  // Each time is parsed once, not at each comparison. The braces are evaluated left to right, so
  // the time is read before the row's text is moved away.
  for (int i = 1; i <= count; ++i) keyed.push_back({BookingTimeMinutes(GetField(rows[i], 1)), std::move(rows[i])});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.minutes != b.minutes) return a.minutes < b.minutes;
    return CollateTexts(a.text, b.text) < 0;
  });
  for (int i = 1; i <= count; ++i) rows[i] = std::move(keyed[i - 1].text);
}

int LoadBookingDay(const std::string& date, FieldArray& rows, int& mark, std::string& keep, std::string& bookedUp,
                   std::string& moderate) {
  // Element 0 is a filler, so that the bookings stand at 1 to n as SortByTimeOfDay expects.
  rows.assign(1, std::string());
  mark = 0;
  std::string yyyymm = date.substr(0, 6);
  std::string dayKey = "b" + date;
  ReadEveryRecord(BookingFile, [&](const std::string& record) {
    switch (record[0]) {
      case 'b':
        if (record.compare(0, 9, dayKey) == 0) {
          // For sorting, each booking is one string of three parts: the visible row, the booking
          // text and the notes row, with SegmentSeparator between them.
          std::string rest = record.substr(1);
          rows.push_back(FormatBookingRow(rest) + SegmentSeparator + rest + SegmentSeparator + ":" +
                         BookingNotesText(rest));
        }
        break;
      case 'x':
      case 'y':
        if (record.size() == 9 && record.compare(1, 8, date) == 0) mark = record[0] == 'x' ? 1 : 2;
        AddDayMark(record, yyyymm, bookedUp, moderate);
        break;
      case 'z':
        keep = record.substr(1);
        break;
      default:
        break;
    }
  });
  bookedUp += ",";
  moderate += ",";
  int n = static_cast<int>(rows.size()) - 1;
  SortByTimeOfDay(rows, n);
  FieldArray day(std::max(0, 3 * n));
  // Cuts each sorted string into its rows. With n = 2 the second booking fills elements 3, 4 and 5
  // and the function returns 5. The middle row keeps the booking text behind its SegmentSeparator,
  // from which the window recovers the record to change.
  for (int k = n; k >= 1; --k) {
    const std::string& r = rows[k];
    size_t s1 = r.find(SegmentSeparator);
    size_t s2 = r.find(SegmentSeparator, s1 + 1);
    day[3 * k - 1] = std::string(1, FieldSeparator) + r.substr(s2 + 1);
    day[3 * k - 2] = r.substr(0, s2);
    day[3 * k - 3] = "";
  }
  rows.swap(day);
  return 3 * n - 1;
}

int LoadDayBookings(const std::string& date, FieldArray& rows, int& mark, std::string& keep) {
  std::string bookedUp, moderate;
  return LoadBookingDay(date, rows, mark, keep, bookedUp, moderate);
}

std::string StoredBookingNotes(const std::string& typed) {
  std::string notes;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') {
      notes += InFieldSeparator;
      ++i;
    } else if (typed[i] == '\r' || typed[i] == '\n') {
      notes += InFieldSeparator;
    } else if (typed[i] == FieldSeparator || typed[i] == SegmentSeparator) {
      // Left in the notes, these characters would split the record into wrong fields or cut the
      // list row in the wrong place.
      notes += ' ';
    } else {
      notes += typed[i];
    }
  }
  // Breaks are trimmed together with blanks, so notes made only of empty lines are stored as "".
  size_t a = notes.find_first_not_of(std::string(" ") + InFieldSeparator);
  if (a == std::string::npos) return "";
  size_t b = notes.find_last_not_of(std::string(" ") + InFieldSeparator);
  return notes.substr(a, b - a + 1);
}
