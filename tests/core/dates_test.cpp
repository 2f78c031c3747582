/*
 * Runs the money, number, calendar and date helpers over tables of inputs and expected texts.
 * Dates travel as YYYYMMDD strings, and several cases turn on the two open ends: an empty string
 * and "99999999". Code that asks for today's date reads the platform clock, so those tests pin it
 * first and only then call the helper. The pinned clock, the currency symbol and the "fyr" setting
 * outlive a single call, which makes the order of setup and cleanup matter.
 */
#include "core/dates.h"

#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"
#include "support/testdir.h"

namespace {

// Fixture for tests that pin the clock or write settings; the plain TEST cases here do neither.
class DatesTest : public DataDirTest {
 protected:
  void TearDown() override {
    // The pin and the symbol are global state, so they are undone here or they would carry over
    // into the next test in the same process.
    plat::ResetClockForTest();
    CurrencySymbol = "$";
    DataDirTest::TearDown();
  }
  // Noon is the default, so a test that cares only about the date stays well away from midnight.
  void PinDate(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
    plat::LocalTime t{y, m, d, hh, mm, ss, 0, 0};
    plat::SetClockForTest(t);
  }
};

TEST(FormatMoney, RoundsToCentsAndWritesNothingForZeroCents) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {0, ""},           {0.001, ""},          {-0.001, ""},           {0.004, ""},
      {-0.004, ""},      {0.0049, ""},         {0.005, "0.01"},        {-0.005, "-0.01"},
      {12.5, "12.50"},   {-3, "-3.00"},        {1234567.891, "1234567.89"},
      {2.345, "2.35"},   {-2.345, "-2.35"},    {0.125, "0.13"},        {99.994, "99.99"},
      {99.995, "100.00"}, {0.1 + 0.2, "0.30"}, {-1000000, "-1000000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
}

TEST(FormatMoney, WithSymbol) {
  CurrencySymbol = "$";
  EXPECT_EQ(FormatMoneyWithSymbol(0), "");
  EXPECT_EQ(FormatMoneyWithSymbol(0.001), "");
  // Rounds to no cents: no lone symbol either.
  EXPECT_EQ(FormatMoneyWithSymbol(0.004), "");
  EXPECT_EQ(FormatMoneyWithSymbol(7.5), "$ 7.50");
  // The minus sign belongs to the number, after the symbol and the space.
  EXPECT_EQ(FormatMoneyWithSymbol(-7.5), "$ -7.50");
  CurrencySymbol = "\xA3";
  EXPECT_EQ(FormatMoneyWithSymbol(12), "\xA3 12.00");
  // Put back by hand, because a plain TEST has no fixture whose TearDown would do it.
  CurrencySymbol = "$";
}

// Here the value itself decides about the empty text, before rounding: 0 and -0.0 give nothing,
// but -0.001 at two decimals gives "0.00", without a sign. FormatMoney differs, as it tests the
// rounded amount.
TEST(FormatNumber, ExactDecimalsNoSeparators) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 0, ""},          {0, 2, ""},           {0, 4, ""},         {-0.0, 2, ""},
      {3.14159, 2, "3.14"}, {-2.5, 1, "-2.5"},  {1234567, 0, "1234567"}, {0.5, 2, "0.50"},
      {7, 3, "7.000"},      {-0.25, 2, "-0.25"}, {1e7, 2, "10000000.00"}, {-0.001, 2, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(Calendar, WeekdaysMonthsAndMonthLengths) {
  // Weekdays run from 1 for Monday to 7 for Sunday. 1 March 1900 comes out wrong if 1900 is taken
  // for a leap year.
  struct Weekday {
    const char* date;
    int weekday;
  } weekdays[] = {{"20000101", 6}, {"20240315", 5}, {"19000301", 4}, {"21000228", 7},
                  {"20240229", 4}, {"20240101", 1}, {"19991231", 5}, {"20240301", 5}};
  for (const Weekday& w : weekdays) EXPECT_EQ(WeekdayOfDate(w.date), w.weekday) << w.date;

  EXPECT_EQ(WeekdayName(7), "Sunday");
  // Both 0 and 7 name Sunday, so either numbering of the week works.
  EXPECT_EQ(WeekdayName(0), "Sunday");
  EXPECT_EQ(WeekdayName(1), "Monday");
  EXPECT_EQ(WeekdayName(6), "Saturday");
  EXPECT_EQ(WeekdayName(WeekdayOfDate("20240315")), "Friday");
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");

  // Only the year and month count, so a full date such as "20240115" is accepted too. Century
  // years are leap only when divisible by 400: 2000 and 2400 have 29 days, 1900 and 2100 have 28.
  // A month outside 1 to 12 gives 0.
  struct Days {
    const char* month;
    int days;
  } days[] = {{"200002", 29}, {"190002", 28}, {"202402", 29}, {"202302", 28}, {"210002", 28},
              {"240002", 29}, {"202404", 30}, {"20240115", 31}, {"202412", 31}, {"202413", 0}, {"202400", 0}};
  for (const Days& d : days) EXPECT_EQ(DaysInMonth(d.month), d.days) << d.month;
}

TEST(FormatDate, EveryStyle) {
  // The day comes before the month in the numeric styles. Style 3 puts two spaces, not one, before
  // a one-digit day or month, so "  5" is a character longer than "25".
  struct Case {
    const char* date;
    int style;
    const char* text;
  } cases[] = {
      {"20240305", 0, "5/3/2024"},        {"20240305", 1, "5/3/24"},
      {"20240305", 2, "5 / 3 / 2024"},    {"20240305", 3, "  5/  3/2024"},
      {"20240305", 4, "Mar 5"},           {"20240305", 5, "Mar 5, 2024"},
      {"20240305", 6, "March 5, 2024"},   {"20241225", 3, "25/12/2024"},
      {"20241205", 3, "  5/12/2024"},     {"20240615", 3, "15/  6/2024"},
      {"20051231", 1, "31/12/05"},        {"20240930", 6, "September 30, 2024"},
  };
  for (const Case& c : cases) {
    // FormatDate returns the text and also overwrites its argument, so a caller that still needs
    // the YYYYMMDD form must pass a copy.
    std::string d = c.date;
    std::string result = FormatDate(d, c.style);
    EXPECT_EQ(result, c.text) << c.date << " style " << c.style;
    EXPECT_EQ(d, c.text) << "rewritten in place";
  }
  for (int style = 0; style <= 6; ++style) {
    std::string open = "99999999", none = "";
    EXPECT_EQ(FormatDate(open, style), "");
    EXPECT_EQ(open, "");
    EXPECT_EQ(FormatDate(none, style), "");
  }
}

// The result tells which part was refused: 1 the day, 2 the month, 3 the year, 0 none. Success
// rewrites the text as YYYYMMDD. Two-digit years split at 80: 79 becomes 2079 and 80 becomes 1980.
TEST_F(DatesTest, ParseDateResultsAndForms) {
  // A missing year is filled from the clock: "5/3" becomes 5 March 2026, although that day is long
  // past on 21 December.
  PinDate(2026, 12, 21);
  struct Case {
    const char* typed;
    int result;
    const char* text;  // the text afterwards
  } cases[] = {
      {"", 0, ""},
      {"5/3/2024", 0, "20240305"},
      {"05/03/2024", 0, "20240305"},
      {" 5 / 3 / 2024 ", 0, "20240305"},
      {"5/3/79", 0, "20790305"},
      {"5/3/80", 0, "19800305"},
      {"5/3/99", 0, "19990305"},
      {"1/1/0", 0, "20000101"},
      {"1/1/00", 0, "20000101"},
      {"5/3", 0, "20260305"},
      {"5/3/", 0, "20260305"},
      {"5/3/1000", 0, "10000305"},
      {"31/12/1999", 0, "19991231"},
      {"29/2/2000", 0, "20000229"},
      {"29/2/2024", 0, "20240229"},
      {"29/2/2400", 0, "24000229"},
      {"28/2/2023", 0, "20230228"},
      // Bad days, bad months, bad years; the text stays as typed.
      {"29/2/2023", 1, "29/2/2023"},
      {"29/2/1900", 1, "29/2/1900"},
      {"29/2/2100", 1, "29/2/2100"},
      {"30/2/2024", 1, "30/2/2024"},
      {"31/4/24", 1, "31/4/24"},
      {"31/6/24", 1, "31/6/24"},
      {"32/1/2024", 1, "32/1/2024"},
      {"0/3/2024", 1, "0/3/2024"},
      {"/3/2024", 1, "/3/2024"},
      {"a/3/2024", 1, "a/3/2024"},
      {"5/13/24", 2, "5/13/24"},
      {"5/0/24", 2, "5/0/24"},
      {"5/x/2024", 2, "5/x/2024"},
      {"5", 2, "5"},
      {"5/3/100", 3, "5/3/100"},
      {"5/3/999", 3, "5/3/999"},
      {"5/3/10000", 3, "5/3/10000"},
      {"5/3/20x4", 3, "5/3/20x4"},
      {"5/3/2024/7", 3, "5/3/2024/7"},
      // The day is tested before the month, and both before the year.
      {"0/13/500", 1, "0/13/500"},
      {"5/13/500", 2, "5/13/500"},
      {"31/4/500", 1, "31/4/500"},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    EXPECT_EQ(ParseDate(text), c.result) << "'" << c.typed << "'";
    EXPECT_EQ(text, c.text) << "'" << c.typed << "'";
  }
}

// Uses the same codes as ParseDate but yields YYYYMM. A lone "3" is a complete month here and
// takes the pinned year, whereas ParseDate refuses a lone "5" for want of a month.
TEST_F(DatesTest, ParseMonthYear) {
  PinDate(2026, 12, 21);
  struct Case {
    const char* typed;
    int result;
    const char* text;
  } cases[] = {{"3/24", 0, "202403"}, {"12/1999", 0, "199912"}, {"", 0, ""},     {"3", 0, "202603"},
               {"13/24", 2, "13/24"}, {"3/100", 3, "3/100"},    {"0/24", 2, "0/24"}, {"2/2100", 0, "210002"}};
  for (const Case& c : cases) {
    std::string text = c.typed;
    EXPECT_EQ(ParseMonthYear(text), c.result) << c.typed;
    EXPECT_EQ(text, c.text) << c.typed;
  }
}

TEST(DateRanges, CaptionAndMonthDistance) {
  EXPECT_EQ(DateRangeCaption("", "99999999"), "All");
  EXPECT_EQ(DateRangeCaption("", "20240630"), " -- 30 / 6 / 2024");
  EXPECT_EQ(DateRangeCaption("20240101", "99999999"), "1 / 1 / 2024 -- Present");
  EXPECT_EQ(DateRangeCaption("20240101", "20240630"), "1 / 1 / 2024 -- 30 / 6 / 2024");

  // Months are counted from year and month alone: 12 + 3 - 11 = 4. Day 00 puts a date in the month
  // before, so it takes one off as the first argument (3) and adds one as the second (5).
  EXPECT_EQ(MonthsBetween("20240315", "20231115"), 4);
  EXPECT_EQ(MonthsBetween("20240300", "20231115"), 3);
  EXPECT_EQ(MonthsBetween("20240315", "20231100"), 5);
  EXPECT_EQ(MonthsBetween("20231115", "20240315"), -4);
  EXPECT_EQ(MonthsBetween("20240131", "20240101"), 0);
}

TEST_F(DatesTest, TodayAndTimeStampFromTheLocalClock) {
  PinDate(2024, 3, 5, 7, 8, 9);
  EXPECT_EQ(TodayYmd(), "20240305");
  std::string stamp = NowYmdHms();
  // Fatal on purpose: substr(12) throws on a stamp shorter than 12 characters.
  ASSERT_EQ(stamp.size(), 14u);
  EXPECT_EQ(stamp.substr(0, 12), "202403050708");
  // Allows for one second passing between the pin and the call.
  EXPECT_TRUE(stamp.substr(12) == "09" || stamp.substr(12) == "10") << stamp;
}

// A fiscal year is named after the calendar year it ends in. With a 30 June end, 1 July 2024
// already belongs to 2025; with "1231" the fiscal and calendar years coincide.
TEST_F(DatesTest, FiscalYearBoundaries) {
  struct Case {
    const char* fyr;  // "" = the default 30 June
    int y, m, d;
    const char* fiscalYear;
  } cases[] = {
      {"", 2024, 6, 30, "2024"},     {"", 2024, 7, 1, "2025"},     {"", 2024, 1, 1, "2024"},
      {"", 2024, 12, 31, "2025"},    {"0630", 2024, 6, 30, "2024"}, {"0630", 2024, 7, 1, "2025"},
      {"0331", 2024, 3, 31, "2024"}, {"0331", 2024, 4, 1, "2025"},  {"1231", 2024, 12, 31, "2024"},
      {"1231", 2025, 1, 1, "2025"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(WriteSetting("fyr", c.fyr), 0);
    PinDate(c.y, c.m, c.d);
    EXPECT_EQ(CurrentFiscalYear(), c.fiscalYear) << c.fyr << " " << c.y << "-" << c.m << "-" << c.d;
  }

  // The loop ends with "1231" stored, so the default has to be restored before the range checks.
  ASSERT_EQ(WriteSetting("fyr", ""), 0);
  PinDate(2024, 7, 1);
  EXPECT_TRUE(DateInFiscalYear("20240630", "2024"));
  EXPECT_FALSE(DateInFiscalYear("20240701", "2024"));
  EXPECT_TRUE(DateInFiscalYear("20240701", "2025"));
  // An empty year means the current fiscal year. On the pinned 1 July 2024 that is 2025, running
  // from 20240701 to 20250630, and the day before falls outside.
  EXPECT_TRUE(DateInFiscalYear("20240701", ""));
  EXPECT_TRUE(DateInFiscalYear("20250630", ""));
  EXPECT_FALSE(DateInFiscalYear("20240630", ""));
}

}  // namespace
