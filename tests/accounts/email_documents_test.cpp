// E-mailed documents: every kind written from fixture data, read by tidy and by its text; stored
// texts that would be markup; the totals as the printed document has them; the hand-over to a
// stand-in mail program with a good and a hostile address; the file's name, folder and mode; a
// write that fails; the stamp recorded only when the mail program took the message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "accounts/email_html.h"
#include "accounts/email_send.h"
#include "accounts/statements.h"
#include "clients/accountfigures.h"
#include "core/indexfiles.h"
#include "core/inuse.h"
#include "documents/docstore.h"
#include "documents/invoicenotes.h"
#include "platform/files.h"
#include "platform/launch.h"
#include "platform/text.h"
#include "support/pdftext.h"
#include "support/standin.h"
#include "support/statements_fixture.h"

namespace ut = plat::uitest;

namespace {

using Args = std::vector<std::string>;

// A client record with an e-mail address: surname, first name, unit, street, suburb, state,
// postcode, e-mail.
std::string Client(const std::string& surname, const std::string& email = "john@example.com",
                   const std::string& suburb = "Parramatta") {
  // The e-mail address is field 14, the same place it has in a supplier's record, and the tests
  // change only this field, the surname and the suburb.
  return Fields({"n" + surname, "John", "", "", "Unit 2", "12 High St", suburb, "NSW", "2150", "", "", "", "", email});
}

// An invoice of 100.00 + 10 % with a 10 % discount: lines 60.00 + 40.00 = 100.00, net 90.00.
std::string InvoiceRecord(char kind = 'i', const std::string& number = "5001") {
  // The header stores the total 99.00 and the tax 9.00, so the net of 90.00 comes from their
  // difference; the last field is the discount per cent. The kind letter makes the same record an
  // invoice 'i', a quote 'u' or a tax adjustment 'q'.
  std::string h = Fields({std::string(1, kind) + "20240315", number, "ABC123", "Service", "99.00", "9.00", "1001",
                          "45,000", "PO77", "", "10"});
  // G divides the record into header, notes and one part for each line, and S divides the notes
  // into paragraphs. The lines come to 30.00 x 2 = 60.00 and 80.00 x 0.5 = 40.00.
  return h + G + "Check brakes" + S + "Rotate tyres" + G + Fields({"p", "OF1", "Oil filter", "30.00", "ea", "2"}) + G +
         Fields({"l", "L1", "Labour", "80.00", "hr", "0.5"});
}

// Reads the bytes as they are stored, without any conversion of line ends. A file that cannot be
// opened gives an empty string.
std::string ReadWholeFileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The vehicle of the invoices, found by its permanent number 1001.
std::string Vehicle() {
  return Fields({"rABC123", "Toyota", "Corolla", "", "", "", "", "", "", "", "", "", "", "", "1001"});
}

class EmailDocumentsTest : public StatementsTest {
 protected:
  void SetUp() override {
    // The base class must run first: homeDir, used for every path below, comes from it.
    StatementsTest::SetUp();
    WriteSetting("gst", "20000701,10");
    WriteSetting("cpy", Fields({"Brenvale Motors", "Service & Repairs", "1 Workshop Rd", "Penrith NSW 2750", "",
                                "02 4700 0000", "02 4700 0001", "", "12 345 678 901"}));
    // The mail folder is placed below the test's own directory, so no test writes into the user's
    // real private folder. Only the root is made here; the folder inside it is left for the e-mail
    // code to create.
    privateRoot = homeDir + "/private";
    ::mkdir(privateRoot.c_str(), 0700);
    plat::SetPrivateFolderRootForTest(privateRoot);
    mailFolder = privateRoot + "/brenvale-mail";
    tools = std::make_unique<StandInPrograms>(homeDir + "/bin");
    tools->Add("xdg-email");
    // The counter is global and would go on from the test before; from 0 the first file is
    // BVmail1.htm, the name the tests expect.
    EmailFileCounter = 0;
    WriteRecords("1001.wsc", {Client("SMITH"), InvoiceRecord(), Vehicle()});
    // The finder looks clients up through the indexes, so they must be rebuilt after the records
    // are written.
    RebuildIndexes();
  }
  void TearDown() override {
    // A fault left over from a test that ended early would otherwise hit the file calls of the
    // next one.
    plat::ClearFileFaultsForTest();
    plat::SetPrivateFolderRootForTest("");
    tools.reset();
    StatementsTest::TearDown();
  }

