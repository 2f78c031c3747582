// The inventory window: the stocked items of "Parts.wsd" with their prices, levels and value.
#include "documents/inventory.h"

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/doceditor.h"
#include "documents/parthistory.h"
#include "documents/stock.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string S(1, FieldSeparator);

enum InventoryIds {
  SearchBoxId = 101,
  ListId = 103,
  HeaderId = 111,
  TotalsId = 113,
  InsertGlobalId = 122,
  InsertModelId = 123,
  EditQuantityId = 124,
  RemoveId = 126,
  HistoryId = 127,
  ViewId = 128,
  // The three price ids must stay consecutive and in this order: the command loop turns them into
  // the price mode by subtraction, so 131 gives 1, 132 gives 2 and 133 gives 3.
  RetailId = 131,
  ListPriceId = 132,
  CostId = 133,
  PrintId = 148,
  SearchChangedCode = 999,
  NextMatchCommand = 997,
};

// The ten widths stand in the order of the captions in HeaderText and of the row's fields up to
// InvTotal. The search folds its rows with the same string, so a change of columns has to be made
// in all these places.
constexpr const char* InventoryColumns = "150,150,150,80,30R,25R,25R,25R,25R,40R,s";

// priceMode must be 1 to 3: it indexes the captions directly and is not clamped here, unlike in
// SetInventoryPriceColumn.
std::string HeaderText(int priceMode) {
  const char* captions[] = {"Retail", "List", "Cost"};
  return "Model" + S + "Code" + S + "Description" + S + "Location" + S + captions[priceMode - 1] + S + "Per" + S +
         "Qty" + S + "Min" + S + "Max" + S + "Total";
}

std::string TotalsText(const std::vector<std::string>& rows) {
  double sum = 0;
  for (const std::string& row : rows) sum += GetFieldValue(row, InvTotal);
  // Nine separators put the sum into the tenth column, under "Total".
  return std::string(9, FieldSeparator) + ":Total   " + FormatMoneyWithSymbol(sum);
}

// Model and code together identify a row; ShowInventory takes its key in this same form.
std::string KeyOfRow(const std::string& row) { return GetField(row, InvModel) + S + GetField(row, InvCode); }

// The row's levels as the levels dialog takes them: quantity, minimum, maximum.
std::string LevelsOfRow(const std::string& row) {
  // Element 0 of a field array is unused, so the blank in front makes the quantity field 1.
  FieldArray f = {"", GetField(row, InvQuantity), GetField(row, InvMinimum), GetField(row, InvMaximum)};
  return JoinRecord(f);
}

// F12 in the list searches on as it does in the search box.
plat::LResult InventoryListKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_KEYDOWN && wParam == plat::VK_F12) {
    plat::PostMessage(plat::GetParentDialog(hwnd), plat::WM_COMMAND, plat::MakeWParam(0, NextMatchCode), 0);
    return 0;
  }
  return ListBoxKeyProc(hwnd, msg, wParam, lParam);
}

// The window's state. A row's index in rows is also its index in the list box and in folded, so
// the three have to change together; Show brings the other two into line after rows has changed.
struct InventoryWindow {
  plat::Hwnd dlg = 0, list = 0, search = 0;
  std::vector<std::string> rows;
  std::vector<std::string> folded;  // each row's code as the search compares it
  int priceMode = InventoryRetail;

  int Selected() const { return plat::ListGetCurSel(list); }
  // Clamps the selection, so removing the last of five rows (index 4) selects index 3. A negative
  // top leaves the scroll position alone, and an empty list gets no selection at all.
  void Show(int select, int top) {
    FillListRows(list, rows);
    folded = PickerFoldRows(rows, InventoryColumns);
    int n = static_cast<int>(rows.size());
    if (n == 0) return;
    select = std::min(std::max(select, 0), n - 1);
    plat::ListSetCurSel(list, select);
    if (top >= 0) plat::ListSetTopIndex(list, std::min(top, n - 1));
  }
  // Loads the rows again from "Parts.wsd" and selects the row at that position.
  void Reload(int select, int top) {
    // The rows come back in the current price mode, so a reload does not fall back to retail.
    LoadInventoryList(rows, priceMode);
    Show(select, top);
  }
  int RowOfKey(const std::string& key) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (KeyOfRow(rows[i]) == key) return static_cast<int>(i);
    return -1;
  }
  void SelectAtTop(int row) {
    plat::ListSetCurSel(list, row);
    plat::ListSetTopIndex(list, row);
  }
};

