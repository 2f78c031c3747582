// Receipting purchase-order items (into stock, into a work order) and the check for unreceipted
// items of a work order that the document editor runs.
#include <algorithm>
#include <vector>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/inuse.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "documents/doceditor.h"
#include "documents/docstore.h"
#include "documents/doctotals.h"
#include "documents/editorhooks.h"
#include "documents/purchaseorder_editor.h"
#include "documents/stock.h"
#include "documents/suppliers.h"
#include "platform/dialog.h"
#include "platform/product.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string F(1, FieldSeparator);
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

std::string Field(const std::string& line, int n) { return GetField(line, n); }

std::string WithMark(const std::string& line, const std::string& mark) {
  FieldArray f;
  SplitRecord(line, f);
  if (f.size() < OrderLineMark + 1) f.resize(OrderLineMark + 1);
  f[OrderLineMark] = mark;
  return JoinRecord(f);
}

// The work order of a line could not take a receipt or give one back: the document's kind as
// FindDocumentKind tells it (1 a work order).
void TellRefusal(int kind, bool receipt) {
  const std::string what = receipt ? "Receipted" : "Unreceipted";
  if (kind == 0) ShowMessage("This entry references a Deleted Work Order and cannot be " + what, "o", "Warning");
  else if (kind == 2) ShowMessage("This entry references a Finalised Invoice and cannot be " + what, "o", "Warning");
  else ShowMessage("This entry cannot be " + what, "o", "Warning");
}

// A stock item's receipt through the levels dialog; false when nothing may be marked.
bool UpdateInventoryForLine(const std::string& line) {
  std::string record = FindCatalogueItem(Field(line, OrderLineModel), Field(line, OrderLineCode));
  if (record.empty()) {
    ShowMessage("Part " + Field(line, OrderLineCode) + " is no longer in the Parts catalogue" + F +
                    "Its inventory cannot be updated",
                "o", "Error");
    return false;
  }
  std::string levels = GetSegment(record, 2);
  std::string received = Field(line, OrderLineQuantity);
  if (Field(line, OrderLineMark) == "R" && !received.empty()) received = "-" + received;
  if (EditInventoryLevels(levels, Field(line, OrderLineCode), received, record.substr(0, 1)) != 1) return false;
  return WriteInventoryLevels(record, levels) == StockWritten;
}

// The work-order line of a receipted item: the catalogue item's kind, code and description, its
// sell price (its cost price for a client charged at cost; for sublet work the order line's
// cost per unit), unit and exempt mark, the quantity of the order line, and the line total.
std::string WorkOrderLineFor(const std::string& line, const std::string& client) {
  std::string item = MainPart(FindCatalogueItem(Field(line, OrderLineModel), Field(line, OrderLineCode)));
  FieldArray f(LineTotal + 1);
  const std::string quantity = Field(line, OrderLineQuantity);
  const double q = LeadingValue(quantity);
  if (item.empty()) {
    // No longer in the catalogue: the order line's own item, priced for the user to set.
    f[LineKind] = Field(line, OrderLineModel);
    f[LineCode] = Field(line, OrderLineCode);
    f[LineDescription] = Field(line, OrderLineDescription);
    f[LineUnit] = Field(line, OrderLineUnit);
  } else {
    const std::string kind = GetField(item, ItemKind);
    f[LineKind] = kind;
    f[LineCode] = GetField(item, ItemCode);
    f[LineDescription] = GetField(item, ItemDescription);
    if (kind == "s") {
      f[LineUnitPrice] = q > 0 ? FormatMoney(GetFieldValue(line, OrderLineCost) / q) : "";
    } else {
      bool atCost = GetField(client, ClientCostParts) == "x" && !IsServiceLineType(kind);
      f[LineUnitPrice] = GetField(item, atCost ? ItemCostPrice : ItemPrice);
      f[LineUnit] = GetField(item, ItemUnit);
      f[LineTaxExempt] = GetField(item, ItemTaxExempt);
    }
  }
  f[LineQuantity] = quantity;
  f[LineTotal] = FormatMoney(q * LeadingValue(f[LineUnitPrice]));
  return JoinRecord(f);
}