  // What tidy reports of the document beyond the old presentational attributes and elements the
  // documents keep for the mail readers (centre, font, align, bgcolor, width, border): every
  // structural fault (an element left open, text where none may stand, a missing doctype or
  // title) and every error.
  std::vector<std::string> TidyProblems(const std::string& html) {
    // Documents are built in Windows-1252, while tidy is told to read UTF-8, so the text is
    // converted first.
    std::string file = homeDir + "/tidy.htm";
    std::ofstream(file, std::ios::binary) << plat::Cp1252ToUtf8(html);
    // Tidy writes its findings to the error stream, which is joined to the output, and the added
    // echo brings its exit code back as a last line.
    std::string out = RunTool("tidy -q -e -utf8 '" + file + "' 2>&1; echo \"exit=$?\"");
    std::vector<std::string> problems;
    std::istringstream lines(out);
    static const std::regex allowed(
        "element removed from HTML5|attribute \"[a-z]+\" not allowed for HTML5|proprietary attribute");
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || std::regex_search(line, allowed)) continue;
      // Exit codes 0 and 1 mean no errors, and warnings were already judged line by line. Another
      // code, such as 2 for errors or 127 when tidy is not installed, stays in the list and fails
      // the test.
      if (line == "exit=0" || line == "exit=1") continue;
      problems.push_back(line);
    }
    return problems;
  }
  // Splits at CR LF and fails the test when text is left over after the last one. A lone LF does
  // not split, so it stays inside its line and keeps that line from matching.
  static std::vector<std::string> FileLines(const std::string& html) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < html.size()) {
      size_t end = html.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
      if (end == std::string::npos) break;
      out.push_back(html.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  // Compares whole lines, with their indentation and &nbsp;. As FileLines splits the entire text
  // first, each call also checks its line ends.
  static bool HasLine(const std::string& html, const std::string& line) {
    for (const std::string& l : FileLines(html))
      if (l == line) return true;
    return false;
  }
  // Reads the client file afresh, so the tests see what was stored and not what the e-mail code
  // holds in memory. Only 'i' records are looked at.
  std::string StoredInvoiceHeader(const std::string& number = "5001") {
    for (const std::string& r : ReadRecords("1001.wsc"))
      if (r[0] == 'i' && GetField(r, 2) == number) return MainPart(r);
    return "";
  }
  struct Loaded {
    std::string header, notes, client, vehicle;
    DocumentLines lines;
  };
  // OpenDocument takes the number in its header argument and replaces it with the header it found,
  // which is why the number is put there first.
  Loaded Load(const std::string& number) {
    Loaded l;
    l.header = number;
    EXPECT_EQ(OpenDocument("1001.wsc", l.header, l.notes, l.lines, l.client, l.vehicle), DocumentOpened);
    return l;
  }
  std::string DocumentHtml(const std::string& number, PrintOptions o = {}) {
    Loaded l = Load(number);
    return DocumentEmailHtml(l.header, l.notes, l.lines, l.client, l.vehicle, o);
  }
  // Menu command 314 for the client SMITH's invoice, the options confirmed.
  int EmailInvoiceFromMenu() {
    // Typed text and clicks are queued under the title of the dialog they are meant for. With an
    // empty number and file the command has to ask through the finder, while tests that pass both
    // meet only the print options.
    ut::TypeText(101, "Smith", "Email Invoice");
    ut::Click(1, "Email Invoice");
    ut::Click(1, "Print Options");
    return EmailDocument("i", "", "");
  }
  std::string privateRoot, mailFolder;
  std::unique_ptr<StandInPrograms> tools;
};

}  // namespace

