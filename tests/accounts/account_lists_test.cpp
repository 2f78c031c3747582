// The account enquiry's rows, running totals and final balance; its window; Outstanding
// Accounts, Clients in Credit and Outstanding Debtors on a small set of clients; the page ends of
// their printouts.
#include "accounts/account_enquiry.h"

#include <gtest/gtest.h>

#include "accounts/outstanding_accounts.h"
#include "core/indexfiles.h"
#include "support/pdftext.h"
#include "support/statements_fixture.h"

namespace ut = plat::uitest;

namespace {

// Puts the separator in front of a print code. Print records are compared as whole texts: D("=") +
// D("P3") is one record with two codes, and in D("R39") + "3.00" the value follows its code with
// no separator between them.
std::string D(const std::string& d) { return S + d; }

// Over its whole life this account comes to 40 + 0 + 100 - 50 + 220 - 100 + 20 - 11 + 30 = 249.00.
// Changing one date or amount shifts the carried balance, the running totals and the final balance
// expected by several tests.
class EnquiryTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    // The refund is stored as -20.00 and so raises the balance, while the 'q' record lowers it
    // although its 11.00 is stored as a positive amount. For February the records before the month
    // are only carried forward and the March invoice is left out.
    WriteRecords("1001.wsc", {
                                 ClientLine("SMITH", "John", "12 High St", "Parramatta", "NSW", "2150"),
                                 Opening("20231201", "40.00", "carried in"),
                                 Opening("20231202", "0.00", "nothing"),
                                 Doc('i', "20240115", "5001", "ABC123", "100.00", "PO77"),
                                 Payment("20240120", "Cash", "50.00"),
                                 Doc('i', "20240205", "5002", "ABC123", "220.00", "ORD9"),
                                 Payment("20240210", "Cheque", "100.00"),
                                 Payment("20240215", "Refund", "-20.00", "Reverse"),
                                 Doc('q', "20240220", "5003", "ABC123", "11.00"),
                                 Doc('i', "20240305", "5004", "XYZ9", "30.00"),
                             });
  }
};

// February: carried forward 90.00 (40 + 100 - 50, the 0.00 opening neither listed nor carried),
// then the month's rows by date. The payment's red mark comes after the sort, so it stays in
// its date's place and the running totals run 310, 210, 230, 219.
TEST_F(EnquiryTest, RowsSortedByDateWithRunningTotals) {
  AccountEnquiry e = BuildAccountEnquiry("1001.wsc", "20240201", "20240229");
  // A row begins with "/" and its date, and the part after G is the kind letter of the record
  // behind it, or a blank for the carried-forward row, which has no record. The "~" mark stands on
  // the rows that lower the balance, the payment and the tax adjustment, but not on the refund.
  std::vector<std::string> want = {
      "/20240201" + S + S + S + "Carried Forward" + S + "90.00" + S + "+90.00" + G + " ",
      "/20240205" + S + "5002" + S + "ABC123" + S + "ORD9" + S + "220.00" + S + "+310.00" + G + "i",
      "~/20240210" + S + "Cheque" + S + S + "Payment" + S + "-100.00" + S + "+210.00" + G + "p",
      "/20240215" + S + "Refund" + S + S + "Reverse" + S + "20.00" + S + "+230.00" + G + "p",
      "~/20240220" + S + "5003" + S + "ABC123" + S + "Tax Adjustment" + S + "-11.00" + S + "+219.00" + G + "q",
  };
  EXPECT_EQ(e.rows, want);
  EXPECT_EQ(e.name, "John SMITH");
  EXPECT_DOUBLE_EQ(e.paymentTotal, 100.00);  // the reverse credit adds nothing
  EXPECT_DOUBLE_EQ(e.invoiceTotal, 220.00);
  EXPECT_DOUBLE_EQ(e.taxAdjustmentTotal, 11.00);
  // Both February payments are kept here, the refund included, although only the cheque counts
  // towards paymentTotal.
  EXPECT_EQ(e.payments.size(), 2u);
  EXPECT_TRUE(e.anyInvoice);
  // 90 + 220 - 100 + 20 - 11 = 219, the same figure as the last row's running total.
  EXPECT_EQ(e.finalBalance, "$ 219.00");
}

