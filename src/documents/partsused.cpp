// The items that went onto one client's or one vehicle's invoices (Part History / Client and
// Part History / Vehicle) and their list.
#include "clients/clientfile.h"
#include "clients/vehiclehistory.h"
#include "clients/vehicles.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/doceditor.h"
#include "documents/parthistory.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

// S parts the fields inside a row and G parts the segments behind it. Code that splits on one
// leaves the other alone, so a client file put behind G never shows up as a further column.
const std::string S(1, FieldSeparator);
const std::string G(1, SegmentSeparator);

enum PartsUsedIds { HeaderId = 101, ListId = 102, ViewButton = 105 };

// Every line of the invoice as an item of the list.
void AddInvoiceItems(const std::string& invoice, const std::string& clientFile, std::vector<std::string>& items) {
  std::vector<std::string> segments;
  SplitOn(invoice, SegmentSeparator, segments);
  // The number is read from the whole invoice and copied into each item, because a line by itself
  // does not tell which invoice it came from.
  const std::string number = GetField(invoice, DocNumber);
  // Lines begin at segment 2, counted from 0, and empty segments are passed over. An invoice of
  // five segments whose segment 3 is empty gives two items, from segments 2 and 4.
  for (size_t k = 2; k < segments.size(); ++k)
    if (!segments[k].empty()) items.push_back(segments[k] + G + number + G + clientFile);
}

// Pieces count from 1 in the order AddInvoiceItems joined them: 1 is the line, 2 the invoice
// number, 3 the client file.
std::string ItemPiece(const std::string& item, int k) { return GetSegment(item, k); }

}  // namespace

std::vector<std::string> PartsUsedByClient(const std::string& clientFile, std::string& clientName) {
  std::vector<std::string> items;
  clientName.clear();
  bool named = false;
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    // Only the first client record gives the name. A later one falls through to the invoice test,
    // which it fails, so it changes nothing.
    if (!named && record[0] == ClientKind) {
      clientName = ClientDisplayName(record.substr(1));
      named = true;
    } else if (record[0] == InvoiceKind) {
      AddInvoiceItems(record, clientFile, items);
    }
  });
  return items;
}

std::vector<std::string> PartsUsedByVehicle(const std::string& clientFile, const std::string& rego,
                                            std::string& model) {
  std::vector<std::string> items;
  std::string vehicle = ReadVehicleRecord(clientFile, rego);
  model = GetField(vehicle, VehModel);
  // The vehicle's permanent number finds its invoices under every owner; a vehicle without one
  // has no invoices of its own (an empty number would match every invoice without a vehicle).
  for (const VehicleInvoice& inv : CollectVehicleInvoices(GetField(vehicle, VehNumber)))
    AddInvoiceItems(inv.record, inv.clientFile, items);
  return items;
}

std::vector<std::string> PartsUsedRows(const std::vector<std::string>& items) {
  std::vector<std::string> rows;
  rows.reserve(items.size());
  for (const std::string& item : items) {
    const std::string line = ItemPiece(item, 1);
    const std::string quantity = GetField(line, LineQuantity), price = GetField(line, LineUnitPrice);
    // The order of the fields must match the headings and the column widths in ShowPartsUsedList.
    // The total is worked out here from quantity and price, so 2 at 12.50 gives 25.
    rows.push_back(GetField(line, LineCode) + S + PartModelWord(GetField(line, LineKind)) + S + ItemPiece(item, 2) + S +
                   GetField(line, LineDescription) + S + price + S + GetField(line, LineUnit) + S + quantity + S +
                   FormatMoney(GetFieldValue(quantity, 1) * GetFieldValue(price, 1)) + G + ItemPiece(item, 3));
  }
  // Sorting breaks the link to the order of items, so whoever shows the rows must index this
  // returned vector and not the items.
  SortRowsCollated(rows, false);
  return rows;
}

void ShowPartsUsedList(const std::string& title, const std::vector<std::string>& items) {
  // Must run before PartsUsedRows, whose sort is collated, and before the window is laid out.
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::vector<std::string> rows = PartsUsedRows(items);
  // More rows than the 20 the list is made for widen the window by 15 units.
  const int w = 500 + (rows.size() > 20 ? 15 : 0), h = 275;
  plat::Hwnd owner = plat::GetActiveWindow();
  // The owner stays disabled while the loop below runs, which makes the window modal;
  // EndHandMadeModal at the end is the counterpart.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Part History - " + title, w, h, HistoryListDialogProc, owner);
  SetListColumns(dlg, "120,90,70,180,40R,25R,25R,50R");
  AddHeaderLabel(dlg, HeaderId,
                 "Code" + S + "Model" + S + "Invoice" + S + "Description" + S + "Cost" + S + "Per" + S + "Qty" + S +
                     "Total",
                 15, 15, w - 30);
  // AddOwnerDrawList takes its items from index 1, so an empty element goes in front. List row 0
  // is then rows[0], which the View and typed-letter code rely on.
  std::vector<std::string> listItems(1);
  listItems.insert(listItems.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, listItems, 15, 15 + DialogLineHeight, w - 30, 20);
  const int by = 265 - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, ViewButton, "&View Invoice", 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", w - ButtonPitch - 10, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window can be gone when the wait returns, so this test comes before any use of the list.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == ViewButton) {
      int sel = plat::ListGetCurSel(list);
      if (sel >= 0) {
        const std::string& row = rows[static_cast<size_t>(sel)];
        // The client file is read from behind the segment separator and the invoice number from
        // the third field, both placed there by PartsUsedRows.
        OpenDocumentInEditor(GetSegment(row, 2), GetField(row, 3), EditorViewOnly);
      }
      plat::SetFocus(list);
    } else if (cmd < 0) {
      // A typed letter: the first row whose code begins with it comes to the top.
      unsigned char typed = static_cast<unsigned char>(-cmd);
      for (size_t i = 0; i < rows.size(); ++i) {
        // Both letters are raised to upper case, so "b" finds "B12". As the rows are sorted by
        // code, the first hit is the start of that letter's group.
        if (rows[i].empty() || plat::UpperChar(static_cast<unsigned char>(rows[i][0])) != plat::UpperChar(typed))
          continue;
        plat::ListSetCurSel(list, static_cast<int>(i));
        plat::ListSetTopIndex(list, static_cast<int>(i));
        break;
      }
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

void ShowPartHistoryForClient() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::string file, keys;
  FindRecord("n", file, keys, "Part History for Client", 0, 0);
  // An empty file means that nothing was chosen, and the command ends without a message.
  if (file.empty()) return;
  std::string name;
  std::vector<std::string> items = PartsUsedByClient(file, name);
  if (items.empty()) {
    ShowMessage("No parts found for client " + name, "o", "");
    return;
  }
  ShowPartsUsedList(name, items);
}

void ShowPartHistoryForVehicle() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::string file, rego;
  FindRecord("r", file, rego, "Part History for Vehicle", 0, 0);
  if (file.empty()) return;
  std::string model;
  // The call also fills model, which is used only for the title of the list.
  std::vector<std::string> items = PartsUsedByVehicle(file, rego, model);
  if (items.empty()) {
    ShowMessage("No parts found for vehicle " + rego, "o", "");
    return;
  }
  ShowPartsUsedList(rego + " " + model, items);
}