// The search over the codes: from the first row (a changed text) or from the row after the
// selected one (F12), wrapping once.
void SearchCodes(InventoryWindow& w, bool next) {
  int n = static_cast<int>(w.rows.size());
  if (n == 0) return;
  int start = next ? w.Selected() + 1 : 0;
  // F12 on the last of five rows gives 5, which is past the end, so the search goes on from row 0.
  if (start >= n || start < 0) start = 0;
  std::string text = plat::GetDlgItemText(w.dlg, SearchBoxId);
  bool empty = text.find_first_not_of(' ') == std::string::npos;
  // A blank search text matches nothing in particular: the start row itself is taken, so F12 then
  // steps down row by row.
  int row = empty ? start : PickerFindFoldedRow(w.folded, text, start);
  if (row >= 0) w.SelectAtTop(row);
}

void InsertItem(InventoryWindow& w, const std::string& mode) {
  // A marker no pick is expected to return: if it is still there after the dialog, or the item is
  // empty, nothing was chosen.
  std::string item = "xxx";
  SelectCatalogueItem(mode, item, 1);
  if (item.empty() || item == "xxx") return;
  const std::string code = GetField(item, ItemCode);
  // The position counts from 1 so that 0 can mean "not listed"; the list box needs it less one.
  if (int at = FindInventoryItem(w.rows, item)) {
    ShowMessage("Part " + code + " already listed in Inventory", "o", "");
    w.SelectAtTop(at - 1);
    return;
  }
  std::string levels;
  std::string kind = GetField(item, ItemKind).substr(0, 1);
  if (EditInventoryLevels(levels, code, "", kind) != 1 || levels.empty()) return;
  WriteInventoryLevels(item, levels);
  w.Reload(0, -1);
  // The reload sorts the list again, so the new part may stand anywhere and is looked up by its
  // key.
  int row = w.RowOfKey(GetField(item, ItemKind) + S + code);
  if (row >= 0) w.SelectAtTop(row);
}

void EditQuantity(InventoryWindow& w) {
  int sel = w.Selected();
  if (sel < 0 || sel >= static_cast<int>(w.rows.size())) return;
  const std::string row = w.rows[static_cast<size_t>(sel)];
  const std::string before = LevelsOfRow(row);
  std::string levels = before;
  if (EditInventoryLevels(levels, GetField(row, InvCode), "", GetField(row, InvModel).substr(0, 1)) != 1) return;
  // Empty levels are what RemoveItem writes to take a part out, so an edit must not pass them on.
  // Unchanged levels save the write and the reload.
  if (levels.empty() || levels == before) return;
  int top = plat::ListGetTopIndex(w.list);
  WriteInventoryLevels(row, levels);
  w.Reload(sel, top);
}

void RemoveItem(InventoryWindow& w) {
  int sel = w.Selected();
  if (sel < 0 || sel >= static_cast<int>(w.rows.size())) return;
  const std::string row = w.rows[static_cast<size_t>(sel)];
  // 6 is the platform's value for Yes; any other answer leaves the part in place.
  if (ShowMessage("Remove Part " + GetField(row, InvCode) + " from Inventory?", "yn", "") != 6) return;
  int top = plat::ListGetTopIndex(w.list);
  WriteInventoryLevels(row, "");
  w.Reload(sel, top);
}

void ChangePriceMode(InventoryWindow& w, int mode) {
  if (mode == w.priceMode) return;
  w.priceMode = mode;
  int sel = w.Selected(), top = plat::ListGetTopIndex(w.list);
  // The three prices travel in each row's second segment, so switching needs no reading of the
  // file and keeps the order of the rows.
  for (std::string& row : w.rows) SetInventoryPriceColumn(row, mode);
  SetHeaderLabelText(plat::GetDlgItem(w.dlg, HeaderId), HeaderText(mode));
  w.Show(sel, top);
}

}  // namespace

// Builds one row per catalogue record that has a stock segment. A row's main part is what the list
// shows; its second segment carries the retail, list and cost price, from which
// SetInventoryPriceColumn fills the price and the total.
void LoadInventoryList(std::vector<std::string>& list, int priceMode) {
  list.clear();
  // The factor from a price without tax to one with it: at a rate of 0.1 a list price of 20.00
  // becomes 22.00 retail.
  const double rate = 1 + GetTaxRateForDate("");
  ForEachRecord(CatalogueFileName, [&](const std::string& record) {
    size_t seg = record.find(SegmentSeparator);
    // A record without a second segment, or with nothing behind the separator, is not stocked and
    // gets no row.
    if (seg == std::string::npos || seg + 1 >= record.size()) return true;
    const std::string stock = record.substr(seg + 1);
    const std::string listPrice = GetField(record, ItemPrice);
    const std::string retail =
        GetField(record, ItemTaxExempt) == "x" ? listPrice : FormatMoney(rate * GetFieldValue(listPrice, 1));
    // Fields 5 (price) and 10 (total) are left empty here for SetInventoryPriceColumn. The prices
    // behind the segment separator must stay in the order retail, list, cost, because the price
    // mode is used as their field number.
    std::string row = GetFields(record, 1, 3) + S + CatalogueLocation(record) + S + S + GetField(record, ItemUnit) +
                      S + GetField(stock, StockQuantity) + S + GetField(stock, StockMinimum) + S +
                      GetField(stock, StockMaximum) + S + SegmentSeparator + retail + S + listPrice + S +
                      GetField(record, ItemCostPrice);
    SetInventoryPriceColumn(row, priceMode);
    list.push_back(std::move(row));
    return true;
  });
  SortInventoryList(list, false);
}

