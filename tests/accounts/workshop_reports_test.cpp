// The workshop reports on a small hand-made data set with known figures: Turnover (rows, totals,
// the window, View and the print), Monthly Statistics (banked and unbanked payments, deleted
// columns, the window) and Technicians Performance (tax adjustments lower the hours charged,
// the window and the print).
#include "accounts/workshop_reports.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "support/ledger_fixture.h"
#include "support/pdftext.h"
#include "ui/listrows.h"
#include "ui/progress.h"

namespace ut = plat::uitest;

namespace {

// Builds a record from pairs of field number and value. Slot 0 stays empty because fields count
// from 1, and numbers left out become empty fields: {2, "1"} followed by {5, "90.00"} leaves
// fields 3 and 4 empty. The record ends at the highest number given.
std::string Rec(std::initializer_list<std::pair<int, std::string>> fields) {
  FieldArray f(1);
  for (const auto& [n, v] : fields) {
    if (static_cast<int>(f.size()) <= n) f.resize(n + 1);
    f[n] = v;
  }
  return JoinRecord(f);
}

// A stored document line: kind, code, description, price, unit, quantity.
std::string Line(const std::string& kind, const std::string& code, const std::string& price, const std::string& qty) {
  return LedgerLine({kind, code, "Item", price, "ea", qty});
}

// Each test starts from the same files and the same clock, and the expected figures below are sums
// over them. A changed amount in SetUp therefore moves several expectations at once.
class WorkshopReportTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The fixed date makes March 2024 the current month, which the statistics window offers as its
    // preset.
    plat::SetClockForTest({2024, 3, 20, 10, 0, 0, 0, 3});
    WriteSetting("cpy", "Acme Motors");
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    // Both printer settings name the PDF printer, so whatever a report prints ends up in a file
    // that PrintedText can read back.
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("/prd", plat::PdfPrinterName);
    // The lines stand out of order and TECH1 occurs twice, which gives ReadTechnicians something
    // to sort. The "p" line is a part and must not come back as a technician.
    WriteRecords("Parts.wsd", {LedgerLine({"l", "TECH1", "Bobby", "80.00"}), LedgerLine({"l", "TECH0", "Al", "80.00"}),
                               LedgerLine({"l", "TECH1", "Bob", "80.00"}), LedgerLine({"p", "OF1", "Filter", "10.00"})});
    // The first letter of field 1 is the kind, followed by the date. Totals include tax: invoice
    // 100002 is 30 + 20 + 2 x 80 = 210, plus 21 of tax, 231.00. The April invoice, with its 9
    // hours, lies outside the March range and would show up in the hours at once if the range
    // leaked.
    WriteRecords("1001.wsc", {
        "nSmith" + S + "John",
        Rec({{1, "a20240301"}, {2, "500.00"}}),
        // 2 x 50.00 parts, 1.5 x 80.00 labour, 10 % off: 198.00 and 19.80 of tax.
        Rec({{1, "i20240310"}, {2, "100001"}, {5, "217.80"}, {6, "19.80"}, {11, "10"}}) + G + G +
            Line("p", "BP", "50.00", "2") + G + Line("l", "TECH1", "80.00", "1.5"),
        Rec({{1, "i20240320"}, {2, "100002"}, {5, "231.00"}, {6, "21.00"}}) + G + G + Line("s", "ALIGN", "30.00", "1") +
            G + Line("o", "DISP", "20.00", "1") + G + Line("l", "TECH0", "80.00", "2"),
        Rec({{1, "o20240315"}, {2, "900001"}, {5, "264.00"}, {6, "24.00"}}) + G + G + Line("l", "TECH1", "80.00", "3"),
        Rec({{1, "q20240325"}, {2, "100003"}, {5, "44.00"}, {6, "4.00"}}) + G + G + Line("l", "TECH1", "80.00", "0.5"),
        Rec({{1, "i20240410"}, {2, "100004"}, {5, "99.00"}, {6, "9.00"}}) + G + G + Line("l", "TECH0", "80.00", "9"),
        Rec({{1, "p20240228"}, {2, "Cash"}, {7, "100.00"}}),                 // last month, not banked
        Rec({{1, "p20240312"}, {2, "Cheque"}, {7, "217.80"}, {9, "5"}}),     // banked
        Rec({{1, "p20240405"}, {2, "Cash"}, {7, "50.00"}}),                  // next month
    });
    // The first docket is 2 x 10.00 plus 2.00 of tax. The second, of kind "q", is left out of
    // Turnover but lowers the monthly turnover by 11.00 and the tax by 1.00.
    WriteRecords("Docket.wsd", {
        LedgerLine({"p20240310", "10:00", "D1", "22.00", "22", "2.00"}) + G + LedgerLine({"p", "OF1", "Filter", "2", "10.00"}),
        LedgerLine({"q20240311", "11:00", "D2", "11.00", "q", "1.00"}) + G + LedgerLine({"p", "OF1", "Filter", "1", "10.00"}),
    });
    // As the expected sums show, "d" moves 100.00 from cash to bank and "e" moves 50.00 back; "b"
    // is paid from the bank and "c" from cash, while "t" and "s" bring money back to bank and cash
    // and lower the expenditure. The "p" entry carries the same 5 as field 9 of the client's
    // cheque.
    Ledger({
        "zSUPPLIERS" + G + LedgerLine({"Parts Co", "1"}) + G + LedgerLine({"Gone", "2", "", "x"}),
        LedgerLine({"a20240101", "1000.00", "", "B"}),
        LedgerLine({"a20240101", "200.00", "", "C"}),
        LedgerLine({"b20240201", "40.00", "", "1", "3.64"}),
        LedgerLine({"d20240305", "100.00"}),
        LedgerLine({"b20240306", "110.00", "", "1", "10.00"}),
        LedgerLine({"b20240307", "55.00", "", "2", "5.00"}),  // a column deleted since
        LedgerLine({"c20240308", "33.00", "", "1", "3.00"}),
        LedgerLine({"t20240309", "22.00", "", "1"}),
        LedgerLine({"s20240310", "11.00", "", "1"}),
        LedgerLine({"e20240311", "50.00"}),
        LedgerLine({"p20240312", "217.80", "", "", "", "5"}),  // the cheque banked
        LedgerLine({"i20240312", "5.00"}),
        LedgerLine({"o20240313", "7.00"}),
        LedgerLine({"b20240401", "999.00", "", "1", "90.00"}),
    });
  }
  // The output directory and the clock are settings of the whole process, so they are put back
  // before the next test runs.
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::ResetClockForTest();
    LedgerTest::TearDown();
  }
  // The -layout option keeps the words of a printed row together on one line. An empty result
  // means that nothing was printed.
  std::string PrintedText() {
    std::string pdf = plat::LastPdfOutputFile();
    return pdf.empty() ? "" : RunTool("pdftotext -layout '" + pdf + "' -");
  }
  // Queues the answers to the date question, so it has to run before the Show function that opens
  // the window. Dates are typed day first; the reports get them as 20240301 and 20240331.
  static void March(const std::string& title) {
    ut::TypeText(101, "1/3/2024", "Date Range - " + title);
    ut::TypeText(102, "31/3/2024", "Date Range - " + title);
    ut::Click(1, "Date Range - " + title);
  }
};

