// The tax (GST) report: the figures of a small data set of every kind against a hand computation,
// refunds carrying their tax back, columns deleted since, the column and tax-adjustment pages and
// their page breaks, the summary dialog with its explanation panel, and both prints on the PDF
// printer.
#include "accounts/taxreport.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/printfile.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "support/ledger_fixture.h"
#include "support/pdftext.h"

namespace ut = plat::uitest;

namespace {

// Fields at their numbers (1 from the left); the rest empty.
std::string Rec(std::initializer_list<std::pair<int, std::string>> fields) {
  FieldArray f(1);
  for (const auto& [n, v] : fields) {
    if (static_cast<int>(f.size()) <= n) f.resize(n + 1);
    f[n] = v;
  }
  return JoinRecord(f);
}

class TaxReportTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    plat::SetClockForTest({2025, 7, 10, 10, 0, 0, 0, 4});
    WriteSetting("cpy", "Acme Motors");
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::ResetClockForTest();
    LedgerTest::TearDown();
  }
  void UsePdfPrinter() {
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
  }
  std::string PrintedText() {
    std::string pdf = plat::LastPdfOutputFile();
    return pdf.empty() ? "" : RunTool("pdftotext -layout '" + pdf + "' -");
  }
  // Every kind the report reads, and some it must not, in the fiscal year 2025 and around it.
  void WriteDataSet() {
    Ledger({
        "zSUPPLIERS" + G + LedgerLine({"Parts Co", "1"}) + G + LedgerLine({"Insurance", "2", "x"}) + G +
            LedgerLine({"Old Supplier", "3", "", "x"}),
        "zCREDIT CARD" + G + LedgerLine({"Visa", "4"}),
        "zZERO" + G + LedgerLine({"Idle", "5"}),
        LedgerLine({"a20240101", "1000.00", "", "B"}),
        LedgerLine({"b20240810", "110.00", "parts", "1", "10.00"}),
        LedgerLine({"t20240815", "22.00", "refund", "1"}),      // a refund into the bank
        LedgerLine({"c20240901", "55.00", "", "1", "5.00"}),
        LedgerLine({"b20240910", "200.00", "", "2", "x"}),      // an exempt supplier
        LedgerLine({"s20240920", "20.00", "", "2", "x"}),       // its refund into cash
        LedgerLine({"b20241001", "33.00", "", "3", "3.00"}),    // a column deleted since
        LedgerLine({"b20241005", "440.00", "", "4", "40.00"}),  // the card repaid
        LedgerLine({"d20241010", "300.00"}),
        LedgerLine({"p20241011", "150.00", "", "", "", "7"}),
        LedgerLine({"i20241012", "5.00"}),
        LedgerLine({"o20241013", "50.00"}),
        LedgerLine({"e20241014", "100.00"}),                    // bank to cash: no figure
        LedgerLine({"u20241015", "60.00", "", "1", "", "4"}),   // supplier to supplier: no figure
        LedgerLine({"b20230601", "999.00", "", "1", "90.00"}),  // before the period
        "r20241031" + S + "1000.00",
    });
    WriteRecords("1001.wsc", {
        "nSmith" + S + "John",
        Rec({{1, "i20240801"}, {2, "100001"}, {5, "165.00"}, {6, "15.00"}}),
        Rec({{1, "i20241101"}, {2, "100002"}, {5, "130.00"}, {6, "10.00"}, {12, "20.00"}}) + G + G +
            LedgerLine({"p", "BK", "Book", "20.00", "ea", "1", "x"}),
        Rec({{1, "i20250701"}, {2, "100009"}, {5, "1000.00"}, {6, "90.00"}}),  // after the period
        Rec({{1, "o20241201"}, {2, "900001"}, {5, "500.00"}, {6, "45.00"}}),   // a work order
        Rec({{1, "u20241201"}, {2, "900002"}, {5, "500.00"}, {6, "45.00"}}),   // a quote
        Rec({{1, "q20241201"}, {2, "100003"}, {5, "55.00"}, {6, "5.00"}}),
        Rec({{1, "p20240805"}, {2, "Cash"}, {7, "165.00"}}),
        Rec({{1, "p20241105"}, {7, "-10.00"}}),  // a reverse credit
    });
    WriteRecords("1002.wsc", {"NJones" + S + "Mary", Rec({{1, "q20250115"}, {2, "100004"}, {5, "11.00"}, {6, "1.00"}})});
    WriteRecords("Docket.wsd", {
        LedgerLine({"p20240901", "09:00", "D1", "21.00", "25", "1.00", "10.00"}) + G +
            LedgerLine({"p", "OF1", "Filter", "1", "10.00"}) + G + LedgerLine({"p", "BK", "Book", "1", "10.00", "x"}),
        LedgerLine({"q20241002", "10:00", "D2", "11.00", "q", "1.00"}) + G + LedgerLine({"p", "OF1", "Filter", "1", "10.00"}),
        LedgerLine({"p20250701", "09:00", "D3", "110.00", "110", "10.00"}),
    });
  }
  static void FiscalYear2025() {
    ut::TypeText(101, "1/7/2024", "Date Range - GST Report");
    ut::TypeText(102, "30/6/2025", "Date Range - GST Report");
    ut::Click(1, "Date Range - GST Report");
  }
};

