// Column statements and the column view: BANK, CASH (with unbanked payments and dockets) and
// ordinary columns on a small ledger with known totals, the reconciliation modes' cheque marks,
// the statement window with Find Cheque and the carry-forward switch, and the printed report.
#include "accounts/ledger_statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "accounts/ledger_columnview.h"
#include "core/indexfiles.h"
#include "core/printfile.h"
#include "platform/files.h"
#include "platform/print.h"
#include "ui/listrows.h"
#include "support/ledger_fixture.h"
#include "support/pdftext.h"

namespace ut = plat::uitest;

namespace {

// PARTS holds NORTH (1, taxable) and SOUTH (2, exempt).
const std::vector<std::string> kLedger = {
    LedgerLine({"a20240101", "1000.00", "", "B"}),
    LedgerLine({"a20240101", "200.00", "", "C"}),
    LedgerLine({"a20240101", "500.00", "opening", "2"}),
    "zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x",
    LedgerLine({"b20240610", "110.00", "brake pads", "1", "10.00", "501"}),
    LedgerLine({"b20240620", "55.00", "", "2", "x", "501"}),
    LedgerLine({"d20240615", "300.00", "banked takings"}),
    LedgerLine({"e20240301", "50.00", "float", "", "", "400"}),
    LedgerLine({"i20240630", "5.00"}),
    LedgerLine({"o20240701", "20.00"}),
    LedgerLine({"p20240612", "150.00", "", "7", "", "Cheque"}),
    LedgerLine({"p20240613", "10.00", "", "8", "", "Cheque"}),
    LedgerLine({"t20240625", "22.00", "refund", "1"}),
    LedgerLine({"s20240626", "11.00", "", "2", "x"}),
    LedgerLine({"c20240605", "33.00", "", "1", "3.00"}),
    LedgerLine({"u20240607", "40.00", "", "2", "x", "1"}),
    LedgerLine({"q20240601", "99.00", "R1", "", "1"}),
};

// Every test here starts from the same three files, the ledger, the payment index and the dockets,
// written again in SetUp, so the expected balances can be worked out by hand from these records. A
// test that needs a different ledger calls Ledger again with its own list, as the reconciliation
// test does.
class LedgerViewTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Ledger(kLedger);
    // The last field of a payment is its deposit number. The 150.00 and 10.00 cheques carry 7 and
    // 8, the numbers on the ledger's two "p" deposits, which ties a client's name to each of those
    // bank rows. The 80.00 in cash has no number, so it counts as unbanked and appears in the CASH
    // statement instead.
    WriteRecords(PaymentIndexFileName,
                 {"1001" + S + "John Smith" + G + LedgerLine({"20240611", "80.00", "Cash", ""}) + G +
                      LedgerLine({"20240612", "150.00", "Cheque", "7"}) + G + "p",
                  "1002" + S + "Ann Lee" + G + LedgerLine({"20240613", "10.00", "Cheque", "8"})});
    // The first docket takes 44.00 in and the second, marked "q", gives 4.40 back. Both move CASH
    // alone; the BANK statement for the same month has no row for them.
    WriteRecords(DocketFileName, {LedgerLine({"p20240614", "10:05", "D1", "44.00", "50", "4.00"}) + G +
                                      LedgerLine({"p", "OIL", "Oil", "1", "40.00"}),
                                  LedgerLine({"q20240616", "11:00", "D2", "4.40", "q", "0.40"}) + G +
                                      LedgerLine({"p", "F1", "Filter", "1", "4.00"})});
  }
  // Also checks on every call that the returned count matches the number of rows handed back, so
  // the tests need to look at the rows only.
  std::vector<std::string> Statement(const std::string& id, const std::string& start, const std::string& end,
                                     int mode = StatementView) {
    std::vector<std::string> rows;
    int count = BuildColumnStatement(id, start, end, rows, mode);
    EXPECT_EQ(count, static_cast<int>(rows.size()));
    return rows;
  }
};