// The window is gone by the time the Show function returns, so what the test checks later is
// copied into these globals while it is open.
ut::DialogInfo g_dialog;
std::string g_footer;
// Runs as a queued step inside the open window. The footer has to be read here, since its text
// comes from the live control's handle.
void SeeDialog(void*) {
  g_dialog = ut::DescribeDialog(plat::InnermostDialog());
  const ut::ControlInfo* footer = ut::FindControl(g_dialog, 103);
  g_footer = footer ? HeaderLabelText(footer->hwnd) : "";
}
std::vector<std::string> Texts(const ut::DialogInfo& d) {
  std::vector<std::string> out;
  for (const ut::ControlInfo& c : d.controls) out.push_back(c.text);
  return out;
}

}  // namespace

// The amount columns hold the lines before discount and tax: 2 x 50.00 = 100.00 and 1.5 x 80.00 =
// 120.00. The last column is the stored total, 220.00 less 10 % plus 19.80, so a row does not add
// up across.
TEST_F(WorkshopReportTest, TurnoverRowsAndTotals) {
  TurnoverRows t;
  ASSERT_EQ(ComputeTurnover(t, "20240301", "20240331"), WorkshopScanDone);
  // Invoices before dockets on the same day; the tax adjustment and the cash return are left out.
  EXPECT_EQ(t.rows, (std::vector<std::string>{
                        LedgerLine({"/20240310", "100001", "100.00", "120.00", "", "", "(10%)   217.80"}) + G + "1001.wsc",
                        LedgerLine({"/20240310", "D1", "20.00", "", "", "", "22.00"}),
                        LedgerLine({"/20240320", "100002", "", "160.00", "30.00", "20.00", "231.00"}) + G + "1001.wsc"}));
  // Each total adds its column: 100 + 20 parts, 120 + 160 labour, and 217.80 + 22.00 + 231.00 =
  // 470.80. The two leading separators skip the date and number columns.
  EXPECT_EQ(t.totals, S + S + LedgerLine({"120.00", "280.00", "30.00", "20.00", "470.80"}));
  // Both discounts: the percentage, then the amount.
  std::string both = Rec({{1, "i20240310"}, {2, "1"}, {5, "90.00"}, {11, "5"}, {13, "4.50"}});
  EXPECT_EQ(GetField(TurnoverInvoiceRow(both, "1001.wsc"), 7), "(5% / $4.50)   90.00");
  // Equal dates give the caption for one day, with the month's name; different dates give the
  // period, without leading zeros.
  EXPECT_EQ(TurnoverCaption("20240310", "20240310"), "Turnover for March 10, 2024");
  EXPECT_EQ(TurnoverCaption("20240301", "20240331"), "Turnover for period: 1 / 3 / 2024 -- 31 / 3 / 2024");
}