// Puts the item into its work order as the first line, totals recomputed on the work order's
// own date; false when nothing was written.
bool EnterIntoWorkOrder(const std::string& line) {
  const std::string clientFile = Field(line, OrderLineClientFile), number = Field(line, OrderLineReference);
  // A work order open in an editor of this process (the finalise or Orders check) is that
  // editor's to hold; one open elsewhere asks first, as opening it would.
  const bool heldHere = DocumentHeldByEditor(clientFile, number);
  if (!heldHere && CheckNetworkLock("Work Order", number) != 0) return false;
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  if (!heldHere) AddNetworkLock(number);
  bool written = false;
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) == DocumentOpened &&
      GetField(header, DocKindDate).substr(0, 1) == std::string(1, WorkOrderKind)) {
    const std::string added = WorkOrderLineFor(line, client);
    if (lines.empty()) lines.assign(1, "");
    lines.insert(lines.begin() + 1, added);
    double tax = 0, net = 0, taxFree = 0;
    ComputeDocumentTotals(GetField(header, DocKindDate).substr(1), GetField(client, ClientTaxExempt) == "x", lines,
                          tax, net, taxFree, GetFieldValue(header, DocDiscountPercent),
                          GetFieldValue(header, DocDiscountAmount));
    FieldArray h;
    SplitRecord(header, h);
    if (h.size() < DocEmailStamps + 1) h.resize(DocEmailStamps + 1);
    h[DocTotal] = FormatMoney(net + tax);
    h[DocTax] = FormatMoney(tax);
    h[DocTaxFreeTotal] = FormatMoney(taxFree);
    header = JoinRecord(h);
    written = SaveDocument(clientFile, header, notes, lines, SaveWrite) == DocumentSaved;
    if (written) NoteLineAddedToHeldDocument(clientFile, number, added);
  }
  if (!heldHere) RemoveNetworkLock(number);
  if (!written) return false;
  if (number != EditorWorkOrderNumber && ShowMessage("View updated Work Order?", "yn", "") == AnswerYes)
    OpenDocumentInEditor(clientFile, number, EditorViewOnly);
  return true;
}

}  // namespace

bool SavePurchaseOrder(PurchaseOrder& order, bool& isNew) {
  const std::string drawn = order.number;
  if (WritePurchaseOrder(order, isNew) != OrderWritten) return false;
  if (isNew && order.number != drawn)
    ShowMessage("Purchase Order " + drawn + " was taken on another workstation" + F + "This order is saved as " +
                    order.number,
                "o", "");
  isNew = false;
  return true;
}

bool ReceiptPurchaseOrderLine(PurchaseOrder& order, size_t k, bool& isNew) {
  if (k < 1 || k >= order.lines.size()) return false;
  const std::string line = order.lines[k];
  const std::string reference = Field(line, OrderLineReference), mark = Field(line, OrderLineMark);
  if (mark == "C") return false;
  const bool receipted = mark == "R";
  if (reference == ClientReference) {
    ShowMessage("A Client Assignment cannot be Receipted" + F + "Please Reassign this Item to a Work Order or Stock",
                "o", "Error");
    return false;
  }
  if (reference == StockReference) {
    if (Field(line, OrderLineModel) != "s") {
      int answer = ShowMessage("Update Inventory?", "ync", "");
      if (answer == AnswerCancel) return false;
      if (answer == AnswerYes && !UpdateInventoryForLine(line)) return false;
    }
  } else {
    // The client file comes from the shared orders file: only a client file's own name is read.
    const std::string clientFile = Field(line, OrderLineClientFile);
    int kind = IsClientFileName(clientFile) ? FindDocumentKind(clientFile, reference) : 0;
    if (receipted) {
      if (kind != 1) {
        TellRefusal(kind, false);
        return false;
      }
      if (ShowMessage("Unreceipting this entry will not undo changes which were made to" + F +
                          "Work Orders when this Item was Receipted" + F + F + "Are you sure you want to continue?",
                      "yn", "Warning") != AnswerYes)
        return false;
    } else {
      // As an unreceipt is, a receipt into a work order that is gone or finalised is refused.
      if (kind != 1) {
        TellRefusal(kind, true);
        return false;
      }
      if (ShowMessage("Enter Item in Work Order " + reference + "?", "yn", "") == AnswerYes &&
          !EnterIntoWorkOrder(line))
        return false;
    }
  }
  order.lines[k] = WithMark(line, receipted ? "" : "R");
  if (!SavePurchaseOrder(order, isNew)) {
    order.lines[k] = line;
    return false;
  }
  return true;
}

