// Printed documents: the layout of every kind on the PDF printer, the print options, the page
// ends of a long document, the print date an invoice records only when it printed, the footer
// note, the in-use question, batches, and the Print / Email Dates box.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/inuse.h"
#include "core/printfile.h"
#include "core/tax.h"
#include "documents/docprint.h"
#include "documents/docstore.h"
#include "documents/doctotals.h"
#include "documents/invoicenotes.h"
#include "documents/printdates.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "support/documents_kit.h"
#include "support/pdftext.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// This byte separates the fields of a record, and in the print file it also introduces each layout
// code. Where a code starts with a hex digit, as in F11, the literals below are split after \x86,
// because the escape would otherwise swallow the F.
const std::string S(1, '\x86');

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The text searched for must not be empty.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Every test works on one client file, 1001.wsc. Documents are written to it through the kit,
// opened with OpenDocument and printed with PrintDocument; the result is then read back from the
// PDF text or from the stored record.
class DocPrintTest : public UiTest {
 protected:
  // The base class goes first, since homeDir is needed for the PDF directory. The settings name
  // the PDF printer and the company whose name the invoice total line repeats.
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // The fixed clock makes dates predictable: a print recorded in these tests is stored as
    // 20240315.
    plat::SetClockForTest({2024, 3, 15, 10, 0, 0, 0, 5});
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    plat::SetPdfPaper("A4");
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("cpy", "Acme Motors");
    BusinessIdCaption = "ABN";
    TaxName = "GST";
    CurrencySymbol = "$";
    // These options are global and PrintInvoices leaves its last choice in them, so they are reset
    // to keep one test from shaping the next.
    DocumentPrintJobOptions = PrintOptions();
    messages.clear();
    messageAnswers.clear();
  }
  // What SetUp and the tests changed in the platform layer is undone before the base class takes
  // down its own part.
  void TearDown() override {
    plat::RemoveRecordingPrinters();
    plat::SetPdfOutputDirectory("");
    plat::ResetClockForTest();
    UiTest::TearDown();
  }

  // Writes the client with the document and opens the document as the editor would.
  struct Opened {
    // Before OpenDocument runs, header holds just the document number; afterwards it holds the
    // whole header record. The other members are filled by the same call.
    std::string header, notes, client, vehicle;
    DocumentLines lines;
  };
  // A business ID is patched into the stored client record between writing and opening, so that it
  // reaches the printout by the same path as the rest of the client.
  Opened WriteAndOpen(const kit::Document& d, const std::string& businessId = "") {
    kit::ClientFile c;
    c.vehicles = {kit::Vehicle{}};
    c.documents = {d};
    kit::WriteClientFile(c);
    if (!businessId.empty()) {
      std::vector<std::string> records = kit::ReadRecordFile("1001.wsc");
      FieldArray f;
      SplitRecord(records[0], f);
      // The ID is field 15 counted from 0, so the record needs 16 fields before it can be
      // assigned.
      f.resize(16);
      f[15] = businessId;
      records[0] = JoinRecord(f);
      kit::WriteRecordFile("1001.wsc", records);
    }
    WriteSetting("gst", kit::TaxHistory);
    // The index is rebuilt after the last change to the file and before OpenDocument is given the
    // number.
    RebuildIndexes();
    Opened o;
    o.header = d.number;
    EXPECT_EQ(OpenDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle), DocumentOpened);
    return o;
  }
  // PrintDocument takes the ask flag by reference and may clear it, so a copy is passed here.
  // Tests that check the flag afterwards call PrintDocument themselves. With ask at 0 the options
  // dialog does not appear.
  int Print(Opened& o, int ask = 0, int rule = RecordPrintDate) {
    int a = ask;
    return PrintDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle, a, rule);
  }
  // Reads the file again instead of trusting a header in memory, which is how the tests tell
  // whether a print date was really written. The part from \x87 on, which holds the lines, is cut
  // off. If two kinds share a number the first in the file is returned; no match gives "".
  std::string StoredHeader(const std::string& number) {
    for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
      if (GetField(r, 2) == number && IsDocumentKind(r[0])) return MainPart(r);
    return "";
  }
  // Joins the pages of the latest PDF only, so it has to be called before another document is
  // printed. Pages are numbered from 1.
  std::string PdfText() {
    std::string pdf = plat::LastPdfOutputFile(), all;
    for (int p = 1; p <= PageCount(pdf); ++p) all += PageText(pdf, p);
    return all;
  }
  // One taxed part, one taxed labour line and one tax-free part, so that a single document reaches
  // the labour options, the tax line and the tax-free mark. The line totals are 40.00, 135.00 and
  // 5.00, which give the subtotal of 180.00 that the tests look for.
  static kit::Document Invoice() {
    kit::Document d;
    d.kind = 'i';
    d.number = "100001";
    d.rego = "ABC123";
    d.vehicleNumber = "1001";
    d.lines = {kit::Line("p", "OF1", "20.00", "2", false, "Oil filter"),
               kit::Line("l", "L1", "90.00", "1.5", false, "Labour [Tom]", "hr"),
               kit::Line("p", "RAG", "5.00", "1", true, "Rags")};
    d.total = "203.00";  // 40 + 135 taxed, 5 exempt: tax 17.50
    d.tax = "17.50";
    return d;
  }
};

