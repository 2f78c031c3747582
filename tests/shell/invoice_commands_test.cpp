// The Invoice menu's register, printing, print dates and default notes, reached through the
// dispatcher with the command table's arguments, and the deletion of a work order or quote.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "documents/docmenu.h"
#include "documents/doceditor_state.h"
#include "documents/numbering.h"
#include "documents/docprint.h"
#include "documents/invoiceregister.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/documents_kit.h"
#include "support/pdftext.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Writes small client files, drives the menu commands with queued input and compares the rows, PDF
// text or records that result. The clock is fixed so that print dates are predictable, and the PDF
// directory is global, so tear-down gives both back. Since the files are written directly, the
// indexes are rebuilt before a command or a deletion relies on them. S separates the fields in the
// expected rows.
const std::string S(1, '\x86');

class InvoiceCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // The "Mar 15, 2024" expected in the print dates box comes from this clock.
    plat::SetClockForTest({2024, 3, 15, 10, 0, 0, 0, 5});
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
    // These options are global, so a choice made in an earlier test would otherwise carry over
    // into this one.
    DocumentPrintJobOptions = PrintOptions();
    messages.clear();
    messageAnswers.clear();
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
  // Builds an invoice with a single line of quantity 1 priced at the total, so that line and total
  // agree.
  static kit::Document Inv(const std::string& number, const std::string& date, const std::string& total) {
    kit::Document d;
    d.kind = 'i';
    d.number = number;
    d.date = date;
    d.rego = "ABC123";
    d.total = total;
    d.lines = {kit::Line("p", "X", total, "1")};
    return d;
  }
  // 1001 Smith: three invoices; 1002 a soft-deleted client with one; 1003 none.
  void WriteRegisterData() {
    // Name and client are left at their defaults, which the expected rows show as 1001.wsc and
    // John Smith.
    kit::ClientFile a;
    // 100010 is written before 100002 with the same date, so rows left in file order would fail
    // the sorting check.
    a.documents = {Inv("100010", "20240301", "50.00"), Inv("100002", "20240301", "20.00"),
                   Inv("100003", "20240630", "30.00")};
    kit::ClientFile b;
    b.name = "1002.wsc";
    b.client.surname = "Gone";
    b.client.first = "Mary";
    b.documents = {Inv("100004", "20240101", "40.00")};
    kit::ClientFile c;
    c.name = "1003.wsc";
    c.client.surname = "Empty";
    for (kit::ClientFile* f : {&a, &b, &c}) kit::WriteClientFile(*f);
    std::vector<std::string> records = kit::ReadRecordFile("1002.wsc");
    // The client is the file's first record, and changing its letter to 'N' marks it as deleted
    // while its invoice stays in the file.
    records[0][0] = 'N';
    kit::WriteRecordFile("1002.wsc", records);
    RebuildIndexes();
  }
};