TEST_F(LedgerViewTest, BankStatementBringsForwardAndRunsItsTotal) {
  // The fifth cell is the signed movement and the sixth the balance after it. The opening 950.00
  // is the initial 1000.00 less the 50.00 float paid to CASH in March. The "o" record of 1 July
  // lies past the end date and must not show.
  std::vector<std::string> rows = Statement("B", "20240601", "20240630");
  // The ledger keeps its records grouped by letter, but the rows must come out by date: the
  // deposits of 12 and 13 June land between the two cheque 501 payments of 10 and 20 June. A row
  // out of place would also upset the balances after it.
  std::vector<std::string> want = {
      LedgerLine({"/20240601", "", "Brought Forward", "", "950.00", "950.00"}),
      LedgerLine({"/20240610", "501", "To NORTH", "brake pads", "-110.00", "840.00"}),
      LedgerLine({"/20240612", "Cheque", "John Smith", "", "150.00", "990.00"}),
      LedgerLine({"/20240613", "Cheque", "Ann Lee", "", "10.00", "1000.00"}),
      LedgerLine({"/20240615", "", "From CASH", "banked takings", "300.00", "1300.00"}),
      LedgerLine({"/20240620", "501", "To SOUTH", "", "-55.00", "1245.00"}),
      LedgerLine({"/20240625", "", "From NORTH", "refund", "22.00", "1267.00"}),
      LedgerLine({"/20240630", "", "Interest", "", "5.00", "1272.00"}),
  };
  EXPECT_EQ(rows, want);
  // Without a start there is no brought-forward row; the initial balance leads.
  rows = Statement("B", "", "20240305");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], LedgerLine({"/20240101", "", "", "Initial Balance", "1000.00", "1000.00"}));
  EXPECT_EQ(rows[1], LedgerLine({"/20240301", "400", "To CASH", "float", "-50.00", "950.00"}));
}

TEST_F(LedgerViewTest, CashCountsUnbankedPaymentsDocketsAndReturns) {
  std::vector<std::string> rows = Statement("C", "20240601", "20240630");
  // The opening 250.00 is the initial 200.00 plus the 50.00 float from BANK. The two cheque
  // payments are missing here because they carry deposit numbers and already count in BANK.
  std::vector<std::string> want = {
      LedgerLine({"/20240601", "", "Brought Forward", "", "250.00", "250.00"}),
      LedgerLine({"/20240605", "", "To NORTH", "", "-33.00", "217.00"}),
      LedgerLine({"/20240611", "Cash", "From John Smith", "Payment", "80.00", "297.00"}),
      LedgerLine({"/20240614", "", "To CASH", "Docket Payment", "44.00", "341.00"}),
      LedgerLine({"/20240615", "", "To BANK", "banked takings", "-300.00", "41.00"}),
      // A cash return pays its money out over the counter.
      LedgerLine({"/20240616", "", "From CASH", "Cash Return", "-4.40", "36.60"}),
      LedgerLine({"/20240626", "", "From SOUTH", "", "11.00", "47.60"}),
  };
  EXPECT_EQ(rows, want);
  // Everything before the start counts in the brought-forward sum, the other sources too.
  rows = Statement("C", "20240617", "20240630");
  // 250.00 - 33.00 + 80.00 + 44.00 - 300.00 - 4.40 = 36.60, so the sum is right only if the client
  // payment and both dockets went into it.
  EXPECT_EQ(rows[0], LedgerLine({"/20240617", "", "Brought Forward", "", "36.60", "36.60"}));
}