// An empty start lies before every date and 99999999 after every yyyymmdd date, so nothing is left
// to carry forward. Of the nine records after the client line, the 0.00 opening gets no row, which
// leaves eight.
TEST_F(EnquiryTest, BlankPeriodListsEverythingWithoutCarriedForward) {
  AccountEnquiry e = BuildAccountEnquiry("1001.wsc", "", "99999999");
  ASSERT_EQ(e.rows.size(), 8u);
  EXPECT_EQ(e.rows[0], "/20231201" + S + S + S + "Initial Balance carried in" + S + "40.00" + S + "+40.00" + G + "a");
  for (const std::string& r : e.rows) EXPECT_EQ(r.find("Carried Forward"), std::string::npos);
  EXPECT_EQ(e.finalBalance, "$ 249.00");
}

// One account and what February must show for it. The records exclude the client line, which the
// test adds itself.
struct BalanceCase {
  std::vector<std::string> records;
  std::string finalBalance;
  bool carriedRow;
};

class FinalBalanceTest : public StatementsTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(FinalBalanceTest, FinalBalanceAndCarriedForward) {
  // The client line must come first in the file, so each case's records are appended behind it.
  std::vector<std::string> records = {ClientLine("LEE", "Ann")};
  records.insert(records.end(), GetParam().records.begin(), GetParam().records.end());
  WriteRecords("1002.wsc", records);
  AccountEnquiry e = BuildAccountEnquiry("1002.wsc", "20240201", "20240229");
  // Stops the test here when there are no rows, because rows[0] is read below. A carried-forward
  // row stands first when there is one, so looking at that row alone is enough.
  ASSERT_FALSE(e.rows.empty());
  EXPECT_EQ(e.finalBalance, GetParam().finalBalance);
  EXPECT_EQ(e.rows[0].find("Carried Forward") != std::string::npos, GetParam().carriedRow);
}

// In the first case 10.00 - 22.50 = -12.50 is shown without its sign and with "Credit" behind it.
// In the second 0.0005 is left, less than half a cent, which reads as "Zero". In the last the
// January 7.00 is real money, so it gets its row and makes 12.00 with the 5.00 of February.
INSTANTIATE_TEST_SUITE_P(
    Balances, FinalBalanceTest,
    ::testing::Values(
        BalanceCase{{Doc('i', "20240203", "1", "", "10.00"), Payment("20240204", "Cash", "22.50")}, "$ 12.50  Credit",
                    false},
        BalanceCase{{Doc('i', "20240203", "1", "", "10.0005"), Payment("20240204", "Cash", "10.00")}, "Zero", false},
        // 100.10 - 100.00 - 0.10 is not exactly 0 in binary, but no money: no row for it.
        BalanceCase{{Doc('i', "20240103", "1", "", "100.10"), Payment("20240104", "Cash", "100.00"),
                     Payment("20240105", "Cash", "0.10"), Doc('i', "20240210", "2", "", "5.00")},
                    "$ 5.00", false},
        BalanceCase{{Doc('i', "20240103", "1", "", "7.00"), Doc('i', "20240210", "2", "", "5.00")}, "$ 12.00", true}));

// The account stands at 249.00 before April, but without a record inside the period not even a
// carried-forward row is made, and the user gets a message instead of the window.
TEST_F(EnquiryTest, EarlierBalanceAloneIsNoActivity) {
  AccountEnquiry e = BuildAccountEnquiry("1001.wsc", "20240401", "20240430");
  EXPECT_TRUE(e.rows.empty());
  // The answers are queued before the call, because ShowAccountEnquiry does not return until its
  // dialogs are closed. Dates are typed day first.
  ut::TypeText(101, "1/4/2024");
  ut::TypeText(102, "30/4/2024");
  ut::Click(1);
  ShowAccountEnquiry("1001.wsc");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No Account activity in selected period"});
}

