/*
 * Turns the stored text forms of dates, months and amounts into display text and back, and does
 * the calendar arithmetic on them. Stored dates are cut by position with DigitsAt, which reads a
 * short or malformed text as zeros instead of failing; typed dates go through the stricter
 * PartValue, which tells a wrong part from a zero. FormatDate and ParseDate rewrite their
 * argument, so a caller that still needs the original passes a copy. Nothing is kept between
 * calls: the clock, "fyr" and CurrencySymbol are read at each use.
 */
#include "core/dates.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"

namespace {

// February stays at 28 here: MonthLength adds the leap day itself, and WeekdayOfDate, which reads
// the table directly, counts it through y / 4.
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int MonthLength(int y, int m) {
  if (m < 1 || m > 12) return 0;
  if (m == 2 && IsLeapYear(y)) return 29;
  return kMonthDays[m - 1];
}

// The leading digits of s from pos, at most count of them, as a number (0 when none).
int DigitsAt(const std::string& s, size_t pos, size_t count) {
  int n = 0;
  for (size_t i = pos; i < s.size() && i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') break;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

// A typed date part: its value when it is digits only (blanks around it ignored), else -1.
// Long digit runs are capped so that no typed text can overflow.
long PartValue(const std::string& part) {
  std::string t = TrimBlanks(part);
  if (t.empty()) return -1;
  long n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    if (n < 100000000) n = n * 10 + (c - '0');
  }
  return n;
}

// "fyr" as mmdd; an empty value means 30 June.
std::string FiscalYearEnd() {
  std::string fyr = ReadSetting("fyr");
  return fyr.empty() ? "0630" : fyr;
}

// Month and day are compared as text, which works because both sides are zero-padded mmdd. With
// "0630", "20240701" gives "2025" and "20240630" gives "2024"; a date without a month part keeps
// its own year.
std::string FiscalYearOf(const std::string& date) {
  int y = DigitsAt(date, 0, 4);
  std::string mmdd = date.size() > 4 ? date.substr(4, 4) : "";
  if (mmdd > FiscalYearEnd()) ++y;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", y);
  return buf;
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
  // An infinite or undefined amount is invalid input, never written as "inf" or "nan".
  if (value == 0 || !std::isfinite(value)) return "";
  if (decimals < 0) decimals = 0;
  // The largest double has 309 digits before the point, so about 200 decimals always fit; a longer
  // result makes to_chars report an error and gives "".
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "";
  std::string s(buf, r.ptr);
  // A tiny negative value that rounds to nothing is written without its sign.
  if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string FormatMoney(double amount) {
  if (std::fabs(amount) <= 0.001 || !std::isfinite(amount)) return "";
  // The small addition lifts amounts that binary storage holds just under half a cent: 1.005
  // becomes 1.0051, then 100.51 cents, then 1.01. Working on the absolute value makes -1.005 give
  // -1.01 in the same way.
  double m = std::fabs(amount) + 0.0001;
  m = std::nearbyint(m * 100) / 100;  // the default rounding mode sends a tie to the even neighbour
  if (amount < 0) m = -m;
  return FormatNumber(m, 2);
}

std::string FormatMoneyWithSymbol(double amount) {
  std::string money = FormatMoney(amount);
  if (money.empty()) return "";
  return CurrencySymbol + " " + money;
}

std::string TodayYmd() {
  plat::LocalTime t = plat::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
  return buf;
}

std::string NowYmdHms() {
  plat::LocalTime t = plat::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

// The second remainder brings negative numbers into range: -1 gives 6, "Saturday".
std::string WeekdayName(int number) { return kWeekdayNames[((number % 7) + 7) % 7]; }

std::string MonthName(int number) {
  if (number < 1 || number > 12) return "";
  return kMonthNames[number - 1];
}

int WeekdayOfDate(const std::string& date) {
  int y = DigitsAt(date, 0, 4), m = DigitsAt(date, 4, 2), d = DigitsAt(date, 6, 2);
  int n = y + y / 4;
  // y / 4 has already counted this year's leap day, which has not come yet in January and
  // February.
  if (y % 4 == 0 && m <= 2) n -= 1;
  for (int i = 1; i < m && i <= 12; ++i) n += kMonthDays[i - 1];
  // The 4 aligns the count so that remainder 0 is a Monday. For "20240305": 2024 + 506 + 59 + 5 +
  // 4 = 2598, remainder 1, result 2, a Tuesday.
  n += d + 4;
  return n % 7 + 1;
}

int DaysInMonth(const std::string& yyyymm) { return MonthLength(DigitsAt(yyyymm, 0, 4), DigitsAt(yyyymm, 4, 2)); }

std::string CurrentFiscalYear() { return FiscalYearOf(TodayYmd()); }

bool DateInFiscalYear(const std::string& date, const std::string& fy) {
  return FiscalYearOf(date) == (fy.empty() ? CurrentFiscalYear() : fy);
}

std::string FormatDate(std::string& date, int style) {
  if (date.empty() || date == "99999999") {
    date = "";
    return date;
  }
  int m = DigitsAt(date, 4, 2), d = DigitsAt(date, 6, 2);
  std::string year = date.substr(0, 4);
  std::string day = std::to_string(d), month = std::to_string(m);
  std::string monthName = MonthName(m);
  switch (style) {
    case 1: date = day + "/" + month + "/" + (year.size() >= 2 ? year.substr(year.size() - 2) : year); break;
    case 2: date = day + " / " + month + " / " + year; break;
    case 3: date = (d < 10 ? "  " : "") + day + "/" + (m < 10 ? "  " : "") + month + "/" + year; break;
    case 4: date = monthName.substr(0, 3) + " " + day; break;
    case 5: date = monthName.substr(0, 3) + " " + day + ", " + year; break;
    case 6: date = monthName + " " + day + ", " + year; break;
    default: date = day + "/" + month + "/" + year; break;
  }
  return date;
}

int ParseDate(std::string& text) {
  if (text.empty()) return DateOk;
  // Day, month and the rest: text after a third "/" stays in the year part and spoils it.
  std::string parts[3];
  int count = 0;
  size_t start = 0;
  while (true) {
    // After two slashes the search stops, so count cannot pass 3 and parts is not overrun.
    size_t slash = count < 2 ? text.find('/', start) : std::string::npos;
    parts[count++] = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }

  long year;
  bool yearBad = false;
  if (count < 3 || TrimBlanks(parts[2]).empty()) {
    year = plat::Now().year;
  } else {
    year = PartValue(parts[2]);
    // The year's fault is only noted here, because a bad day or month is reported first.
    if (year < 0 || (year >= 100 && year <= 999) || year > 9999) yearBad = true;
    else if (year < 80) year += 2000;
    else if (year < 100) year += 1900;
  }
  long day = PartValue(parts[0]);
  long month = count >= 2 ? PartValue(parts[1]) : -1;

  if (day <= 0) return DateBadDay;
  if (month < 1 || month > 12) return DateBadMonth;
  // A year that is not a number arrives as -1, which is no leap year, so "29/2/x" reports a bad
  // day, not a bad year. PartValue's cap keeps the year within an int.
  if (day > MonthLength(static_cast<int>(year), static_cast<int>(month))) return DateBadDay;
  if (yearBad) return DateBadYear;

  char buf[32];
  std::snprintf(buf, sizeof buf, "%04ld%02ld%02ld", year, month, day);
  text = buf;
  return DateOk;
}

int ParseMonthYear(std::string& text) {
  if (text.empty()) return DateOk;
  // Day 1 exists in every month, so only the month or year can be refused. "3/24" becomes
  // "1/3/24", then "20240301", and its first six characters are "202403"; "3" alone takes the
  // current year.
  std::string date = "1/" + text;
  int result = ParseDate(date);
  if (result == DateOk) text = date.substr(0, 6);
  return result;
}

std::string DateRangeCaption(const std::string& start, const std::string& end) {
  if (start.empty() && end == "99999999") return "All";
  std::string s = start, e = end;
  FormatDate(s, 2);
  std::string endText = end == "99999999" ? std::string("Present") : FormatDate(e, 2);
  return s + " -- " + endText;
}

int MonthsBetween(const std::string& date1, const std::string& date2) {
  int n = (DigitsAt(date1, 0, 4) - DigitsAt(date2, 0, 4)) * 12 + DigitsAt(date1, 4, 2) - DigitsAt(date2, 4, 2);
  // The length test lets plain yyyymm texts through without a day correction. "20240500" against
  // "20240301" gives 2 - 1 = 1.
  if (date1.size() >= 8 && date1.substr(6, 2) == "00") n -= 1;
  if (date2.size() >= 8 && date2.substr(6, 2) == "00") n += 1;
  return n;
}
