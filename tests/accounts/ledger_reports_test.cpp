// The column listing and the ledger reports on a small ledger with known totals: Income /
// Expenditure (refunds counted once, deleted columns, long categories), the Transactions Report
// with its three views, Uncleared Payments, each shown and printed to the PDF printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "accounts/ledger_columnlisting.h"
#include "accounts/ledger_incomeexpenditure.h"
#include "accounts/ledger_transactions.h"
#include "accounts/ledger_uncleared.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/print.h"
#include "support/ledger_fixture.h"
#include "support/pdftext.h"
#include "ui/listrows.h"

namespace ut = plat::uitest;

namespace {

// PARTS: NORTH (1), SOUTH (2, exempt); TYRES: BIG (3), DEAD (4, deleted); OLD (a deleted
// category): GONE (5); FUEL: PETROL (6); EMPTY has no columns.
const std::vector<std::string> kLedger = {
    LedgerLine({"a20240101", "1000.00", "", "B"}),
    "zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x",
    "zTYRES" + G + "BIG" + S + "3" + G + "DEAD" + S + "4" + S + S + "x",
    "ZOLD" + G + "GONE" + S + "5",
    "zFUEL" + G + "PETROL" + S + "6",
    "zEMPTY",
    LedgerLine({"b20240610", "110.00", "", "1", "10.00", "501"}),
    LedgerLine({"c20240605", "33.00", "", "1", "3.00"}),
    LedgerLine({"t20240625", "22.00", "refund", "1"}),
    LedgerLine({"b20240620", "55.00", "", "2", "x", "502", "20240630"}),
    LedgerLine({"s20240626", "11.00", "", "2", "x"}),
    LedgerLine({"b20240611", "40.00", "", "3", "", "503", "20240701"}),
    LedgerLine({"t20240612", "40.00", "", "3"}),
    LedgerLine({"b20240613", "70.00", "", "4", "", "504", "20240613"}),
    LedgerLine({"b20240614", "110.00", "", "6", "10.00", "505", "20240615"}),
    LedgerLine({"d20240615", "300.00"}),
    LedgerLine({"i20240630", "5.00"}),
    LedgerLine({"o20240601", "20.00"}),
    LedgerLine({"p20240612", "150.00", "", "7", "", "Cheque"}),
    LedgerLine({"e20240301", "50.00", "float", "", "", "400"}),
    LedgerLine({"b20240701", "999.00", "", "1", "", "506"}),
};

// Every test here starts on kLedger, and one that needs other data writes its own ledger over it.
// Dialog input must be queued before the report function is called, because that call runs the
// dialogs.
class LedgerReportTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Ledger(kLedger);
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    LedgerTest::TearDown();
  }
  // Call it before the report function, so that the directory and the printer name are both in
  // place when the report prints.
  void UsePdfPrinter() {
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
  }
  // Gives an empty string when no PDF was written. A check that a word is present then fails, but
  // a check that a word is absent would pass, so a test with absence checks also looks for text
  // that must be there.
  std::string PrintedText() {
    std::string pdf = plat::LastPdfOutputFile();
    if (pdf.empty() || !plat::FileExists(pdf)) return "";
    return RunTool("pdftotext -layout '" + pdf + "' -");
  }
  // Queues the period dialog's answers, day before month, for the next report call to use.
  static void June() {
    ut::TypeText(101, "1/6/2024");
    ut::TypeText(102, "30/6/2024");
    ut::Click(1);
  }
};

// Snapshots outlive the dialogs they describe, so they can be checked after the report has
// returned. The list is shared between tests, which is why they clear it first.
std::vector<ut::DialogInfo> g_seen;
void See(void*) { g_seen.push_back(ut::DescribeDialog(plat::InnermostDialog())); }
// Returns null when the snapshot was not taken or has no such control. Callers dereference the
// result, so they assert the number of snapshots first. The pointer leads into g_seen and may
// dangle after a later push_back.
const ut::ControlInfo* Control(size_t seen, int id) {
  return seen < g_seen.size() ? ut::FindControl(g_seen[seen], id) : nullptr;
}