// The window: its heading, totals, and View Invoice enabled only on invoice and tax-adjustment rows.
TEST_F(EnquiryTest, WindowShowsTotalsAndViewInvoiceOnlyForDocuments) {
  // Static, because the look function below is turned into a plain function pointer by the unary
  // plus and therefore cannot capture a local. It outlives the test, so it is emptied before use.
  static std::vector<ut::DialogInfo> seen;
  seen.clear();
  auto look = +[](void*) { seen.push_back(ut::OpenDialogs().back()); };
  ut::TypeText(101, "1/2/2024");
  ut::TypeText(102, "29/2/2024");
  ut::Click(1);
  ut::Call(look, nullptr, "Account Enquiry");   // the carried-forward row is selected
  ut::PickRow(102, 1, "Account Enquiry");       // the invoice
  ut::Call(look, nullptr, "Account Enquiry");
  ut::PickRow(102, 2, "Account Enquiry");       // a payment
  ut::Call(look, nullptr, "Account Enquiry");
  ut::Click(2, "Account Enquiry");
  ShowAccountEnquiry("1001.wsc");
  // Makes sure all three looks happened before they are indexed: row 0 carried forward, row 1 the
  // invoice, row 2 the payment.
  ASSERT_EQ(seen.size(), 3u);
  // Gives the text of the first control that begins with start, or an empty string when there is
  // none, so comparing with "" below asks only whether such a control exists.
  auto text = [](const ut::DialogInfo& d, const std::string& start) {
    for (const ut::ControlInfo& c : d.controls)
      if (c.text.rfind(start, 0) == 0) return c.text;
    return std::string();
  };
  EXPECT_EQ(text(seen[0], "Client:"), "Client:  John SMITH");
  EXPECT_EQ(text(seen[0], "Period:"), "Period:  1 / 2 / 2024 -- 29 / 2 / 2024");
  EXPECT_EQ(text(seen[0], "Final Balance:"), "Final Balance:  $ 219.00");
  EXPECT_NE(text(seen[0], "$ 220.00"), "");
  EXPECT_NE(text(seen[0], "$ 100.00"), "");
  EXPECT_NE(text(seen[0], "Tax Adjustment:"), "");
  EXPECT_FALSE(ut::FindControl(seen[0], 111)->enabled);
  EXPECT_TRUE(ut::FindControl(seen[1], 111)->enabled);
  EXPECT_FALSE(ut::FindControl(seen[2], 111)->enabled);
  EXPECT_TRUE(ut::FindControl(seen[0], 114)->enabled);
  EXPECT_TRUE(ut::FindControl(seen[0], 115)->enabled);
}