// The same lines are printed as each of the four kinds, so any difference in the text comes from
// the kind. Apart from the quote, which has no vehicle, the documents differ only in kind letter
// and number.
TEST_F(DocPrintTest, EveryKindPrintsItsHeadingAndTotals) {
  struct Case {
    char kind;
    const char* number;
    const char* heading;
    // Text expected in the centre of the heading, or "" when the kind has none.
    const char* centre;
    const char* totalLabel;
  };
  const Case cases[] = {
      {'i', "100001", "TAX INVOICE: 100001", "", "Total including GST Payable to Acme Motors"},
      {'o', "900001", "WORK ORDER: 900001", "THIS IS NOT AN INVOICE", "Work Order Total including GST"},
      {'q', "100002", "TAX ADJUSTMENT: 100002", "", "Tax Adjustment Total including GST"},
      {'u', "900002", "900002", "ESTIMATE", "Total including GST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    kit::Document d = Invoice();
    d.kind = c.kind;
    d.number = c.number;
    d.workOrder.clear();
    // With registration and vehicle number empty, the quote must print without the vehicle block;
    // the checks for VEHICLE DETAILS and Toyota below rely on this.
    if (c.kind == 'u') {
      d.rego.clear();
      d.vehicleNumber.clear();
    }
    kit::ClientFile file;
    file.vehicles = {kit::Vehicle{}};
    file.documents = {d};
    kit::WriteClientFile(file);
    if (c.kind == 'u') {
      // The quote's order field holds its centre text.
      std::vector<std::string> records = kit::ReadRecordFile("1001.wsc");
      FieldArray f;
      // Only the part before \x87 is split and joined again. The lines behind it are appended
      // unchanged, so the edit cannot disturb them.
      SplitRecord(MainPart(records[1]), f);
      f.resize(10);
      f[9] = "ESTIMATE";
      records[1] = JoinRecord(f) + records[1].substr(records[1].find('\x87'));
      kit::WriteRecordFile("1001.wsc", records);
    }
    RebuildIndexes();
    Opened o;
    o.header = c.number;
    ASSERT_EQ(OpenDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle), DocumentOpened);
    ASSERT_EQ(Print(o), DocumentPrinted);
    std::string text = PdfText();
    EXPECT_NE(text.find(c.heading), std::string::npos) << text;
    if (*c.centre) EXPECT_NE(text.find(c.centre), std::string::npos);
    // Comparing two truth values checks both directions: the text must appear for the work order
    // and must be absent for the other three kinds.
    EXPECT_EQ(text.find("THIS IS NOT AN INVOICE") != std::string::npos, c.kind == 'o');
    EXPECT_EQ(text.find("TAX INVOICE") != std::string::npos, c.kind == 'i');
    EXPECT_NE(text.find("March 15, 2024"), std::string::npos);
    EXPECT_NE(text.find("CUSTOMER DETAILS"), std::string::npos);
    EXPECT_NE(text.find("John Smith"), std::string::npos);
    EXPECT_EQ(text.find("VEHICLE DETAILS") != std::string::npos, c.kind != 'u');
    EXPECT_EQ(text.find("Toyota") != std::string::npos, c.kind != 'u');
    EXPECT_NE(text.find("Oil filter"), std::string::npos);
    EXPECT_NE(text.find("* denotes GST Free Items"), std::string::npos);
    EXPECT_NE(text.find("Subtotal"), std::string::npos);
    EXPECT_NE(text.find("180.00"), std::string::npos);
    EXPECT_NE(text.find("17.50"), std::string::npos);
    EXPECT_NE(text.find(c.totalLabel), std::string::npos) << text;
    EXPECT_NE(text.find("$ 203.00"), std::string::npos);
  }
}

// The records of the print file, read back.
class PrintFileTest : public DocPrintTest {
 protected:
  // Stops one step before the printer: the layout codes are checked in the file itself, where
  // columns and empty cells are visible that the PDF text would not show. The default capacity of
  // 60 leaves room for the short test documents on one page.
  std::vector<std::string> Write(const Opened& o, const PrintOptions& options, int capacity = 60) {
    EXPECT_TRUE(WriteDocumentPrintFile("Print.prn", o.header, o.notes, o.lines, o.client, o.vehicle, options,
                                       capacity, 4000));
    return kit::ReadRecordFile("Print.prn");
  }
  // A newline ends each record, so an expected string that ends in "\n" also proves that nothing
  // follows it in the record.
  static std::string Joined(const std::vector<std::string>& records) {
    std::string all;
    for (const std::string& r : records) all += r + "\n";
    return all;
  }
};

