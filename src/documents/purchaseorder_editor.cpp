// The purchase-order window: the supplier and the order's heading, the lines with their work
// order, client or stock, the notes, and the commands on lines and on the whole order.
#include "documents/purchaseorder_editor.h"

#include <vector>

#include "clients/clientfile.h"
#include "clients/envelopes.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "documents/doceditor.h"
#include "documents/docstore.h"
#include "documents/editorhooks.h"
#include "documents/suppliers.h"
#include "documents/textentries.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/richeditor.h"

namespace {

const std::string F(1, FieldSeparator);
enum MessageAnswer { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// EditQuantityId to ViewWorkOrderId must stay consecutive, with ReassignId and the ids before it
// at the front, because ApplyEnablingRules loops over these ranges. ListDoubleClickCode and
// NotesChangedCode belong to no control; the dialog procedure stores them as commands for the loop
// in EditPurchaseOrder.
enum PurchaseOrderIds {
  DateLabelId = 111,
  LineListId = 112,
  NotesId = 114,
  HeaderId = 113,
  EditDateId = 120,
  AssignWorkOrderId = 121,
  AssignClientId = 122,
  AssignStockId = 123,
  EditQuantityId = 124,
  EditLibraryPartId = 125,
  DeletePartId = 126,
  ReassignId = 127,
  ReceiptId = 128,
  CancelEntryId = 129,
  ViewWorkOrderId = 130,
  ToggleCaseId = 134,
  SaveId = 142,
  DeleteOrderId = 143,
  PrintId = 148,
  EmailId = 149,
  QuitId = 2,
  ListDoubleClickCode = 998,
  NotesChangedCode = 999
};

// The entries follow the ten headings given in Build. The empty ones belong to Filename, Model and
// the heading without a name, which get no width of their own.
constexpr const char* LineColumns = "60,,130,,160,210,20R,,30R,20C";

// The state of one open window, handed by reference to the commands. Edits go into order first and
// then to the list, and changed decides whether Save is offered and whether Quit asks.
struct OrderEditor {
  PurchaseOrder order;
  std::string supplierBody;
  bool isNew = false, changed = false;
  plat::Hwnd dlg = 0, list = 0, notes = 0;
};

// Element 0 of lines is a placeholder, so that lines count from 1. It must be there even in an
// order without lines, since RefillList starts one past begin().
int LineCount(const OrderEditor& e) { return static_cast<int>(e.order.lines.size()) - 1; }
// The selected line (from 1), 0 on the blank row.
int SelectedLine(const OrderEditor& e) {
  // With three lines, rows 0 to 2 give 1 to 3. Row 3, the blank one, and no selection both give 0.
  int row = plat::ListGetCurSel(e.list);
  return row >= 0 && row < LineCount(e) ? row + 1 : 0;
}

std::string ClientNameOf(const std::string& client) {
  return TrimBlanks(GetField(client, 1) + " " + GetField(client, 2));
}

// The list holds the lines and one blank row at the end.
void RefillList(OrderEditor& e, int select) {
  // The scroll position is read before the refill and put back after it, so the view does not
  // jump.
  int top = plat::ListGetTopIndex(e.list);
  std::vector<std::string> rows(e.order.lines.begin() + 1, e.order.lines.end());
  rows.push_back("");
  // FillListRows takes its rows from element 0, unlike AddOwnerDrawList in Build, which is why the
  // placeholder is left out here.
  FillListRows(e.list, rows);
  plat::ListSetTopIndex(e.list, top);
  if (select > static_cast<int>(rows.size()) - 1) select = static_cast<int>(rows.size()) - 1;
  plat::ListSetCurSel(e.list, select < 0 ? 0 : select);
}

void RewriteRow(OrderEditor& e, int k) {
  plat::ListSetItemText(e.list, k - 1, e.order.lines[k]);
  // The row is selected again after its text is replaced, so the next command works on the same
  // line.
  plat::ListSetCurSel(e.list, k - 1);
}

std::string ShownDate(const std::string& date) {
  std::string d = date;
  return ":  " + FormatDate(d, 5);
}

// Needs the order and supplierBody filled beforehand, and sets dlg, list and notes, which the
// other functions use.
void Build(OrderEditor& e) {
  const int width = 580, height = 340;
  e.dlg = plat::CreateDialog(std::string(e.isNew ? "New" : "Edit") + " Purchase Order", width, height,
                             PurchaseOrderDialogProc, plat::GetActiveWindow());
  plat::Hwnd d = e.dlg;
  SetListColumns(d, LineColumns);
  const int LH = DialogLineHeight;
  plat::AddControl(d, plat::CtlStatic, -1, "Name", 15, 8, 50, LH);
  plat::AddControl(d, plat::CtlStatic, -1, "PO Number", 15, 20, 50, LH);
  plat::AddControl(d, plat::CtlStatic, -1, "Date", 15, 32, 50, LH);
  plat::AddControl(d, plat::CtlStatic, -1, ":  " + GetField(e.supplierBody, SupplierCompany), 55, 8, 150, LH,
                   plat::CsNoPrefix);
  // Control 110 shows the order number. Save and the receipt command write it again, because the
  // number in the order is taken as final only after saving.
  plat::AddControl(d, plat::CtlStatic, 110, ":  " + e.order.number, 55, 20, 50, LH);
  plat::AddControl(d, plat::CtlStatic, DateLabelId, ShownDate(e.order.date), 55, 32, 200, LH);
  plat::AddControl(d, plat::CtlStatic, -1, "Address  :", 220, 8, 50, LH);
  const std::string address[] = {
      SupplierAddressLine(e.supplierBody), GetField(e.supplierBody, SupplierSuburb),
      TrimBlanks(GetField(e.supplierBody, SupplierState) + " " + GetField(e.supplierBody, SupplierPostcode))};
  for (int i = 0; i < 3; ++i)
    plat::AddControl(d, plat::CtlStatic, -1, address[i], 256, 8 + 12 * i, 200, LH, plat::CsNoPrefix);

  const int bx = width - ButtonWidth - 10;
  struct Button {
    int id, y;
    const char* caption;
  } buttons[] = {{EditDateId, 12, "&Edit Date"},         {AssignWorkOrderId, 65, "&Work Order"},
                 {AssignClientId, 85, "&Client"},         {AssignStockId, 105, "&Stock"},
                 {EditQuantityId, 130, "Edit Q&uantity"}, {EditLibraryPartId, 150, "Edit &Library Part"},
                 {DeletePartId, 170, "&Delete Part"},     {ReassignId, 195, "Reassi&gn Item"},
                 {ReceiptId, 215, "&Receipt Entry"},      {CancelEntryId, 235, "Ca&ncel Entry"},
                 {ViewWorkOrderId, 260, "View Wor&k Order"}, {ToggleCaseId, 290, "T&oggle Case"}};
  plat::AddControl(d, plat::CtlStatic, -1, "Assign Item to ...", bx, 48, ButtonWidth, LH);
  plat::AddControl(d, plat::CtlFrame, -1, "", bx, LH + 46, ButtonWidth, 1);
  for (const Button& b : buttons) plat::AddControl(d, plat::CtlButton, b.id, b.caption, bx, b.y, ButtonWidth, ButtonHeight);
  // These are the kinds that ChooseWorkOrder and ChooseClient search for. With none on file there
  // is nothing to choose, so the button is disabled here once; ApplyEnablingRules does not touch
  // it again.
  const std::string present = IndexKindsPresent();
  if (present.find('o') == std::string::npos) plat::EnableWindow(plat::GetDlgItem(d, AssignWorkOrderId), false);
  if (present.find('n') == std::string::npos) plat::EnableWindow(plat::GetDlgItem(d, AssignClientId), false);

  AddHeaderLabel(d, HeaderId,
                 "Ref" + F + "Filename" + F + "Client" + F + "Model" + F + "Code" + F + "Description" + F + "Qty" + F +
                     F + "Cost" + F + "Rec",
                 10, 48, 480);
  // The placeholder goes along here, since AddOwnerDrawList starts at index 1. The blank row at
  // the end is where a new item is appended.
  std::vector<std::string> items(e.order.lines.begin(), e.order.lines.end());
  items.push_back("");
  e.list = AddOwnerDrawList(d, LineListId, items, 10, 60, 480, 18);
  plat::AddControl(d, plat::CtlStatic, -1, "&Notes", 15, 258, 50, LH);
  AddRichEditor(d, NotesId, e.order.notes, 10, 270, 480, 35, RichEditorStyle);
  e.notes = plat::GetDlgItem(d, NotesId);

  const int by = height - ButtonHeight - 8;
  plat::AddControl(d, plat::CtlButton, PrintId, "&Print", 10, by, ButtonWidth, ButtonHeight);
  plat::AddControl(d, plat::CtlButton, SaveId, "Sa&ve", 85, by, ButtonWidth, ButtonHeight);
  // Without an e-mail hook the button is not made at all.
  if (DocumentEditorHooksInstalled().emailDocument)
    plat::AddControl(d, plat::CtlButton, EmailId, "E&mail", 160, by, ButtonWidth, ButtonHeight);
  plat::AddControl(d, plat::CtlButton, QuitId, "&Quit", 420, by, ButtonWidth, ButtonHeight);
  plat::AddControl(d, plat::CtlButton, DeleteOrderId, "Delete PO", bx, by, ButtonWidth, ButtonHeight);
}

// Runs once before the command loop and again after each handled command. It also copies the notes
// from their control into the order, which is how typed notes reach the next Save.
void ApplyEnablingRules(OrderEditor& e) {
  e.order.notes = TrimBlanks(plat::GetWindowText(e.notes));
  auto enable = [&](int id, bool on) {
    // A control that was not created is skipped.
    if (plat::Hwnd c = plat::GetDlgItem(e.dlg, id)) plat::EnableWindow(c, on);
  };
  int k = SelectedLine(e);
  if (k == 0) {
    for (int id = EditQuantityId; id <= ViewWorkOrderId; ++id) enable(id, false);
  } else {
    const std::string& line = e.order.lines[k];
    const std::string reference = GetField(line, OrderLineReference), mark = GetField(line, OrderLineMark);
    // Only a line assigned to a work order has one to open; the client and stock references are
    // fixed marks.
    enable(ViewWorkOrderId, reference != ClientReference && reference != StockReference);
    // An unmarked line offers every line command that fits its reference. A line marked "R" keeps
    // only Unreceipt and View, and one marked "C" only Cancel Entry and View, so a marked line
    // must be unmarked before it can be edited, deleted or reassigned.
    for (int id = EditQuantityId; id <= ReassignId; ++id) enable(id, mark.empty());
    enable(ReceiptId, mark != "C");
    enable(CancelEntryId, mark != "R");
    plat::SetDlgItemText(e.dlg, ReceiptId, mark == "R" ? "Un&receipt Entry" : "&Receipt Entry");
  }
  enable(ToggleCaseId, HasLetter(e.order.notes));
  enable(SaveId, e.changed);
}

bool Save(OrderEditor& e) {
  // When saving fails, changed stays set, so Save remains offered and Quit still asks.
  if (!SavePurchaseOrder(e.order, e.isNew)) return false;
  plat::SetDlgItemText(e.dlg, 110, ":  " + e.order.number);
  e.changed = false;
  return true;
}

// The chooser of a new item and its quantity; "" when the user stopped.
std::string ChooseItem(std::string mode, std::string& quantity, std::string& cost) {
  std::string item;
  for (;;) {
    // The buttons text goes in as the extra choices and comes back as the answer: "" when the user
    // stopped, "xx" for all items, "x" for a new part, otherwise the chosen item's record. Mode
    // "s" already lists everything, so "xx" is not offered there.
    std::string buttons = mode == "s" ? "x" : "xx";
    bool listed = ChooseCatalogueItem(mode, buttons, 1);
    // Nothing for the vehicle's model: every item, as Show All gives.
    if (!listed && mode != "s") buttons = "xx";
    if (buttons.empty()) return "";
    if (buttons == "xx") {
      mode = "s";
      continue;
    }
    if (buttons == "x") {
      // A new part starts with the vehicle's model as its kind, or with nothing when all items
      // were listed.
      std::string record = mode == "s" ? "" : mode;
      EditPart(record, 1);
      if (!record.empty()) {
        item = MainPart(record);
        break;
      }
      // An empty catalogue offers only the new part: its Cancel ends the command.
      if (!listed) return "";
      // Leaving the new part empty brings the user back to the list.
      continue;
    }
    item = MainPart(buttons);
    break;
  }
  if (GetField(item, ItemKind) == "w" && ShowMessage("Add Widget to Purchase Order?", "yn", "") != AnswerYes) return "";
  // A sublet has no cost taken from the catalogue. It starts empty and the quantity dialog asks
  // for it.
  const bool sublet = GetField(item, ItemKind) == "s";
  quantity = "1";
  cost = sublet ? "" : GetField(item, ItemCostPrice);
  if (EditPurchaseOrderLine(quantity, cost, sublet ? 1 : 0) != 0) return "";
  return item;
}

std::string MakeLine(const std::string& reference, const std::string& clientFile, const std::string& clientName,
                     const std::string& item, const std::string& quantity, const std::string& unitCost,
                     const std::string& mark) {
  // OrderLineUnitCost is the highest field index used here, so the array needs that many fields
  // plus one.
  FieldArray f(OrderLineUnitCost + 1);
  f[OrderLineReference] = reference;
  f[OrderLineClientFile] = clientFile;
  f[OrderLineClientName] = clientName;
  // An item without a kind is stored as "p".
  f[OrderLineModel] = GetField(item, ItemKind).empty() ? "p" : GetField(item, ItemKind);
  f[OrderLineCode] = GetField(item, ItemCode);
  f[OrderLineDescription] = GetField(item, ItemDescription);
  f[OrderLineQuantity] = quantity;
  f[OrderLineUnit] = GetField(item, ItemUnit);
  // This field holds the cost of the whole line, so 3 at 4.50 gives 13.50. The unit cost is stored
  // separately so that a later change of quantity can work the total out afresh.
  f[OrderLineCost] = FormatMoney(LeadingValue(quantity) * LeadingValue(unitCost));
  f[OrderLineMark] = mark;
  f[OrderLineUnitCost] = unitCost;
  return JoinRecord(f);
}

// The work order and its client chosen in the finder: false when none.
bool ChooseWorkOrder(std::string& number, std::string& clientFile, std::string& clientName, std::string& model) {
  std::string files, keys = F;
  if (FindRecord("o", files, keys, "Load Work Order", 0, 0) != FinderOk || files.empty() || keys.empty()) return false;
  // OpenDocument is given the number in header and uses the same string for the header it returns,
  // so the number itself is taken from keys below.
  std::string header = keys, notes, client, vehicle;
  DocumentLines lines;
  if (OpenDocument(files, header, notes, lines, client, vehicle) != DocumentOpened) return false;
  // The results are set only after the work order has opened, so a false return leaves the
  // caller's values alone.
  number = keys;
  clientFile = files;
  clientName = ClientNameOf(client);
  model = plat::UpperText(GetField(vehicle, VehModel));
  return true;
}

bool ChooseClient(std::string& clientFile, std::string& clientName) {
  std::string files, keys = F;
  if (FindRecord("n", files, keys, "Load Client", 0, 0) != FinderOk || files.empty()) return false;
  clientFile = files;
  clientName = ClientNameOf(ReadClientRecord(files));
  return true;
}

void AssignNewItem(OrderEditor& e, int command) {
  std::string reference, clientFile, clientName, mode = "s";
  if (command == AssignWorkOrderId) {
    std::string model;
    if (!ChooseWorkOrder(reference, clientFile, clientName, model)) return;
    // A work order whose vehicle has no model keeps "s", which lists all items.
    if (!model.empty()) mode = model;
  } else if (command == AssignClientId) {
    if (!ChooseClient(clientFile, clientName)) return;
    reference = ClientReference;
  } else {
    // Stock has no client, so the client file and name stay empty in the line.
    reference = StockReference;
  }
  std::string quantity, cost;
  std::string item = ChooseItem(mode, quantity, cost);
  if (item.empty()) return;
  int at = plat::ListGetCurSel(e.list);
  if (at < 0 || at > LineCount(e)) at = LineCount(e);
  e.order.lines.insert(e.order.lines.begin() + 1 + at, MakeLine(reference, clientFile, clientName, item, quantity, cost, ""));
  // Selects the row after the new line, so several items added in turn keep the order in which
  // they were chosen.
  RefillList(e, at + 1);
  e.changed = true;
}

// The unit cost of a line: the one it was made with; for a line of an older order, the catalogue
// item's cost price, or the line's cost per unit.
std::string UnitCostOf(const std::string& line) {
  std::string unit = GetField(line, OrderLineUnitCost);
  if (!unit.empty()) return unit;
  if (GetField(line, OrderLineModel) != "s") {
    std::string item = FindCatalogueItem(GetField(line, OrderLineModel), GetField(line, OrderLineCode));
    if (!item.empty() && !GetField(item, ItemCostPrice).empty()) return GetField(item, ItemCostPrice);
  }
  double q = GetFieldValue(line, OrderLineQuantity);
  // Four decimals keep the rounding small: 3 for 10.00 gives 3.3333. A quantity of 0 gives an
  // empty cost instead of a division by zero.
  return q != 0 ? FormatNumber(GetFieldValue(line, OrderLineCost) / q, 4) : "";
}

FieldArray LineFields(const std::string& line) {
  FieldArray f;
  SplitRecord(line, f);
  // A line of an older order may have fewer fields. It is made long enough here, so callers can
  // index up to OrderLineUnitCost.
  if (f.size() < OrderLineUnitCost + 1) f.resize(OrderLineUnitCost + 1);
  return f;
}

void EditQuantity(OrderEditor& e, int k) {
  FieldArray f = LineFields(e.order.lines[k]);
  std::string quantity = f[OrderLineQuantity], cost = UnitCostOf(e.order.lines[k]);
  if (EditPurchaseOrderLine(quantity, cost, f[OrderLineModel] == "s" ? 1 : 0) != 0) return;
  f[OrderLineQuantity] = quantity;
  f[OrderLineCost] = FormatMoney(LeadingValue(quantity) * LeadingValue(cost));
  // Stores the unit cost even if the line had none, so UnitCostOf need not work it out again next
  // time.
  f[OrderLineUnitCost] = cost;
  e.order.lines[k] = JoinRecord(f);
  RewriteRow(e, k);
  e.changed = true;
}

void EditLibraryPart(OrderEditor& e, int k) {
  FieldArray f = LineFields(e.order.lines[k]);
  std::string item = MainPart(FindCatalogueItem(f[OrderLineModel], f[OrderLineCode]));
  // When the catalogue no longer finds the item, a record with kind, code and description is made
  // from the line, so there is still something to edit.
  if (item.empty()) item = f[OrderLineModel] + F + f[OrderLineCode] + F + f[OrderLineDescription];
  std::string cost;
  int withCost = 0;
  if (f[OrderLineModel] == "s") {
    EditServiceItem(item, 1);
    withCost = 1;
    cost = UnitCostOf(e.order.lines[k]);
  } else {
    EditPart(item, 1);
    // Read after EditPart, so that a cost price changed there goes into the order's line.
    cost = GetField(item, ItemCostPrice);
  }
  // An item left empty by its editor ends the command with the order unchanged.
  if (item.empty()) return;
  if (ShowMessage("Update Purchase Order entry?", "yn", "") != AnswerYes) return;
  std::string quantity = f[OrderLineQuantity];
  if (EditPurchaseOrderLine(quantity, cost, withCost) != 0) return;
  // The line is built anew from the edited item but keeps its reference, client and mark.
  e.order.lines[k] = MakeLine(f[OrderLineReference], f[OrderLineClientFile], f[OrderLineClientName], MainPart(item),
                              quantity, cost, f[OrderLineMark]);
  RewriteRow(e, k);
  e.changed = true;
}

void DeletePart(OrderEditor& e, int k) {
  if (ShowMessage("Delete Part " + GetField(e.order.lines[k], OrderLineCode) + "?", "yn", "") != AnswerYes) return;
  // The line number is also the vector index, because the placeholder fills element 0.
  e.order.lines.erase(e.order.lines.begin() + k);
  // Row k - 1 now holds the line that followed the deleted one, or the blank row if it was the
  // last.
  RefillList(e, k - 1);
  e.changed = true;
}

void Reassign(OrderEditor& e, int k) {
  FieldArray f = LineFields(e.order.lines[k]);
  const std::string reference = f[OrderLineReference];
  enum Target { ToWorkOrder, ToOtherClient, ToOwnClient, ToStock };
  // targets must list the same choices in the same order as options. ChooseOption counts from 1,
  // so choice 2 for a stock line reads targets[1], another client.
  std::vector<Target> targets;
  std::string options;
  if (reference == ClientReference) {
    options = "&Work Order" + F + "&Stock";
    targets = {ToWorkOrder, ToStock};
  } else if (reference == StockReference) {
    options = "&Work Order" + F + "&Client";
    targets = {ToWorkOrder, ToOtherClient};
  } else {
    options = "&Client " + f[OrderLineClientName] + F + "&Other Client" + F + "&Stock";
    targets = {ToOwnClient, ToOtherClient, ToStock};
  }
  int chosen = ChooseOption("Reassign Item", options, 1);
  if (chosen < 1 || chosen > static_cast<int>(targets.size())) return;
  std::string newReference, clientFile, clientName;
  switch (targets[chosen - 1]) {
    case ToWorkOrder: {
      std::string model;
      // The model is not needed here, since the item stays the same and only its assignment
      // changes.
      if (!ChooseWorkOrder(newReference, clientFile, clientName, model)) return;
      break;
    }
    case ToOtherClient:
      if (!ChooseClient(clientFile, clientName)) return;
      newReference = ClientReference;
      break;
    case ToOwnClient:
      newReference = ClientReference;
      clientFile = f[OrderLineClientFile];
      // The name is read afresh from the client's file. When the file name is not a valid one, or
      // the name comes back empty, the name in the line is kept.
      clientName = IsClientFileName(clientFile) ? ClientNameOf(ReadClientRecord(clientFile)) : "";
      if (clientName.empty()) clientName = f[OrderLineClientName];
      break;
    case ToStock:
      // The client file and name stay empty, which removes the former client from the line.
      newReference = StockReference;
      break;
  }
  f[OrderLineReference] = newReference;
  f[OrderLineClientFile] = clientFile;
  f[OrderLineClientName] = clientName;
  f[OrderLineMark].clear();
  e.order.lines[k] = JoinRecord(f);
  RewriteRow(e, k);
  e.changed = true;
}

void ViewWorkOrder(OrderEditor& e, int k) {
  // The order must be on file before the work order opens; when saving fails, nothing is opened.
  if (!Save(e)) return;
  const std::string& line = e.order.lines[k];
  std::string clientFile = GetField(line, OrderLineClientFile), number = GetField(line, OrderLineReference);
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return;
  // An outer editor of this process holds the work order (the finalise or Orders check): it is
  // only viewed here, so no stock moves twice.
  int mode = DocumentHeldByEditor(clientFile, number) ? EditorViewOnly : EditorFromPurchaseOrder;
  EditDocument(clientFile, header, notes, lines, client, vehicle, mode);
}

void Print(OrderEditor& e) {
  // Prints the order as it stands in memory, without saving it. A result other than 0 ends the
  // command before the envelope question.
  if (PrintPurchaseOrder(e.order, e.supplierBody) != 0) return;
  if (ShowMessage("Print Supplier Envelope?", "yn", "") != AnswerYes) return;
  std::string file = WriteSupplierAddressFile(e.supplierBody);
  if (file.empty()) return;
  PrintEnvelopes(file + F);
  // The address file serves only this print and is deleted once PrintEnvelopes has returned.
  DeleteSupplierAddressFile(file);
}

// True when the order was deleted (the window is to close).
bool DeleteOrder(OrderEditor& e) {
  if (ShowMessage("Delete Purchase Order " + e.order.number + "?", "yn", "") != AnswerYes) return false;
  if (AskPassword(0) != 0) return false;
  if (e.isNew) return true;  // never saved: nothing on file to delete
  PurchaseOrder gone = e.order;
  // Writing the order without a supplier deletes it. This is done on a copy, so if the write fails
  // the open order still has its supplier and the window stays open.
  gone.supplierId.clear();
  return WritePurchaseOrder(gone) == OrderWritten;
}

}  // namespace

int EditPurchaseOrderLine(std::string& quantity, std::string& cost, int withCost) {
  // The order of the values must match the labels: cost then quantity for a sublet, otherwise
  // quantity alone. That is why the quantity is read from field 2 or field 1 below.
  std::string values = withCost ? cost + F + quantity : quantity;
  const std::string labels = withCost ? "$&Cost" + F + "#&Quantity" : "#&Quantity";
  for (;;) {
    std::string v = values;
    if (EditRecordInDialog(withCost ? "Sublet" : "Part", labels, v, 0) != EntryOk) return 1;
    std::string q = withCost ? GetField(v, 2) : GetField(v, 1);
    if (LeadingValue(q) == 0) {
      ShowMessage("Zero Quantity not allowed", "", "Error");
      // The dialog opens again with what was typed, so a cost already entered is not lost.
      values = v;
      continue;
    }
    // The caller's values change only on this path; after a stop they are as they were.
    quantity = q;
    if (withCost) cost = GetField(v, 1);
    return 0;
  }
}

// Carries out no command itself. It turns messages into command numbers that WaitDialogCommand
// hands to the loop in EditPurchaseOrder, so the order is changed in one place only.
std::intptr_t PurchaseOrderDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg == plat::WM_LBUTTONDBLCLK) {
    int x = static_cast<int>(plat::LoWord(static_cast<std::uintptr_t>(lParam)));
    int y = static_cast<int>(plat::HiWord(static_cast<std::uintptr_t>(lParam)));
    // A double click in the heading area at the top of the window works like Edit Date.
    if (x < 650 && y < 90) SetDialogCommandCell(hwnd, EditDateId);
    return 0;
  }
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
  if (!from) from = plat::GetDlgItem(hwnd, static_cast<int>(id));
  if (id == NotesId && code == plat::EN_SETFOCUS && from) {
    int s = 0, e = 0;
    plat::GetEditSelection(from, &s, &e);
    int n = static_cast<int>(plat::GetWindowText(from).size());
    // When entering the notes has selected the whole text, the selection is removed, since the
    // next key typed would replace all the notes. A partial selection is left as it is.
    if (n > 0 && s == 0 && e >= n) {
      plat::SetEditSelection(from, 0, 0);
      plat::ScrollCaretIntoView(from);
    }
    return 0;
  }
  if (code == plat::EN_CHANGE) {
    // Each change to the notes arrives here and marks the order as changed through the loop.
    SetDialogCommandCell(hwnd, NotesChangedCode);
    return 0;
  }
  if (id == LineListId) {
    // A double click receipts only where Receipt Entry is offered; the loop tells, since the
    // click before it may have just moved the selection.
    if (code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, ListDoubleClickCode);
    return 0;
  }
  if (code == plat::BN_CLICKED) SetDialogCommandCell(hwnd, static_cast<int>(id));
  return 0;
}

