// Restocking: the list, the menu command and the notice after a stock movement, and the window.
#include "documents/restocking.h"

#include <cstring>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/catalogue.h"
#include "documents/inventory.h"
#include "documents/stock.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// Finds the stocked catalogue items that have run down to their minimum, shows them with the
// quantity and cost of a refill, and lets the user print the list or go on to an item or the
// inventory. ShowRestocking builds the rows first and opens the window only when there are some.
// The window keeps the caller's filter and works on the caller's list, so it can run
// BuildRestockingList again after a visit to the inventory. Rows are plain separated text, from
// which the total, the selected key and the printed report are read back.
const std::string S(1, FieldSeparator);

enum RestockingIds { HeaderId = 101, ListId = 102, TotalsId = 103, PrintButton = 111, ViewButton = 112,
                     InventoryButton = 113 };

// The row of a stocked record at or below its minimum, or "" when it needs nothing.
std::string RestockingRow(const std::string& record) {
  // The levels are whatever follows the first segment separator; a record without one, or with
  // nothing behind it, is not stocked and gives no row.
  size_t seg = record.find(SegmentSeparator);
  if (seg == std::string::npos || seg + 1 >= record.size()) return "";
  const std::string stock = record.substr(seg + 1);
  const std::string quantity = GetField(stock, StockQuantity), maximum = GetField(stock, StockMaximum);
  const double q = GetFieldValue(stock, StockQuantity);
  // Reaching the minimum is enough: with a minimum of 2, a quantity of 2 gives a row and 3 gives
  // none.
  if (q > GetFieldValue(stock, StockMinimum)) return "";
  const std::string cost = GetField(record, ItemCostPrice);
  std::string order, orderTotal;
  // Without a maximum there is no level to refill to, so the row still appears but with order and
  // total blank. With quantity 2, maximum 10 and a cost of 4.50, the order is 8 and the total 36.
  if (!maximum.empty()) {
    double o = GetFieldValue(stock, StockMaximum) - q;
    std::string text = FormatStockQuantity(o);
    if (text != "0") order = " " + text;
    orderTotal = FormatMoney(o * GetFieldValue(cost, 1));
  }
  return GetField(record, ItemKind) + S + GetField(record, ItemCode) + S + GetField(record, ItemDescription) + S +
         CatalogueLocation(record) + S + cost + S + GetField(record, ItemUnit) + S + quantity + S + order + S +
         orderTotal;
}

double TotalOf(const std::vector<std::string>& list) {
  double sum = 0;
  for (const std::string& row : list) sum += GetFieldValue(row, RestockTotal);
  return sum;
}

std::string TotalsText(const std::vector<std::string>& list) {
  double sum = TotalOf(list);
  // Eight separators put the text in the ninth column, that of the row totals; a zero sum leaves
  // the label blank.
  return sum != 0 ? std::string(8, FieldSeparator) + ":Total   " + FormatMoneyWithSymbol(sum) : "";
}

// Turns down the separator rows, whose first field is empty, and the widgets.
bool ViewableRow(const std::string& row) { return !row.empty() && row[0] != FieldSeparator && row[0] != 'w'; }

}  // namespace

std::string RestockingFilterOf(const std::vector<std::string>& items) {
  std::string filter;
  for (const std::string& item : items) {
    if (item.empty()) continue;
    filter += SegmentSeparator + GetField(item, 1) + S + GetField(item, 2);
  }
  return filter;
}

bool RestockingFilterHolds(const std::string& filter, const std::string& key) {
  const std::string needle = SegmentSeparator + key;
  // The separator in front ties a hit to the start of a key, and the character behind it tells
  // whether the key ends there. A hit on a longer key must not end the search: with "ABC" stored
  // before "AB", looking for "AB" meets "ABC" first and has to go on.
  for (size_t at = filter.find(needle); at != std::string::npos; at = filter.find(needle, at + 1)) {
    size_t after = at + needle.size();
    if (after == filter.size() || filter[after] == SegmentSeparator) return true;
  }
  return false;
}