// ---- Income / Expenditure ----

TEST_F(LedgerReportTest, IncomeExpenditureCountsRefundsOnceAndGroupsByCategory) {
  // Both ends of the period count: the o line of 1 June and the i line of 30 June are in the
  // deposits, while the 999.00 of 1 July is left out.
  IncomeExpenditureFigures f = ComputeIncomeExpenditure(Ledger(), "20240601", "20240630");
  EXPECT_NEAR(f.deposits, 475.00, 1e-9);  // d, i, o, p; the refunds are not income
  // 110 + 33 - 22 + 55 - 11 + 40 - 40 + 70 (a deleted column) + 110
  EXPECT_NEAR(f.expenditure, 345.00, 1e-9);
  // Groups come sorted by name, and an amount of zero is written as an empty field: BIG has 40 -
  // 40, GONE has no entries. NORTH is 110 + 33 - 22 = 121 and SOUTH 55 - 11 = 44, together 165.
  // DEAD is missing from TYRES although its 70 is in the total, so the groups add up to 275, not
  // 345. EMPTY has no columns and gives no group.
  std::vector<std::string> want = {"FUEL" + S + "110.00" + G + "PETROL" + S + "110.00",
                                   "OLD" + S + G + "GONE" + S,
                                   "PARTS" + S + "165.00" + G + "NORTH" + S + "121.00" + G + "SOUTH" + S + "44.00",
                                   "TYRES" + S + G + "BIG" + S};
  EXPECT_EQ(f.groups, want);
}

