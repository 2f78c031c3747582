// Statements: a client's February with invoices, payments, a reverse credit, a payment of 0.00
// and a tax adjustment among January's and March's records, line by line against the sums done
// by hand, printed to the PDF printer and read back; the page ends around the remittance footer;
// the month dialog in both forms.
#include "accounts/statements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "clients/accountfigures.h"
#include "core/printfile.h"
#include "platform/files.h"
#include "support/pdftext.h"
#include "support/statements_fixture.h"

namespace ut = plat::uitest;

namespace {

class StatementTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    WriteRecords("1001.wsc", {
                                 ClientLine("SMITH", "John", "12 High St", "Parramatta", "NSW", "2150"),
                                 Opening("20231201", "40.00", "carried in"),
                                 Doc('i', "20240115", "5001", "ABC123", "100.00", "PO77"),
                                 Payment("20240120", "Cash", "50.00"),
                                 Doc('i', "20240205", "5002", "ABC123", "220.00", "ORD9"),
                                 Payment("20240210", "Cheque", "100.00"),
                                 Payment("20240215", "Refund", "-20.00", "Reverse"),
                                 Doc('q', "20240220", "5003", "ABC123", "11.00"),
                                 Payment("20240212", "EFT", ""),
                                 Doc('i', "20240305", "5004", "XYZ9", "30.00"),
                                 Payment("20240302", "Cash", "25.00"),
                             });
  }
  std::string PrintedText(const std::string& notes = "") {
    std::string aged = ClientAgedBalance("1001.wsc", "20240299");
    PrintStatement("1001.wsc", aged, "20240299", notes, TempFileName + "s");
    EXPECT_FALSE(plat::FileExists(TempFileName + "s"));
    std::string pdf = plat::LastPdfOutputFile();
    EXPECT_FALSE(pdf.empty());
    return pdf.empty() ? "" : RunTool("pdftotext -layout '" + pdf + "' -");
  }
};

std::string D(const std::string& d) { return S + d; }

TEST_F(StatementTest, LinesOfTheMonthInDateOrder) {
  std::vector<std::string> lines;
  BuildStatementLines("1001.wsc", "202402", lines);
  std::vector<std::string> want = {
      "20240205" + D("R22") + "5002" + D("R34") + "ABC123" + D("L40") + "ORD9" + D("R85") + "220.00" + G + "220.00",
      "20240210" + D("R22") + "Cheque" + D("R34") + D("L40") + "Payment - Thank You" + D("R85") + "100.00" + G +
          "-100.00",
      // A payment of 0.00 is a reverse credit with an empty amount.
      "20240212" + D("R22") + "EFT" + D("R34") + D("L40") + "Reverse Credit" + D("R85") + G,
      "20240215" + D("R22") + "Refund" + D("R34") + D("L40") + "Reverse Credit" + D("R85") + "20.00" + G + "20.00",
      "20240220" + D("R22") + "5003" + D("R34") + D("L40") + "Tax Adjustment" + D("R85") + "11.00" + G + "-11.00",
  };
  EXPECT_EQ(lines, want);
  BuildStatementLines("1001.wsc", "202312", lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "20231201" + D("R22") + D("R34") + D("L40") + "Initial Balance" + D("R85") + "40.00" + G + "40.00");
}

TEST_F(StatementTest, MonthCaptionPlacesTheLabels) {
  EXPECT_EQ(StatementMonthCaption("20240299"), "Feb 2024");
  EXPECT_EQ(StatementMonthCaption("20241299"), "Dec 2024");
  StatementContent c;
  c.name = "John SMITH";
  c.monthCaption = "Feb 2024";
  std::vector<std::string> records = StatementPrintRecords(c, 60);
  ASSERT_FALSE(records.empty());
  EXPECT_NE(records[0].find(D("R87") + "Transactions for:" + D("R95") + "Feb 2024"), std::string::npos);
}