// Expected strings read as a code with two digits followed directly by the text: \x86R6590.00 is
// column code R65 with 90.00, and \x86R851.5 is R85 with 1.5.
TEST_F(PrintFileTest, TheThreeOptionsShapeTheLineTable) {
  Opened o = WriteAndOpen(Invoice());
  struct Case {
    bool codes, hours, combine;
    const char* heading;  // the start of the column heading
    // The labour row disappears when labour is combined. Its cost, unit and hours show only when
    // hours are on and labour is not combined, so the last case expects neither although hours are
    // on.
    bool labourRow, labourFigures, codeShown;
    const char* combined;  // the combined labour row, "" none
  };
  const std::string D = S;
  const Case cases[] = {
      {false, false, false, "\x86S3\x86" "F11\x86L02Description", true, false, false, ""},
      {true, false, false, "\x86S3\x86" "F11\x86L02Code\x86L25Description", true, false, true, ""},
      {false, true, false, "\x86S3\x86" "F11\x86L02Description", true, true, false, ""},
      {false, false, true, "\x86S3\x86" "F11\x86L02Description", false, false, false, "\x86L02Labour\x86R97135.00"},
      {true, true, true, "\x86S3\x86" "F11\x86L02Code\x86L25Description", false, false, true,
       "\x86L25Labour\x86R851.50\x86R97135.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codes) + std::to_string(c.hours) + std::to_string(c.combine));
    PrintOptions options;
    options.showCodes = c.codes;
    options.showLabourHours = c.hours;
    options.combineLabour = c.combine;
    std::vector<std::string> r = Write(o, options);
    std::string all = Joined(r);
    EXPECT_NE(all.find(std::string(c.heading) + "\x86R65Cost\x86R75Per\x86R85Qty\x86R97Total\x86/\x86-\x86" "F10"),
              std::string::npos);
    EXPECT_EQ(all.find("Labour [Tom]") != std::string::npos, c.labourRow);
    // The full labour row: 90.00 an hour for 1.5 hours gives 135.00.
    EXPECT_EQ(all.find("\x86R6590.00\x86R75hr\x86R851.5\x86R97135.00") != std::string::npos, c.labourFigures);
    // With hours off the three middle cells stay in the row but are empty, so the total of 135.00
    // keeps its column.
    if (c.labourRow && !c.labourFigures)
      EXPECT_NE(all.find("Labour [Tom]\x86R65\x86R75\x86R85\x86R97135.00"), std::string::npos);
    EXPECT_EQ(all.find("OF1") != std::string::npos, c.codeShown);
    // The combined row starts in the description column, which is L02 without codes and L25 with
    // them. If hours are on it also carries their sum, written 1.50.
    if (*c.combined) EXPECT_NE(all.find(c.combined), std::string::npos) << all;
    // The combined labour still counts in the subtotal.
    EXPECT_NE(all.find("\x86R85Subtotal\x86R97180.00"), std::string::npos);
    // Odd rows shaded: the first row and, combined, the labour row after two rows.
    EXPECT_NE(all.find("\x86" "D\x86L02"), std::string::npos);
    // No option touches a part that is not labour, so this row is the same in every case. The star
    // at R99 marks it as tax free.
    EXPECT_NE(all.find("Rags\x86R655.00\x86R75ea\x86R851\x86R975.00\x86R99*"), std::string::npos);
  }
}

TEST_F(PrintFileTest, TheOptionsDialogStoresItsChoicesAndCancelLeavesThem) {
  int codes = 0, hours = 0, combine = 0;
  // Clicks are queued before the dialog is opened, because PrintOptionsDialog returns only once it
  // is closed. Controls 101 and 103 switch on codes and combined labour, and 1 accepts.
  ut::Click(101, "Print Options");
  ut::Click(103, "Print Options");
  ut::Click(1, "Print Options");
  ASSERT_EQ(PrintOptionsDialog(codes, hours, combine), PrintOptionsOk);
  EXPECT_EQ(codes, 1);
  EXPECT_EQ(hours, 0);
  EXPECT_EQ(combine, 1);
  // The setting has one field per option in the order codes, hours, combine: "x" for on, empty for
  // off.
  EXPECT_EQ(ReadSetting("/ipo"), "x" + S + S + "x");

  ut::DialogInfo seen;
  auto look = [&] { seen = ut::OpenDialogs().back(); };
  // Queued ahead of the click on 103, so the snapshot shows the dialog as it opened. Placed after
  // it, control 103 would be seen unchecked.
  At(&look, "Print Options");
  ut::Click(103, "Print Options");
  ut::Click(2, "Print Options");
  // Values that no option can have: a sum still at 18 shows that cancelling did not write to the
  // caller's variables.
  int a = 5, b = 6, c = 7;
  EXPECT_EQ(PrintOptionsDialog(a, b, c), PrintOptionsCancelled);
  EXPECT_EQ(a + b + c, 18);
  EXPECT_EQ(ReadSetting("/ipo"), "x" + S + S + "x");
  EXPECT_EQ(seen.width, 165);
  EXPECT_EQ(seen.height, 120);
  // The boxes open as the stored setting has them, codes and combine on, and not from the 5, 6 and
  // 7 passed in.
  EXPECT_EQ(ut::FindControl(seen, 101)->checked, 1);
  EXPECT_EQ(ut::FindControl(seen, 102)->checked, 0);
  EXPECT_EQ(ut::FindControl(seen, 102)->text, "Show Labour &Hours");
  EXPECT_EQ(ut::FindControl(seen, 103)->checked, 1);

  // Only the middle one: trailing separators go; none at all removes the key.
  StorePrintOptions({false, true, false});
  EXPECT_EQ(ReadSetting("/ipo"), S + "x");
  StorePrintOptions({});
  EXPECT_EQ(ReadSetting("/ipo"), "");
  // With the key gone, reading falls back to the option being off.
  EXPECT_FALSE(ReadPrintOptions().showLabourHours);
}

// The left column is the customer's address and the right column the vehicle, printed side by side
// in shared rows, so a missing address line moves the next one up beside a different vehicle row.
TEST_F(PrintFileTest, AddressRowsAndTheCountThatStartsFromThem) {
  Opened o = WriteAndOpen(Invoice(), "12 345 678 901");
  std::vector<std::string> r = Write(o, {});
  const std::string& top = r[0];
  // rfind with position 0 can match only at the start, so this is a prefix test: the heading and
  // both block titles must open the first record.
  EXPECT_EQ(top.rfind("\x86H\x86" "F12TAX INVOICE: 100001\x86R99March 15, 2024\x86S6\x86-\x86/\x86" "F11\x86/\x86L07CUSTOMER DETAILS"
                      "\x86L67VEHICLE DETAILS\x86S3",
                      0),
            0u)
      << top;
  EXPECT_NE(top.find("\x86/\x86L10John Smith\x86L70Make\x86L77:  Toyota"), std::string::npos);
  // Reads as code L10 followed by "1 High St", not as a column 101.
  EXPECT_NE(top.find("\x86/\x86L101 High St\x86L70Model\x86L77:  Corolla"), std::string::npos);
  EXPECT_NE(top.find("\x86/\x86L10Springfield\x86L70Rego #\x86L77:  ABC123"), std::string::npos);
  // State and postcode are joined by a space; with both empty that space is what remains of the
  // row.
  EXPECT_NE(top.find("\x86/\x86L10 \x86L70Odo/Hrs\x86L77:  "), std::string::npos);
  EXPECT_NE(top.find("\x86/\x86L10" "ABN: 12 345 678 901\x86" "F10\x86/\x86/\x86=\x86/"), std::string::npos);

  // No street, no suburb: state and postcode first, the ID second, an empty third row; the
  // count starts at 12, so a table of capacity - 20 lines starts on the first page at
  // capacity 40 and on a new page when one line more than fits is asked for.
  std::vector<std::string> records = kit::ReadRecordFile("1001.wsc");
  FieldArray f;
  SplitRecord(records[0], f);
  f[6] = f[7] = "";
  f[8] = "VIC";
  f[9] = "3550";
  // Only the opened copy of the client is changed, not the file. The leading kind letter is
  // dropped because the client is handed to the print functions without it.
  o.client = JoinRecord(f).substr(1);
  r = Write(o, {});
  EXPECT_NE(r[0].find("\x86/\x86L10VIC 3550\x86L70Model"), std::string::npos);
  EXPECT_NE(r[0].find("\x86/\x86L10" "ABN: 12 345 678 901\x86L70Rego #"), std::string::npos);
  EXPECT_NE(r[0].find("\x86/\x86L10\x86L70Odo/Hrs"), std::string::npos);
  // n = 3: 3 + 12 > 20 - 8 and 3 < 20 - 15 is false; at 26: 15 > 18 false. At 22: 15 > 14 and
  // 3 < 7: a new page before the table.
  EXPECT_NE(r[1].find("Description"), std::string::npos);
  // The call before used the default capacity of 60, where 3 + 12 = 15 does not exceed 52, so the
  // table followed the header directly. At 22 a page end and a repeated header come between them.
  r = Write(o, {}, 22);
  EXPECT_EQ(r[1], "\x86P3");
  EXPECT_EQ(r[2].rfind("\x86H\x86" "F12", 0), 0u);
}

// The empty registration removes the vehicle block, and without lines the column heading goes too.
TEST_F(PrintFileTest, NoLinesPrintNoTableAndEmptyAmounts) {
  kit::Document d = Invoice();
  d.lines.clear();
  d.total.clear();
  d.tax.clear();
  d.rego.clear();
  Opened o = WriteAndOpen(d);
  std::string all = Joined(Write(o, {}));
  EXPECT_EQ(all.find("Description"), std::string::npos);
  EXPECT_EQ(all.find("VEHICLE DETAILS"), std::string::npos);
  EXPECT_EQ(all.find("Make"), std::string::npos);
  // The cell is left empty when there is no amount, while the tax line below it still prints 0.00:
  // \x86R970.00 is code R97 followed by 0.00.
  EXPECT_NE(all.find("\x86R85Subtotal\x86R97\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\x86R85GST\x86R970.00\n"), std::string::npos);
  EXPECT_NE(all.find("Payable to Acme Motors\x86R97\n\x86P3\n"), std::string::npos);
}

// Each discount is shown before tax, and the rows must lead from the subtotal to the discounted
// total without a cent left over. With both discounts 100.00 loses 10.00 for the percentage and
// 10.00 for the amount, which leaves 80.00.
TEST_F(PrintFileTest, TheDiscountLinesAddUpToTheStoredTotal) {
  struct Case {
    const char* percent;
    const char* amount;
    const char* price;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // 49.94 at 10 %: the discounted total is 44.95, so the discount is 4.99 (not 5.00).
      {"10", "", "49.94", {"\x86R85Subtotal\x86R9749.94\x86S3", "\x86R85" "Discount (10 %)\x86R974.99",
                           "\x86R85" "Discounted Total\x86R9744.95"}},
      // 11.00 including tax off 100.00: 10.00 before tax.
      {"", "11.00", "100.00", {"\x86R85PreGST Discount\x86R9710.00", "\x86R85" "Discounted Total\x86R9790.00"}},
      // Both: 10 % of 100.00, then 11.00 including tax.
      {"10", "11.00", "100.00", {"\x86R85" "Discount (10 %)\x86R9710.00", "\x86R85PreGST Discount\x86R9710.00",
                                 "\x86R85" "Discounted Total\x86R9780.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.percent) + "/" + c.amount);
    kit::Document d = Invoice();
    d.lines = {kit::Line("p", "X", c.price, "1")};
    d.percent = c.percent;
    d.amount = c.amount;
    // Document lines start at index 1, so the first element is an empty filler.
    DocumentLines lines = {"", LineWithTotal(d.lines[0])};
    double tax = 0, net = 0, taxFree = 0;
    // The stored total and tax come from the same calculation the program uses, so each case has
    // figures that belong to its discount and none are typed in by hand.
    ComputeDocumentTotals(d.date, false, lines, tax, net, taxFree, LeadingValue(c.percent), LeadingValue(c.amount));
    d.total = FormatMoney(net + tax);
    d.tax = FormatMoney(tax);
    Opened o = WriteAndOpen(d);
    std::vector<std::string> r = Write(o, {});
    std::string all = Joined(r);
    for (const std::string& e : c.expected) EXPECT_NE(all.find(e + "\n"), std::string::npos) << e << "\n" << all;
    EXPECT_NE(all.find("\x86R85GST\x86R97" + FormatMoney(tax) + "\n"), std::string::npos);
  }
}

// 130 lines of 1.00 make 130.00, and 13.00 tax brings the total to 143.00.
TEST_F(DocPrintTest, ALongDocumentBreaksItsPagesAndRepeatsTheHeader) {
  kit::Document d = Invoice();
  d.lines.clear();
  for (int i = 1; i <= 130; ++i) d.lines.push_back(kit::Line("p", "P" + std::to_string(i), "1.00", "1", false,
                                                             "Part number " + std::to_string(i)));
  d.total = "143.00";
  d.tax = "13.00";
  d.notes = "Customer waiting" + S + "Check the rear brakes";
  Opened o = WriteAndOpen(d);
  ASSERT_EQ(Print(o), DocumentPrinted);
  std::string pdf = plat::LastPdfOutputFile();
  int pages = PageCount(pdf);
  // Only a lower bound is set, since the exact number of pages depends on the layout; three pages
  // guarantee at least one that is neither first nor last.
  ASSERT_GE(pages, 3);
  int heading = 0, rows = 0;
  for (int p = 1; p <= pages; ++p) {
    std::string t = PageText(pdf, p);
    EXPECT_EQ(Count(t, "TAX INVOICE: 100001"), 1) << p;
    EXPECT_EQ(Count(t, "CUSTOMER DETAILS"), 1) << p;
    heading += Count(t, "Description");
    rows += Count(t, "Part number ");
  }
  // One column heading for each page, and 130 rows over all of them: no line is lost or printed
  // twice at a page end.
  EXPECT_EQ(heading, pages);
  EXPECT_EQ(rows, 130);
  EXPECT_NE(PageText(pdf, 1).find("Check the rear brakes"), std::string::npos);
  EXPECT_NE(PageText(pdf, pages).find("$ 143.00"), std::string::npos);
}

// Printing and recording are separate results here: the PDF files are counted to show that a job
// ran, and the stored header is read to show whether a date was written.
TEST_F(DocPrintTest, AnInvoiceRecordsItsPrintDateOnlyWhenItPrinted) {
  Opened o = WriteAndOpen(Invoice());
  std::string saved;
  int ask = 0;
  ASSERT_EQ(PrintDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle, ask, RecordPrintDate, &saved),
            DocumentPrinted);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "20240315");
  EXPECT_EQ(GetField(saved, DocPrintDates), "20240315");
  EXPECT_EQ(GetField(o.header, DocPrintDates), "");  // the caller's header is not changed
  // The next print adds to the dates in the header it is given, so the saved header is passed on.
  // A second print on the same day is recorded again and not merged with the first.
  o.header = saved;
  ASSERT_EQ(Print(o), DocumentPrinted);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "20240315,20240315");
  // Both jobs went to the printer.
  EXPECT_EQ(plat::ListFiles(homeDir + "/pdf", "*.pdf").size(), 2u);

  // Looked at view-only: printed, nothing written.
  const std::string before = kit::ReadRecordFile("1001.wsc")[1];
  ASSERT_EQ(Print(o, 0, NoPrintDate), DocumentPrinted);
  EXPECT_EQ(plat::ListFiles(homeDir + "/pdf", "*.pdf").size(), 3u);
  EXPECT_EQ(kit::ReadRecordFile("1001.wsc")[1], before);

  // A work order is never dated by printing.
  kit::Document wo = Invoice();
  wo.kind = 'o';
  wo.number = "900001";
  Opened w = WriteAndOpen(wo);
  ASSERT_EQ(Print(w), DocumentPrinted);
  EXPECT_EQ(GetField(StoredHeader("900001"), DocPrintDates), "");
}