// Can be called on the same row again and again: the price is taken from the second segment, not
// from the column shown, and that segment is put back unchanged. A quantity of 4 at 22.00 gives a
// total of 88.00.
void SetInventoryPriceColumn(std::string& row, int priceMode) {
  size_t seg = row.find(SegmentSeparator);
  std::string tail = seg == std::string::npos ? "" : row.substr(seg + 1);
  FieldArray f;
  SplitRecord(seg == std::string::npos ? row : row.substr(0, seg), f);
  // Lengthens a short row so that the price and total positions exist, and cuts whatever lies past
  // the total.
  f.resize(InvTotal + 1);
  // A mode outside 1 to 3 takes the nearest valid one, so 0 reads the retail price.
  double price = GetFieldValue(tail, std::min(std::max(priceMode, 1), 3));
  f[InvPrice] = FormatMoney(price);
  f[InvTotal] = FormatMoney(GetFieldValue(f[InvQuantity], 1) * price);
  std::string main;
  for (int k = 1; k <= InvTotal; ++k) {
    if (k > 1) main += FieldSeparator;
    main += f[k];
  }
  row = main + SegmentSeparator + tail;
}

// Returns the position counted from 1, or 0 when the item is not listed. The comparison is
// CatalogueKeysMatch's, whereas RowOfKey wants the key exactly equal.
int FindInventoryItem(const std::vector<std::string>& list, const std::string& item) {
  const std::string model = GetField(item, ItemKind), code = GetField(item, ItemCode);
  for (size_t i = 0; i < list.size(); ++i)
    if (CatalogueKeysMatch(list[i], model, code)) return static_cast<int>(i) + 1;
  return 0;
}