// All steps are queued first, because ShowTurnover returns only after its window has closed. They
// run in the order given: look, pick a row, view it, print, quit.
TEST_F(WorkshopReportTest, TurnoverWindowViewAndPrint) {
  March("Turnover");
  ut::Call(SeeDialog, nullptr, "Turnover");
  ut::PickRow(102, 1, "Turnover");
  ut::Click(111, "Turnover");
  std::string viewed;
  auto seeView = [&] { viewed = ut::OpenDialogs().back().title; };
  // At is given the address of the lambda, so seeView and viewed must outlive the ShowTurnover
  // call. The step is queued before the click on 143, which closes the viewed docket.
  At(&seeView, "View Docket");
  ut::Click(143, "View Docket");
  ut::Click(112, "Turnover");
  ut::Click(2, "Turnover");
  ShowTurnover();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(g_dialog.title, "Turnover");
  EXPECT_EQ(g_dialog.width, 425);
  std::vector<std::string> texts = Texts(g_dialog);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Turnover for period: 1 / 3 / 2024 -- 31 / 3 / 2024"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), TurnoverNotCountedShort), texts.end());
  EXPECT_EQ(ut::FindControl(g_dialog, 102)->items.size(), 3u);
  EXPECT_EQ(g_footer, S + S + LedgerLine({"120.00", "280.00", "30.00", "20.00", "470.80"}));
  EXPECT_EQ(viewed, "View Docket");
  std::string text = PrintedText();
  for (const char* t : {"Turnover for period: 1 / 3 / 2024 -- 31 / 3 / 2024", "Date", "Invoice", "Parts", "Labour",
                        "100001", "(10%)", "217.80", "D1", "100002", "231.00", "Total", "470.80", TurnoverNotCounted})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

// January 2023 lies before all the data. No step is queued for a list window, since the message is
// all that comes.
TEST_F(WorkshopReportTest, NoInvoicesInThePeriodSaysSo) {
  ut::TypeText(101, "1/1/2023", "Date Range - Turnover");
  ut::TypeText(102, "31/1/2023", "Date Range - Turnover");
  ut::Click(1, "Date Range - Turnover");
  ShowTurnover();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Invoices written in selected period");
}

// Bank and cash are running balances of everything up to the end of the month, while the other
// figures take March alone. February's cheque of 40.00 therefore lowers the bank but is missing
// from the expenditure.
TEST_F(WorkshopReportTest, MonthlyStatisticsOfMarch) {
  MonthlyFigures f;
  ASSERT_EQ(ComputeMonthlyStatistics(f, "202403"), WorkshopScanDone);
  // 1000 + 217.80 banked + 100 - 110 - 55 (deleted column) + 22 - 50 + 5 + 7 - 40 (February).
  EXPECT_NEAR(f.bank, 1096.80, 1e-9);
  // 200 - 100 - 33 + 11 + 50 and February's unbanked payment; the banked one is not cash.
  EXPECT_NEAR(f.cash, 228.00, 1e-9);
  EXPECT_NEAR(f.expenditure, 110.00 + 55.00 + 33.00 - 22.00 - 11.00, 1e-9);
  // 500 opening turnover + 217.80 + 231.00 - 44.00 + 22.00 - 11.00.
  EXPECT_NEAR(f.turnover, 915.80, 1e-9);
  // Invoices and the "p" docket add their tax, both "q" records take theirs off: 37.80. The open
  // work order adds neither tax nor hours and appears only in its own total.
  EXPECT_NEAR(f.taxCollected, 19.80 + 21.00 - 4.00 + 2.00 - 1.00, 1e-9);
  EXPECT_NEAR(f.hours, 1.5 + 2 - 0.5, 1e-9);
  EXPECT_NEAR(f.workOrders, 264.00, 1e-9);
  // Before any entry: nothing at all.
  ComputeMonthlyStatistics(f, "202312");
  // The structure still held March's figures before this call, so the zeros also show that it is
  // cleared on each run.
  EXPECT_EQ(f.bank, 0);
  EXPECT_EQ(f.cash, 0);

  // The window: the month preset to this one.
  ut::Click(1, "Statistics");
  ut::Call(SeeDialog, nullptr, "Workshop Statistics for March 2024");
  ut::Click(2, "Workshop Statistics for March 2024");
  ShowMonthlyStatistics();
  std::vector<std::string> texts = Texts(g_dialog);
  // The last figure is worked out from two others: 915.80 - 165.00 = 750.80.
  for (const char* t : {"Bank Balance", "$ 1096.80", "Cash on Hand", "$ 228.00", "Hours Charged", "3.00",
                        "Work Orders Total", "$ 264.00", "Turnover for Month", "$ 915.80", "GST Collected", "$ 37.80",
                        "Total Expenditure", "$ 165.00", "Turnover - Expenditure", "$ 750.80", "&Quit"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

TEST_F(WorkshopReportTest, TechniciansPerformanceAndItsPrint) {
  std::vector<std::string> techs = ReadTechnicians();
  ASSERT_EQ(techs, (std::vector<std::string>{"TECH0" + S + "Al", "TECH1" + S + "Bob", "TECH1" + S + "Bobby"}));
  TechnicianRows t;
  ASSERT_EQ(ComputeTechnicianPerformance(t, techs, "20240301", "20240331"), WorkshopScanDone);
  // The tax adjustment's half hour comes off Bob's 1.5; the code's hours go to the first of it.
  EXPECT_EQ(t.rows, (std::vector<std::string>{LedgerLine({"TECH0", "Al", "2.000", "2.000", ""}),
                                              LedgerLine({"TECH1", "Bob", "4.000", "1.000", "3.000"}),
                                              LedgerLine({"TECH1", "Bobby", "", "", ""})}));
  EXPECT_EQ(t.totals, S + S + LedgerLine({"6.000", "3.000", "3.000"}));

  // Few lines a page: the totals go to a new page under the heading.
  std::vector<std::string> paged = TechnicianPrintRecords(t.rows, "All", 9);
  int pages = 0;
  // A page is counted by a record with a field that starts with P3.
  for (const std::string& r : paged)
    if (r.find(S + "P3") != std::string::npos) ++pages;
  EXPECT_EQ(pages, 2);

  March("Technician Performance");
  ut::Call(SeeDialog, nullptr, "Technician Performance");
  // Button 111 prints here; in the Turnover window 111 opens the picked row and 112 prints.
  ut::Click(111, "Technician Performance");
  ut::Click(2, "Technician Performance");
  ShowTechnicianPerformance();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ut::FindControl(g_dialog, 102)->items.size(), 3u);
  std::string text = PrintedText();
  for (const char* t : {"TECHNICIAN PERFORMANCE for Period:", "Code", "Technician ID", "TECH0", "Al", "Bob", "4.000",
                        "6.000"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

// The technicians are checked before the dates are asked, so the first call needs no queued
// answers. The client files are looked for only after the dates are accepted, hence March before
// the second call.
TEST_F(WorkshopReportTest, WithoutTechniciansOrClientFilesItSaysSo) {
  WriteRecords("Parts.wsd", {LedgerLine({"p", "OF1", "Filter", "10.00"})});
  ShowTechnicianPerformance();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Technicians found");
  messages.clear();
  WriteRecords("Parts.wsd", {LedgerLine({"l", "TECH0", "Al", "80.00"})});
  plat::DeleteFile("1001.wsc");
  March("Technician Performance");
  ShowTechnicianPerformance();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No client files found");
}

// Files 1002 to 1011 join 1001, which gives each scan eleven clients to go through.
TEST_F(WorkshopReportTest, CancelInTheProgressWindowShowsNothing) {
  for (int k = 1; k < 11; ++k) WriteRecords(std::to_string(1001 + k) + ".wsc", {"nClient" + S + std::to_string(k)});
  March("Turnover");
  // The window titled "Turnover" that comes is the progress window (the list's window has the
  // same title); its Cancel ends the command.
  std::string kind;
  auto seeKind = [&] {
    // Control 103 tells the two windows apart: it is the progress bar here and the footer in the
    // list window.
    const ut::ControlInfo* c = ut::FindControl(ut::OpenDialogs().back(), 103);
    kind = c ? c->kind : "";
  };
  At(&seeKind, "Turnover");
  ut::Click(2, "Turnover");
  ShowTurnover();
  EXPECT_EQ(kind, "progress");
  // The question and the progress window share a title, so the order of the clicks decides: the
  // first accepts the month, the second cancels the scan.
  ut::Click(1, "Statistics");
  ut::Click(2, "Statistics");
  ShowMonthlyStatistics();
  March("Technician Performance");
  ut::Click(2, "Technician Performance");
  ShowTechnicianPerformance();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ProgressWindowHandle(), 0);
}