std::vector<std::string> g_texts;
void SeeTexts(void*) {
  g_texts.clear();
  for (const ut::ControlInfo& c : ut::DescribeDialog(plat::InnermostDialog()).controls) g_texts.push_back(c.text);
}
ut::DialogInfo g_dialog;
void SeeDialog(void*) { g_dialog = ut::DescribeDialog(plat::InnermostDialog()); }

}  // namespace

TEST_F(TaxReportTest, TheFiguresOfEveryKindAgainstAHandComputation) {
  WriteDataSet();
  TaxSummary s;
  ASSERT_EQ(ComputeTaxSummary(s, "20240701", "20250630"), TaxSummaryDone);
  // Deposits: the refund 22 + 300 + 150 + 5 + 50.
  EXPECT_NEAR(s.deposits, 527.00, 1e-9);
  // Sales: two invoices and a docket sale; their tax and tax-free parts.
  EXPECT_NEAR(s.sales, 316.00, 1e-9);
  EXPECT_NEAR(s.salesTax, 26.00, 1e-9);
  EXPECT_NEAR(s.taxFreeSales, 30.00, 1e-9);
  // Acquisitions: Parts Co 110 - 22 + 55, the deleted column 33, the card 440; the refund's
  // 2.00 of tax comes off: 10 + 5 - 2 + 3 + 40.
  EXPECT_NEAR(s.acquisitions, 616.00, 1e-9);
  EXPECT_NEAR(s.acquisitionsTax, 56.00, 1e-9);
  // Tax adjustments of both clients (one deleted) and the docket return.
  EXPECT_NEAR(s.adjustments, 77.00, 1e-9);
  EXPECT_NEAR(s.adjustmentsTax, 7.00, 1e-9);
  EXPECT_NEAR(s.payments, 155.00, 1e-9);
  EXPECT_NEAR(s.exemptPurchases, 200.00, 1e-9);
  EXPECT_NEAR(s.TaxPayable(), 26.00 - 56.00 - 7.00, 1e-9);

  // The column rows print what the summary adds up: net for taxable columns.
  ASSERT_EQ(s.groups.size(), 3u);
  EXPECT_EQ(s.groups[0].category, "CREDIT CARD");
  EXPECT_EQ(s.groups[0].rows, std::vector<std::string>{S + "L05Visa" + S + "R80440.00" + S + "R9540.00"});
  EXPECT_EQ(s.groups[1].rows, (std::vector<std::string>{S + "L05Insurance" + S + "R80200.00" + S + "R95",
                                                        S + "L05Old Supplier" + S + "R8033.00" + S + "R953.00",
                                                        S + "L05Parts Co" + S + "R80143.00" + S + "R9513.00"}));
  EXPECT_EQ(s.groups[2].category, "ZERO");
  EXPECT_TRUE(s.groups[2].rows.empty());
  EXPECT_TRUE(s.anyActiveColumn);
  ASSERT_EQ(s.adjustmentRows.size(), 2u);
  EXPECT_EQ(s.adjustmentRows[1], "20250115" + S + "R25100004" + S + "L30Mary Jones" + S + "R8011.00" + S + "R951.00");

  // Both dates blank: every dated record counts.
  TaxSummary all;
  ComputeTaxSummary(all, "", "99999999");
  EXPECT_NEAR(all.sales, 316.00 + 1000.00 + 110.00, 1e-9);
  EXPECT_EQ(DateRangeCaption("", "99999999"), "All");
}