// Three ways to end without a printed page: the options dialog cancelled, a printer error, and a
// cancel during printing. The first has its own result code; the other two both return
// DocumentNotPrinted.
TEST_F(DocPrintTest, AJobThatFailsOrIsCancelledRecordsNoDate) {
  Opened o = WriteAndOpen(Invoice());
  // The options dialog cancelled: nothing printed, askOptions 0.
  ut::Click(2, "Print Options");
  int ask = 1;
  EXPECT_EQ(PrintDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle, ask), DocumentPrintOptionsCancelled);
  EXPECT_EQ(ask, 0);
  EXPECT_TRUE(plat::ListFiles(homeDir + "/pdf", "*.pdf").empty());

  // The printer refuses the job.
  plat::PrintCaps caps;
  // A page of 8 by 11 inches at 600 dots per inch.
  caps.logPixelsX = caps.logPixelsY = 600;
  caps.physicalWidth = 600 * 8;
  caps.physicalHeight = 600 * 11;
  plat::InstallRecordingPrinter("Broken", caps);
  plat::SetRecordingPrinterAsDefault("Broken");
  // SetUp stored the PDF printer in this setting, so the recording printer has to be named here as
  // well.
  WriteSetting("/prn", "Broken");
  plat::SetRecordingPrinterFailure("Broken", "startpage");
  ut::Click(1, "Print Options");
  EXPECT_EQ(Print(o, 1), DocumentNotPrinted);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "");
  // The engine said so in its own words; the document says nothing of its own.
  messages.clear();

  // The job cancelled in the engine's progress window.
  plat::SetRecordingPrinterFailure("Broken", "");
  ut::Click(1, "Print Options");
  ut::Click(2, "Printing Tax Invoice: 100001");
  EXPECT_EQ(Print(o, 1), DocumentNotPrinted);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "");
  messages.clear();
}