// Runs the window as a hand-made modal: the owner is disabled, the loop below handles commands
// until Quit or until the window is gone, and EndHandMadeModal gets the owner back at the end. A
// key that is empty or not found leaves nothing preselected and puts the focus in the search box.
void ShowInventory(const std::string& key) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  InventoryWindow w;
  LoadInventoryList(w.rows, InventoryRetail);
  int preselect = key.empty() ? -1 : w.RowOfKey(key);

  // The size is settled once, from the rows at opening. The tall window is 105 units higher, and
  // the totals line below the list moves down by the same 105 (274 to 379).
  const bool tall = ReadSetting("/scr") == "x" && w.rows.size() > 20;
  const int W = 620, H = tall ? 445 : 340;
  std::string today = TodayYmd();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  w.dlg = plat::CreateDialog("Inventory as of " + FormatDate(today, 6), W, H, DocumentEditorDialogProc, owner);
  plat::Hwnd dlg = w.dlg;
  plat::AddControl(dlg, plat::CtlStatic, -1, "&Search for Code (F12 for next match)", 15, 15, 180, DialogLineHeight);
  w.search = plat::AddControl(dlg, plat::CtlEdit, SearchBoxId, "", 15, 25, 180, DialogLineHeight + 3);
  plat::SetWindowProc(w.search, SearchBoxKeyProc);
  SetListColumns(dlg, InventoryColumns);
  AddHeaderLabel(dlg, HeaderId, HeaderText(InventoryRetail), 15, 50, 590);
  // Element 0 is a blank and the rows follow from 1, while w.rows and the list's selection count
  // from 0.
  std::vector<std::string> items(1);
  items.insert(items.end(), w.rows.begin(), w.rows.end());
  w.list = AddOwnerDrawList(dlg, ListId, items, 15, 50 + DialogLineHeight, 590, tall ? 30 : 20);
  plat::SetWindowProc(w.list, InventoryListKeyProc);
  // Show has not run yet, so the folded codes are made here; without them the first search would
  // have nothing to compare.
  w.folded = PickerFoldRows(w.rows, InventoryColumns);
  AddHeaderLabel(dlg, TotalsId, TotalsText(w.rows), 15, tall ? 379 : 274, 590);
  // Both button rows are measured from the bottom edge, so they follow the window's height.
  const int r1 = H - 2 * ButtonHeight - 12, r2 = H - ButtonHeight - 8;
  auto button = [&](int id, const char* caption, int x, int y, bool isDefault = false) {
    return plat::AddControl(dlg, isDefault ? plat::CtlDefButton : plat::CtlButton, id, caption, x, y, ButtonWidth,
                            ButtonHeight);
  };
  button(InsertGlobalId, "Insert &Global Part", 15, r1);
  button(InsertModelId, "Insert &Vehicle Part", 15, r2);
  button(EditQuantityId, "&Edit Quantity", ButtonPitch + 15, r1, true);
  button(RemoveId, "Re&move Part", ButtonPitch + 15, r2);
  button(ViewId, "Vie&w Part", 2 * ButtonPitch + 15, r1);
  button(HistoryId, "Part &History", 2 * ButtonPitch + 15, r2);
  button(PrintId, "&Print", W - ButtonPitch - 10, r1);
  button(2, "&Quit", W - ButtonPitch - 10, r2);
  const int rx = 3 * ButtonPitch + 50;
  plat::Hwnd retail = plat::AddControl(dlg, plat::CtlRadio, RetailId, "&Retail (" + TaxName + " included)", rx,
                                       H - ButtonHeight - 29, 80, 10, plat::CsGroup);
  plat::AddControl(dlg, plat::CtlRadio, ListPriceId, "&List (" + TaxName + " excluded)", rx, H - ButtonHeight - 16, 80,
                   10);
  plat::AddControl(dlg, plat::CtlRadio, CostId, "&Cost", rx, H - ButtonHeight - 3, 80, 10);
  // The list opens in retail prices, as a click on Retail would leave it.
  plat::SetCheck(retail, 1);
  plat::ShowDialog(dlg);
  if (preselect >= 0) {
    w.SelectAtTop(preselect);
    plat::SetFocus(w.list);
  } else {
    plat::SetFocus(w.search);
  }

  // Run again after each handled command, because an insert or a removal can fill or empty the
  // list.
  auto applyRules = [&] {
    bool any = !w.rows.empty();
    for (int id : {EditQuantityId, RemoveId, HistoryId, PrintId}) plat::EnableWindow(plat::GetDlgItem(dlg, id), any);
  };
  applyRules();
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 0) continue;
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    // Starts true, so a command refreshes the totals line unless its case clears the flag. A new
    // case that alters neither rows nor prices should clear it.
    bool changed = true;
    switch (cmd) {
      case SearchChangedCode:
        SearchCodes(w, false);
        changed = false;
        break;
      case NextMatchCommand:
        SearchCodes(w, true);
        changed = false;
        break;
      case InsertGlobalId:
        InsertItem(w, "p");
        break;
      case InsertModelId:
        InsertItem(w, "m");
        break;
      case EditQuantityId:
        if (!w.rows.empty()) EditQuantity(w);
        break;
      case RemoveId:
        if (!w.rows.empty()) RemoveItem(w);
        break;
      case HistoryId: {
        int sel = w.Selected();
        if (sel >= 0 && sel < static_cast<int>(w.rows.size())) ShowPartHistory(w.rows[static_cast<size_t>(sel)]);
        changed = false;
        break;
      }
      case ViewId: {
        int sel = w.Selected();
        changed = false;
        if (sel < 0 || sel >= static_cast<int>(w.rows.size())) break;
        const std::string& row = w.rows[static_cast<size_t>(sel)];
        // Widgets are not the part dialog's to show.
        if (GetField(row, InvModel) == "w") break;
        std::string record = FindCatalogueItem(GetField(row, InvModel), GetField(row, InvCode));
        if (!record.empty()) EditPart(record, -1);
        break;
      }
      case RetailId:
      case ListPriceId:
      case CostId:
        // Cost, for example, is 133 - 131 + 1 = 3. The flag stays set because the total follows
        // the price shown.
        ChangePriceMode(w, cmd - RetailId + 1);
        break;
      case PrintId:
        if (!w.rows.empty()) PrintStockReport(w.rows, StockReportInventory, w.priceMode);
        plat::SetFocus(w.list);
        changed = false;
        break;
      default:
        changed = false;
        break;
    }
    if (changed) SetHeaderLabelText(plat::GetDlgItem(dlg, TotalsId), TotalsText(w.rows));
    applyRules();
  }
  // The columns were registered under this dialog's handle, so they are dropped while the handle
  // is still valid.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