TEST_F(LedgerViewTest, OrdinaryColumnsShowAmountLessTaxAndBothSidesOfTransfers) {
  // The end date 99999999 sorts after any real date and so leaves the period open.
  std::vector<std::string> north = Statement("1", "", "99999999");
  // An ordinary column has no running balance: the fifth cell is the amount less tax and the sixth
  // the full amount. The 110.00 payment with 10.00 tax gives 100.00 and 110.00. Money leaving the
  // column has an empty fifth cell and a negative sixth. The one "u" record of 40.00 gives a row
  // here and, with the sign turned, another in SOUTH.
  std::vector<std::string> want = {
      LedgerLine({"/20240605", "", "From CASH", "", "30.00", "33.00"}),
      LedgerLine({"/20240607", "", "To SOUTH", "", "", "-40.00"}),
      LedgerLine({"/20240610", "501", "From BANK", "brake pads", "100.00", "110.00"}),
      LedgerLine({"/20240625", "", "To BANK", "refund", "", "-22.00"}),
  };
  EXPECT_EQ(north, want);
  std::vector<std::string> south = Statement("2", "", "99999999");
  want = {
      // The initial balance stands in both amount cells, so the two footer sums agree on it.
      LedgerLine({"/20240101", "", "", "Initial Balance", "500.00", "500.00"}),
      LedgerLine({"/20240607", "", "From NORTH", "", "40.00", "40.00"}),
      LedgerLine({"/20240620", "501", "From BANK", "", "55.00", "55.00"}),
      LedgerLine({"/20240626", "", "To CASH", "", "", "-11.00"}),
  };
  EXPECT_EQ(south, want);
  // An unknown column has no rows; records after the end are left out.
  EXPECT_TRUE(Statement("9", "", "99999999").empty());
  // Only the initial balance of 1 January falls inside this period, as the next record for SOUTH
  // is the transfer of 7 June.
  EXPECT_EQ(Statement("2", "", "20240606").size(), 1u);
}

TEST_F(LedgerViewTest, ReconciliationMarksSharedChequesOnly) {
  std::vector<std::string> ledger = kLedger;
  // This payment is already reconciled, which the "R" in field 8 says. Its own cheque number, 777,
  // lets the last check pick it out.
  ledger.push_back(LedgerLine({"b20240628", "9.00", "", "1", "", "777", "", "R"}));
  Ledger(ledger);
  std::vector<std::string> rows = Statement("B", "", "99999999", StatementUnreconciled);
  int plus = 0;
  for (const std::string& row : rows) {
    // The ledger record follows the first G of a row, and its first letter tells which kind of
    // entry the row came from.
    std::string record = row.substr(row.find(G) + 1);
    EXPECT_NE(GetField(record, 8), "R") << record;
    EXPECT_EQ(GetField(row, StatementNotes), "") << row;
    std::string cheque = GetField(row, StatementCheque);
    if (record[0] == 'b') {
      // Cheque 501 paid two entries, on 10 and 20 June, so both carry the plus sign. Cheque 400
      // below was used once and stays bare.
      EXPECT_EQ(cheque, "501+");
      ++plus;
    } else if (record[0] == 'p') {
      // Two deposits paid by cheque share a method, not a cheque.
      EXPECT_EQ(cheque, "Cheque");
    } else if (record[0] == 'e') {
      EXPECT_EQ(cheque, "400");
    }
  }
  // Without this count the checks in the loop would also pass on an empty statement.
  EXPECT_EQ(plus, 2);
  // The one extra row is the reconciled payment; the two modes must agree on the rest.
  EXPECT_EQ(Statement("B", "", "99999999", StatementWithReconciled).size(), rows.size() + 1);
  std::vector<std::string> all = Statement("B", "", "99999999", StatementWithReconciled);
  auto reconciled = std::find_if(all.begin(), all.end(), [](const std::string& row) {
    return GetField(row, StatementCheque) == "777";
  });
  ASSERT_NE(reconciled, all.end());
  // The sixth cell, which is the balance in the viewing mode, holds the reconciled mark here.
  EXPECT_EQ(GetField(*reconciled, 6), "/R");
}

TEST_F(LedgerViewTest, MissingFilesGiveNoRows) {
  // With the ledger, payment index and dockets all gone, both BANK and CASH must come back empty
  // rather than fail.
  std::remove("Ledger.wsd");
  std::remove(PaymentIndexFileName);
  std::remove(DocketFileName);
  EXPECT_TRUE(Statement("B", "", "99999999").empty());
  EXPECT_TRUE(Statement("C", "", "99999999").empty());
}

TEST(ColumnViewHelpers, NotesBreakAtTheFirstBlankAfterEverySixtieth) {
  std::string notes;
  for (int i = 0; i < 15; ++i) notes += "abcdefghi ";  // 150 characters, blanks at 10, 20, ...
  std::string shown = BreakNotesForMessage(notes);
  // Index 59 is the sixtieth character and already a blank, so the first break falls exactly
  // there, and the next sixty characters end at index 119. The thirty that remain are too few for
  // a third break, although they end in a blank.
  EXPECT_EQ(shown[59], '\x86');
  EXPECT_EQ(shown[119], '\x86');
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\x86'), 2);
  EXPECT_EQ(BreakNotesForMessage("short notes"), "short notes");
}