void EditPurchaseOrder(const std::string& number) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  OrderEditor e;
  if (number.empty()) {
    std::string supplier;
    SelectSupplier(supplier);
    if (supplier.empty()) return;
    e.order.number = NextPurchaseOrderNumber();
    if (e.order.number.empty()) return;
    e.order.supplierId = supplier;
    e.order.date = TodayYmd();
    // A new order counts as changed from the start, so Save is offered and Quit asks even if
    // nothing was entered.
    e.isNew = e.changed = true;
  } else if (!ReadPurchaseOrder(number, e.order)) {
    return;
  }
  // Must come before Build, which shows the supplier's name and address.
  e.supplierBody = FindSupplier(e.order.supplierId);

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  Build(e);
  // Drops commands stored while the controls were being made, such as a notes change that would
  // mark an unedited order as changed.
  plat::ClearDialogCommands(e.dlg);
  plat::ShowDialog(e.dlg);
  plat::ListSetCurSel(e.list, 0);
  plat::SetFocus(e.list);
  ApplyEnablingRules(e);

  bool done = false;
  while (!done) {
    int cmd = 0;
    WaitDialogCommand(e.dlg, cmd);
    if (!plat::IsWindow(e.dlg)) break;
    if (cmd == 0) continue;
    // Found again for each command, because inserting, deleting or clicking may have moved the
    // selection. The commands below test onLine themselves and do not rely on the buttons being
    // disabled.
    const int k = SelectedLine(e);
    const bool onLine = k > 0;
    switch (cmd) {
      case EditDateId: {
        std::string value = e.order.date;
        if (EditRecordInDialog("New Date", "/Date", value, 0) == EntryOk && !value.empty()) {
          e.order.date = value;
          plat::SetDlgItemText(e.dlg, DateLabelId, ShownDate(value));
          e.changed = true;
        }
        break;
      }
      case AssignWorkOrderId:
      case AssignClientId:
      case AssignStockId:
        AssignNewItem(e, cmd);
        break;
      case EditQuantityId:
        if (onLine) EditQuantity(e, k);
        break;
      case EditLibraryPartId:
        if (onLine) EditLibraryPart(e, k);
        break;
      case DeletePartId:
        if (onLine) DeletePart(e, k);
        break;
      case ReassignId:
        if (onLine) Reassign(e, k);
        break;
      case ListDoubleClickCode:
        // A double click on the blank row or on a cancelled line does nothing; otherwise it acts
        // as the receipt button does.
        if (!onLine || GetField(e.order.lines[k], OrderLineMark) == "C") break;
        [[fallthrough]];
      case ReceiptId:
        if (onLine && ReceiptPurchaseOrderLine(e.order, k, e.isNew)) {
          RewriteRow(e, k);
          plat::SetDlgItemText(e.dlg, 110, ":  " + e.order.number);
          // A successful receipt leaves the order saved as a whole, so nothing is pending and the
          // number is shown again.
          e.changed = false;
        }
        break;
      case CancelEntryId:
        if (onLine) {
          FieldArray f = LineFields(e.order.lines[k]);
          // A receipted line cannot be cancelled until it is unreceipted. Otherwise the command
          // switches the mark between empty and "C".
          if (f[OrderLineMark] == "R") break;
          f[OrderLineMark] = f[OrderLineMark].empty() ? "C" : "";
          e.order.lines[k] = JoinRecord(f);
          RewriteRow(e, k);
          e.changed = true;
        }
        break;
      case ViewWorkOrderId:
        if (onLine) ViewWorkOrder(e, k);
        break;
      case ToggleCaseId:
        CycleSelectionCase(e.notes);
        e.changed = true;
        plat::SetFocus(e.notes);
        break;
      case PrintId:
        Print(e);
        break;
      case SaveId:
        Save(e);
        break;
      case EmailId:
        // The order goes out as it is saved, so the supplier gets what the file holds.
        if (Save(e) && DocumentEditorHooksInstalled().emailDocument)
          DocumentEditorHooksInstalled().emailDocument("O", e.order.number, "");
        break;
      case DeleteOrderId:
        if (DeleteOrder(e)) done = true;
        break;
      case QuitId:
        if (e.changed) {
          int answer = ShowMessage("Save Purchase Order?", "ync", "");
          // Cancel keeps the window open, and so does Yes when saving fails, so no edit is lost by
          // accident. No closes without saving.
          if (answer == AnswerCancel) break;
          if (answer == AnswerYes && !Save(e)) break;
        }
        done = true;
        break;
      case NotesChangedCode:
        e.changed = true;
        break;
      default:
        break;
    }
    // Left out once the window is to close, as its buttons no longer matter.
    if (!done) ApplyEnablingRules(e);
  }
  if (plat::IsWindow(e.dlg)) plat::DestroyWindow(e.dlg);
  ForgetListColumns(e.dlg);
  EndHandMadeModal(owner);
}

void LoadPurchaseOrder(int mode) {
  std::string number = SelectPurchaseOrder(mode);
  // An empty number means none was chosen. It must not be passed on, because EditPurchaseOrder
  // would start a new order.
  if (!number.empty()) EditPurchaseOrder(number);
}