TEST_F(EmailDocumentsTest, EveryKindIsWellFormedHtml) {
  // Invoice 5003 has neither vehicle nor lines, only an empty notes part after G, so the document
  // must stay well formed without table rows.
  WriteRecords("1001.wsc", {Client("SMITH"), InvoiceRecord(), InvoiceRecord('u', "7001"), InvoiceRecord('q', "5002"),
                            Fields({"i20240316", "5003", "", "Nothing"}) + G, Vehicle(),
                            Payment("20240310", "Cheque", "50.00"), Doc('i', "20240205", "4001", "ABC123", "220.00")});
  WriteInvoiceDefaultNote("Payment within 7 days" + S + "Thank you");
  PrintOptions all;
  all.showCodes = all.showLabourHours = all.combineLabour = true;
  std::vector<std::string> statementLines;
  BuildStatementLines("1001.wsc", "202402", statementLines);
  ASSERT_FALSE(statementLines.empty());
  // 20240299 sorts after every day of February and before 20240301, so it takes in the whole
  // month. In the same way 20240200 below sorts before the first, which gives the balance brought
  // into the month.
  const std::string values = ClientAgedBalance("1001.wsc", "20240299") + G + "20240299" + G + "Overdue" + S + "Please pay";
  // Order lines start at index 1, so the first entry is an empty placeholder. The "C" at the end
  // of the second line marks it as cancelled.
  std::vector<std::string> order = {"", Fields({"Stock", "", "", "p", "OF1", "Oil filter", "2", "ea", "12.00"}),
                                    Fields({"Stock", "", "", "p", "AF1", "Air filter", "1", "ea", "20.00", "C"})};
  struct Case {
    const char* name;
    std::string html;
  } cases[] = {
      {"invoice", DocumentHtml("5001")},
      {"invoice with every option", DocumentHtml("5001", all)},
      {"quote", DocumentHtml("7001")},
      {"tax adjustment", DocumentHtml("5002")},
      {"invoice without lines", DocumentHtml("5003")},
      {"receipt", PaymentReceiptHtml(Client("SMITH"), Payment("20240310", "Cheque", "50.00").substr(1), "-20.00")},
      {"statement", StatementHtml(Client("SMITH"), values, ClientAgedBalance("1001.wsc", "20240200"), statementLines)},
      {"statement without rows", StatementHtml(Client("SMITH"), values, "", {})},
      {"order", OrderEmailHtml("100001", Fields({"Parts & Co", "", "", "", "4 Lane", "Ryde", "NSW", "2112"}),
                               "20240301", "Deliver\r\nby Friday", order)},
      {"order without lines or supplier", OrderEmailHtml("100002", "", "20240301", "", {""})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyProblems(c.html), std::vector<std::string>{}) << c.name << "\n" << c.html;
    // Finding the text at position 0 means that nothing, not even a blank line, comes before the
    // doctype.
    EXPECT_EQ(c.html.rfind("<!DOCTYPE html>\r\n", 0), 0u) << c.name;
    EXPECT_TRUE(HasLine(c.html, "<meta charset=\"utf-8\">")) << c.name;
    EXPECT_TRUE(HasLine(c.html, "</html>")) << c.name;
  }
}

TEST_F(EmailDocumentsTest, TheInvoiceReadsAsThePrintedOneAndItsTotalsAddUp) {
  std::string html = DocumentHtml("5001");
  for (const char* line : {
           "    <td width=33%>&nbsp;TAX INVOICE: 5001</td>", "    <td width=34% align=center>ORDER: PO77</td>",
           "    <td width=33% align=right>March 15, 2024&nbsp;</td>", "    <td>John SMITH</td>",
           "    <td>Unit 2 12 High St</td>", "    <td>:&nbsp;&nbsp;Toyota</td>", "    <td>:&nbsp;&nbsp;ABC123</td>",
           "    <td>:&nbsp;&nbsp;45,000</td>", "Check brakes<br>Rotate tyres", "  <tr bgcolor=#E0E0E0>",
           "    <td>&nbsp;Oil filter</td>", "    <td align=right>60.00&nbsp;</td>",
           // A labour line without Show Labour Hours keeps its total only.
           "    <td align=right> </td>", "    <td align=right>40.00&nbsp;</td>",
           // Subtotal the undiscounted sum; the discount takes it to the stored net.
           "    <td width=88% align=right>Subtotal</td>", "    <td width=12% align=right>100.00&nbsp;</td>",
           "    <td align=right>Discount (10%)</td>", "    <td align=right>10.00&nbsp;</td>",
           "    <td align=right>Discounted Total</td>", "    <td align=right>90.00&nbsp;</td>",
           "    <td align=right>GST</td>", "    <td align=right>9.00&nbsp;</td>",
           "    <td width=88% align=right>Total including GST payable to Brenvale Motors</td>",
           "    <td width=12% align=right>$&nbsp;99.00&nbsp;</td>", "<font size=1>Brenvale</font>",
           "ABN: 12 345 678 901<br>",
           "Phone: 02 4700 0000&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Fax: 02 4700 0001<br>"})
    EXPECT_TRUE(HasLine(html, line)) << line << "\n" << html;
  EXPECT_NE(html.find("<body style=\"font-family:'Times New Roman'\">"), std::string::npos);

  // The quote says so; an amount discount is named with the tax name, the tax row too.
  WriteSetting("abn", "ABN" + S + "VAT" + S + "$");
  // The tax labels are held in memory, so the changed setting has no effect until they are loaded
  // again.
  LoadTaxLabels();
  std::string quote = InvoiceRecord('u', "7001");
  // Replaces just the header, everything up to the first G, and keeps the notes and lines. The
  // lines still make 100.00, but the stored net is now 93.50 - 8.50 = 85.00, so the discount row
  // must show the difference of 15.00 and not the 11.00 in the header.
  quote.replace(0, quote.find(G), Fields({"u20240315", "7001", "ABC123", "Service", "93.50", "8.50", "1001", "", "",
                                          "", "", "", "11.00"}));
  WriteRecords("1001.wsc", {Client("SMITH"), quote, Vehicle()});
  html = DocumentHtml("7001");
  for (const char* line : {"    <td width=33%>&nbsp;ESTIMATE: 7001</td>",
                           "    <td width=34% align=center>THIS IS NOT AN INVOICE</td>",
                           "    <td align=right>PreVAT Discount</td>", "    <td align=right>15.00&nbsp;</td>",
                           "    <td align=right>VAT</td>", "    <td align=right>8.50&nbsp;</td>",
                           "    <td align=right>85.00&nbsp;</td>"})
    EXPECT_TRUE(HasLine(html, line)) << line << "\n" << html;

  // Combined labour: the labour lines make one row after the others, with its hours.
  PrintOptions o;
  // With both options on, the labour row shows its hours, 0.5 written as 0.50; the invoice above,
  // without them, leaves that cell blank.
  o.combineLabour = o.showLabourHours = true;
  html = DocumentHtml("7001", o);
  EXPECT_TRUE(HasLine(html, "    <td>&nbsp;Labour</td>"));
  EXPECT_TRUE(HasLine(html, "    <td align=right>0.50</td>"));
}

