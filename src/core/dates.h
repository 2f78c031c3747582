// Dates, months, fiscal years, money and numbers as the text forms the whole program stores,
// compares and prints. Dates are yyyymmdd ("99999999" an open end, "" no date, day "00" a whole
// month), months yyyymm, time stamps yyyymmddhhmmss. Money is a double written by FormatMoney.
#pragma once
#include <string>

// "" when abs(amount) rounds to zero cents; else the amount rounded to cents (a third decimal
// of 5 rounds away from zero), two decimals, "-" for negatives, no symbol, no separators.
std::string FormatMoney(double amount);
// CurrencySymbol + " " + FormatMoney(amount); "" when the money text is empty.
std::string FormatMoneyWithSymbol(double amount);
// "" when value is exactly 0; else exactly that many decimals, "-" for negatives, a "0" before
// the point below 1, no separators or blanks. Independent of the process locale.
std::string FormatNumber(double value, int decimals);

std::string TodayYmd();
std::string NowYmdHms();

// Remainder modulo 7: 0 "Sunday", 1 "Monday" ... 6 "Saturday" (so 7 is "Sunday" too).
std::string WeekdayName(int number);
// "January" .. "December"; "" outside 1..12.
std::string MonthName(int number);
// 1 Monday .. 7 Sunday; exact from 1 March 1900 to 28 February 2100.
int WeekdayOfDate(const std::string& date);
// Days of the month of a text beginning yyyymm (Gregorian leap years); 0 for a month outside 1..12.
int DaysInMonth(const std::string& yyyymm);

// The fiscal year of today (named by the year it ends in, "fyr" its last day mmdd), four digits.
std::string CurrentFiscalYear();
// True when the date belongs to the fiscal year fy (four digits; "" = the current one).
bool DateInFiscalYear(const std::string& date, const std::string& fy);

// Rewrites date in place into display style 0..6 and returns it:
// 0 "5/3/2024", 1 "5/3/24", 2 "5 / 3 / 2024", 3 "  5/  3/2024", 4 "Mar 5", 5 "Mar 5, 2024",
// 6 "March 5, 2024". "99999999" and "" give "".
std::string FormatDate(std::string& date, int style);

enum DateParseResult { DateOk = 0, DateBadDay = 1, DateBadMonth = 2, DateBadYear = 3 };
// A typed d/m/y (year optional: the current one; two-digit years: below 80 in 2000s, else 1900s).
// 0 and the text rewritten as yyyymmdd ("" stays ""), or 1 bad day, 2 bad month, 3 bad year with
// the text unchanged.
int ParseDate(std::string& text);
// A typed m/y: 0 and the text rewritten as yyyymm ("" stays ""), or the code of ParseDate.
int ParseMonthYear(std::string& text);

// "All", or "5 / 3 / 2024 -- 30 / 6 / 2024" with "Present" for an open end.
std::string DateRangeCaption(const std::string& start, const std::string& end);
// Whole months from date2 to date1: (y1 - y2) * 12 + m1 - m2, one less when date1's day is
// "00", one more when date2's is.
int MonthsBetween(const std::string& date1, const std::string& date2);
