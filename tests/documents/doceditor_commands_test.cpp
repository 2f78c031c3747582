// The editor's commands on the whole document, driven as a user drives them: a work order built,
// saved and finalised into an invoice (the date question across a tax-rate change), Convert
// Quote, Orders, Unlock with its warnings and password, the vehicle's notes, Quit with and
// without changes, the stock after each path, and a finalise whose write fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "core/dates.h"
#include "core/inuse.h"
#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/doceditor.h"
#include "documents/docmenu.h"
#include "documents/docprint.h"
#include "documents/docstore.h"
#include "documents/editorhooks.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/doceditor_actions.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {

// The two arguments of one call to the payment hook, kept by value so that a test can compare them
// after the editor has closed.
struct PaymentCall {
  std::string clientFile, rego;
};
// RecordPayment appends here and Reset empties it, so the size is the number of payment dialogs
// asked for in the current case. A finalise that was stopped or failed must leave it empty.
std::vector<PaymentCall> g_payments;
void RecordPayment(const std::string& clientFile, const std::string& rego) { g_payments.push_back({clientFile, rego}); }

// A copy of what a document window showed at one moment. The values are copied out because the
// window has closed by the time the test checks them. The flags start as false and the texts
// empty, so a snapshot that was never taken does not pass for a window that was seen.
struct Seen {
  std::string title, numberCaption, number, order, date, totals, comments;
  int width = 0;
  std::vector<std::string> rows;
  bool hasFinalise = false, hasDelete = false, hasOrders = false, hasUnlock = false;
  std::string finaliseCaption, deleteCaption;
  bool saveShown = false, notesShown = false, editHeader = false;

  // Static with a void pointer, so that ut::Call can be given it together with the Seen to fill.
  // It reads the last entry of the open dialogs, which means at least one must be open when it
  // runs.
  static void Take(void* p) {
    Seen& s = *static_cast<Seen*>(p);
    const ut::DialogInfo d = ut::OpenDialogs().back();
    s.title = d.title;
    s.width = d.width;
    // A control that is not in the window gives "(none)", which a test can tell from a control
    // that is there with no text.
    auto text = [&](int id) {
      const ut::ControlInfo* c = ut::FindControl(d, id);
      return c ? c->text : std::string("(none)");
    };
    s.numberCaption = text(901);
    s.number = text(101);
    s.order = text(102);
    s.date = text(103);
    s.comments = text(114);
    s.finaliseCaption = text(150);
    s.deleteCaption = text(143);
    // These four flags tell whether the button exists at all. Save and Notes below must also be
    // visible to count, so a hidden button and an absent one both give false there.
    s.hasFinalise = ut::FindControl(d, 150) != nullptr;
    s.hasDelete = ut::FindControl(d, 143) != nullptr;
    s.hasOrders = ut::FindControl(d, 152) != nullptr;
    s.hasUnlock = ut::FindControl(d, 149) != nullptr;
    const ut::ControlInfo* save = ut::FindControl(d, 142);
    s.saveShown = save && save->visible;
    const ut::ControlInfo* notes = ut::FindControl(d, 153);
    s.notesShown = notes && notes->visible;
    const ut::ControlInfo* header = ut::FindControl(d, 120);
    s.editHeader = header && header->enabled;
    // The list and the totals bar are copied only when the window has them; otherwise rows and
    // totals keep their empty defaults. The totals text is read through the bar's window handle,
    // not from the text of the control.
    if (const ut::ControlInfo* list = ut::FindControl(d, 112)) s.rows = list->items;
    if (const ut::ControlInfo* bar = ut::FindControl(d, 113)) s.totals = HeaderLabelText(bar->hwnd);
  }
};