TEST_F(EmailDocumentsTest, StoredTextsNeverBecomeMarkup) {
  // Each place where stored text enters the document gets characters that mean something in HTML:
  // name, street, number, order, notes, line code and description. Kind letters are cut off with
  // substr(1) before the client is passed on.
  std::string hostile = Fields({"nSmith & Sons <Pty>", "\"Bob\" <img src=http://x/t.gif>", "", "", "", "1 O'Brien St"});
  std::string header = Fields({"i20240315", "5001<b>", "", "", "11.00", "1.00", "", "", "<script>alert(1)</script>"});
  DocumentLines lines = {"", Fields({"p", "A&B", "<i>desc</i>", "10.00", "ea", "1", "", "10.00"})};
  std::string html = DocumentEmailHtml(header, "<script>x()</script>\r\nline 'two'", lines, hostile.substr(1), "", {});
  EXPECT_NE(html.find("&quot;Bob&quot; &lt;img src=http://x/t.gif&gt; Smith &amp; Sons &lt;Pty&gt;"), std::string::npos)
      << html;
  EXPECT_NE(html.find("1 O&#39;Brien St"), std::string::npos);
  // The <br> stays a real tag while the script tags become text, so the notes have to be escaped
  // before their line breaks are turned into tags. Done the other way round, the <br> would show
  // up as text.
  EXPECT_NE(html.find("&lt;script&gt;x()&lt;/script&gt;<br>line &#39;two&#39;"), std::string::npos);
  EXPECT_NE(html.find("ORDER: &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("TAX INVOICE: 5001&lt;b&gt;"), std::string::npos);
  EXPECT_NE(html.find("&nbsp;&lt;i&gt;desc&lt;/i&gt;"), std::string::npos);
  // Looks for the raw forms anywhere in the document, which also catches a second place where a
  // text was written without escaping.
  for (const char* raw : {"<script", "<img", "<i>", "<b>5001", "<Pty>"}) EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  EXPECT_EQ(TidyProblems(html), std::vector<std::string>{}) << html;

  // The currency symbol, a byte of Windows-1252, reaches the file as UTF-8.
  Currency("\x80");
  // The byte 0x80 is the euro sign in Windows-1252. Its UTF-8 form is the three bytes E2 82 AC,
  // looked for below next to the amount.
  ut::Click(2, "Print Options");
  ASSERT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailCancelled);
  ut::Click(1, "Print Options");
  ASSERT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailHandedOver);
  // Argument 4 is the attached file, after --utf8, --subject, the subject and --attach. It is in
  // run 0 because the cancelled attempt before it started no program.
  std::string file = tools->Runs("xdg-email")[0][4];
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("\xE2\x82\xAC&nbsp;99.00"), std::string::npos);
}