TEST_F(LedgerReportTest, IncomeExpenditurePrintedOnThePdfPrinter) {
  UsePdfPrinter();
  June();
  IncomeExpenditureReport();
  std::string text = PrintedText();
  EXPECT_NE(text.find("INCOME / EXPENDITURE REPORT for Period:"), std::string::npos) << text;
  for (const char* s : {"Total Deposits", "475.00", "Total Expenditure", "345.00", "Gross Profit", "130.00", "PARTS",
                        "165.00", "NORTH", "121.00", "SOUTH", "44.00", "FUEL", "PETROL"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // A category whose amounts cancel out is left out with its columns.
  EXPECT_EQ(text.find("TYRES"), std::string::npos) << text;
  EXPECT_EQ(text.find("BIG"), std::string::npos) << text;
  EXPECT_FALSE(plat::FileExists(TempFileName));
}

TEST_F(LedgerReportTest, IncomeExpenditureWithoutColumnsOrActivitySaysSo) {
  // Replaces the fixture's ledger with a lone opening line dated before the period, so there is
  // nothing to report and a message appears instead.
  Ledger({LedgerLine({"a20240101", "1000.00", "", "B"})});
  June();
  IncomeExpenditureReport();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No acitivity in selected period");
}

TEST_F(LedgerReportTest, IncomeExpenditureOnlyDepositsMakeTheProfit) {
  // The same date as start and end makes a period of one day, which here holds just the d line of
  // 300.00.
  IncomeExpenditureFigures f = ComputeIncomeExpenditure(Ledger(), "20240615", "20240615");
  EXPECT_NEAR(f.deposits, 300.00, 1e-9);
  EXPECT_NEAR(f.expenditure, 0, 1e-9);
  std::vector<std::string> records = IncomeExpenditureRecords(f.groups, f.deposits, f.expenditure, "x", 60);
  EXPECT_NE(records[3].find("Gross Profit" + S + "R97300.00"), std::string::npos) << records[3];
  EXPECT_EQ(records.size(), 5u);  // heading, three totals, the page end: no category
}

// A long category continues on the next page before the last line of the page in use.
TEST(IncomeExpenditurePages, LongCategoryBreaksWithinThePage) {
  std::string group = "PARTS" + S + "300.00";
  for (int i = 0; i < 30; ++i) group += G + "COL" + std::to_string(i) + S + "10.00";
  const int L = 30, pageLength = L - 2;
  std::vector<std::string> records = IncomeExpenditureRecords({group}, 0, 300, "x", L);
  // Counting starts at 15 for what stands above the first category. The category heading takes two
  // lines and each column one, so 15 + 2 + 11 = 28 fills the first page. At least 19 of the 30
  // columns go over, and these fit on the second page, so one continuation is expected.
  int line = 15, most = 0, continued = 0;
  for (const std::string& r : records) {
    if (r.find("Continued ...") != std::string::npos) {
      ++continued;
      line = 0;
      continue;
    }
    if (r.find(S + "F11" + S + "L03PARTS") == 0) line += 2;
    if (r.find(S + "L05COL") != std::string::npos) ++line;
    most = std::max(most, line);
  }
  EXPECT_EQ(continued, 1);
  EXPECT_LE(most, pageLength);
  // The shading starts again after the page end.
  auto after = std::find_if(records.begin(), records.end(),
                            [](const std::string& r) { return r.find("Continued") != std::string::npos; });
  ASSERT_NE(after, records.end());
  auto firstRow = std::find_if(after, records.end(), [](const std::string& r) { return r.find("L05COL") != std::string::npos; });
  ASSERT_NE(firstRow, records.end());
  // With position 0, rfind tests whether the record starts with the text, without searching the
  // rest of it.
  EXPECT_EQ(firstRow->rfind(S + "D", 0), 0u);
}

// ---- Transactions ----

TEST_F(LedgerReportTest, TransactionsGatherThreeViewsWithTaxTotals) {
  TransactionsReportData data;
  ASSERT_TRUE(GatherTransactionsReport(Ledger(), "20240601", "20240630", "June", 60, data));
  ASSERT_FALSE(data.screen[0].empty());
  EXPECT_EQ(GetField(data.screen[0][0], 2), "Brought Forward");
  EXPECT_FALSE(data.screen[1].empty());  // CASH: the brought-forward row at least
  const std::vector<std::string>& other = data.screen[2];
  // BIG, NORTH, PETROL, SOUTH in category order: FUEL, PARTS, TYRES.
  auto at = [&](const std::string& s) { return std::find(other.begin(), other.end(), s) - other.begin(); };
  // For a missing string the lambda gives the size of the list, so a result below the size means
  // it was found. The assert has to come before the rows behind the heading are indexed.
  ASSERT_LT(at(":FUEL / PETROL"), static_cast<long>(other.size()));
  EXPECT_EQ(at(":FUEL / PETROL"), 0);
  // PETROL has one payment in June, so row 1 is that payment and row 2 its totals: 110.00 with
  // 10.00 tax leaves 100.00 before tax.
  EXPECT_EQ(other[2], S + S + S + std::string(10, ' ') + "GST  10.00" + S + "100.00" + S + "110.00");
  EXPECT_EQ(other[3], ":" + std::string(189, '-'));
  EXPECT_LT(at(":PARTS / SOUTH  (GST Exempt)"), static_cast<long>(other.size()));
  auto south = other.begin() + at(":PARTS / SOUTH  (GST Exempt)");
  // Searching from SOUTH's own heading skips the totals of the columns before it. If the heading
  // were missing, south would be the end of the list and the assert below would fail.
  auto totals = std::find_if(south, other.end(), [](const std::string& s) { return s.rfind(S + S + S, 0) == 0; });
  ASSERT_NE(totals, other.end());
  // An exempt column shows these words in place of a tax amount. The last figure is 55.00 less the
  // 11.00 of the s line, 44.00.
  EXPECT_EQ(*totals, S + S + S + std::string(10, ' ') + "GST Exempt" + S + "55.00" + S + "44.00");
  EXPECT_EQ(data.records.back(), S + "P3");
  EXPECT_EQ(data.records.front().rfind(S + "H" + S + "F12TRANSACTIONS REPORT for Period:  June", 0), 0u);
}

TEST_F(LedgerReportTest, TransactionsDialogSwitchesViewsAndPrints) {
  UsePdfPrinter();
  g_seen.clear();
  // This start is later than the last ledger entry, 1 July 2024, which makes the period empty.
  ut::TypeText(101, "1/1/2030");
  ut::Click(1);
  ut::Call(See, nullptr, "Transactions Report - BANK");
  // Clicking 203 changes the dialog's title from BANK to OTHER, so the steps queued after it must
  // name the new title.
  ut::Click(203, "Transactions Report - BANK");
  ut::Call(See, nullptr, "Transactions Report - OTHER");
  ut::Click(111, "Transactions Report - OTHER");
  ut::Click(2, "Transactions Report - OTHER");
  TransactionsReport();
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].title, "Transactions Report - BANK");
  EXPECT_EQ(g_seen[1].title, "Transactions Report - OTHER");
  // BANK has its brought-forward row; nothing happened in the other columns.
  EXPECT_EQ(GetField(Control(0, 101)->items[0], 2), "Brought Forward");
  std::vector<std::string> empty = {"", ":     No transactions in given period"};
  EXPECT_EQ(Control(1, 101)->items, empty);
  std::string text = PrintedText();
  EXPECT_NE(text.find("TRANSACTIONS REPORT for Period:"), std::string::npos) << text;
  // The print was started from the OTHER view, whose list has no such row, so printing covers more
  // than the view on screen.
  EXPECT_NE(text.find("Brought Forward"), std::string::npos) << text;
  EXPECT_FALSE(plat::FileExists(TempFileName));
}