// Brought forward 90.00 (40 + 100 - 50), then 310, 210, 210, 230 and 219; the late payment in
// March brings the note; the footer's ageing block and tear line follow.
TEST_F(StatementTest, PrintedStatementReadsAsComputedByHand) {
  std::string text = PrintedText("Thank you for your business");
  for (const char* want : {"STATEMENT", "CUSTOMER DETAILS", "STATEMENT DETAILS", "John SMITH", "Feb 2024",
                           "Brought Forward:", "$ 90.00", "Payment - Thank You", "Reverse Credit", "Tax Adjustment",
                           "310.00", "210.00", "230.00", "219.00", "Payments received after the end of the billing",
                           "Thank you for your business", "Please return lower section with remittance",
                           "cut or tear", "120 Days", "Current", "Brenvale Motors", "1 Workshop Rd"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("5004"), std::string::npos) << "March's invoice is not February's";
  // The rows in date order with their running totals.
  size_t a = text.find("310.00"), b = text.find("230.00"), c = text.find("219.00");
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

// The running total starts from the brought-forward value whatever the currency symbol's length.
TEST_F(StatementTest, BroughtForwardAfterAnySymbol) {
  for (const char* symbol : {"$", "NZ$", "Rs"}) {
    Currency(symbol);
    std::string text = PrintedText();
    EXPECT_NE(text.find(std::string(symbol) + " 90.00"), std::string::npos) << symbol << "\n" << text;
    EXPECT_NE(text.find("219.00"), std::string::npos) << symbol << "\n" << text;
  }
}

TEST_F(StatementTest, MonthWithoutTransactionsHasNoColumnHeading) {
  std::string aged = ClientAgedBalance("1001.wsc", "20240499");
  StatementContent c;
  c.name = "John SMITH";
  c.monthCaption = "Apr 2024";
  c.agedBalance = aged;
  std::vector<std::string> records = StatementPrintRecords(c, 60);
  for (const std::string& r : records) EXPECT_EQ(r.find("Order # / Notes"), std::string::npos);
  EXPECT_NE(records.back().find(D("P2")), std::string::npos);
  EXPECT_NE(records[records.size() - 5].find(D("B13")), std::string::npos);
}

// Where the brought forward stands: beside the first address line that is printed.
TEST_F(StatementTest, BroughtForwardBesideTheFirstAddressLine) {
  StatementContent c;
  c.name = "Ann LEE";
  c.monthCaption = "Feb 2024";
  c.broughtForward = "$ 5.00";
  c.suburb = "Penrith";
  c.state = "NSW 2750";
  std::string h = StatementPrintRecords(c, 60)[0];
  EXPECT_NE(h.find(D("L10") + "Penrith" + D("S3") + D("R87") + "Brought Forward:"), std::string::npos);
  c.street = "1 Main Rd";
  c.suburb.clear();
  c.state.clear();
  h = StatementPrintRecords(c, 60)[0];
  EXPECT_NE(h.find(D("L10") + "1 Main Rd" + D("S3") + D("R87") + "Brought Forward:"), std::string::npos);
  size_t first = h.find("Brought Forward:");
  EXPECT_EQ(h.find("Brought Forward:", first + 1), std::string::npos);
}

// A brought forward wider than the month moves both labels left, so "Brought Forward:" is not
// printed over by its amount; with the usual amounts they stay at column 87.
TEST_F(StatementTest, TheLabelsLeaveRoomForAWideBroughtForward) {
  StatementContent c;
  c.name = "Ann LEE";
  c.monthCaption = "Feb 2024";
  c.suburb = "Penrith";
  for (const char* amount : {"$ 5.00", "$ 999.99", "NZ$ 90.00", "NZ$ 12,345.67"}) {
    c.broughtForward = amount;
    std::string h = StatementPrintRecords(c, 60)[0];
    size_t at = h.find("Brought Forward:");
    ASSERT_NE(at, std::string::npos);
    int column = std::stoi(h.substr(at - 2, 2));
    EXPECT_EQ(h.substr(at - 4, 2), D("R"));
    EXPECT_NE(h.find(D("R" + std::to_string(column)) + "Transactions for:"), std::string::npos) << amount;
    // A digit is about one column wide; a text wider than the month gets a column more.
    const int length = static_cast<int>(std::string(amount).size());
    EXPECT_GE(95 - column, length > 8 ? length + 1 : length) << amount;
    if (length <= 8) {
      EXPECT_EQ(column, 87) << amount;
    }
  }
}

// Lines used on each page as the statement counts them: no row below the last printable line,
// and nothing within the 13 lines that the remittance footer takes.
struct PageCase {
  int rows, notes, linesPerPage;
  int pages;  // page ends written
};

class StatementPagesTest : public StatementTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StatementPagesTest, RowsAndNotesStayClearOfTheFooter) {
  const PageCase& p = GetParam();
  StatementContent c;
  c.name = "John SMITH";
  c.monthCaption = "Feb 2024";
  for (int i = 0; i < p.rows; ++i)
    c.lines.push_back("202402" + std::string(i < 9 ? "0" : "") + std::to_string(i % 28 + 1) + D("R22") + "R" +
                      D("R34") + D("L40") + "x" + D("R85") + "1.00" + G + "1.00");
  for (int i = 0; i < p.notes; ++i) c.noteLines.push_back(D("L02") + "note " + std::to_string(i));
  std::vector<std::string> records = StatementPrintRecords(c, p.linesPerPage);
  int count = 0, pages = 0;
  bool footer = false;
  for (const std::string& r : records) {
    if (r.rfind(D("H"), 0) == 0) {
      count = 17;
      continue;
    }
    if (r.rfind(D("B13"), 0) == 0) {
      EXPECT_LE(count + 13, p.linesPerPage) << "the footer would cover text";
      footer = true;
      continue;
    }
    if (r.find(D("P2")) != std::string::npos) {
      ++pages;
      continue;
    }
    if (footer) continue;
    if (r.find("Order # / Notes") != std::string::npos) continue;
    if (r.rfind(D("S3") + D("=") + D("S3"), 0) == 0) count += 2;
    else if (r.rfind(D("/") + D("="), 0) == 0) count += 3;
    else ++count;
    EXPECT_LE(count, p.linesPerPage) << "a line below the last printable one";
  }
  EXPECT_TRUE(footer);
  EXPECT_EQ(pages, p.pages);
}

INSTANTIATE_TEST_SUITE_P(Pages, StatementPagesTest,
                         ::testing::Values(PageCase{5, 0, 60, 1},    // 17 + 5 + 2 + 13 fits
                                           PageCase{10, 0, 40, 2},   // 29 + 13 > 40: the footer on a page of its own
                                           PageCase{10, 0, 42, 1},   // 29 + 13 = 42 just fits
                                           PageCase{30, 0, 30, 4},   // rows over three pages, then the footer
                                           PageCase{3, 20, 45, 2},   // the notes move to a new page
                                           PageCase{2, 40, 45, 3})); // notes longer than a page

TEST_F(StatementTest, DialogPrintsTheMonthAndOffersTheEnvelope) {
  ut::TypeText(100, "2/2024");
  ut::TypeText(101, "Please pay by the 20th");
  ut::Click(1);
  messageAnswers = {7};
  std::string inOut;
  EXPECT_EQ(StatementDialog("1001.wsc", inOut), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Print Envelope?");
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Please pay by the 20th"), std::string::npos) << text;
  EXPECT_NE(text.find("219.00"), std::string::npos) << text;
  EXPECT_FALSE(plat::FileExists(TempFileName + "s"));
}

TEST_F(StatementTest, EmailFormGivesTheValuesAndPrintsNothing) {
  static std::string title;
  static auto see = [] { title = ut::OpenDialogs().back().title; };
  ut::Call(+[](void*) { see(); }, nullptr);
  ut::TypeText(100, "2/2024");
  ut::TypeText(101, "Line one\rLine two");
  ut::Click(1);
  std::string inOut = "x";
  EXPECT_EQ(StatementDialog("1001.wsc", inOut), 0);
  EXPECT_EQ(title, "Email Statement - John SMITH");
  EXPECT_EQ(inOut, ClientAgedBalance("1001.wsc", "20240299") + G + "20240299" + G + "Line one" + S + "Line two");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(plat::LastPdfOutputFile().empty() || !plat::FileExists(TempFileName + "s"));
}

TEST_F(StatementTest, BadMonthKeepsTheDialogOpenAndCancelEmptiesTheText) {
  ut::TypeText(100, "13/2024");
  ut::Click(1);
  ut::Click(2);
  std::string inOut = "x";
  EXPECT_EQ(StatementDialog("1001.wsc", inOut), 2);
  EXPECT_EQ(inOut, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invalid month");
  EXPECT_EQ(messages[0].title, "Error");
}

TEST_F(StatementTest, MonthPresetToTheMonthBefore) {
  std::string want = PreviousMonth(), today = TodayYmd();
  int y = std::stoi(today.substr(0, 4)), m = std::stoi(today.substr(4, 2));
  if (m == 1) EXPECT_EQ(want, std::to_string(y - 1) + "12");
  else EXPECT_EQ(std::stoi(want), y * 100 + m - 1);
}

}  // namespace