// Goes through the real print path: the enquiry is printed to a PDF and its text is read back with
// pdftotext, which must be installed.
TEST_F(EnquiryTest, PrintedEnquiry) {
  AccountEnquiry e = BuildAccountEnquiry("1001.wsc", "20240201", "20240229");
  PrintAccountEnquiry(e.rows, e.name, "1 / 2 / 2024 -- 29 / 2 / 2024", "$ 100.00", "$ 220.00", "$ 11.00",
                      e.finalBalance);
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
  for (const char* want : {"ACCOUNT ENQUIRY for Period:", "John SMITH", "Carried Forward", "310.00", "-100.00",
                           "Tax Adjustment:", "219.00"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  // The rows carry their running totals with a plus sign, as in "+310.00"; the printout drops it,
  // so only the bare 310.00 may appear.
  EXPECT_EQ(text.find("+310.00"), std::string::npos);
}

TEST_F(EnquiryTest, EnquiryPagesRestartTheShading) {
  std::vector<std::string> rows;
  for (int i = 0; i < 10; ++i) rows.push_back("/20240201" + S + S + S + "x" + S + "1.00" + S + "+1.00" + G + "a");
  std::vector<std::string> r = AccountEnquiryRecords(rows, "A", "All", "", "", "", "Zero", 10);
  // 7 heading lines and 3 rows on the first page, 6 and 4 on the second, 6 and 3 on the third.
  int pageEnds = 0;
  // The comparison counts as 1 or 0, so this counts the records that are exactly a page end. The
  // last page has one too, which makes three.
  for (const std::string& x : r) pageEnds += x == D("=") + D("P3");
  EXPECT_EQ(pageEnds, 3);
  // Index 1 is the first row of the first page and index 6 that of the second. With three rows on
  // page one, shading that simply went on alternating would leave the fourth row plain.
  EXPECT_EQ(r[1].rfind(D("D"), 0), 0u);
  EXPECT_EQ(r[6].rfind(D("D"), 0), 0u);  // the second page starts shaded again
}

// Five clients: 1001 owes (two months back and this month), 1002 is in credit with an older
// invoice, 1003 has no client record, 1004 is deleted, 1005 owes 0.001.
class OutstandingTest : public StatementsTest {
 protected:
  // Dates are counted back from today because the lists age balances as of today; fixed dates
  // would drift from one column to the next as time passes.
  void SetUp() override {
    StatementsTest::SetUp();
    WriteRecords("1001.wsc", {ClientLine("SMITH", "John"), Doc('i', MonthsAgo(2), "1", "", "200.00"),
                              Doc('i', MonthsAgo(0), "2", "", "50.00"), Payment(MonthsAgo(0), "Cash", "30.00")});
    WriteRecords("1002.wsc", {ClientLine("ADAMS", "Kate"), Doc('i', MonthsAgo(3), "3", "", "100.00"),
                              Payment(MonthsAgo(0), "Cash", "150.00")});
    WriteRecords("1003.wsc", {Doc('i', MonthsAgo(1), "4", "", "10.00")});
    WriteRecords("1004.wsc", {ClientLine("GONE", "Old", "", "", "", "", "N"), Doc('i', MonthsAgo(1), "5", "", "10.00")});
    WriteRecords("1005.wsc", {ClientLine("TINY", "Tim"), Doc('i', MonthsAgo(1), "6", "", "0.001")});
    RebuildIndexes();
  }
};

// A row holds the surname-first name, five age columns from current to oldest, and the whole
// balance. For 1001 the current 50 - 30 = 20 and the 200 of two months back make 220. The client
// in credit and the one owing 0.001 are left out, and the rows are in order of name, the empty
// name first.
TEST_F(OutstandingTest, OutstandingAccountsAgedAsOfToday) {
  std::vector<std::string> rows;
  std::string totals;
  ASSERT_TRUE(OutstandingAccountRows(0, rows, totals));
  // Taken as "Payment" marks them: the file without a client record and the deleted client too.
  std::vector<std::string> want = {
      S + S + "10.00" + S + S + S + S + "10.00" + G + "1003.wsc",
      "GONE Old" + S + S + "10.00" + S + S + S + S + "10.00" + G + "1004.wsc",
      "SMITH John" + S + "20.00" + S + S + "200.00" + S + S + S + "220.00" + G + "1001.wsc",
  };
  EXPECT_EQ(rows, want);
  // The totals have no name column. Each is the sum of its column: 20, then 10 + 10, then 200, 240
  // in all.
  EXPECT_EQ(totals, "20.00" + S + "20.00" + S + "200.00" + S + S + S + "240.00");
}

// The whole balance: -150.00 current and 100.00 at 90 days are -50.00 in all.
TEST_F(OutstandingTest, ClientsInCreditShowTheirWholeBalance) {
  std::vector<std::string> rows;
  std::string totals;
  // Kind 1 asks for clients in credit, where 0 asked for outstanding accounts. Its rows have no
  // age columns, only name and balance.
  ASSERT_TRUE(OutstandingAccountRows(1, rows, totals));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "ADAMS Kate" + S + "-50.00" + G + "1002.wsc");
  EXPECT_EQ(totals, "-50.00");
}

TEST_F(OutstandingTest, DebtorsAsOfADate) {
  std::vector<std::string> rows;
  double total = 0;
  // Unlike Outstanding Accounts, this list leaves out the file without a client record and the
  // deleted client, and it writes the first name first.
  ASSERT_TRUE(OutstandingDebtorRows(TodayYmd(), rows, total));
  EXPECT_EQ(rows, std::vector<std::string>{"John SMITH" + S + "220.00" + G + "1001.wsc"});
  EXPECT_DOUBLE_EQ(total, 220.00);
  // Before this month's records only the older invoice counts.
  std::string lastMonth = MonthsAgo(1);
  // The same rows vector is passed again, and two entries afterwards show that it is refilled, not
  // added to. Kate ADAMS, in credit today, owes her 100.00 here because her 150.00 payment is
  // dated this month.
  ASSERT_TRUE(OutstandingDebtorRows(lastMonth, rows, total));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "John SMITH" + S + "200.00" + G + "1001.wsc");
  EXPECT_EQ(rows[1], "Kate ADAMS" + S + "100.00" + G + "1002.wsc");
}

TEST_F(OutstandingTest, NoneToListSaysSo) {
  // The client files still hold their debts. With the payment index emptied, the first two lists
  // find nobody, so they depend on the index; the debtors get a date before every record instead.
  WriteRecords(PaymentIndexFileName, {});
  ShowOutstandingAccounts(0);
  ShowOutstandingAccounts(1);
  ut::TypeText(101, "1/1/1990");
  ut::Click(1);
  ShowOutstandingDebtors();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"There are no Outstanding Accounts", "There are no Clients in Credit",
                                                      "There are no Outstanding Debtors"}));
}