// Gives each test a home directory with the same clients, parts and tax history. A test first
// queues clicks, typing and snapshots with the window title they wait for, then fills
// messageAnswers, and then makes the blocking call that opens the editor. The queue has to come
// first because that call returns only when the editor is closed.
class EditorCommandsTest : public UiTest {
 protected:
  // The base SetUp runs first because homeDir is used below. The data is written last, by Reset,
  // which a test with a table of cases calls again before each case.
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // Tests choose parts by row number, so a sort column left from an earlier test would make them
    // pick another part.
    PickerSortColumn.clear();
    DocumentEditorHooks hooks;
    // With this hook in place a finalise ends in RecordPayment, where the test can count the
    // calls. No e-mail hook is set here, so the message after a finalise has just the OK button.
    hooks.paymentAfterFinalise = RecordPayment;
    SetDocumentEditorHooks(hooks);
    today = TodayYmd();
    // Printing goes to PDF files in this directory, which is where PdfCount looks for them.
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
    Reset();
  }
  // The process-wide overrides for PDF output, file faults, password cost and hooks are put back
  // before the base class takes the fixture down, so they do not reach the next test.
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    plat::ClearFileFaultsForTest();
    SetPasswordHashCostForTest(0, 0);
    SetDocumentEditorHooks(DocumentEditorHooks());
    UiTest::TearDown();
  }
  // The data every case starts from, written again for each case of a table.
  void Reset() {
    plat::ClearFileFaultsForTest();
    StorePassword("");
    // The in-use marks are kept in this file. A mark left by an earlier case would bring up an
    // extra question in the next one and shift the answers by one place.
    plat::DeleteFile("Network");
    // Built afresh because the lines below change the totals of the first document.
    clients = kit::StandardClients();
    // The work order dated at 10 %: 2 x 12.50 and 1.5 h x 90.00, its totals as the editor stored them.
    clients[0].documents[0].total = "176.00";
    // The lines come to 25.00 + 135.00 = 160.00, so 10 % gives 16.00 of tax and a total of 176.00.
    // At 15 % the same lines give 24.00 and 184.00, which the date test relies on.
    clients[0].documents[0].tax = "16.00";
    for (const kit::ClientFile& c : clients) kit::WriteClientFile(c);
    WriteSetting("gst", kit::TaxHistory);
    // The indexes are made from the client files, so this has to follow the loop that writes them.
    RebuildIndexes();
    // Ten of each part in stock; labour is never stocked. The global chooser lists them in this
    // order (rows 0 to 3).
    WriteRecords("Parts.wsd", {kit::Fields({"p", "A1", "Air filter", "40.00", "ea", "", "20.00"}) + G + "10",
                               kit::Fields({"l", "L1", "Tom", "90.00"}),
                               kit::Fields({"p", "OF1", "Oil filter", "12.50", "ea", "", "6.00"}) + G + "10",
                               kit::Fields({"p", "WB", "Wiper blade", "30.00", "ea", "", "15.00"}) + G + "10"});
    DocumentPrintJobOptions = PrintOptions();
    // Messages and answers pair up by position, so both start empty; an unused answer from the
    // last case would otherwise go to the first message of this one.
    messages.clear();
    messageAnswers.clear();
    g_payments.clear();
  }
  // The files pile up over the cases of a test, so callers compare the count before and after and
  // do not expect a fixed number.
  size_t PdfCount() { return plat::ListFiles(homeDir + "/pdf", "*.pdf").size(); }
  // The quantity in stock is the first field of a part record's second segment, the part after G
  // in the records Reset writes. A code that is not on file gives "(none)", and labour has no such
  // segment.
  std::string StockOf(const std::string& code) {
    for (const std::string& r : ReadRecords("Parts.wsd"))
      if (GetField(r, 2) == code) return GetField(GetSegment(r, 2), 1);
    return "(none)";
  }
  // The document of that kind and number in the client file, "" when none.
  std::string Stored(char kind, const std::string& number, const std::string& file = "1001.wsc") {
    // The first character of a record is its kind: i for an invoice, o for a work order, u for a
    // quote, q for a tax adjustment. The kind is compared as well as the number because a
    // converted quote keeps its number and only its kind changes.
    for (const std::string& r : kit::ReadRecordFile(file))
      if (r[0] == kind && GetField(r, 2) == number) return r;
    return "";
  }
  // The message texts in the order they appeared. Comparing the whole list also catches a message
  // that should not have come up.
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const CapturedMessage& m : messages) t.push_back(m.text);
    return t;
  }
  std::vector<kit::ClientFile> clients;
  std::string today;
};

// The text the editor's date label shows for a stored date, with the colon and two spaces that its
// other labels have too.
std::string Shown(const std::string& ymd) {
  std::string d = ymd;
  return ":  " + FormatDate(d, 5);
}

}  // namespace

TEST_F(EditorCommandsTest, AWorkOrderBuiltSavedAndFinalisedBecomesTheNextInvoiceAndThePaymentFollowsQuit) {
  Seen built, finalised;
  // This click answers the header dialog that OpenDocument brings up; the actions after it wait
  // for the editor that EditDocument opens.
  ut::Click(1, "New Work Order - Rego ABC123");  // the header, dated today
  // Two of A1 at 40.00 make 80.00 before tax, and 15 % of that is 12.00, hence the 92.00 checked
  // below.
  kit::InsertGlobalPart(0, "2");                           // A1 x 2
  ut::Call(Seen::Take, &built, "Work Order");
  ut::Click(142, "Work Order");
  ut::Click(150, "Work Order");
  ut::Call(Seen::Take, &finalised, "Invoice");
  // The window's title changes from Work Order to Invoice on a finalise, so the Quit has to be
  // queued under the new title.
  ut::Click(2, "Invoice");
  messageAnswers = {1, 6, 1};  // saved; Finalise this Invoice? Yes; Invoice Finalised
  // On the way in the header holds just the kind letter, which asks for a new document.
  // OpenDocument fills it in, and the number is then read from it.
  std::string header("o"), notes, client, vehicle = "ABC123";
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", header, notes, lines, client, vehicle), DocumentOpened);
  // Read before the editor runs, because the finalise gives the document another number and the
  // old one is still needed to look for the work order.
  const std::string workOrder = GetField(header, DocNumber);
  EditDocument("1001.wsc", header, notes, lines, client, vehicle, EditorNewDocument);

  EXPECT_EQ(Texts(), (std::vector<std::string>{"Work Order saved", "Finalise this Invoice?",
                                               "Invoice Finalised - Number 100003"}));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].buttons, "O");  // no e-mail yet
  // Today is past the rate change: 80.00 at 15 %.
  EXPECT_NE(built.totals.find(":Total   $ 92.00"), std::string::npos) << built.totals;
  EXPECT_EQ(finalised.title, "Invoice");
  EXPECT_EQ(finalised.numberCaption, "Invoice");
  EXPECT_EQ(finalised.number, ":  100003");
  EXPECT_FALSE(finalised.hasFinalise);
  EXPECT_FALSE(finalised.hasDelete);
  EXPECT_TRUE(finalised.editHeader);  // an editable work order stays editable until the editor closes
  // One invoice with the work order's number in field 14; the work order is gone.
  EXPECT_EQ(Stored('o', workOrder), "");
  std::string invoice = Stored('i', "100003");
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(GetField(invoice, DocKindDate), "i" + today);
  EXPECT_EQ(GetField(invoice, DocWorkOrderNumber), workOrder);
  EXPECT_EQ(GetField(invoice, DocTotal), "92.00");
  EXPECT_EQ(DocumentLinesOf(invoice).size(), 1u);
  // Quit: no question, the payment dialog for the client and the rego, two filters out of stock.
  ASSERT_EQ(g_payments.size(), 1u);
  EXPECT_EQ(g_payments[0].clientFile, "1001.wsc");
  EXPECT_EQ(g_payments[0].rego, "ABC123");
  EXPECT_EQ(StockOf("A1"), "8");
  // Once the marks of these two numbers are taken off, the file must be gone, which shows that no
  // other mark was left behind.
  EXPECT_TRUE(RemoveNetworkLock("100003"));
  EXPECT_TRUE(RemoveNetworkLock(workOrder));
  EXPECT_FALSE(plat::FileExists("Network"));
}

