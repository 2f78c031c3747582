// The purchase-order editor through its window: new orders, receipting into stock and into work
// orders and back, the refusals, the line dialog, and the unreceipted-items check that the
// document editor's Finalise, Delete and Orders run.
#include "documents/purchaseorder_editor.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/inuse.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/doceditor.h"
#include "documents/editorhooks.h"
#include "documents/suppliers.h"
#include "platform/files.h"
#include "platform/uitest.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {

const std::string Edit = "Edit Purchase Order";

std::string POLine(const std::string& ref, const std::string& model, const std::string& code, const std::string& qty,
                   const std::string& cost, const std::string& mark = "", const std::string& file = "1001.wsc") {
  bool stock = ref == "Stock";
  return ref + S + (stock ? "" : file) + S + (stock ? "" : "Smith John") + S + model + S + code + S + "Item " + code +
         S + qty + S + "ea" + S + cost + S + mark;
}

std::string Order(const std::string& number, const std::vector<std::string>& lines, char kind = 'p',
                  const std::string& date = kit::DateAtFifteen) {
  std::string r = std::string(1, kind) + date + S + number + S + "1" + G;
  for (const std::string& l : lines) r += G + l;
  return r;
}

class PurchaseOrderEditorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    PickerSortColumn.clear();
    kit::WriteStandardData();
    WriteRecords("Parts.wsd", {kit::Fields({"p", "OF1", "Oil filter", "12.50", "ea", "", "6.00"}) + G + "10",
                               kit::Fields({"s", "TOW", "Towing"}),
                               kit::Fields({"p", "HALF", "Washer", "1.00", "ea", "", "0.25"})});
    supplier = "n1" + S + "Acme Parts" + S + S + S + "2" + S + "Depot Rd" + S + "Ringwood" + S + "VIC" + S + "3134";
  }
  void TearDown() override {
    SetDocumentEditorHooks(DocumentEditorHooks());
    EditorWorkOrderNumber.clear();
    UiTest::TearDown();
  }
  void WriteOrders(const std::vector<std::string>& orders) {
    std::vector<std::string> all = orders;
    all.push_back(supplier);
    WriteRecords("Orders.wsd", all);
  }
  PurchaseOrder Read(const std::string& number) {
    PurchaseOrder o;
    ReadPurchaseOrder(number, o);
    return o;
  }
  std::string WorkOrder(const std::string& number = "900001", const std::string& file = "1001.wsc") {
    for (const std::string& r : ReadRecords(file))
      if (r[0] == 'o' && GetField(r, 2) == number) return r;
    return "";
  }
  std::string StockOf(const std::string& code) {
    for (const std::string& r : ReadRecords("Parts.wsd"))
      if (GetField(r, 2) == code) return GetField(GetSegment(r, 2), 1);
    return "(none)";
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const CapturedMessage& m : messages) t.push_back(m.text);
    return t;
  }
  // Receipt Entry on line k (0-based row) of the open order, then Quit.
  void ReceiptRow(int row) {
    ut::PickRow(112, row, Edit);
    ut::Click(128, Edit);
    ut::Click(2, Edit);
  }
  std::string supplier;
};

}  // namespace

TEST_F(PurchaseOrderEditorTest, ANewOrderForStockIsWrittenThroughTheWindow) {
  // Cancelling the supplier choice opens no window.
  WriteOrders({});
  ut::Click(2, "Select Supplier");
  EditPurchaseOrder("");
  ut::Click(1, "Select Supplier");
  ut::Click(123, "New Purchase Order");  // Stock
  ut::PickRow(103, 0);                   // the first item the chooser lists
  ut::Click(1);
  ut::TypeText(101, "\b3", "Part");
  ut::Click(1, "Part");
  ut::Click(2, "New Purchase Order");
  messageAnswers = {6};  // Save Purchase Order?
  EditPurchaseOrder("");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Save Purchase Order?"});
  PurchaseOrder o = Read("100001");
  ASSERT_EQ(o.lines.size(), 2u);
  EXPECT_EQ(o.supplierId, "1");
  EXPECT_EQ(GetField(o.lines[1], OrderLineReference), "Stock");
  EXPECT_EQ(GetField(o.lines[1], OrderLineQuantity), "3");
  EXPECT_EQ(ReadRecords("Orders.wsd")[0][0], 'p');
}