// No click is queued for the options dialog: the in-use question comes first, and declining it
// must end the call before any options are asked for.
TEST_F(DocPrintTest, ADocumentInUseElsewhereAsksWithItsKindWord) {
  kit::Document q = Invoice();
  q.kind = 'u';
  q.number = "900002";
  Opened o = WriteAndOpen(q);
  AddNetworkLock("900002");
  // 7 is the answer No, which makes the call return DocumentPrintDeclined.
  messageAnswers = {7};
  int ask = 1;
  EXPECT_EQ(PrintDocument("1001.wsc", o.header, o.notes, o.lines, o.client, o.vehicle, ask), DocumentPrintDeclined);
  // Declining leaves the flag set, unlike cancelling the options dialog, which clears it.
  EXPECT_EQ(ask, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Quote 900002 is currently in use. Continue anyway?");
  EXPECT_TRUE(plat::ListFiles(homeDir + "/pdf", "*.pdf").empty());
  RemoveNetworkLock("900002");
}

TEST_F(DocPrintTest, TheFooterNoteStandsAboveThePageBottom) {
  // The first letter of a record tells its type. The first record with n is the note, a later one
  // is not read, and the z record must survive a rewrite.
  WriteRecords("Invoice.wsd", {"zkeep", "nThank you" + S + "Come again", "nignored"});
  EXPECT_EQ(ReadInvoiceDefaultNote(), "Thank you" + S + "Come again");
  Opened o = WriteAndOpen(Invoice());
  std::vector<std::string> r = kit::ReadRecordFile("Print.prn");
  ASSERT_TRUE(WriteDocumentPrintFile("Print.prn", o.header, o.notes, o.lines, o.client, o.vehicle, {}, 60, 4000));
  r = kit::ReadRecordFile("Print.prn");
  size_t at = 0;
  while (at < r.size() && r[at].find("\x86" "B") == std::string::npos) ++at;
  ASSERT_LT(at, r.size());
  // The note sits between two \x86- codes with one record per note line, and the page end follows
  // directly after it.
  EXPECT_EQ(r[at], "\x86" "F10\x86" "B 6\x86-");
  EXPECT_EQ(r[at + 1], "\x86L02Thank you");
  EXPECT_EQ(r[at + 2], "\x86L02" "Come again");
  EXPECT_EQ(r[at + 3], "\x86-");
  EXPECT_EQ(r[at + 4], "\x86P3");

  ASSERT_EQ(Print(o), DocumentPrinted);
  EXPECT_NE(PdfText().find("Come again"), std::string::npos);

  // Written back: the note first, the other records kept, every old note gone.
  ASSERT_TRUE(WriteInvoiceDefaultNote(""));
  // An empty note is still stored, as a bare "n", so the record remains while its text is gone.
  EXPECT_EQ(kit::ReadRecordFile("Invoice.wsd"), (std::vector<std::string>{"n", "zkeep"}));
  EXPECT_EQ(ReadInvoiceDefaultNote(), "");
}

// The first run starts without a stored note and saves with button 1. The second types more text
// but leaves with button 2, so the stored note must stay as it was.
TEST_F(DocPrintTest, DefaultNotesAreEditedInTheNotesEditor) {
  ut::TypeText(101, "Pay within 14 days", "Notes - Invoice Default");
  ut::Click(1, "Notes - Invoice Default");
  EditDefaultInvoiceNotes();
  EXPECT_EQ(kit::ReadRecordFile("Invoice.wsd"), (std::vector<std::string>{"nPay within 14 days"}));
  ut::TypeText(101, " changed", "Notes - Invoice Default");
  ut::Click(2, "Notes - Invoice Default");
  EditDefaultInvoiceNotes();
  EXPECT_EQ(ReadInvoiceDefaultNote(), "Pay within 14 days");
}

// Three batches run on the same two invoices, and the PDF count carries over: two files after the
// first, one more from the second, none from the third.
TEST_F(DocPrintTest, ABatchAsksForTheOptionsOnceAndDatesWhatPrinted) {
  kit::Document a = Invoice(), b = Invoice();
  b.number = "100003";
  kit::ClientFile c;
  c.vehicles = {kit::Vehicle{}};
  c.documents = {a, b};
  kit::WriteClientFile(c);
  RebuildIndexes();
  int optionDialogs = 0;
  bool progressSeen = false;
  auto count = [&] { ++optionDialogs; };
  auto progress = [&] {
    for (const ut::DialogInfo& d : ut::OpenDialogs())
      if (d.title == "Print Invoice") progressSeen = true;
  };
  At(&count, "Print Options");
  ut::Click(103, "Print Options");
  ut::Click(1, "Print Options");
  At(&progress);
  // Two parallel lists: the file at each position belongs to the number at the same position, so
  // the file name is repeated for two invoices in one file.
  const std::string files = "1001.wsc" + S + "1001.wsc", numbers = "100001" + S + "100003";
  EXPECT_EQ(PrintInvoices(files, numbers), InvoicesPrinted);
  EXPECT_EQ(optionDialogs, 1);
  EXPECT_EQ(plat::ListFiles(homeDir + "/pdf", "*.pdf").size(), 2u);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "20240315");
  EXPECT_EQ(GetField(StoredHeader("100003"), DocPrintDates), "20240315");
  // The choice made in the dialog is kept here for the documents that follow, which is why the
  // second invoice did not ask again.
  EXPECT_TRUE(DocumentPrintJobOptions.combineLabour);

  // The first skipped at the in-use question: the second prints with the options chosen last.
  AddNetworkLock("100001");
  // Declining skips one document but not the batch: the second invoice gets its second date, the
  // first keeps its single one, and the result is InvoicesPartlyPrinted.
  messageAnswers = {7};
  EXPECT_EQ(PrintInvoices(files, numbers), InvoicesPartlyPrinted);
  EXPECT_EQ(GetField(StoredHeader("100001"), DocPrintDates), "20240315");
  EXPECT_EQ(GetField(StoredHeader("100003"), DocPrintDates), "20240315,20240315");
  RemoveNetworkLock("100001");
  (void)progressSeen;

  // The options cancelled: the batch stops before its first document.
  ut::Click(2, "Print Options");
  EXPECT_EQ(PrintInvoices(files, numbers), InvoicesNotPrinted);
  EXPECT_EQ(plat::ListFiles(homeDir + "/pdf", "*.pdf").size(), 3u);
}