TEST_F(EmailDocumentsTest, LongNotesAreFoldedAtTheFirstBlanksPastEachSixty) {
  std::string notes;
  for (int i = 0; i < 15; ++i) notes += "abcdefghi ";  // 150 characters, a blank every tenth
  std::string folded = FoldHtmlText(notes);
  // The blanks are at 9, 19 and so on. The one at 59, the sixtieth character, is replaced by a
  // line end; counting starts again at 60, so the next cut is at 119. The last 30 characters are
  // too few to fold and keep their closing blank.
  EXPECT_EQ(folded, notes.substr(0, 59) + "\r\n" + notes.substr(60, 59) + "\r\n" + notes.substr(120));
  EXPECT_EQ(FoldHtmlText("short text"), "short text");
  // A text without a blank is left whole, as a break inside a word would change what the reader
  // sees.
  EXPECT_EQ(FoldHtmlText(std::string(130, 'x')), std::string(130, 'x'));
}

TEST_F(EmailDocumentsTest, TheReceiptShowsTheBalanceAndTheStatementItsRunningTotal) {
  std::string payment = Payment("20240310", "Cheque", "50.00").substr(1);
  struct Case {
    // The balance may be negative, empty or padded with blanks: -20.00 loses its sign and gains
    // "Credit", an empty one reads as 0.00, and the padding is dropped.
    std::string aged, shown;
  } cases[] = {{"-20.00", "    <td>$20.00  Credit</td>"}, {"", "    <td>$0.00</td>"}, {"  35.00", "    <td>$35.00</td>"}};
  for (const Case& c : cases) {
    std::string html = PaymentReceiptHtml(Client("SMITH"), payment, c.aged);
    EXPECT_TRUE(HasLine(html, c.shown)) << c.aged << "\n" << html;
    EXPECT_TRUE(HasLine(html, "    <td>March 10, 2024</td>"));
    EXPECT_TRUE(HasLine(html, "    <td>$ 50.00</td>"));
  }

  WriteRecords("1001.wsc", {ClientLine("SMITH", "John", "12 High St", "Parramatta", "NSW", "2150"),
                            Opening("20231201", "40.00"), Doc('i', "20240205", "5002", "ABC123", "220.00", "ORD9"),
                            Payment("20240210", "Cheque", "100.00")});
  std::vector<std::string> lines;
  BuildStatementLines("1001.wsc", "202402", lines);
  std::string values = ClientAgedBalance("1001.wsc", "20240299") + G + "20240299" + G + "Thanks";
  std::string html = StatementHtml(ReadRecords("1001.wsc")[0].substr(1), values,
                                   ClientAgedBalance("1001.wsc", "20240200"), lines);
  // The opening 40.00 starts the running total: 40 + 220 = 260, then 260 - 100 = 160 after the
  // payment.
  for (const char* line : {"    <td align=right>Feb 2024</td>", "    <td align=right>$ 40.00</td>",
                           "    <td align=right>5002</td>", "    <td align=left>ORD9</td>",
                           "    <td align=right>260.00</td>", "    <td align=left>Payment - Thank You</td>",
                           "    <td align=right>160.00</td>", "Thanks", "    <td width=15% align=right>120 Days</td>"})
    EXPECT_TRUE(HasLine(html, line)) << line << "\n" << html;
  // A currency symbol longer than one character does not upset the running total.
  Currency("NZ$");
  // The lines were built before the symbol changed, so the NZ$ shown comes from StatementHtml
  // itself. The 260.00 must stay the same, which it would not if a fixed single character were
  // skipped before the amount.
  html = StatementHtml(ReadRecords("1001.wsc")[0].substr(1), values, ClientAgedBalance("1001.wsc", "20240200"), lines);
  EXPECT_TRUE(HasLine(html, "    <td align=right>NZ$ 40.00</td>"));
  EXPECT_TRUE(HasLine(html, "    <td align=right>260.00</td>"));
}