int CheckUnreceiptedOrderItems(const std::string& clientFile, const std::string& workOrder, int mode) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  for (int pass = 1;; ++pass) {
    std::vector<std::string> rows;
    std::vector<std::pair<std::string, std::string>> suppliers;  // id, company 0x86 address
    bool forWorkOrder = false, forClient = false;
    ReadEveryRecord(OrdersFileName, [&](const std::string& r) {
      if (r[0] == SupplierKind) {
        size_t at = r.find(FieldSeparator);
        std::string body = at == std::string::npos ? "" : r.substr(at + 1);
        suppliers.emplace_back(SupplierIdOf(r), GetField(body, SupplierCompany) + F + SupplierAddressLine(body));
        return;
      }
      if (r[0] != OpenOrderKind) return;
      std::vector<std::string> segments;
      SplitOn(r, SegmentSeparator, segments);
      bool any = false;
      for (size_t i = 2; i < segments.size(); ++i) {
        const std::string& line = segments[i];
        if (!GetField(line, OrderLineMark).empty()) continue;
        std::string reference = GetField(line, OrderLineReference);
        if (reference == workOrder) {
          forWorkOrder = any = true;
        } else if (reference == ClientReference && GetField(line, OrderLineClientFile) == clientFile) {
          forClient = any = true;
        }
      }
      if (any)
        rows.push_back("/" + r.substr(1, 8) + F + GetField(r, OrderNumber) + F + GetField(r, OrderSupplier));
    });
    if (rows.empty()) {
      if (mode == CheckForOrders && pass == 1)
        ShowMessage("There are no Unreceipted Items assigned to this Work Order", "o", "");
      return 0;
    }
    if (mode == CheckForDelete) return forWorkOrder ? 1 : 0;
    if (mode == CheckForFinalise) {
      const int width = pass == 1 ? 240 : 245, height = 65;
      std::string what = forWorkOrder && forClient ? "Work Order and Client" : forWorkOrder ? "Work Order" : "Client";
      plat::Hwnd dlg = plat::CreateDialog("Warning", width, height, MessageBoxCallback);
      plat::AddControl(dlg, plat::CtlStatic, -1,
                       "There are" + std::string(pass == 1 ? "" : " still") + " Unreceipted Items assigned to this " +
                           what,
                       10, 12, width - 20, DialogLineHeight);
      const int by = height - ButtonHeight - 10;
      plat::Hwnd load =
          plat::AddControl(dlg, plat::CtlDefButton, 101, "&Load Order", 10, by, ButtonWidth, ButtonHeight);
      if (!forWorkOrder)
        plat::AddControl(dlg, plat::CtlButton, 102, "&Finalise", ButtonWidth + 15, by, ButtonWidth, ButtonHeight);
      plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", width - ButtonWidth - 10, by, ButtonWidth, ButtonHeight);
      plat::SetFocus(load);
      int cmd = plat::RunModalDialog(dlg);
      plat::DestroyWindow(dlg);
      if (cmd != 101 && cmd != 102) cmd = 2;  // Escape or the close box: Quit
      if (cmd == 2) return 1;
      if (cmd == 102) return 0;
    }
    // The orders, oldest first, one row each.
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::string> items(1);
    for (const std::string& row : rows) {
      std::string id = GetField(row, 3), cells = id + F;
      for (const auto& s : suppliers)
        if (s.first == id) {
          cells = s.second;
          break;
        }
      items.push_back(GetField(row, 1) + F + GetField(row, 2) + F + cells + SegmentSeparator + GetField(row, 2));
    }
    int chosen = PickFromList("Select Purchase Order", "Date" + F + "PO Number" + F + "Supplier" + F + "Address", items,
                              "65C,60C,150,150", PickerPlain, 0);
    if (chosen <= 0) return 1;
    EditPurchaseOrder(GetSegment(items[chosen], 2));
  }
}