// The work order stands between the two invoices and shares a number with the second, so matching
// by number alone would date the wrong record.
TEST_F(DocPrintTest, ABatchWritesOnlyThePrintDatesAndLeavesTheIndexAlone) {
  kit::Document a = Invoice(), b = Invoice(), wo = Invoice();
  b.number = "100003";
  wo.kind = 'o';
  wo.number = "100003";  // another kind of the same number is another document
  kit::ClientFile c;
  c.vehicles = {kit::Vehicle{}};
  c.documents = {a, wo, b};
  kit::WriteClientFile(c);
  RebuildIndexes();
  const std::string index = ReadWholeFile("Index");
  const std::string stored = ReadWholeFile("1001.wsc");
  std::vector<std::string> before = kit::ReadRecordFile("1001.wsc");
  // The order differs from the file and 100003 is listed twice, so that invoice gets two dates
  // from a single call.
  ASSERT_TRUE(RecordPrintDates("1001.wsc", {"100003", "100001", "100003"}));
  std::vector<std::string> after = kit::ReadRecordFile("1001.wsc");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    std::string dates = GetField(MainPart(after[i]), DocPrintDates);
    if (after[i][0] == 'i' && GetField(after[i], 2) == "100001") EXPECT_EQ(dates, "20240315");
    else if (after[i][0] == 'i') EXPECT_EQ(dates, "20240315,20240315");
    else EXPECT_EQ(after[i], before[i]);
    // Nothing else of the document changes, and it stays where it stood.
    if (after[i][0] == 'i') EXPECT_EQ(after[i].substr(after[i].find('\x87')), before[i].substr(before[i].find('\x87')));
  }
  EXPECT_EQ(ReadWholeFile("Index"), index);
  EXPECT_NE(ReadWholeFile("1001.wsc"), stored);
  // Numbers no longer on file change nothing.
  const std::string now = ReadWholeFile("1001.wsc");
  // Finding no match counts as success, not as a failure.
  EXPECT_TRUE(RecordPrintDates("1001.wsc", {"123456"}));
  EXPECT_EQ(ReadWholeFile("1001.wsc"), now);
}