TEST_F(OutstandingTest, WindowsShowRowsAndTotals) {
  static std::vector<ut::DialogInfo> seen;
  seen.clear();
  auto look = +[](void*) { seen.push_back(ut::OpenDialogs().back()); };
  ut::Call(look, nullptr, "Outstanding Accounts");
  ut::Click(2, "Outstanding Accounts");
  ShowOutstandingAccounts(0);
  // The debtors list first asks for its date. No date is typed, so the one already in the dialog
  // is confirmed; the single 220.00 row is the same as for today.
  ut::Click(1);
  ut::Call(look, nullptr, "Outstanding Debtors");
  ut::Click(111, "Outstanding Debtors");
  ut::Click(2, "Outstanding Debtors");
  ShowOutstandingDebtors();
  ASSERT_EQ(seen.size(), 2u);
  const ut::ControlInfo* list = ut::FindControl(seen[0], 102);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_NE(ut::FindControl(seen[0], 111), nullptr);
  EXPECT_EQ(ut::FindControl(seen[1], 102)->items.size(), 1u);
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("OUTSTANDING DEBTORS"), std::string::npos) << text;
  EXPECT_NE(text.find("John SMITH"), std::string::npos) << text;
  EXPECT_NE(text.find("220.00"), std::string::npos) << text;
}

// The totals go to a new page when the rows fill the last page exactly.
TEST_F(OutstandingTest, PrintedTotalsAfterAFullPage) {
  std::vector<std::string> rows;
  // Each row has an amount in the first age column and in the total only, so the empty columns
  // between them are tried as well.
  for (int i = 0; i < 3; ++i) rows.push_back("A" + std::to_string(i) + S + "1.00" + S + S + S + S + S + "1.00" + G + "x");
  const std::string totals = "3.00" + S + S + S + S + S + "3.00";
  std::vector<std::string> full = OutstandingAccountsRecords(rows, totals, "As of today", 8);  // 3 rows a page
  // The checks below count back from the end; with fewer than four records size() - 4 would wrap
  // round to a huge index.
  ASSERT_GE(full.size(), 4u);
  EXPECT_EQ(full[full.size() - 4], D("=") + D("P3"));
  // Empty columns keep their position codes, so the last total still lands in its own column.
  EXPECT_EQ(full[full.size() - 2], D("R39") + "3.00" + D("R51") + D("R63") + D("R75") + D("R87") + D("R99") + "3.00");
  rows.pop_back();
  std::vector<std::string> part = OutstandingAccountsRecords(rows, totals, "As of today", 8);
  // With two rows the page has room left, so a "-" record comes before the totals where the full
  // page had a page end.
  EXPECT_EQ(part[part.size() - 3], D("-"));
  // Debtors: a page end once the last page holds the rows per page less 2.
  std::vector<std::string> debtors = {"A" + S + "1.00" + G + "x", "B" + S + "2.00" + G + "y"};
  std::vector<std::string> d = OutstandingDebtorsRecords(debtors, "3.00", "As of today", 12);  // 4 a page
  EXPECT_EQ(d[d.size() - 4], D("=") + D("P3"));
  debtors.pop_back();
  // One row is below the limit of 4 - 2 = 2, so the total stays on the page.
  d = OutstandingDebtorsRecords(debtors, "1.00", "As of today", 12);
  EXPECT_EQ(d[d.size() - 3], D("-"));
  EXPECT_EQ(d[d.size() - 2], D("R60") + "1.00");
}

TEST_F(OutstandingTest, OutstandingPopup) {
  static ut::DialogInfo seen;
  ut::Call(+[](void*) { seen = ut::OpenDialogs().back(); }, nullptr, "John SMITH");
  ut::Click(2, "John SMITH");
  ShowOutstandingAccount("1001.wsc");
  bool total = false;
  // Compares the whole control text, not just its beginning, with the balance 200 + 50 - 30.
  for (const ut::ControlInfo& c : seen.controls) total |= c.text == "$ 220.00";
  EXPECT_TRUE(total);
  // A client with nothing but its own record owes nothing, so a message comes in place of the
  // popup, and no click is queued for this second call.
  WriteRecords("1006.wsc", {ClientLine("NIL", "Ned")});
  ShowOutstandingAccount("1006.wsc");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Client has no outstanding accounts"});
}

}  // namespace