TEST_F(PurchaseOrderEditorTest, StockItemsReceiptedWithAndWithoutTheInventory) {
  WriteOrders({Order("100001", {POLine("Stock", "p", "OF1", "3", "18.00"), POLine("Stock", "s", "TOW", "1", "80.00"),
                                POLine("Stock", "p", "GONE", "1", "5.00")})});
  // No: marked, no stock moves; sublet work is marked without a question.
  messageAnswers = {7};
  ReceiptRow(0);
  EditPurchaseOrder("100001");
  ReceiptRow(1);
  EditPurchaseOrder("100001");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Update Inventory?"});
  PurchaseOrder o = Read("100001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineMark), "R");
  EXPECT_EQ(GetField(o.lines[2], OrderLineMark), "R");
  EXPECT_EQ(StockOf("OF1"), "10");
  // Unreceipt with Yes: the levels dialog offers the quantity taken back out.
  messages.clear();
  messageAnswers = {6};
  static std::string offered;
  static auto see = [] { offered = ut::FindControl(ut::OpenDialogs().back(), 102)->text; };
  ut::PickRow(112, 0, Edit);
  ut::Click(128, Edit);
  At(&see, "Inventory Levels - OF1");
  ut::Click(1, "Inventory Levels - OF1");
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  EXPECT_EQ(offered, "-3");
  EXPECT_EQ(StockOf("OF1"), "7");
  EXPECT_EQ(GetField(Read("100001").lines[1], OrderLineMark), "");
  // An item no longer in the catalogue is told and stays open.
  messages.clear();
  messageAnswers = {6};
  ReceiptRow(2);
  EditPurchaseOrder("100001");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "Part GONE is no longer in the Parts catalogue" + S + "Its inventory cannot be updated");
  EXPECT_EQ(GetField(Read("100001").lines[3], OrderLineMark), "");
}