TEST_F(DocPrintTest, ThePrintAndEmailDatesBox) {
  FieldArray h(16);
  h[1] = "i20240315";
  h[2] = "100001";
  std::string client = "Smith" + S + "John";
  PrintEmailDatesBox never = BuildPrintEmailDates('i', client, JoinRecord(h));
  EXPECT_EQ(never.values, "John Smith\r\n\r\n100001\r\n\r\nNever\r\n\r\nNever");
  EXPECT_EQ(never.labels, "Client:\r\n\r\nInvoice:\r\n\r\nPrinted:\r\n\r\nEmailed:");
  EXPECT_EQ(never.width, 4 * 14 + 50);
  EXPECT_EQ(never.height, 10 * 1 + 90);

  h[10] = "20240315,20240316";
  // Stamps are year, month, day, hour and minute. Empty pieces around the outer commas are
  // dropped, and "bad" is left out of the text.
  h[15] = ",202403151205,bad,202403160040,";
  // The kind argument decides the label: 'q' gives Tax Adjust although the header field still
  // begins with i.
  PrintEmailDatesBox box = BuildPrintEmailDates('q', client, JoinRecord(h));
  EXPECT_EQ(box.values,
            "John Smith\r\n\r\n100001\r\n\r\nMar 15, 2024\r\nMar 16, 2024\r\n\r\n"
            "Mar 15, 2024 at 12:05 pm\r\nMar 16, 2024 at 12:40 am");
  // One more line break than in the first box moves Emailed down past the second print date.
  EXPECT_EQ(box.labels, "Client:\r\n\r\nTax Adjust:\r\n\r\nPrinted:\r\n\r\n\r\nEmailed:");
  // The longest line, "Mar 15, 2024 at 12:05 pm", has 24 characters, which gives 146.
  EXPECT_EQ(box.width, 4 * 24 + 50);
  // Two print dates and three stamps, less one, make 4 and so a height of 130.
  EXPECT_EQ(box.height, 10 * (2 + 3 - 1) + 90);  // the skipped stamp counts

  EXPECT_EQ(EmailStampText("202403151305"), "Mar 15, 2024 at 1:05 pm");
  EXPECT_EQ(EmailStampText("202403151159"), "Mar 15, 2024 at 11:59 am");
  // Eleven digits instead of twelve: an incomplete stamp gives an empty text.
  EXPECT_EQ(EmailStampText("20240315120"), "");
}

}  // namespace
