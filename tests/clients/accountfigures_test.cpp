/*
 * Checks three figures worked out from one client's record file: the balance split by age, the
 * turnover of a fiscal year and the payments after a date. Each test writes 1001.wsc through the
 * fixture's helpers and then asks for a figure as of a date. An aged balance is six fields, the
 * total followed by the 120, 90, 60 and 30 day periods and the current one; empty text means that
 * nothing is owed.
 */
#include "clients/accountfigures.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "support/records.h"

namespace {

class AccountFiguresTest : public ScratchFileTest {
 protected:
  // Puts the client's name record in front, so the tests list only the records that matter to
  // them.
  void Client(std::vector<std::string> records) {
    records.insert(records.begin(), "nSMITH");
    WriteRecords("1001.wsc", records);
  }
  // The total is field 5. The groups after G are notes and lines, which play no part in these
  // figures.
  static std::string Invoice(const std::string& date, const std::string& total) {
    return "i" + date + S + "100001" + S + "ABC" + S + "Service" + S + total + G + "notes" + G + "p" + S + "X";
  }
  // A payment with amounts in fields 3 to 7 (120, 90, 60, 30 days, current).
  static std::string Payment(const std::string& date, std::vector<std::string> amounts) {
    std::string r = "p" + date + S + "Cash";
    for (auto& a : amounts) r += S + a;
    return r;
  }
  // Needs exactly six texts: the total, then the periods from oldest to current.
  static std::string Aged(std::vector<std::string> six) {
    std::string r = six[0];
    for (int i = 1; i < 6; ++i) r += S + six[i];
    return r;
  }
};

TEST_F(AccountFiguresTest, InvoicePaidInTheSameMonthLeavesNothing) {
  Client({Invoice("20240305", "100.00"), Payment("20240320", {"", "", "", "", "100.00"})});
  EXPECT_EQ(ClientAgedBalance("1001.wsc", "20240331"), "");
}

TEST_F(AccountFiguresTest, AmountsAgeByCalendarMonthWhateverTheDay) {
  struct Case {
    std::string invoiceDate, asOf, expected;
  } cases[] = {
      // Two calendar months back, any days of those months: 60 days.
      {"20240101", "20240331", Aged({"100.00", "", "", "100.00", "", ""})},
      {"20240131", "20240301", Aged({"100.00", "", "", "100.00", "", ""})},
      // One month across a year end.
      {"20231231", "20240101", Aged({"100.00", "", "", "", "100.00", ""})},
      // Later in the as-of month still counts as current.
      {"20240331", "20240301", Aged({"100.00", "", "", "", "", "100.00"})},
      // Seven months back stays in the oldest period.
      {"20230815", "20240315", Aged({"100.00", "100.00", "", "", "", ""})},
      // Next month is left out.
      {"20240401", "20240331", ""},
  };
  // Only the difference in months counts: 31 January to 1 March is 30 days and 1 January to 31
  // March is 90, yet both are two months and land in the 60 day period.
  for (const Case& c : cases) {
    Client({Invoice(c.invoiceDate, "100.00")});
    EXPECT_EQ(ClientAgedBalance("1001.wsc", c.asOf), c.expected) << c.invoiceDate << " as of " << c.asOf;
  }
}

// The 80.00 is booked against the period 30 days before the March payment, February, where nothing
// is owed. The surplus moves on to the current period, and January's 50.00 stays open although the
// total is -30.00.
TEST_F(AccountFiguresTest, CreditIsCarriedIntoNewerPeriodsOnly) {
  Client({Invoice("20240115", "50.00"), Payment("20240302", {"", "", "", "80.00"})});
  EXPECT_EQ(ClientAgedBalance("1001.wsc", "20240320"), Aged({"-30.00", "", "", "50.00", "", "-80.00"}));
}

TEST_F(AccountFiguresTest, OverpaidPeriodSpillsIntoTheNextNewer) {
  // 100.00 is 90 days old, 40.00 is 60 days old; 120.00 paid against the 90-day period.
  Client({Invoice("20231215", "100.00"), Invoice("20240110", "40.00"), Payment("20240320", {"", "120.00"})});
  // December ends at 100 - 120 = -20, which reduces January's 40.00 to 20.00.
  EXPECT_EQ(ClientAgedBalance("1001.wsc", "20240320"), Aged({"20.00", "", "", "20.00", "", ""}));
}

// The opening 500.00 is turnover and not part of the balance. The periods 10 + 20 + 30 meet in the
// oldest, 60.00, and the sum 150.00 less the adjustment of 5.00 gives 145.00. The work order's
// 999.00 is ignored.
TEST_F(AccountFiguresTest, InitialAccountAndTaxAdjustmentAge) {
  Client({"a20240105" + S + "500.00" + S + "10.00" + S + "20.00" + S + "30.00" + S + "40.00" + S + "50.00",
          "q20240301" + S + "100002" + S + S + "Credit" + S + "5.00", "o20240301" + S + "900001" + S + S + "" + S + "999.00"});
  // Two months on: every period moves two older; the tax adjustment is current.
  EXPECT_EQ(ClientAgedBalance("1001.wsc", "20240310"), Aged({"145.00", "60.00", "40.00", "50.00", "", "-5.00"}));
  // Everything in the oldest period: the whole balance.
  EXPECT_EQ(ClientAgedBalance("1001.wsc", "99999999"), Aged({"145.00", "145.00", "", "", "", ""}));
}

TEST_F(AccountFiguresTest, MissingFileIsEmpty) {
  EXPECT_EQ(ClientAgedBalance("1009.wsc", "20240101"), "");
  EXPECT_EQ(ClientTurnover("1009.wsc", "2024"), "");
  EXPECT_EQ(ClientPaymentsAfter("1009.wsc", "20240101"), 0);
}

// Year 2024 runs from July 2023 to June 2024: 1000 + 200 - 50 = 1150.00. Work orders and payments
// do not count.
TEST_F(AccountFiguresTest, TurnoverCountsTheFiscalYearOnly) {
  Client({"a20230701" + S + "1000.00", Invoice("20240630", "200.00"), Invoice("20240701", "300.00"),
          "q20231001" + S + "100003" + S + S + S + "50.00", "o20240101" + S + "900001" + S + S + S + "70.00",
          Payment("20240101", {"", "", "", "", "200.00"})});
  EXPECT_EQ(ClientTurnover("1001.wsc", "2024"), "1150.00");
  EXPECT_EQ(ClientTurnover("1001.wsc", "2025"), "300.00");
}

// The given day itself is excluded. After 31 January come 1 + 20 from one payment and the
// adjustment's 5.50, 26.50; a day earlier adds the 10.00.
TEST_F(AccountFiguresTest, PaymentsAfterADateCompareTheDateAsText) {
  Client({Payment("20240131", {"", "", "", "", "10.00"}), Payment("20240201", {"1.00", "", "", "", "20.00"}),
          "q20240215" + S + "100003" + S + S + S + "5.50", Invoice("20240301", "99.00")});
  EXPECT_DOUBLE_EQ(ClientPaymentsAfter("1001.wsc", "20240131"), 26.5);
  EXPECT_DOUBLE_EQ(ClientPaymentsAfter("1001.wsc", "20240130"), 36.5);
}

}  // namespace