TEST_F(PurchaseOrderEditorTest, AReceiptIntoAWorkOrderAddsItsFirstLineOnTheWorkOrdersTaxRate) {
  struct Case {
    const char* what;
    bool costParts;
    std::string line, price, total, tax;
  } cases[] = {
      // The work order is dated at 10 %, the order at 15 %: 176.00 + 2 x 12.50 at 10 %.
      {"a part at its sell price", false, POLine("900001", "p", "OF1", "2", "12.00"), "12.50", "203.50", "18.50"},
      {"a part at cost for a client charged at cost", true, POLine("900001", "p", "OF1", "2", "12.00"), "6.00",
       "189.20", "17.20"},
      {"sublet work at its cost per unit", false, POLine("900001", "s", "TOW", "2", "150.00"), "75.00", "341.00",
       "31.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<kit::ClientFile> clients = kit::StandardClients();
    clients[0].client.costParts = c.costParts;
    for (const kit::ClientFile& f : clients) kit::WriteClientFile(f);
    RebuildIndexes();
    WriteOrders({Order("100001", {c.line})});
    messages.clear();
    messageAnswers = {6, 7};  // enter it; do not view the work order
    ReceiptRow(0);
    EditPurchaseOrder("100001");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Enter Item in Work Order 900001?", "View updated Work Order?"}));
    std::string wo = WorkOrder();
    std::vector<std::string> lines = DocumentLinesOf(wo);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(GetField(lines[0], LineCode), GetField(c.line, OrderLineCode));
    EXPECT_EQ(GetField(lines[0], LineUnitPrice), c.price);
    EXPECT_EQ(GetField(lines[0], LineQuantity), "2");
    EXPECT_EQ(GetField(wo, DocTotal), c.total);
    EXPECT_EQ(GetField(wo, DocTax), c.tax);
    EXPECT_EQ(GetField(Read("100001").lines[1], OrderLineMark), "R");
    EXPECT_EQ(StockOf("OF1"), "10");

    // Unreceipting asks, and leaves the work order's line where it is.
    messages.clear();
    messageAnswers = {6};
    ReceiptRow(0);
    EditPurchaseOrder("100001");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Warning");
    EXPECT_EQ(GetField(Read("100001").lines[1], OrderLineMark), "");
    EXPECT_EQ(DocumentLinesOf(WorkOrder()).size(), 3u);
  }
}

TEST_F(PurchaseOrderEditorTest, RefusedReceiptsAndUnreceipts) {
  struct Case {
    const char* what;
    std::string line;
    std::string said;
  } cases[] = {
      {"a client line", POLine("Client", "p", "OF1", "1", "6.00"),
       "A Client Assignment cannot be Receipted" + S + "Please Reassign this Item to a Work Order or Stock"},
      {"a receipt into a deleted work order", POLine("900077", "p", "OF1", "1", "6.00"),
       "This entry references a Deleted Work Order and cannot be Receipted"},
      {"a receipt into an invoice", POLine("100001", "p", "OF1", "1", "6.00"),
       "This entry references a Finalised Invoice and cannot be Receipted"},
      {"an unreceipt from an invoice", POLine("100001", "p", "OF1", "1", "6.00", "R"),
       "This entry references a Finalised Invoice and cannot be Unreceipted"},
      {"an unreceipt from a deleted work order", POLine("900077", "p", "OF1", "1", "6.00", "R"),
       "This entry references a Deleted Work Order and cannot be Unreceipted"},
      {"a client file named outside the data", POLine("900001", "p", "OF1", "1", "6.00", "", "../data/1001.wsc"),
       "This entry references a Deleted Work Order and cannot be Receipted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteOrders({Order("100001", {c.line})});
    std::string before = ReadRecords("Orders.wsd")[0], file = ReadWholeFile("1001.wsc");
    messages.clear();
    ReceiptRow(0);
    EditPurchaseOrder("100001");
    EXPECT_EQ(Texts(), std::vector<std::string>{c.said});
    EXPECT_EQ(ReadRecords("Orders.wsd")[0], before);
    EXPECT_EQ(ReadWholeFile("1001.wsc"), file);
  }
  // A cancelled line does nothing on a double click; an open one receipts.
  WriteOrders({Order("100001", {POLine("Stock", "s", "TOW", "1", "80.00", "C"), POLine("Stock", "s", "TOW", "1", "80.00")})});
  messages.clear();
  ut::DoubleClickRow(112, 0, Edit);
  ut::DoubleClickRow(112, 1, Edit);
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  PurchaseOrder o = Read("100001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineMark), "C");
  EXPECT_EQ(GetField(o.lines[2], OrderLineMark), "R");
}

TEST_F(PurchaseOrderEditorTest, AReceiptIntoAWorkOrderInUseElsewhereAsksFirst) {
  WriteOrders({Order("100001", {POLine("900001", "p", "OF1", "2", "12.00")})});
  // Another workstation has the work order open.
  pid_t p = fork();
  if (p == 0) _exit(AddNetworkLock("900001") ? 0 : 1);
  int status = 0;
  waitpid(p, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string file = ReadWholeFile("1001.wsc");
  messageAnswers = {6, 7};  // enter it; not while it is in use
  ReceiptRow(0);
  EditPurchaseOrder("100001");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Enter Item in Work Order 900001?",
                                               "Work Order 900001 is currently in use. Continue anyway?"}));
  EXPECT_EQ(ReadWholeFile("1001.wsc"), file);
  EXPECT_EQ(GetField(Read("100001").lines[1], OrderLineMark), "");
}

TEST_F(PurchaseOrderEditorTest, TheLineDialogAndEditQuantity) {
  // A quantity of 0 is refused and asked again with what was typed.
  ut::TypeText(101, "\b0", "Part");
  ut::Click(1, "Part");
  ut::TypeText(101, "\b\b4", "Part");
  ut::Click(1, "Part");
  std::string q = "1", cost = "2.00";
  EXPECT_EQ(EditPurchaseOrderLine(q, cost, 0), 0);
  EXPECT_EQ(q, "4");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Zero Quantity not allowed"});
  ut::Click(2, "Sublet");
  EXPECT_EQ(EditPurchaseOrderLine(q, cost, 1), 1);
  EXPECT_EQ(q, "4");
  // Edit Quantity costs the new quantity at the unit cost the line was made with, not at one
  // worked back from the rounded line cost (0.5 x 0.25 is stored as 0.13).
  WriteOrders({Order("100001", {POLine("Stock", "p", "HALF", "0.5", "0.13") + S + "0.25"})});
  ut::PickRow(112, 0, Edit);
  ut::Click(124, Edit);
  ut::TypeText(101, "\b\b\b3", "Part");
  ut::Click(1, "Part");
  ut::Click(142, Edit);
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  PurchaseOrder o = Read("100001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineQuantity), "3");
  EXPECT_EQ(GetField(o.lines[1], OrderLineCost), "0.75");
}

TEST_F(PurchaseOrderEditorTest, TheCheckInItsThreeModes) {
  // Mode 2 without open items; cancelled lines never count.
  WriteOrders({Order("100001", {POLine("900001", "p", "OF1", "1", "6.00", "C")})});
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForOrders), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"There are no Unreceipted Items assigned to this Work Order"});
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForDelete), 0);
  // Only a client item: delete is free, finalise offers Finalise.
  WriteOrders({Order("100001", {POLine("Client", "p", "OF1", "1", "6.00")})});
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForDelete), 0);
  static ut::DialogInfo box;
  static auto see = [] { box = ut::OpenDialogs().back(); };
  At(&see, "Warning");
  ut::Click(102, "Warning");
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForFinalise), 0);
  EXPECT_NE(ut::FindControl(box, 102), nullptr);
  // An item of the work order itself: delete stops; finalise offers only Load Order and Quit.
  WriteOrders({Order("100001", {POLine("900001", "p", "OF1", "1", "6.00"), POLine("Client", "p", "OF1", "1", "6.00")})});
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForDelete), 1);
  At(&see, "Warning");
  ut::Click(2, "Warning");
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForFinalise), 1);
  EXPECT_EQ(ut::FindControl(box, 102), nullptr);
  bool said = false;
  for (const ut::ControlInfo& c : box.controls)
    said = said || c.text == "There are Unreceipted Items assigned to this Work Order and Client";
  EXPECT_TRUE(said);
  // Load Order: the list, the order in the editor; once its items are cancelled the next pass
  // ends with 0 and no box.
  ut::Click(101, "Warning");
  ut::Click(1, "Select Purchase Order");
  ut::PickRow(112, 0, Edit);
  ut::Click(129, Edit);
  ut::PickRow(112, 1, Edit);
  ut::Click(129, Edit);
  ut::Click(142, Edit);
  ut::Click(2, Edit);
  EXPECT_EQ(CheckUnreceiptedOrderItems("1001.wsc", "900001", CheckForFinalise), 0);
  EXPECT_EQ(ut::OpenDialogs().size(), 0u);
}