TEST_F(EditorCommandsTest, TheDateQuestionAtFinaliseAndTheTaxOfTheDateChosen) {
  // One path through the finalise. An empty date stands for today, which is not known when the
  // table is written. The length of answers also tells which messages to expect: a single answer
  // means the date question was never reached.
  struct Case {
    const char* name;
    std::vector<int> answers;  // Finalise? then the date question
    bool dateDialog, cancelDialog;
    bool finalised;
    std::string date, total, tax;
  };
  // The same lines, worth 160.00, are taxed at the rate of the date chosen: 16.00 when the old
  // date stays and 24.00 when today's date is taken. A path that stops must leave the old date and
  // the old tax.
  const std::vector<Case> cases = {
      {"No keeps the work order's date", {6, 7}, false, false, true, kit::DateAtTen, "176.00", "16.00"},
      {"Yes takes today's rate", {6, 6}, true, false, true, "", "184.00", "24.00"},
      {"Yes, then Cancel in the date dialog", {6, 6}, true, true, false, kit::DateAtTen, "176.00", "16.00"},
      {"Cancel at the question", {6, 2}, false, false, false, kit::DateAtTen, "176.00", "16.00"},
      {"No to Finalise this Invoice?", {7}, false, false, false, kit::DateAtTen, "176.00", "16.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    std::string preset;
    Seen after;
    // Reads the date dialog before its button is pressed, to see the date it offers. It captures
    // local variables by reference, which is sound because it runs inside OpenDocumentInEditor,
    // while they are still alive.
    auto lookDate = [&] { preset = ut::FindControl(ut::OpenDialogs().back(), 101)->text; };
    ut::Click(150, "Work Order");
    // The dialog opens only after Yes to the date question. In the other cases these actions would
    // wait for a window that never comes.
    if (c.dateDialog) {
      At(&lookDate, "Invoice Date");
      ut::Click(c.cancelDialog ? 2 : 1, "Invoice Date");
    }
    const std::string title = c.finalised ? "Invoice" : "Work Order";
    ut::Call(Seen::Take, &after, title);
    ut::Click(2, title);
    messageAnswers = c.answers;
    // A finalise that goes through shows one more message, the one with the invoice number, and
    // this answers it.
    if (c.finalised) messageAnswers.push_back(1);
    OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
    const std::string date = c.date.empty() ? today : c.date;
    // The dialog offers today's date in three parts without leading zeros: 20240305 would be shown
    // as 5 / 3 / 2024. Going through stoi drops the zeros of the day and month.
    if (c.dateDialog)
      EXPECT_EQ(preset, std::to_string(std::stoi(today.substr(6, 2))) + " / " +
                            std::to_string(std::stoi(today.substr(4, 2))) + " / " + today.substr(0, 4));
    std::vector<std::string> expected = {"Finalise this Invoice?"};
    if (c.answers.size() > 1) expected.push_back("Work Order Date is not current ... Do you want to change it?");
    if (c.finalised) expected.push_back("Invoice Finalised - Number 100003");
    EXPECT_EQ(Texts(), expected);
    std::string stored = c.finalised ? Stored('i', "100003") : Stored('o', "900001");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(GetField(stored, DocKindDate).substr(1), date);
    EXPECT_EQ(GetField(stored, DocTotal), c.total);
    EXPECT_EQ(GetField(stored, DocTax), c.tax);
    EXPECT_EQ(after.date, Shown(date));
    EXPECT_NE(after.totals.find(":Total   $ " + c.total), std::string::npos) << after.totals;
    // The record of the other kind must not exist: a finalise replaces the work order, and a
    // stopped one creates no invoice.
    EXPECT_EQ(c.finalised ? Stored('o', "900001") : Stored('i', "100003"), "");
    EXPECT_EQ(g_payments.size(), c.finalised ? 1u : 0u);
    // The work order was saved as it stood in every case: its lines at opening and as saved
    // are the same, so stock stays.
    EXPECT_EQ(StockOf("OF1"), "10");
    EXPECT_FALSE(plat::FileExists("Network"));
  }
}

TEST_F(EditorCommandsTest, ConvertQuoteGivesAWorkOrderOfTheSameNumberThatTakesItsPartsFromStock) {
  // The quote with an order number, as the header dialog stores it.
  kit::Document quote = clients[0].documents[1];
  std::string record = kit::DocumentRecordText(quote);
  FieldArray h;
  // The header is the main part of the record. It is split, changed and joined again, and what
  // follows it, the lines and notes, is put back unchanged from the original text.
  SplitRecord(MainPart(record), h);
  // A record may end before this field, so the array is first made long enough for the index to
  // exist.
  h.resize(DocOrderNumber + 1);
  h[DocOrderNumber] = "PO-77";
  std::vector<std::string> records = kit::ReadRecordFile("1001.wsc");
  for (std::string& r : records)
    if (r[0] == 'u') r = JoinRecord(h) + record.substr(MainPart(record).size());
  kit::WriteRecordFile("1001.wsc", records);
  Seen before, after;
  ut::Call(Seen::Take, &before, "Quote");
  // The button that finalises a work order is the one that converts a quote; the control number is
  // the same and its caption differs.
  ut::Click(150, "Quote");
  ut::Call(Seen::Take, &after, "Work Order");
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900002", EditorEdit);
  EXPECT_EQ(before.finaliseCaption, "Convert Q&uote");
  EXPECT_EQ(before.order, ":  PO-77");
  EXPECT_EQ(after.title, "Work Order");
  EXPECT_EQ(after.numberCaption, "Job #");
  EXPECT_EQ(after.number, ":  900002");
  // The conversion drops the quote's order number, both in the window and, as checked below, in
  // the stored record. The date is kept.
  EXPECT_EQ(after.order, ":  ");
  EXPECT_EQ(after.finaliseCaption, "&Finalise");
  EXPECT_EQ(after.deleteCaption, "Delete Work Order");
  EXPECT_FALSE(after.hasOrders);  // not until the work order is opened again
  EXPECT_TRUE(messages.empty());  // Quit asks nothing
  EXPECT_EQ(Stored('u', "900002"), "");
  std::string wo = Stored('o', "900002");
  ASSERT_FALSE(wo.empty());
  EXPECT_EQ(GetField(wo, DocOrderNumber), "");
  EXPECT_EQ(GetField(wo, DocKindDate), "o" + kit::DateAtTen);
  // The quote had no lines at opening: all its parts leave stock now.
  EXPECT_EQ(StockOf("WB"), "9");
}

TEST_F(EditorCommandsTest, OrdersAndAStoppedFinaliseSaveAndQuitMovesTheStockOfThatSave) {
  struct Case {
    int button;
    std::vector<int> answers;
    std::string said;
  };
  // Each button saves the document before it goes on, so stopping there still leaves the new
  // quantity on file. Answer 7 is No to the finalise; answer 1 just closes the message about
  // orders.
  const Case cases[] = {{152, {1}, "There are no Unreceipted Items assigned to this Work Order"},
                        {150, {7}, "Finalise this Invoice?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Reset();
    // The oil filters from 2 to 5, then the button, then Quit.
    ut::PickRow(112, 0, "Work Order");
    ut::Click(124, "Work Order");
    ut::TypeText(105, "5");
    // No title is given, so the click goes to the line dialog that is in front at that point.
    ut::Click(1);
    ut::Click(c.button, "Work Order");
    ut::Click(2, "Work Order");
    messageAnswers = c.answers;
    OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.said});  // and no save question at Quit
    EXPECT_EQ(GetField(DocumentLinesOf(Stored('o', "900001"))[0], 6), "5");
    // Stock moves by the difference from the lines at opening: 5 - 2 = 3 leave, and 10 becomes 7.
    EXPECT_EQ(StockOf("OF1"), "7");
  }
}