TEST_F(EmailDocumentsTest, CancelledOrderLinesAreNeitherSentNorCounted) {
  // The last field is the line's state: "C" takes a line out, while "R" does not. The figure
  // before it is the amount for the whole line, so the total is 12.00 + 8.00 = 20.00, with neither
  // the 20.00 of the air filter nor the quantity 2 counted in.
  std::vector<std::string> order = {"", Fields({"Stock", "", "", "p", "OF1", "Oil filter", "2", "ea", "12.00"}),
                                    Fields({"Stock", "", "", "p", "AF1", "Air filter", "1", "ea", "20.00", "C"}),
                                    Fields({"Stock", "", "", "p", "WB", "Wiper", "1", "ea", "8.00", "R"})};
  std::string html = OrderEmailHtml("100001", Fields({"Parts & Co", "", "", "", "4 Lane", "", "NSW", "2112"}),
                                    "20240301", "", order);
  EXPECT_EQ(html.find("Air filter"), std::string::npos);
  EXPECT_TRUE(HasLine(html, "    <td width=12% align=right>$ 20.00&nbsp;</td>"));
  EXPECT_TRUE(HasLine(html, "    <td width=33%>&nbsp;REQUISITION ORDER: 100001</td>"));
  EXPECT_TRUE(HasLine(html, "  <tr><td width=10%></td><td width=90%>Parts &amp; Co</td></tr>"));
  // Without a suburb no state and postcode line.
  EXPECT_EQ(html.find("NSW 2112"), std::string::npos);
  EXPECT_TRUE(HasLine(html, "  <tr bgcolor=#E0E0E0>"));
  EXPECT_TRUE(HasLine(html, "    <td>Wiper</td>"));
}

TEST_F(EmailDocumentsTest, AnInvoiceGoesToTheMailProgramAndIsStampedOnce) {
  ASSERT_EQ(EmailInvoiceFromMenu(), EmailHandedOver);
  std::vector<Args> runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 1u);
  const std::string file = mailFolder + "/BVmail1.htm";
  // Compares the complete argument list, so an extra, missing or moved argument fails. The address
  // comes last.
  EXPECT_EQ(runs[0], (Args{"--utf8", "--subject", "Brenvale Motors  /  Invoice", "--attach", file, "john@example.com"}));
  struct stat st;
  // lstat describes the name itself and does not follow a link, so the modes belong to the real
  // file and folder. Both are open to the owner alone, as the document holds a client's details.
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::lstat(mailFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(plat::FileExists(dataDir + "/BVmail1.htm"));
  // A stamp is a comma and twelve digits. Since each brings its own comma, a later one can simply
  // be added at the end, as the second e-mail below shows.
  std::string stamps = GetField(StoredInvoiceHeader(), DocEmailStamps);
  EXPECT_TRUE(std::regex_match(stamps, std::regex(",20[0-9]{10}"))) << stamps;
  EXPECT_TRUE(messages.empty());

  // A second e-mail: the next name, a second stamp.
  ASSERT_EQ(EmailInvoiceFromMenu(), EmailHandedOver);
  EXPECT_EQ(tools->Runs("xdg-email")[1][4], mailFolder + "/BVmail2.htm");
  EXPECT_TRUE(std::regex_match(GetField(StoredInvoiceHeader(), DocEmailStamps),
                               std::regex(",20[0-9]{10},20[0-9]{10}")));
  // Quotes and tax adjustments are never stamped.
  WriteRecords("1001.wsc", {Client("SMITH"), InvoiceRecord('u', "7001"), Vehicle()});
  RebuildIndexes();
  // Number and file are given, so the finder is passed over and only the print options need an
  // answer.
  ut::Click(1, "Print Options");
  ASSERT_EQ(EmailDocument("", "7001", "1001.wsc"), EmailHandedOver);
  for (const std::string& r : ReadRecords("1001.wsc"))
    if (r[0] == 'u') EXPECT_EQ(GetField(r, DocEmailStamps), "");
}

TEST_F(EmailDocumentsTest, AHostileAddressIsLeftOutOfTheHandOver) {
  WriteRecords("1001.wsc", {Client("SMITH", "a',attachment='/home/u/.ssh/id_rsa'@x.com"), InvoiceRecord(), Vehicle()});
  ut::Click(1, "Print Options");
  ASSERT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailHandedOver);
  std::vector<Args> runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 1u);
  // The list ends after the attachment. The document is still handed over, and the user can enter
  // an address in the mail program.
  EXPECT_EQ(runs[0], (Args{"--utf8", "--subject", "Brenvale Motors  /  Invoice", "--attach",
                           mailFolder + "/BVmail1.htm"}));
}

TEST_F(EmailDocumentsTest, NothingIsStampedWhenTheMailProgramDidNotTakeTheMessage) {
  tools->Add("xdg-email", {5});
  ut::Click(1, "Print Options");
  EXPECT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailNotSent);
  EXPECT_EQ(GetField(StoredInvoiceHeader(), DocEmailStamps), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Email Failure ... Error = 5");
}