void BuildRestockingList(const std::string& filter, std::vector<std::string>& list) {
  list.clear();
  ForEachRecord(CatalogueFileName, [&](const std::string& record) {
    if (!filter.empty() && !RestockingFilterHolds(filter, GetField(record, ItemKind) + S + GetField(record, ItemCode)))
      return true;
    std::string row = RestockingRow(record);
    if (!row.empty()) list.push_back(std::move(row));
    return true;
  });
  // Sorting can insert three separator rows before the widgets, so from here on the list may be
  // longer than the number of items.
  SortInventoryList(list, true);
}

void ShowRestocking(const std::string& filter) {
  std::vector<std::string> list;
  BuildRestockingList(filter, list);
  if (list.empty()) {
    if (filter.empty()) ShowMessage("No restocking required", "o", "");
    return;
  }
  std::string today = TodayYmd();
  RestockingScreen(filter.empty() ? "As of " + FormatDate(today, 6)
                                  : "Stock Inventory set minimum has been reached for the following",
                   filter, list);
}

void RestockingScreen(const std::string& subtitle, const std::string& filter, std::vector<std::string>& list) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool many = list.size() > 20, tall = many && ReadSetting("/scr") == "x";
  const int w = many ? 535 : 520, h = tall ? 400 : 295;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Restocking", w + 10, h + 10, ListDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, subtitle, 20, 10, 250, DialogLineHeight, plat::CsNoPrefix);
  SetListColumns(dlg, "150,100,220,,40R,20R,20R,25R,40R,s");
  AddHeaderLabel(dlg, HeaderId,
                 "Model" + S + "Code" + S + "Description" + S + S + "Cost" + S + "Per" + S + "Qty" + S + "Order" + S +
                     "Total",
                 15, 30, w - 20);
  // The control is created from a copy with an empty entry in front, while FillListRows below
  // takes the list as it is. In both cases selection 0 stands for list[0].
  std::vector<std::string> items(1);
  items.insert(items.end(), list.begin(), list.end());
  plat::Hwnd listBox = AddOwnerDrawList(dlg, ListId, items, 15, 30 + DialogLineHeight, w - 20, tall ? 30 : 20);
  AddHeaderLabel(dlg, TotalsId, TotalsText(list), 15, tall ? 358 : 254, w - 20);
  const int by = h - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, by, ButtonWidth, ButtonHeight);
  plat::Hwnd view =
      plat::AddControl(dlg, plat::CtlButton, ViewButton, "&View Item", ButtonPitch + 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, InventoryButton, "&Inventory", 2 * ButtonPitch + 15, by, ButtonWidth,
                   ButtonHeight);
  plat::Hwnd quit = plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", w - ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(listBox);
  auto selectedRow = [&]() -> std::string {
    // No selection gives an index below zero and so an empty row. The list is captured by
    // reference, so after a rebuild this reads the new rows.
    int sel = plat::ListGetCurSel(listBox);
    return sel >= 0 && sel < static_cast<int>(list.size()) ? list[static_cast<size_t>(sel)] : std::string();
  };
  auto enableView = [&] {
    std::string row = selectedRow();
    plat::EnableWindow(view, !list.empty() && !row.empty() && row[0] != FieldSeparator);
  };
  enableView();
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == PrintButton) {
      PrintStockReport(list, StockReportRestocking, InventoryCost);
      plat::SetFocus(listBox);
    } else if (cmd == ViewButton || cmd == ListDoubleClick) {
      std::string row = selectedRow();
      if (ViewableRow(row)) {
        // The row holds only display fields, so the full record is looked up by its key; if the
        // item is no longer found, nothing opens.
        std::string record = FindCatalogueItem(GetField(row, RestockModel), GetField(row, RestockCode));
        if (!record.empty()) EditPart(record, -1);
      }
      plat::SetFocus(view);
    } else if (cmd == InventoryButton) {
      std::string row = selectedRow();
      ShowInventory(GetField(row, RestockModel) + S + GetField(row, RestockCode));
      // Levels may have changed in the inventory, so rows and total are both built again, with the
      // filter the window was opened with.
      BuildRestockingList(filter, list);
      FillListRows(listBox, list);
      SetHeaderLabelText(plat::GetDlgItem(dlg, TotalsId), TotalsText(list));
      // An emptied list leaves nothing to view, so the focus goes to Quit.
      plat::SetFocus(list.empty() ? quit : view);
    }
    enableView();
  }
  // The column layout is dropped by window handle, so this comes before the window is destroyed.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