// ---- Uncleared Payments ----

TEST_F(LedgerReportTest, UnclearedPaymentsAsOfADay) {
  double total = 0;
  // A b or e line is uncleared when its clearing date is empty or later than the given day. Number
  // 502, cleared on 30 June itself, is out; 503, cleared on 1 July, is in. Number 506 is dated
  // after the day and left out. No start date applies, so the transfer of 1 March still shows.
  std::vector<std::string> rows = UnclearedPaymentRows(Ledger(), "20240630", total);
  std::vector<std::string> want = {
      LedgerLine({"/20240301", "400", "", "50.00"}),     // a transfer names no supplier
      LedgerLine({"/20240610", "501", "NORTH", "110.00"}),
      LedgerLine({"/20240611", "503", "BIG", "40.00"}),  // cleared the next day
  };
  EXPECT_EQ(rows, want);
  EXPECT_NEAR(total, 200.00, 1e-9);
}

TEST_F(LedgerReportTest, UnclearedPaymentsShownAndPrinted) {
  UsePdfPrinter();
  g_seen.clear();
  ut::TypeText(101, "30/6/2024");
  ut::Click(1);
  ut::Call(See, nullptr, "Uncleared Payments");
  ut::Click(111, "Uncleared Payments");
  ut::Click(2, "Uncleared Payments");
  ShowUnclearedPayments();
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(Control(0, 102)->items.size(), 3u);
  std::string text = PrintedText();
  for (const char* s : {"UNCLEARED PAYMENTS", "As of June 30, 2024", "NORTH", "BIG", "200.00"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(LedgerReportTest, NoUnclearedPaymentsSaysSo) {
  // The earliest entry that could be uncleared is the transfer of 1 March, so on 1 January the
  // list is empty and a message takes the place of the dialog.
  ut::TypeText(101, "1/1/2024");
  ut::Click(1);
  ShowUnclearedPayments();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "There are no Uncleared Payments");
}

TEST(UnclearedPages, TotalGoesOnANewPageWhenTheLastIsFull) {
  std::vector<std::string> rows(12, LedgerLine({"/20240601", "1", "X", "1.00"}));
  // Twelve rows fill the page, so the total needs a second one and there are two page ends. With
  // five rows the total still fits on the first.
  std::vector<std::string> records = UnclearedPaymentsRecords(rows, "12.00", "As of", 20);  // 12 rows a page
  EXPECT_EQ(std::count(records.begin(), records.end(), S + "=" + S + "P3"), 2);
  records = UnclearedPaymentsRecords(std::vector<std::string>(5, rows[0]), "5.00", "As of", 20);
  EXPECT_EQ(std::count(records.begin(), records.end(), S + "=" + S + "P3"), 1);
  EXPECT_EQ(records[records.size() - 3], S + "-");
}

// ---- Column listing ----

TEST_F(LedgerReportTest, ListingShowsActiveCategoriesAndColumns) {
  // An empty row separates the categories, and column rows start with five blanks, followed by the
  // exempt mark and the ID as further fields. EMPTY is listed without columns, whereas the deleted
  // DEAD and OLD are not listed.
  std::vector<std::string> rows = ColumnListingRows(ColumnListingItems());
  std::vector<std::string> want = {"EMPTY", "",      "FUEL",  "     PETROL" + S + S + "6",
                                   "",      "PARTS", "     NORTH" + S + S + "1", "     SOUTH" + S + "x" + S + "2",
                                   "",      "TYRES", "     BIG" + S + S + "3"};
  EXPECT_EQ(rows, want);
}

void ViewEnabled(void*) {
  g_seen.push_back(ut::DescribeDialog(plat::InnermostDialog()));
}

TEST_F(LedgerReportTest, ListingOpensAColumnAndPrints) {
  UsePdfPrinter();
  g_seen.clear();
  ut::Call(ViewEnabled, nullptr, "Ledger Column Listing");
  // Rows count from 0 and include the empty ones: EMPTY, an empty row, FUEL, then PETROL as row 3.
  ut::PickRow(102, 3, "Ledger Column Listing");
  ut::Call(ViewEnabled, nullptr, "Ledger Column Listing");
  ut::DoubleClickRow(102, 3, "Ledger Column Listing");
  ut::Click(2, "Date Range - Column PETROL");
  ut::DoubleClickRow(102, 2, "Ledger Column Listing");  // a category row opens nothing
  ut::Click(111, "Ledger Column Listing");
  ut::Click(2, "Ledger Column Listing");
  ShowColumnListing();
  ASSERT_EQ(g_seen.size(), 2u);
  // Control 112 is disabled while no row is picked and enabled once PETROL is.
  EXPECT_FALSE(Control(0, 112)->enabled);
  EXPECT_TRUE(Control(1, 112)->enabled);
  std::string text = PrintedText();
  for (const char* s : {"LEDGER COLUMN LISTING", "GST Exempt", "PARTS", "NORTH", "SOUTH", "PETROL", "EMPTY"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  EXPECT_EQ(text.find("DEAD"), std::string::npos) << text;
  EXPECT_EQ(text.find("GONE"), std::string::npos) << text;
}

TEST_F(LedgerReportTest, ListingWithoutCategoriesSaysSo) {
  // A deleted category does not count, so ZOLD alone is treated like a ledger without categories.
  Ledger({LedgerLine({"a20240101", "1000.00", "", "B"}), "ZOLD"});
  ShowColumnListing();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Categories found");
}

TEST(ColumnListingPages, HeadingRepeatsAndShadingRestarts) {
  std::string item = "BIG";
  for (int i = 0; i < 30; ++i) item += G + "C" + std::to_string(100 + i) + S + S + std::to_string(i + 1);
  std::vector<std::string> records = ColumnListingRecords({item}, 25);
  int headings = 0;
  for (const std::string& r : records)
    if (r.rfind(S + "H" + S + "F12LEDGER COLUMN LISTING", 0) == 0) ++headings;
  EXPECT_EQ(headings, 3);  // 13 columns on the first page, 15 on the next, then the rest
  // The search starts behind the first record, which is a heading itself, to find the one on the
  // second page.
  auto page2 = std::find_if(records.begin() + 1, records.end(),
                            [](const std::string& r) { return r.rfind(S + "H", 0) == 0; });
  ASSERT_NE(page2, records.end());
  EXPECT_EQ((page2 + 1)->rfind(S + "D", 0), 0u);
}

}  // namespace