TEST_F(EmailDocumentsTest, AFileThatCannotBeWrittenStopsTheSend) {
  // The print options are stored first (one write); the document's own write fails.
  plat::InjectFileFaultForTest(plat::CallWrite, ENOSPC, 1, 1);
  ut::Click(1, "Print Options");
  EXPECT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailNotSent);
  EXPECT_TRUE(tools->Runs("xdg-email").empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The Email document could not be written, so nothing was sent");
  // The folder is empty, so the file whose write failed does not stay behind half written.
  EXPECT_TRUE(plat::ListFiles(mailFolder, "*").empty());
  EXPECT_EQ(GetField(StoredInvoiceHeader(), DocEmailStamps), "");
}

TEST_F(EmailDocumentsTest, NamesOfEarlierRunsAndPlantedLinksAreNeverWrittenThrough) {
  ::mkdir(mailFolder.c_str(), 0700);
  // The counter starts at 0 although BVmail1.htm exists, as it does after a restart. Names already
  // taken, by a file or by a link, are passed over until BVmail3.htm is free.
  std::ofstream(mailFolder + "/BVmail1.htm") << "an earlier run's invoice";
  std::string target = homeDir + "/victim";
  std::ofstream(target) << "keep";
  ASSERT_EQ(::symlink(target.c_str(), (mailFolder + "/BVmail2.htm").c_str()), 0);
  ut::Click(1, "Print Options");
  ASSERT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailHandedOver);
  EXPECT_EQ(tools->Runs("xdg-email")[0][4], mailFolder + "/BVmail3.htm");
  EXPECT_EQ(ReadWholeFileAt(mailFolder + "/BVmail1.htm"), "an earlier run's invoice");
  // Opening BVmail2.htm for writing would have followed the link and overwritten this file, so its
  // unchanged text shows that the name was not used.
  EXPECT_EQ(ReadWholeFileAt(target), "keep");

  // A mail folder open to others is refused: nothing is written or sent.
  ::chmod(mailFolder.c_str(), 0755);
  messages.clear();
  ut::Click(1, "Print Options");
  EXPECT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailNotSent);
  // The count is still the one run from the first half of the test; the refusal adds a message but
  // no run.
  EXPECT_EQ(tools->Runs("xdg-email").size(), 1u);
  ASSERT_EQ(messages.size(), 1u);
}

TEST_F(EmailDocumentsTest, CancellingAnyPickerEndsWithoutAFileOrAStamp) {
  // The print options: no number used.
  ut::Click(2, "Print Options");
  EXPECT_EQ(EmailDocument("", "5001", "1001.wsc"), EmailCancelled);
  // The finder.
  ut::Click(2, "Email Invoice");
  EXPECT_EQ(EmailDocument("i", "", ""), EmailCancelled);
  // The statement dialog.
  ut::TypeText(101, "Smith", "Email Statement");
  ut::Click(1, "Email Statement");
  ut::Click(2);
  EXPECT_EQ(EmailDocument("s", "", ""), EmailCancelled);
  // The in-use question answered No.
  AddNetworkLock("5001");
  messageAnswers = {7};
  ut::TypeText(101, "Smith", "Email Invoice");
  ut::Click(1, "Email Invoice");
  EXPECT_EQ(EmailDocument("i", "", ""), EmailCancelled);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invoice 5001 is currently in use. Continue anyway?");
  // Removing the lock succeeds only if it is still there: a declined e-mail must not take away a
  // lock that belongs to someone else.
  EXPECT_TRUE(RemoveNetworkLock("5001"));

  // Checked once for all four cancelled attempts: no file number used, no program started and no
  // stamp written.
  EXPECT_EQ(EmailFileCounter, 0);
  EXPECT_TRUE(tools->Runs("xdg-email").empty());
  EXPECT_EQ(GetField(StoredInvoiceHeader(), DocEmailStamps), "");
}

TEST_F(EmailDocumentsTest, StatementsAndReceiptsGoToTheClientsAddress) {
  WriteRecords("1001.wsc", {Client("SMITH"), Doc('i', "20240205", "5002", "ABC123", "220.00", "ORD9"),
                            Payment("20240210", "Cheque", "100.00")});
  RebuildIndexes();
  ut::TypeText(101, "Smith", "Email Statement");
  ut::Click(1, "Email Statement");
  // The statement asks for a month once the client is found, and February takes in both records.
  ut::TypeText(100, "2/2024");
  ut::Click(1);
  ASSERT_EQ(EmailDocument("s", "", ""), EmailHandedOver);
  ut::TypeText(101, "Smith", "Email Payment");
  ut::Click(1, "Email Payment");
  ut::Click(1);  // the first payment in the list
  ASSERT_EQ(EmailDocument("p", "", ""), EmailHandedOver);
  std::vector<Args> runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (Args{"--utf8", "--subject", "Brenvale Motors  /  Statement", "--attach",
                           mailFolder + "/BVmail1.htm", "john@example.com"}));
  // The subject ends with the kind of document, so the two runs can be told apart by it.
  EXPECT_EQ(runs[1][2], "Brenvale Motors  /  Payment");
  EXPECT_NE(ReadWholeFileAt(runs[0][4]).find("ORD9"), std::string::npos);
  EXPECT_NE(ReadWholeFileAt(runs[1][4]).find("PAYMENT RECEIPT"), std::string::npos);
}