TEST_F(TaxReportTest, RefundsAndExemptColumnsAsTheyShouldAddUp) {
  struct Case {
    const char* name;
    std::string exemptMark, refundField5;
    double acquisitions, tax, exempt, rowTax;
    const char* rowAmount;
  } cases[] = {
      // 110.00 paid with 10.00 of tax, 22.00 refunded: 88.00 with 8.00 of tax.
      {"taxable, refund tax computed", "", "", 88.00, 8.00, 0, 8.00, "88.00"},
      // A tax part stored with the refund is taken as it stands.
      {"taxable, refund tax stored", "", "1.50", 88.00, 8.50, 0, 8.50, "88.00"},
      // The same payment to an exempt supplier: the total paid, no tax cell.
      {"exempt", "x", "x", 0, 0, 110.00, 0, "110.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ledger({"zSUPPLIERS" + G + LedgerLine({"Parts Co", "1", c.exemptMark}),
            LedgerLine({"b20240810", "110.00", "", "1", c.exemptMark == "x" ? "x" : "10.00"}),
            LedgerLine({"t20240815", "22.00", "", "1", c.refundField5})});
    TaxSummary s;
    AddLedgerToTaxSummary(s, "20240701", "20250630");
    EXPECT_NEAR(s.acquisitions, c.acquisitions, 1e-9);
    EXPECT_NEAR(s.acquisitionsTax, c.tax, 1e-9);
    EXPECT_NEAR(s.exemptPurchases, c.exempt, 1e-9);
    EXPECT_NEAR(s.deposits, 22.00, 1e-9);
    ASSERT_EQ(s.groups.size(), 1u);
    ASSERT_EQ(s.groups[0].rows.size(), 1u);
    EXPECT_EQ(s.groups[0].rows[0], S + "L05Parts Co" + S + "R80" + c.rowAmount + S + "R95" + FormatMoney(c.rowTax));
  }
  // A column with only a refund: its negative net still counts, and is shown so the rows add up.
  Ledger({"zSUPPLIERS" + G + LedgerLine({"Parts Co", "1"}), LedgerLine({"s20240815", "11.00", "", "1"})});
  TaxSummary s;
  AddLedgerToTaxSummary(s, "20240701", "20250630");
  EXPECT_NEAR(s.acquisitions, -11.00, 1e-9);
  EXPECT_NEAR(s.acquisitionsTax, -1.00, 1e-9);
  EXPECT_EQ(s.groups[0].rows[0], S + "L05Parts Co" + S + "R80-11.00" + S + "R95-1.00");
}

TEST_F(TaxReportTest, PagesOfTheFullReportBreakByThePrintersLines) {
  TaxSummary s;
  s.groups.push_back({"EMPTY", {}});
  for (const char* category : {"FIRST", "SECOND"}) {
    TaxSummary::Group g{category, {}};
    for (int k = 0; k < 6; ++k) g.rows.push_back(S + "L05C" + std::to_string(k) + S + "R801.00" + S + "R95");
    s.groups.push_back(g);
  }
  s.anyActiveColumn = true;
  for (int k = 0; k < 5; ++k) s.adjustmentRows.push_back("2024080" + std::to_string(k + 1) + S + "R25" + std::to_string(100 + k));
  const std::string heading = "HEADING";
  auto pageEnds = [](const std::vector<std::string>& records) {
    int n = 0;
    for (const std::string& r : records)
      if (r.find(S + "P3") != std::string::npos) ++n;
    return n;
  };
  // Without a printer: no page breaks but the three sections' ends.
  std::vector<std::string> plain = TaxFullReportRecords(s, heading, 0);
  EXPECT_EQ(pageEnds(plain), 3);
  EXPECT_EQ(plain[0], S + "H" + heading + S + "R80Total" + S + "R95GST" + S + "/" + S + "-");
  // The first category with rows (the second position, after the empty one), its rows shaded
  // from the first.
  EXPECT_EQ(plain[1], S + "F11" + S + "S3" + S + "L02FIRST" + S + "S3" + S + "F10");
  EXPECT_EQ(plain[2].substr(0, 2), S + "D");
  EXPECT_EQ(plain[3].substr(0, 2), S + "L");
  // The adjustments sorted by date, shown as dates.
  auto at = std::find(plain.begin(), plain.end(), S + "D" + S + "L04  1/  8/2024" + S + "R25100");
  EXPECT_NE(at, plain.end());
  EXPECT_EQ(plain.back(), S + "P3");

  // 14 lines a page: the counter starts at 8 and a category's rows break once counter + 5 > 14
  // with more to come, with the continuation record and the headings again.
  std::vector<std::string> paged = TaxFullReportRecords(s, heading, 14);
  int continued = 0;
  for (const std::string& r : paged)
    if (r.find("Continued ...") != std::string::npos) ++continued;
  EXPECT_GT(continued, 0);
  EXPECT_GT(pageEnds(paged), pageEnds(plain));
  for (size_t k = 0; k + 1 < paged.size(); ++k)
    if (paged[k].find("Continued ...") != std::string::npos) EXPECT_EQ(paged[k + 1].substr(0, heading.size()), heading);
}