// The report's page breaks: a taxable column's totals go onto a new page when fewer than three
// lines are left.
TEST(ColumnViewHelpers, ReportTotalsMoveToANewPageNearTheEnd) {
  std::vector<std::string> rows;
  for (int i = 0; i < 9; ++i) rows.push_back(LedgerLine({"/20240601", "", "From BANK", "", "10.00", "11.00"}));
  // The last argument is the page length. At 20 lines the totals need a fresh page with its own
  // heading; at 40 everything fits on one page, which gives one heading, nine rows and two closing
  // records.
  std::vector<std::string> records = ColumnReportRecords("PARTS", "NORTH", rows, "All", 99.0, 90.0, 20);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), S + "=" + S + "P3");
  EXPECT_EQ(records[records.size() - 2], S + "-" + S + "/" + S + "R86" + "90.00" + S + "R99" + "99.00");
  EXPECT_EQ(records[records.size() - 3].find(S + "F12LEDGER REPORT"), 0u);  // heading before the totals
  EXPECT_EQ(records[1].rfind(S + "D", 0), 0u);
  EXPECT_NE(records[2].rfind(S + "D", 0), 0u);
  records = ColumnReportRecords("PARTS", "NORTH", rows, "All", 99.0, 90.0, 40);
  EXPECT_EQ(records.size(), 1u + 9u + 2u);
  // A page length of zero gives no report at all.
  EXPECT_TRUE(ColumnReportRecords("PARTS", "NORTH", rows, "All", 99.0, 90.0, 0).empty());
}

// The window through the real dialogs.
std::vector<ut::DialogInfo> g_seen;
std::string g_footer;
// Runs as a script step and copies the dialog while it is still up, because the tests make their
// checks after the window function has returned. A dialog without control 103 leaves g_footer as
// the previous call set it.
void See(void*) {
  g_seen.push_back(ut::DescribeDialog(plat::InnermostDialog()));
  if (plat::Hwnd footer = plat::GetDlgItem(plat::InnermostDialog(), 103)) g_footer = HeaderLabelText(footer);
}

std::string Text(const ut::DialogInfo& d, int id) {
  const ut::ControlInfo* c = ut::FindControl(d, id);
  return c ? c->text : "<none>";
}

TEST_F(LedgerViewTest, BankWindowHidesAndShowsCarryForward) {
  g_seen.clear();
  // The steps are queued before the window is opened, since ViewLedgerColumnWindow returns only
  // when its dialogs are closed. Those without a title go to the period dialog, which comes first.
  ut::TypeText(101, "1/6/2024");
  ut::TypeText(102, "30/6/2024");
  ut::Click(1);
  ut::Call(See, nullptr, "View Ledger Column");
  ut::Click(113, "View Ledger Column");
  ut::Call(See, nullptr, "View Ledger Column");
  ut::Click(113, "View Ledger Column");
  ut::Call(See, nullptr, "View Ledger Column");
  ut::Click(2, "View Ledger Column");
  ViewLedgerColumnWindow("B");
  ASSERT_EQ(g_seen.size(), 3u);
  const ut::ControlInfo* list = ut::FindControl(g_seen[0], 102);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 8u);
  EXPECT_EQ(GetField(list->items[0], 3), "Brought Forward");
  EXPECT_EQ(Text(g_seen[0], 100), "Total:    $ 1272.00");
  EXPECT_EQ(Text(g_seen[0], 113), "Hide &Carry Forward");
  EXPECT_NE(ut::FindControl(g_seen[0], 112), nullptr);
  // Without the row the totals show only the period's movement.
  list = ut::FindControl(g_seen[1], 102);
  ASSERT_EQ(list->items.size(), 7u);
  EXPECT_EQ(GetField(list->items[0], 6), "-110.00");
  // 1272.00 less the hidden 950.00 brought forward leaves 322.00.
  EXPECT_EQ(Text(g_seen[1], 100), "Total:    $ 322.00");
  EXPECT_EQ(Text(g_seen[1], 113), "Show &Carry Forward");
  list = ut::FindControl(g_seen[2], 102);
  ASSERT_EQ(list->items.size(), 8u);
  EXPECT_EQ(Text(g_seen[2], 100), "Total:    $ 1272.00");
}