TEST_F(EmailDocumentsTest, APurchaseOrderGoesToTheSupplierWithoutItsCancelledLines) {
  const std::string supplier = Fields({"n1", "Acme & Sons", "", "", "2", "Depot Rd", "Ringwood", "VIC", "3134", "", "", "",
                                       "", "orders@acme.example"});
  // The third header field is the supplier's number, which leads to the record "n1" in the same
  // file.
  const std::string order = Fields({"p20240301", "100001", "1"}) + G + "Deliver Friday" + G +
                            Fields({"Stock", "", "", "p", "OF1", "Oil filter", "2", "ea", "12.00"}) + G +
                            Fields({"Stock", "", "", "p", "AF1", "Air filter", "1", "ea", "20.00", "C"});
  WriteRecords("Orders.wsd", {order, Fields({"p20240302", "100002", "1"}), supplier});
  // "O" with a number sends that order straight away, while "o" below lets the user choose one
  // from the list.
  ASSERT_EQ(EmailDocument("O", "100001", ""), EmailHandedOver);
  // From the menu: the order chosen in the list by number (Cancel ends the command).
  ut::Click(2, "Select Purchase Order");
  EXPECT_EQ(EmailDocument("o", "", ""), EmailCancelled);
  ut::PickRow(103, 1, "Select Purchase Order");
  ut::Click(1, "Select Purchase Order");
  ASSERT_EQ(EmailDocument("o", "", ""), EmailHandedOver);
  std::vector<Args> runs = tools->Runs("xdg-email");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (Args{"--utf8", "--subject", "Brenvale Motors  /  Purchase Order", "--attach",
                           mailFolder + "/BVmail1.htm", "orders@acme.example"}));
  std::string html = ReadWholeFileAt(runs[0][4]);
  EXPECT_NE(html.find("Acme &amp; Sons"), std::string::npos);
  EXPECT_NE(html.find("Deliver Friday"), std::string::npos);
  EXPECT_NE(html.find("Oil filter"), std::string::npos);
  EXPECT_EQ(html.find("Air filter"), std::string::npos);
  EXPECT_NE(html.find("$ 12.00&nbsp;"), std::string::npos);
  // The file is already UTF-8 and TidyProblems converts from Windows-1252, so the text is turned
  // back first; otherwise it would be encoded twice.
  EXPECT_EQ(TidyProblems(plat::Utf8ToCp1252(html)), std::vector<std::string>{});
  // The text stops at 10000, so it fits either of the two orders, whichever is in the chosen row.
  EXPECT_NE(ReadWholeFileAt(runs[1][4]).find("REQUISITION ORDER: 10000"), std::string::npos);
}

TEST_F(EmailDocumentsTest, TheHeadShowsThePhoneAndFaxThatAreSet) {
  struct Case {
    std::string phone, fax, line;
  } cases[] = {
      {"02 1", "02 2", "Phone: 02 1&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Fax: 02 2<br>"},
      {"", "02 2", "Fax: 02 2<br>"},
      {"02 1", "", "Phone: 02 1<br>"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    WriteSetting("cpy", Fields({"A <b>", "", "1 Rd", "", "", c.phone, c.fax}));
    std::string head = HtmlDocumentHeader();
    // A label may appear only when a line is expected; with both numbers empty, neither word may
    // be in the head.
    EXPECT_EQ(head.find("Phone") != std::string::npos || head.find("Fax") != std::string::npos, !c.line.empty());
    // The head comes without a closing line end, and FileLines requires one, so it is added here.
    if (!c.line.empty()) EXPECT_TRUE(HasLine(head + "\r\n", c.line)) << head;
    EXPECT_TRUE(HasLine(head + "\r\n", "A &lt;b&gt;"));
    EXPECT_TRUE(HasLine(head + "\r\n", "1 Rd<br>"));
    EXPECT_FALSE(HasLine(head + "\r\n", "<br>"));  // empty fields leave no line
  }
}