TEST_F(TaxReportTest, TheSummaryDialogItsExplanationAndBothPrints) {
  WriteDataSet();
  UsePdfPrinter();
  FiscalYear2025();
  ut::Call(SeeTexts, nullptr, "GST Report");
  ut::Click(101, "GST Report");
  std::string summary;
  auto keepSummary = [&] { summary = PrintedText(); };
  At(&keepSummary, "GST Report");
  ut::Click(102, "GST Report");
  ut::Click(103, "GST Report");
  ut::Call(SeeDialog, nullptr, "GST Report");
  ut::Click(2, "GST Report");
  TaxSummaryReport();
  EXPECT_TRUE(messages.empty());

  for (const char* t : {"Period: 1 / 7 / 2024 -- 30 / 6 / 2025", "Total", "GST", "Total Deposits", "527.00",
                        "Total Invoices (Sales)", "316.00", "26.00", "Acquisitions", "616.00", "56.00",
                        "Tax Adjustments", "77.00", "7.00", "Payments Taken", "155.00", "Total GST Payable", "-37.00",
                        "Total GST Exempt", "200.00", "Total GST Free Sales", "30.00", "Print &Summary",
                        "&Print Full Report", "?", "&Quit"})
    EXPECT_NE(std::find(g_texts.begin(), g_texts.end(), t), g_texts.end()) << t;

  // The explanation panel: the "?" is gone, the dialog wider and taller, the texts laid out.
  EXPECT_EQ(ut::FindControl(g_dialog, 103), nullptr);
  EXPECT_NEAR(g_dialog.width, 505, 3);
  EXPECT_NEAR(g_dialog.height, 275, 3);
  std::vector<std::string> panel;
  for (const ut::ControlInfo& c : g_dialog.controls)
    if (c.x >= 300 && !c.text.empty()) panel.push_back(c.text);
  ASSERT_EQ(panel.size(), 24u);
  EXPECT_EQ(panel[0], "Total Deposits");
  EXPECT_EQ(panel[23], "  Total of GST Free sales (Parts marked GST Exempt)");

  for (const char* t : {"GST REPORT for Period:", "Total Deposits", "527.00", "616.00", "56.00", "Total GST Payable",
                        "-37.00", "Total GST Exempt", "200.00", "Total GST Free Sales", "30.00"})
    EXPECT_NE(summary.find(t), std::string::npos) << t << "\n" << summary;
  EXPECT_EQ(summary.find("TAX ADJUSTMENTS"), std::string::npos);

  std::string full = PrintedText();
  for (const char* t : {"GST REPORT for Period:", "CREDIT CARD", "Visa", "440.00", "SUPPLIERS", "Insurance", "200.00",
                        "Old Supplier", "33.00", "Parts Co", "143.00", "13.00", "TAX ADJUSTMENTS", "100003",
                        "John Smith", "100004", "Mary Jones", "11.00", "Total GST Payable", "-37.00"})
    EXPECT_NE(full.find(t), std::string::npos) << t << "\n" << full;
  EXPECT_EQ(full.find("ZERO"), std::string::npos);
  EXPECT_EQ(full.find("Idle"), std::string::npos);
  // The two print files are gone with the dialog.
  EXPECT_FALSE(plat::FileExists("G" + TempFileName));
}

TEST_F(TaxReportTest, WithoutActiveColumnsTheFullReportSaysSo) {
  WriteRecords("1001.wsc", {"nSmith" + S + "John", Rec({{1, "q20241201"}, {2, "100003"}, {5, "55.00"}, {6, "5.00"}})});
  UsePdfPrinter();
  FiscalYear2025();
  ut::Click(102, "GST Report");
  ut::Click(2, "GST Report");
  TaxSummaryReport();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Columns have activity in the selected period");
  EXPECT_TRUE(plat::LastPdfOutputFile().empty() || PrintedText().find("TAX ADJUSTMENTS") == std::string::npos);
}

TEST_F(TaxReportTest, ElevenClientFilesShowTheProgressAndCancelAbandonsTheReport) {
  for (int k = 0; k < 11; ++k) WriteRecords(std::to_string(1001 + k) + ".wsc", {"nClient" + S + std::to_string(k)});
  UsePdfPrinter();
  FiscalYear2025();
  ut::Click(2, "GST Report");  // Cancel in the progress window, titled as the report
  TaxSummaryReport();
  EXPECT_FALSE(plat::FileExists("G" + TempFileName));
  EXPECT_EQ(ut::PendingActions(), 0);
}