TEST_F(InvoiceCommandsTest, EveryCommandHasItsHandler) {
  for (int id : {305, 307, 308, 317}) {
    // Catches an id that is missing from the table, which the loop alone would pass over.
    bool found = false;
    for (const CommandEntry& e : CommandTable()) {
      if (e.kind != Item || e.id != id) continue;
      found = true;
      ASSERT_NE(e.handler, nullptr) << id;
      EXPECT_NE(FindCommandHandler(e.handler), nullptr) << id << " " << e.handler;
    }
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(InvoiceCommandsTest, TheRegisterListsThePeriodInDateAndNumberOrder) {
  WriteRegisterData();
  ut::DialogInfo seen, editor;
  std::string header, columns;
  auto look = [&] {
    seen = ut::OpenDialogs().back();
    // Header and columns are read through live window handles, so this must happen here and not
    // after the dispatch.
    header = HeaderLabelText(ut::FindControl(seen, 101)->hwnd);
    columns = ListColumns(seen.hwnd);
  };
  auto lookEditor = [&] { editor = ut::OpenDialogs().back(); };
  ut::TypeText(101, "1/3/2024", "Date Range - Invoice Register");
  ut::TypeText(102, "30/6/2024", "Date Range - Invoice Register");
  ut::Click(1, "Date Range - Invoice Register");
  At(&look, "Invoice Register");
  // The queue follows the windows: row 1 is opened with 112, the editor is closed, and then the
  // register behind it.
  ut::PickRow(102, 1, "Invoice Register");
  ut::Click(112, "Invoice Register");
  At(&lookEditor, "Invoice");
  ut::Click(2, "Invoice");
  ut::Click(2, "Invoice Register");
  DispatchMenuCommand(305);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(seen.width, 390);
  EXPECT_EQ(seen.height, 285);
  const ut::ControlInfo* list = ut::FindControl(seen, 102);
  ASSERT_NE(list, nullptr);
  // The ends of the period belong to it; equal dates in the text order of their numbers.
  std::vector<std::string> expected = {
      "/20240301" + S + "100002" + S + "ABC123" + S + "20.00" + S + "John Smith\x87" "1001.wsc",
      "/20240301" + S + "100010" + S + "ABC123" + S + "50.00" + S + "John Smith\x87" "1001.wsc",
      "/20240630" + S + "100003" + S + "ABC123" + S + "30.00" + S + "John Smith\x87" "1001.wsc"};
  // Guards the next line, which steps back three items from the end.
  ASSERT_GE(list->items.size(), 3u);
  // Taking the last three leaves out whatever rows the list shows before the data; the next test
  // skips blank rows for the same reason.
  std::vector<std::string> rows(list->items.end() - 3, list->items.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(columns, "65C,50R,50R,60R,250");
  EXPECT_EQ(header, "Date" + S + "Invoice" + S + "Rego" + S + "Total" + S + "Client");
  bool period = false;
  for (const ut::ControlInfo& c : seen.controls)
    if (c.text == "Period:  1 / 3 / 2024 -- 30 / 6 / 2024") period = true;
  EXPECT_TRUE(period);
  // The invoice opens view-only: the narrow window, no Save.
  EXPECT_EQ(editor.title, "Invoice");
  EXPECT_EQ(editor.width, 445);
  EXPECT_EQ(ut::FindControl(editor, 142), nullptr);
  // Row 1 is 100010, since 100002 sorts before it as text.
  EXPECT_NE(ut::FindControl(editor, EditorNumberLabel)->text.find("100010"), std::string::npos);
}

TEST_F(InvoiceCommandsTest, AnOpenPeriodListsEveryInvoiceDeletedClientsIncluded) {
  WriteRegisterData();
  ut::DialogInfo seen;
  auto look = [&] { seen = ut::OpenDialogs().back(); };
  // Accepting the dates untouched leaves the period open at both ends, shown as "All".
  ut::Click(1, "Date Range - Invoice Register");
  At(&look, "Invoice Register");
  ut::Click(2, "Invoice Register");
  DispatchMenuCommand(305);
  std::vector<std::string> rows;
  ut::ControlInfo list = *ut::FindControl(seen, 102);
  for (const std::string& r : list.items)
    if (!r.empty()) rows.push_back(r);
  ASSERT_EQ(rows.size(), 4u);
  // The literal is split after \x87 because a hex escape takes in all hex digits that follow, and
  // 1002 would become part of it. This oldest invoice comes first although its client is deleted.
  EXPECT_EQ(rows[0], "/20240101" + S + "100004" + S + "ABC123" + S + "40.00" + S + "Mary Gone\x87" "1002.wsc");
  bool all = false;
  for (const ut::ControlInfo& c : seen.controls)
    if (c.text == "Period:  All") all = true;
  EXPECT_TRUE(all);

  // Nothing in the period; then no client file at all.
  ut::TypeText(101, "1/1/2020", "Date Range - Invoice Register");
  ut::TypeText(102, "31/12/2020", "Date Range - Invoice Register");
  // Nothing is queued for the register itself: with no rows, the message comes in its place.
  ut::Click(1, "Date Range - Invoice Register");
  DispatchMenuCommand(305);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Invoices found in selected period");
  for (const char* f : {"1001.wsc", "1002.wsc", "1003.wsc"}) plat::DeleteFile(f);
  // No date input is queued this time, because missing client files are reported before the dates
  // are asked for.
  DispatchMenuCommand(305);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "No client files found");
}

TEST_F(InvoiceCommandsTest, TheRegisterOverManyFilesShowsItsProgress) {
  // Twelve files, 1001 to 1012, with one invoice each, so the scan must return 12 rows.
  for (int i = 0; i < 12; ++i) {
    kit::ClientFile c;
    c.name = std::to_string(1001 + i) + ".wsc";
    c.documents = {Inv(std::to_string(100001 + i), "20240301", "10.00")};
    kit::WriteClientFile(c);
  }
  std::vector<std::string> rows;
  bool shown = false;
  auto look = [&] {
    for (const ut::DialogInfo& d : ut::OpenDialogs())
      if (d.title == "Invoice Register") shown = true;
  };
  // Queued without a title, so that it runs in the progress window that opens during the scan.
  At(&look);
  // Dates are compared as text, so "" and "99999999" enclose any eight-digit date.
  ASSERT_EQ(CollectInvoiceRegister(RegisterClientFiles(), "", "99999999", rows), RegisterScanned);
  EXPECT_EQ(rows.size(), 12u);
  EXPECT_TRUE(shown);
}

TEST_F(InvoiceCommandsTest, PrintInvoiceDatesThePrintedInvoiceAndTheBoxShowsIt) {
  WriteRegisterData();
  ut::TypeText(101, "100003", "Print Invoice");
  ut::Click(1, "Print Invoice");
  // The printing must come first: it records the date that the second half of the test looks for.
  ut::Click(1, "Print Options");
  DispatchMenuCommand(307);
  EXPECT_TRUE(messages.empty());
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(PageText(pdf, 1).find("TAX INVOICE: 100003"), std::string::npos);

  ut::DialogInfo box;
  auto look = [&] { box = ut::OpenDialogs().back(); };
  ut::TypeText(101, "100003", "Invoice Print Dates");
  ut::Click(1, "Invoice Print Dates");
  At(&look, "Print / Email Dates");
  ut::Click(1, "Print / Email Dates");
  DispatchMenuCommand(308);
  EXPECT_EQ(box.title, "Print / Email Dates");
  bool dated = false, labelled = false;
  for (const ut::ControlInfo& c : box.controls) {
    // Both texts must be in the same control: the print date from the fixed clock, and "Never"
    // because the invoice was not e-mailed.
    if (c.text.find("Mar 15, 2024") != std::string::npos && c.text.find("Never") != std::string::npos) dated = true;
    if (c.text.find("Printed:") != std::string::npos && c.text.find("Emailed:") != std::string::npos) labelled = true;
  }
  EXPECT_TRUE(dated);
  EXPECT_TRUE(labelled);
  EXPECT_EQ(ut::FindControl(box, 1)->text, "&Ok");
}

TEST_F(InvoiceCommandsTest, DefaultNotesAreWrittenToTheInvoiceFile) {
  ut::TypeText(101, "Thank you for your business", "Notes - Invoice Default");
  ut::Click(1, "Notes - Invoice Default");
  DispatchMenuCommand(317);
  // The note is stored as the file's single record, with the letter n before the typed text.
  EXPECT_EQ(kit::ReadRecordFile("Invoice.wsd"), (std::vector<std::string>{"nThank you for your business"}));
}

TEST_F(InvoiceCommandsTest, DeletingAQuoteRemovesEveryCopyOfIt) {
  kit::ClientFile a;
  kit::Document q;
  q.kind = 'u';
  q.number = "900005";
  kit::Document keep = q;
  keep.number = "900006";
  kit::Document wo = q;
  wo.kind = 'o';
  // The quote is stored twice, beside another quote and a work order with the same number, so
  // removal must match kind and number and must not stop at the first hit.
  a.documents = {q, keep, q, wo};
  kit::WriteClientFile(a);
  RebuildIndexes();

  // 7 is No, which keeps the document: the client and four documents make the 5 records checked
  // below.
  messageAnswers = {7};
  EXPECT_EQ(DeleteDocumentRecord("1001.wsc", 'u', "900005"), DocumentKept);
  EXPECT_EQ(kit::ReadRecordFile("1001.wsc").size(), 5u);

  // Drops the refused question, so that the question and the confirmation of the second try are
  // counted alone.
  messages.clear();
  messageAnswers = {6};
  EXPECT_EQ(DeleteDocumentRecord("1001.wsc", 'u', "900005"), DocumentDeleted);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Delete Quote 900005?");
  EXPECT_EQ(messages[0].buttons, "yn");
  EXPECT_EQ(messages[1].text, "Quote deleted");
  std::vector<std::string> left = kit::ReadRecordFile("1001.wsc");
  // The client, quote 900006 and the work order remain; both copies of 900005 are gone.
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(GetField(left[1], 2), "900006");
  EXPECT_EQ(left[2][0], 'o');  // the work order of that number is another document
  // The index no longer offers the quote; the work order stays in it.
  EXPECT_FALSE(IndexHoldsDocumentNumber("u", "900005"));
  EXPECT_TRUE(IndexHoldsDocumentNumber("u", "900006"));
  EXPECT_TRUE(IndexHoldsDocumentNumber("o", "900005"));
}

}  // namespace