TEST_F(PurchaseOrderEditorTest, TheOrdersButtonReceiptsIntoTheOpenWorkOrderWithoutMovingItsStock) {
  DocumentEditorHooks hooks;
  hooks.checkUnreceiptedOrderItems = CheckUnreceiptedOrderItems;
  SetDocumentEditorHooks(hooks);
  WriteOrders({Order("100001", {POLine("900001", "p", "OF1", "3", "18.00")})});
  // Orders, the order from the list, Receipt Entry (entered, no question about viewing the work
  // order being checked), the editor's Quit (the next pass finds nothing open), Quit.
  ut::Click(152, "Work Order");
  ut::Click(1, "Select Purchase Order");
  ReceiptRow(0);
  static std::vector<std::string> rows;
  static auto see = [] {
    for (const ut::DialogInfo& d : ut::OpenDialogs())
      if (d.title == "Work Order") rows = ut::FindControl(d, 112)->items;
  };
  At(&see, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {6};
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Enter Item in Work Order 900001?"});
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(GetField(rows[0], LineCode), "OF1");  // read back after the check
  EXPECT_EQ(GetField(DocumentLinesOf(WorkOrder())[0], LineQuantity), "3");
  // The receipted filters came from the supplier for this job: stock is as it was.
  EXPECT_EQ(StockOf("OF1"), "10");
  EXPECT_FALSE(plat::FileExists("Network"));
}

TEST_F(PurchaseOrderEditorTest, ViewWorkOrderOfAWorkOrderAnOuterEditorHoldsIsViewOnly) {
  WriteOrders({Order("100001", {POLine("900001", "p", "OF1", "3", "18.00")})});
  DocumentEditorHooks hooks;
  hooks.checkUnreceiptedOrderItems = CheckUnreceiptedOrderItems;
  SetDocumentEditorHooks(hooks);
  static ut::DialogInfo inner;
  static auto see = [] { inner = ut::OpenDialogs().back(); };
  ut::Click(152, "Work Order");
  ut::Click(1, "Select Purchase Order");
  ut::PickRow(112, 0, Edit);
  ut::Click(130, Edit);
  At(&see, "Work Order");
  ut::Click(2, "Work Order");
  ut::Click(2, Edit);
  ut::Click(2, "Select Purchase Order");
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_TRUE(messages.empty()) << messages[0].text;  // no in-use question for our own editor
  EXPECT_EQ(ut::FindControl(inner, 142), nullptr);     // view-only: no Save
  EXPECT_FALSE(plat::FileExists("Network"));
}

TEST_F(PurchaseOrderEditorTest, ReassignMakesAClientItemReceiptable) {
  WriteOrders({Order("100001", {POLine("Client", "s", "TOW", "1", "80.00")})});
  ut::PickRow(112, 0, Edit);
  ut::Click(127, Edit);
  ut::Click(102, "Reassign Item");  // "&Stock"
  ut::Click(1, "Reassign Item");
  ut::Click(128, Edit);  // sublet work for stock: marked at once
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  EXPECT_TRUE(messages.empty());
  PurchaseOrder o = Read("100001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineReference), "Stock");
  EXPECT_EQ(GetField(o.lines[1], OrderLineClientFile), "");
  EXPECT_EQ(GetField(o.lines[1], OrderLineMark), "R");
  EXPECT_EQ(ReadRecords("Orders.wsd")[0][0], 'r');
}

TEST_F(PurchaseOrderEditorTest, DeletePurchaseOrder) {
  WriteOrders({Order("100001", {POLine("Stock", "s", "TOW", "1", "80.00")})});
  // No keeps it; Yes (no password set) deletes it and closes the window.
  messageAnswers = {7};
  ut::Click(143, Edit);
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  EXPECT_EQ(ReadRecords("Orders.wsd")[0][0], 'p');
  messageAnswers = {6};
  ut::Click(143, Edit);
  EditPurchaseOrder("100001");
  EXPECT_EQ(Texts().back(), "Delete Purchase Order 100001?");
  EXPECT_EQ(ReadRecords("Orders.wsd")[0][0], 'P');
  PurchaseOrder gone;
  EXPECT_FALSE(ReadPurchaseOrder("100001", gone));
  EXPECT_EQ(NextPurchaseOrderNumber(), "100002");
}

TEST_F(PurchaseOrderEditorTest, AFinaliseWithClientItemsRepointsTheWorkOrdersLines) {
  DocumentEditorHooks hooks;
  hooks.checkUnreceiptedOrderItems = CheckUnreceiptedOrderItems;
  hooks.movePurchaseOrderReferences = [](const std::string& a, const std::string& b) { MovePurchaseOrderReferences(a, b); };
  SetDocumentEditorHooks(hooks);
  WriteOrders({Order("100001", {POLine("900001", "s", "TOW", "1", "80.00", "R"), POLine("Client", "p", "OF1", "1", "6.00")})});
  static ut::DialogInfo box;
  static auto see = [] { box = ut::OpenDialogs().back(); };
  ut::Click(150, "Work Order");
  At(&see, "Warning");
  ut::Click(102, "Warning");  // Finalise
  ut::Click(2, "Invoice");
  messageAnswers = {6, 7, 1};  // finalise; keep the work order's date; the finalised message
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  bool said = false;
  for (const ut::ControlInfo& c : box.controls) said = said || c.text == "There are Unreceipted Items assigned to this Client";
  EXPECT_TRUE(said);
  EXPECT_NE(ut::FindControl(box, 101), nullptr);
  EXPECT_NE(ut::FindControl(box, 2), nullptr);
  PurchaseOrder o = Read("100001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineReference), "100003");  // the invoice's number
  EXPECT_EQ(GetField(o.lines[2], OrderLineReference), "Client");
  // The line of the invoice can no longer be unreceipted.
  messages.clear();
  ReceiptRow(0);
  EditPurchaseOrder("100001");
  EXPECT_EQ(Texts(), std::vector<std::string>{"This entry references a Finalised Invoice and cannot be Unreceipted"});
}

namespace {
struct EmailCall {
  std::string kind, number, clientFile, storedNotes;
};
std::vector<EmailCall> g_emails;
void RecordEmail(const std::string& kind, const std::string& number, const std::string& clientFile) {
  PurchaseOrder o;
  ReadPurchaseOrder(number, o);
  g_emails.push_back({kind, number, clientFile, o.notes});
}
}  // namespace

TEST_F(PurchaseOrderEditorTest, EmailSavesTheOrderAndHandsItToTheSender) {
  WriteOrders({Order("100001", {POLine("Stock", "p", "OF1", "2", "12.00")})});
  // Without the sender there is no button.
  static bool shown;
  static auto look = [] { shown = ut::FindControl(ut::OpenDialogs().back(), 149) != nullptr; };
  ut::Call(+[](void*) { look(); }, nullptr, Edit);
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  EXPECT_FALSE(shown);

  DocumentEditorHooks hooks;
  hooks.emailDocument = RecordEmail;
  SetDocumentEditorHooks(hooks);
  g_emails.clear();
  ut::Call(+[](void*) { look(); }, nullptr, Edit);
  ut::TypeText(114, "Urgent", Edit);
  ut::Click(149, Edit);
  ut::Click(2, Edit);  // the e-mail saved the order: Quit asks nothing
  EditPurchaseOrder("100001");
  EXPECT_TRUE(shown);
  ASSERT_EQ(g_emails.size(), 1u);
  EXPECT_EQ(g_emails[0].kind, "O");
  EXPECT_EQ(g_emails[0].number, "100001");
  EXPECT_EQ(g_emails[0].clientFile, "");
  EXPECT_EQ(g_emails[0].storedNotes, "Urgent");
  EXPECT_TRUE(messages.empty());
}

TEST_F(PurchaseOrderEditorTest, ItemsAssignedToAWorkOrderAndToAClientThroughTheFinders) {
  WriteOrders({Order("100001", {})});
  // Work Order: the finder's work order (its client John Smith, its Corolla; the catalogue has
  // no Corolla parts, so every item is listed), the first item, quantity 2.
  ut::Click(121, Edit);
  ut::Click(1, "Load Work Order");
  ut::PickRow(103, 0);
  ut::Click(1);
  ut::TypeText(101, "\b2", "Part");
  ut::Click(1, "Part");
  // Client: the first client of the finder (by last name), the same item, quantity 1.
  ut::Click(122, Edit);
  ut::Click(1, "Load Client");
  ut::PickRow(103, 0);
  ut::Click(1);
  ut::Click(1, "Part");
  ut::Click(142, Edit);
  ut::Click(2, Edit);
  EditPurchaseOrder("100001");
  EXPECT_TRUE(messages.empty());
  PurchaseOrder o = Read("100001");
  ASSERT_EQ(o.lines.size(), 3u);
  // Each new line goes before the selected row, and the row after it is selected: the blank one.
  EXPECT_EQ(GetField(o.lines[1], OrderLineReference), "900001");
  EXPECT_EQ(GetField(o.lines[1], OrderLineClientFile), "1001.wsc");
  EXPECT_EQ(GetField(o.lines[1], OrderLineClientName), "Smith John");
  EXPECT_EQ(GetField(o.lines[1], OrderLineQuantity), "2");
  EXPECT_EQ(GetField(o.lines[1], OrderLineCode), "HALF");
  EXPECT_EQ(GetField(o.lines[1], OrderLineCost), "0.50");  // 2 x its cost price
  EXPECT_EQ(GetField(o.lines[2], OrderLineReference), "Client");
  EXPECT_EQ(GetField(o.lines[2], OrderLineClientFile), "1002.wsc");
  EXPECT_EQ(GetField(o.lines[2], OrderLineClientName), "Acme Pty Ltd");
}