void SetCheque501(void*) { plat::SetDlgItemText(plat::InnermostDialog(), 101, "501"); }

TEST_F(LedgerViewTest, FindChequeSelectsTheRowOrSaysNotFound) {
  g_seen.clear();
  ut::TypeText(101, "1/6/2024");
  ut::Click(1);
  ut::Click(112, "View Ledger Column");
  ut::TypeText(101, "999", "Find Cheque");
  ut::Click(1, "Find Cheque");
  ut::Click(112, "View Ledger Column");
  ut::Call(See, nullptr, "Find Cheque");  // the last number searched is offered again
  ut::Call(SetCheque501, nullptr, "Find Cheque");
  ut::Click(1, "Find Cheque");
  ut::Call(See, nullptr, "View Ledger Column");
  ut::Click(2, "View Ledger Column");
  ViewLedgerColumnWindow("1");
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(Text(g_seen[0], 101), "999");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text, "Cheque No 999 not found");
  const ut::ControlInfo* list = ut::FindControl(g_seen[1], 102);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 4u);
  // Rows count from zero: the entries of 5 and 7 June come before the cheque 501 payment of 10
  // June.
  EXPECT_EQ(list->selection, 2);
  EXPECT_EQ(GetField(list->items[2], 2), "501");
  // An ordinary column's footer sums both amount cells.
  EXPECT_EQ(g_footer, S + S + S + S + "130.00" + S + "81.00");
}

TEST_F(LedgerViewTest, CashWindowHasNoFindCheque) {
  g_seen.clear();
  ut::Click(1);
  ut::Call(See, nullptr, "View Ledger Column");
  ut::Click(2, "View Ledger Column");
  ViewLedgerColumnWindow("C");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(ut::FindControl(g_seen[0], 112), nullptr);
  EXPECT_EQ(ut::FindControl(g_seen[0], 113), nullptr);  // no start date, no carry forward
  // The total covers the whole ledger here, from the initial 200.00 on, and so equals the closing
  // balance of the June statement.
  EXPECT_EQ(Text(g_seen[0], 100), "Total:    $ 47.60");
}

TEST_F(LedgerViewTest, EmptyPeriodSaysSo) {
  // No step closes a column window, because none may open when the period has no entries.
  ut::TypeText(101, "1/1/2030");
  ut::Click(1);
  ViewLedgerColumnWindow("1");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "No entries found in selected period");
}

TEST_F(LedgerViewTest, PrintedColumnReportOnThePdfPrinter) {
  plat::SetPdfOutputDirectory(homeDir + "/pdf");
  WriteSetting("/prn", plat::PdfPrinterName);
  ut::Click(1);
  ut::Click(111, "View Ledger Column");
  ut::Click(2, "View Ledger Column");
  ViewLedgerColumnWindow("2");
  std::string pdf = plat::LastPdfOutputFile();
  // Set back before the first ASSERT, which would leave the test early and let later tests print
  // into this directory.
  plat::SetPdfOutputDirectory("");
  ASSERT_FALSE(pdf.empty());
  std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("LEDGER REPORT for Period:"), std::string::npos) << text;
  EXPECT_NE(text.find("SOUTH"), std::string::npos) << text;
  EXPECT_NE(text.find("Initial Balance"), std::string::npos) << text;
  EXPECT_NE(text.find("From NORTH"), std::string::npos) << text;
  EXPECT_NE(text.find("-11.00"), std::string::npos) << text;
  // 500.00 + 40.00 + 55.00 = 595.00. The 11.00 paid to CASH has an empty cell in this column and
  // lowers the other sum alone, to 584.00.
  EXPECT_NE(text.find("595.00"), std::string::npos) << text;  // amounts less tax
  EXPECT_NE(text.find("584.00"), std::string::npos) << text;  // amounts
  // The working file of the print job must be gone afterwards.
  EXPECT_FALSE(plat::FileExists(TempFileName));
}

}  // namespace