TEST_F(EditorCommandsTest, QuitWithAndWithoutChanges) {
  struct Case {
    const char* name;
    bool saveFirst;
    int answer;  // to the save question; 0 none asked
    std::string question, quantityOnFile, stock;
  };
  // Each case raises the oil filters from 2 to 3 and types into the comments, maybe saving in
  // between (then only the comments are unsaved).
  const Case cases[] = {
      {"Yes saves and moves stock", false, 6, "Save changes to Work Order?", "3", "9"},
      {"No drops the changes", false, 7, "Save changes to Work Order?", "2", "10"},
      {"Saved, then No keeps the saved lines and moves their stock", true, 7, "Save changes to Work Order?", "3", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ut::PickRow(112, 0, "Work Order");
    ut::Click(124, "Work Order");
    ut::TypeText(105, "3");
    ut::Click(1);
    if (c.saveFirst) ut::Click(142, "Work Order");
    ut::TypeText(114, " More", "Work Order");
    ut::Click(2, "Work Order");
    // Saving first shows its own message, which needs an answer ahead of the one for the save
    // question.
    messageAnswers = c.saveFirst ? std::vector<int>{1, c.answer} : std::vector<int>{c.answer};
    OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, c.question);
    if (c.saveFirst) EXPECT_EQ(messages[0].text, "Work Order saved");
    std::string wo = Stored('o', "900001");
    EXPECT_EQ(GetField(DocumentLinesOf(wo)[0], 6), c.quantityOnFile);
    // The comment is typed after any Save, so it reaches the file only with a Yes at Quit.
    EXPECT_EQ(DocumentNotesOf(wo).find("More") != std::string::npos, c.answer == 6);
    EXPECT_EQ(StockOf("OF1"), c.stock);
  }
  // Cancel keeps the editor open; the second Quit is answered No.
  Reset();
  Seen still;
  ut::TypeText(114, "x", "Work Order");
  ut::Click(2, "Work Order");
  // This snapshot waits between the two Quits. It can only be filled if the editor is still open
  // after the Cancel.
  ut::Call(Seen::Take, &still, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {2, 7};
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_EQ(still.title, "Work Order");
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(EditorCommandsTest, ANewWorkOrderQuitWithoutAChangeStillAsksAndNoLeavesNoRecordAndUsesUpItsNumber) {
  ut::Click(1, "New Work Order - Rego ABC123");
  ut::Click(2, "Work Order");
  messageAnswers = {7};
  std::string header("o"), notes, client, vehicle = "ABC123";
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", header, notes, lines, client, vehicle), DocumentOpened);
  const std::string number = GetField(header, DocNumber);
  EditDocument("1001.wsc", header, notes, lines, client, vehicle, EditorNewDocument);
  // A new document has no record yet, so the question is about saving the document itself and not
  // about saving changes to it.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Save Work Order?"});
  EXPECT_EQ(Stored('o', number), "");
  std::string next("o");
  vehicle = "ABC123";
  ut::Click(1, "New Work Order - Rego ABC123");
  ASSERT_EQ(OpenDocument("1001.wsc", next, notes, lines, client, vehicle), DocumentOpened);
  // The second open must not hand out the first number again, even though no record on file
  // carries it.
  EXPECT_NE(GetField(next, DocNumber), number);
}

TEST_F(EditorCommandsTest, UnlockAsksThePasswordWarnsOfPrintsAndOfAChangedTaxRate) {
  // One try at unlocking an invoice: its date, its earlier print dates, whether a password is set
  // and what is typed. The messages in said are compared in full, so an empty list means that
  // neither the unlock nor the Quit asked anything.
  struct Case {
    const char* name;
    std::string date, printDates;
    bool password;
    std::string typed;
    std::vector<int> answers;
    bool unlocked;
    std::vector<std::string> said;
  };
  const std::string warning = "THIS INVOICE HAS PREVIOUSLY BEEN PRINTED" + S +
                              "IT IS ILLEGAL TO ALTER IT IF IT HAS BEEN SENT TO THE CLIENT";
  // Only the invoice dated at the other rate asks about saving at Quit, because unlocking works
  // out its tax again and so changes it. The others unlock without a change.
  const std::vector<Case> cases = {
      {"no password, never printed", kit::DateAtTen, "", false, "", {}, true, {}},
      {"wrong password", kit::DateAtTen, "", true, "nope", {1}, false, {"Incorrect password entered"}},
      {"right password", kit::DateAtTen, "", true, "secret", {}, true, {}},
      {"printed: Cancel", kit::DateAtTen, "20240111", false, "", {2}, false, {warning}},
      {"printed: OK", kit::DateAtTen, "20240111", false, "", {1}, true, {warning}},
      {"the rate has changed", kit::DateAtFifteen, "", false, "", {1, 7}, true,
       {"GST has changed", "Save changes to Invoice?"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    if (c.password) {
      // The cost is set before the password is stored, because the hash is made at that moment.
      SetPasswordHashCostForTest(1, 8192);
      ASSERT_EQ(StorePassword("secret"), 0);
    }
    kit::ClientFile a = clients[0];
    kit::Document& inv = a.documents[2];
    inv.date = c.date;
    // The reference inv points into a.documents, so the text is made before pop_back takes the
    // last document off. The text then goes back into the file through extra, which lets the case
    // add print dates.
    std::string record = kit::DocumentRecordText(inv);
    if (!c.printDates.empty()) {
      FieldArray h;
      SplitRecord(MainPart(record), h);
      h.resize(DocPrintDates + 1);
      h[DocPrintDates] = c.printDates;
      record = JoinRecord(h) + record.substr(MainPart(record).size());
    }
    a.documents.pop_back();
    a.extra = {record};
    kit::WriteClientFile(a);
    Seen locked, after;
    ut::Call(Seen::Take, &locked, "Invoice");
    // The Unlock button is pressed by its Alt key here, not by a click.
    ut::PressAltKey('E', "Invoice");
    if (c.password) {
      ut::TypeText(101, c.typed, "Password");
      ut::Click(1, "Password");
    }
    ut::Call(Seen::Take, &after, "Invoice");
    ut::Click(2, "Invoice");
    messageAnswers = c.answers;
    OpenDocumentInEditor("1001.wsc", "100001", EditorEdit);
    EXPECT_EQ(Texts(), c.said);
    EXPECT_EQ(locked.width, 445);
    EXPECT_TRUE(locked.hasUnlock);
    EXPECT_FALSE(locked.saveShown);
    EXPECT_FALSE(locked.editHeader);
    EXPECT_EQ(locked.rows.size(), 1u);
    // The window is wider once unlocked, 525 against 445, and Save and Notes appear. A refused
    // unlock must leave the locked layout as it was.
    EXPECT_EQ(after.width, c.unlocked ? 525 : 445);
    EXPECT_EQ(after.hasUnlock, !c.unlocked);
    EXPECT_EQ(after.saveShown, c.unlocked);
    EXPECT_EQ(after.notesShown, c.unlocked);
    EXPECT_EQ(after.editHeader, c.unlocked);
    EXPECT_EQ(after.rows.size(), c.unlocked ? 2u : 1u);  // the blank row to add lines
    // The invoice is worth 100.00 before tax, so the window shows 110.00 at 10 % or 115.00 at 15
    // %. The file keeps 110.00 in both cases because nothing was saved.
    if (c.unlocked)
      EXPECT_NE(after.totals.find(":Total   $ " + std::string(c.date == kit::DateAtTen ? "110.00" : "115.00")),
                std::string::npos)
          << after.totals;
    // Nothing was saved: the invoice on file is as it was.
    EXPECT_EQ(GetField(Stored('i', "100001"), DocTotal), "110.00");
  }
}

TEST_F(EditorCommandsTest, AnUnlockedInvoiceTakesTypingAndSavesItsEdits) {
  Seen after;
  ut::PressAltKey('E', "Invoice");
  ut::TypeText(114, "Warranty", "Invoice");
  ut::Call(Seen::Take, &after, "Invoice");
  ut::Click(142, "Invoice");
  ut::Click(2, "Invoice");
  // The single answer closes the saved message. Quit has nothing left to ask, since no change came
  // after the save.
  messageAnswers = {1};
  OpenDocumentInEditor("1001.wsc", "100001", EditorEdit);
  EXPECT_EQ(after.comments, "Warranty");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invoice saved"});
  EXPECT_EQ(DocumentNotesOf(Stored('i', "100001")), "Warranty");
  // Its lines did not change: stock stays.
  EXPECT_EQ(StockOf("A1"), "10");
}

TEST_F(EditorCommandsTest, NotesEditTheVehiclesServiceNotesAndMayAddThemToTheComments) {
  std::string title;
  Seen after;
  auto lookNotes = [&] { title = ut::OpenDialogs().back().title; };
  ut::Click(153, "Work Order");
  // Without a title the look happens in whichever dialog is in front, and the title it reads there
  // is checked below.
  At(&lookNotes);
  ut::TypeText(101, "Timing belt at 100k");
  ut::Click(1);
  ut::Call(Seen::Take, &after, "Work Order");
  // Opens the vehicle's service history and closes it again, after which the work order must still
  // take the Quit.
  ut::Click(151, "Work Order");
  ut::Click(2, "Vehicle Service History");
  ut::Click(2, "Work Order");
  // Yes adds the notes to the comments, and No at Quit drops that change to the work order. The
  // vehicle's own notes are still stored, because they are saved apart from the document.
  messageAnswers = {6, 7};
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_EQ(title, "Notes - Rego ABC123");
  EXPECT_EQ(after.comments, "Check brakes\r\nRotate tyres\r\n\r\nNotes:\r\nTiming belt at 100k");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Add Vehicle Notes to Invoice Text?", "Save changes to Work Order?"}));
  bool stored = false;
  for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
    if (r == "hABC123" + G + "Timing belt at 100k") stored = true;
  EXPECT_TRUE(stored);
}

TEST_F(EditorCommandsTest, AFinaliseWhoseWriteFailsKeepsTheWorkOrderOnFileAndOpen) {
  // Another document's mark keeps the in-use list from emptying, so its rewrite is the one
  // rename before the client file's.
  ASSERT_TRUE(AddNetworkLock("555555"));
  // Lets one rename pass and makes the next one fail. It is queued for the date dialog so that the
  // renames of the earlier save are over and do not count.
  auto inject = [] { plat::InjectFileFaultForTest(plat::CallRename, EIO, 1, 1); };
  Seen after;
  ut::Click(150, "Work Order");
  At(&inject, "Invoice Date");
  ut::Click(1, "Invoice Date");
  ut::Call(Seen::Take, &after, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {6, 6, 1, 7};  // Finalise? Yes; change the date? Yes; the failure; Save changes? No
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  ASSERT_GE(messages.size(), 4u);
  EXPECT_EQ(messages.back().text, "Save changes to Work Order?");
  // A finalise that could not be written must not be announced as done, in whichever message.
  for (const CapturedMessage& m : messages) EXPECT_EQ(m.text.find("Invoice Finalised"), std::string::npos);
  EXPECT_EQ(after.title, "Work Order");
  EXPECT_EQ(after.number, ":  900001");
  EXPECT_TRUE(after.hasFinalise);
  EXPECT_FALSE(Stored('o', "900001").empty());
  EXPECT_EQ(Stored('i', "100003"), "");
  EXPECT_TRUE(g_payments.empty());
  // This removes the other document's mark, the last one in the list, so the file then has to be
  // gone.
  EXPECT_TRUE(RemoveNetworkLock("555555"));
  EXPECT_FALSE(plat::FileExists("Network"));
}

namespace {
// Stands in for the e-mail sender: it stamps the invoice on file, as the sender does once the
// mail program took the message.
void StampOnFile(const std::string& kind, const std::string& number, const std::string& clientFile) {
  // A number in the header, in place of a kind letter, opens the document already on file.
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  // An ASSERT here ends only this helper. The failure is recorded, but the editor that called the
  // hook carries on.
  ASSERT_EQ(OpenDocument(clientFile, header, notes, lines, client, vehicle), DocumentOpened);
  FieldArray h;
  SplitRecord(header, h);
  h.resize(DocEmailStamps + 1);
  // Each stamp is added with a comma in front, so the first one already gives ",202403151205", the
  // text the test looks for.
  h[DocEmailStamps] += ",202403151205";
  header = JoinRecord(h);
  ASSERT_EQ(SaveDocument(clientFile, header, notes, lines, SaveWrite), DocumentSaved);
}
}  // namespace

TEST_F(EditorCommandsTest, TheEmailStampOfAFinalisedInvoiceSurvivesTheEditorsLaterSave) {
  DocumentEditorHooks hooks;
  hooks.paymentAfterFinalise = RecordPayment;
  // With an e-mail hook set, the message after a finalise offers &Email as well, and answer 100
  // picks it.
  hooks.emailDocument = StampOnFile;
  SetDocumentEditorHooks(hooks);
  ut::Click(1, "New Work Order - Rego ABC123");
  kit::InsertGlobalPart(0, "2");
  ut::Click(142, "Work Order");
  ut::Click(150, "Work Order");
  // A line added after the e-mail, saved at Quit.
  ut::Click(122, "Invoice");
  // Row 2 of the chooser is the oil filter. The line makes the invoice differ from the file, so
  // Quit has something to save over the stamped record.
  ut::PickRow(103, 2);
  ut::Click(1);
  ut::TypeText(101, "1");
  ut::Click(1);
  ut::Click(2, "Invoice");
  messageAnswers = {1, 6, 100, 6};  // saved; Finalise? Yes; &Email; Save changes? Yes
  std::string header("o"), notes, client, vehicle = "ABC123";
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", header, notes, lines, client, vehicle), DocumentOpened);
  const std::string workOrder = GetField(header, DocNumber);
  EditDocument("1001.wsc", header, notes, lines, client, vehicle, EditorNewDocument);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[2].buttons, "O,&Email");
  std::string invoice = Stored('i', "100003");
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(DocumentLinesOf(invoice).size(), 2u);  // the editor's save went through
  // The editor opened the document before the stamp was put on file. A save from its own copy of
  // the header alone would lose the stamp.
  EXPECT_EQ(GetField(invoice, DocEmailStamps), ",202403151205");
  EXPECT_EQ(Texts().back(), "Save changes to Invoice?");
  // The marks of both numbers outlive EditDocument here, so they are taken off by hand.
  RemoveNetworkLock("100003");
  RemoveNetworkLock(workOrder);
}

TEST_F(EditorCommandsTest, PrintSavesAnInvoiceWithTodaysPrintDateOnlyWhenItPrinted) {
  struct Case {
    const char* name;
    std::string number;
    int mode;
    bool unlock, cancelOptions;
    bool printed, saved;
    std::vector<std::string> said;  // the second Quit's question, when it asks
  };
  // Only an invoice open for editing is saved by printing, and only when it printed. A work order
  // prints but keeps its change unsaved, and a view-only invoice gets no print date.
  const std::vector<Case> cases = {
      {"an unlocked invoice printed", "100001", EditorEdit, true, false, true, true, {}},
      {"the options cancelled", "100001", EditorEdit, true, true, false, false, {"Save changes to Invoice?"}},
      {"a work order printed", "900001", EditorEdit, false, false, true, false, {"Save changes to Work Order?"}},
      {"an invoice looked at view-only", "100001", EditorViewOnly, false, false, true, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const std::string title = c.number == "100001" ? "Invoice" : "Work Order";
    if (c.unlock) ut::PressAltKey('E', title);
    // An unsaved change, to show whether printing saves the document along with the print date. A
    // view-only window takes no typing.
    if (c.mode != EditorViewOnly) ut::TypeText(114, "Warranty", title);
    ut::Click(148, title);
    ut::Click(c.cancelOptions ? 2 : 1, "Print Options");
    ut::Click(2, title);
    // Used only when Quit asks to save; the cases with an empty said leave it over, and Reset
    // clears it.
    messageAnswers = {7};
    const size_t before = PdfCount();
    OpenDocumentInEditor("1001.wsc", c.number, c.mode);
    EXPECT_EQ(PdfCount() - before, c.printed ? 1u : 0u);
    EXPECT_EQ(Texts(), c.said);
    std::string stored = Stored(c.number == "100001" ? 'i' : 'o', c.number);
    EXPECT_EQ(GetField(stored, DocPrintDates), c.saved ? today : "");
    EXPECT_EQ(DocumentNotesOf(stored) == "Warranty", c.saved);
  }
}

TEST_F(EditorCommandsTest, ALaterSaveKeepsThePrintDate) {
  ut::PressAltKey('E', "Invoice");
  ut::Click(148, "Invoice");
  ut::Click(1, "Print Options");
  ut::TypeText(114, "Checked", "Invoice");
  ut::Click(142, "Invoice");
  ut::Click(2, "Invoice");
  // One answer, for the Save after the comment. The save made by printing shows no message.
  messageAnswers = {1};
  OpenDocumentInEditor("1001.wsc", "100001", EditorEdit);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invoice saved"});
  std::string stored = Stored('i', "100001");
  EXPECT_EQ(GetField(stored, DocPrintDates), today);
  EXPECT_EQ(DocumentNotesOf(stored), "Checked");
}

namespace {
// What the order check reports. Anything but 0 stops a finalise or a delete.
int g_unreceipted = 0;
std::vector<std::string> g_checks;  // mode and the work order the check saw in EditorWorkOrderNumber
int CheckItems(const std::string& clientFile, const std::string& workOrder, int mode) {
  // Notes the global number and not the argument, because the test is about the editor having set
  // that global before it calls the check.
  g_checks.push_back(std::to_string(mode) + " " + EditorWorkOrderNumber);
  // A receipt while the check runs adds a line to the work order in its client file.
  if (mode == CheckForFinalise) {
    std::string header = workOrder, notes, client, vehicle;
    DocumentLines lines;
    OpenDocument(clientFile, header, notes, lines, client, vehicle);
    // The test below finds this line as row 0 of the editor's list, so element 0 of lines is not a
    // row shown there. The insert needs that element to be present.
    lines.insert(lines.begin() + 1, LineWithTotal(kit::Line("p", "WB", "30.00", "1", false, "Wiper blade")));
    SaveDocument(clientFile, header, notes, lines, SaveWrite);
  }
  return g_unreceipted;
}
std::vector<std::string> g_moved;
void MoveReferences(const std::string& workOrder, const std::string& invoice) {
  g_moved.push_back(workOrder + " " + invoice);
}
}  // namespace

TEST_F(EditorCommandsTest, TheOrderCheckRunsWithTheWorkOrderNumberAndItsReceiptsAreReadBack) {
  // Starts from the hooks already installed, so the payment hook of the fixture stays in place.
  DocumentEditorHooks hooks = DocumentEditorHooksInstalled();
  hooks.checkUnreceiptedOrderItems = CheckItems;
  hooks.movePurchaseOrderReferences = MoveReferences;
  SetDocumentEditorHooks(hooks);
  for (int unreceipted : {1, 0}) {
    SCOPED_TRACE(unreceipted);
    Reset();
    SetDocumentEditorHooks(hooks);
    g_unreceipted = unreceipted;
    g_checks.clear();
    g_moved.clear();
    Seen after;
    const std::string title = unreceipted ? "Work Order" : "Invoice";
    ut::Click(150, "Work Order");
    if (!unreceipted) ut::Click(1, "Invoice Date");
    ut::Call(Seen::Take, &after, title);
    ut::Click(2, title);
    // With unreceipted items none of these answers is used, because the check comes before the
    // finalise question.
    messageAnswers = {6, 6, 1};
    OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
    EXPECT_EQ(g_checks, std::vector<std::string>{"0 900001"});
    // The number is set for the length of the check and cleared afterwards.
    EXPECT_TRUE(EditorWorkOrderNumber.empty());
    // The receipted wiper blade is the first line now.
    ASSERT_EQ(after.rows.size(), 4u);
    // Four rows: the wiper blade, the two lines that were there before and the blank row. Without
    // reading the file again the editor would not show the new line, and its next save would lose
    // it.
    EXPECT_EQ(GetField(after.rows[0], 2), "WB");
    if (unreceipted) {
      EXPECT_TRUE(messages.empty());  // the check stopped the finalise
      EXPECT_FALSE(Stored('o', "900001").empty());
      EXPECT_TRUE(g_moved.empty());
    } else {
      EXPECT_EQ(DocumentLinesOf(Stored('i', "100003")).size(), 3u);
      // The references are moved once, from the work order's number to the invoice's, and only
      // after a finalise that went through.
      EXPECT_EQ(g_moved, std::vector<std::string>{"900001 100003"});
    }
    // The receipt's line was not in the lines at opening: Quit takes it from stock.
    EXPECT_EQ(StockOf("WB"), "9");
  }
}

TEST_F(EditorCommandsTest, DeleteAWorkOrderOrAQuote) {
  struct Case {
    const char* name;
    std::string number, title;
    int unreceipted;
    std::vector<int> answers;
    std::vector<std::string> said;
    bool deleted;
    std::string oilFilters;
  };
  // The filters go back by the quantity at opening, 10 + 2 = 12, not by the 5 typed and never
  // saved. A quote never took parts from stock, so deleting it returns none.
  const std::vector<Case> cases = {
      {"a work order: its lines at opening go back to stock", "900001", "Work Order", 0, {6, 1},
       {"Delete Work Order 900001?", "Work Order deleted"}, true, "12"},
      {"No carries on", "900001", "Work Order", 0, {7, 7},
       {"Delete Work Order 900001?", "Save changes to Work Order?"}, false, "10"},
      {"a work order with unreceipted items", "900001", "Work Order", 1, {1, 7},
       {"This Work Order has Unreceipted Purchase Order Items and cannot be Deleted", "Save changes to Work Order?"},
       false, "10"},
      {"a quote moves no stock", "900002", "Quote", 0, {6, 1}, {"Delete Quote 900002?", "Quote deleted"}, true,
       "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    DocumentEditorHooks hooks = DocumentEditorHooksInstalled();
    g_unreceipted = c.unreceipted;
    g_checks.clear();
    // The lambda captures nothing and reads the result from the global. It notes just the mode,
    // which is 1 for a delete where the finalise passes 0.
    hooks.checkUnreceiptedOrderItems = [](const std::string&, const std::string&, int mode) {
      g_checks.push_back(std::to_string(mode));
      return g_unreceipted;
    };
    SetDocumentEditorHooks(hooks);
    // A change first: it is dropped with the document, and asks nothing.
    ut::PickRow(112, 0, c.title);
    ut::Click(124, c.title);
    ut::TypeText(105, "5");
    ut::Click(1);
    ut::Click(143, c.title);
    // A delete closes the editor by itself, so a Quit is queued only where the document stays
    // open.
    if (!c.deleted) ut::Click(2, c.title);
    messageAnswers = c.answers;
    OpenDocumentInEditor("1001.wsc", c.number, EditorEdit);
    EXPECT_EQ(Texts(), c.said);
    EXPECT_EQ(Stored(c.title == "Quote" ? 'u' : 'o', c.number).empty(), c.deleted);
    EXPECT_EQ(StockOf("OF1"), c.oilFilters);
    EXPECT_EQ(StockOf("WB"), "10");
    // Only a work order is checked for order items, and once. A quote is deleted without the
    // check.
    EXPECT_EQ(g_checks, c.title == "Quote" ? std::vector<std::string>{} : std::vector<std::string>{"1"});
    EXPECT_TRUE(g_payments.empty());
    EXPECT_FALSE(plat::FileExists("Network"));
    EXPECT_TRUE(ut::OpenDialogs().empty());
  }
}

TEST_F(EditorCommandsTest, ANewTaxAdjustmentWhoseNumberWasTakenMeanwhileIsSavedAndMarkedUnderTheNextOne) {
  std::string header("q"), notes, client, vehicle;
  DocumentLines lines;
  ut::Click(1, "New Tax Adjustment - John Smith");
  ASSERT_EQ(OpenDocument("1001.wsc", header, notes, lines, client, vehicle), DocumentOpened);
  // The number is picked when the document is opened, not when it is saved, which is what lets
  // another workstation take it in between.
  ASSERT_EQ(GetField(header, DocNumber), "100003");
  // Another workstation finalises an invoice under that number while the editor is open.
  auto takeNumber = [this] {
    kit::ClientFile b = clients[1];
    kit::Document inv = clients[0].documents[2];
    inv.number = "100003";
    b.documents.push_back(inv);
    kit::WriteClientFile(b);
    // The index has to know about the new invoice, or the save would not find the number taken.
    UpdateClientIndexes(b.name);
  };
  Seen saved;
  std::vector<std::string> marks;
  // A number marked in use brings up a question, and the answer No comes back as 1. There is one
  // answer for it, so 100003 has to pass without a question and 100004 has to use it.
  auto lookMarks = [&] {
    for (const std::string& n : {"100003", "100004"})
      if (CheckNetworkLock("Tax Adjustment", n) == 1) marks.push_back(n);
  };
  // Queued ahead of the Save, so the number is already taken when the editor writes its document.
  At(&takeNumber, "Tax Adjustment");
  ut::Click(142, "Tax Adjustment");
  ut::Call(Seen::Take, &saved, "Tax Adjustment");
  At(&lookMarks, "Tax Adjustment");
  ut::Click(2, "Tax Adjustment");
  messageAnswers = {1, 7};  // saved; the in-use question for the number held by the editor: No
  EditDocument("1001.wsc", header, notes, lines, client, vehicle, EditorNewDocument);
  EXPECT_EQ(saved.number, ":  100004");
  EXPECT_EQ(marks, std::vector<std::string>{"100004"});
  EXPECT_FALSE(Stored('q', "100004").empty());
  // Quit takes off the mark of the new number, so the list ends up empty although the number
  // changed while the editor was open.
  EXPECT_FALSE(plat::FileExists("Network"));
}
