/*
 * Runs a modal picker over a list of rows, with an optional search box and an optional choice of
 * sort column. PickFromList builds the dialog and waits for command codes, which
 * ListPickerCallback leaves in the dialog's command cell; searching is done directly in the
 * callback. Both reach the same PickerRun through a map keyed by the dialog handle. Sorting moves
 * the chosen column to the front of the captions, the layout and the rows together, so the search
 * and the sort can both work on the first column. The history list procedure at the end serves a
 * separate dialog.
 */
#include "ui/picklist_dialog.h"

#include <map>

#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

std::string PickerSortColumn;

namespace {

std::string JoinOn(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

// Moves element k (0-based) to the front; the others keep their order. Missing elements are
// made empty first, so a short row still gets its column k.
void MoveToFront(std::vector<std::string>& parts, size_t k) {
  // Resizing to k + 1 makes the erase below valid for a row with too few fields; the field that
  // moves to the front is then empty.
  if (parts.size() <= k) parts.resize(k + 1);
  std::string moved = parts[k];
  parts.erase(parts.begin() + k);
  parts.insert(parts.begin(), moved);
}

// Upper-cases and removes blanks. Rows and search text both pass through here, so typing "ab1"
// finds "AB 1".
std::string SearchFold(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += static_cast<char>(plat::UpperChar(static_cast<unsigned char>(c)));
  return out;
}

// x * 13 / 20 (that is x 0.65) to the nearest integer, halves to even.
int TimesPoint65(int x) {
  long n = static_cast<long>(x) * 13;
  long q = n / 20, r = n % 20;
  // A remainder of 10 is exactly one half. 50 gives 650 / 20 = 32 remainder 10 and stays at the
  // even 32; 70 gives 45 remainder 10 and goes up to 46.
  if (r > 10 || (r == 10 && (q % 2) != 0)) q++;
  return static_cast<int>(q);
}

}  // namespace

PickerLayout ComputePickerLayout(const std::string& header, int itemCount, const std::string& columns, int mode,
                                 int dialogLineHeight, bool largeDialogs) {
  PickerLayout l;
  l.tall = largeDialogs && itemCount > 20;
  l.rows = l.tall ? 30 : 20;
  l.height = l.tall ? 380 : 275;
  l.listTop = 25;
  if (mode > 0) {
    l.height += 35;
    l.listTop += 35;
  }
  // Without captions the list moves up and the dialog shrinks by the same line height, so the
  // space below the list does not change.
  if (header.empty()) {
    l.height -= dialogLineHeight;
    l.listTop -= dialogLineHeight;
  }
  ColumnLayout cs = ParseColumnLayout(columns);
  int sum = 0;
  for (const ListColumn& c : cs.columns) {
    sum += c.width;
    if (c.hidden) continue;
    if (c.align == ListAlignCentre) sum += 20;
    if (c.align == ListAlignRight) sum += 30;
  }
  // Left-aligned columns "100,400" with 11 items add up to 100 + 400 + 15 = 515, which becomes a
  // width of 335 dialog units.
  if (itemCount > 10) sum += 15;
  l.width = TimesPoint65(sum);
  return l;
}

namespace {

// Each row's first shown column as the search compares it. A search reads every row at each
// typed character; over thousands of rows the column is worked out once per fill, not per key.
std::vector<std::string> FoldedFirstColumns(const std::vector<std::string>& rows, const std::string& columns) {
  std::vector<std::string> folded;
  folded.reserve(rows.size());
  ColumnLayout layout = ParseColumnLayout(columns);
  for (const std::string& row : rows) {
    std::vector<std::string> cells = ListRowCellTexts(row, layout);
    // A row without cells still adds an empty entry, because an index into the folded texts must
    // also be the index of the row in the list.
    folded.push_back(SearchFold(cells.empty() ? std::string() : cells[0]));
  }
  return folded;
}

int FindFoldedRow(const std::vector<std::string>& folded, const std::string& search, int start) {
  if (folded.empty()) return -1;
  std::string s = SearchFold(search);
  // An empty search, or one of blanks only, goes to the first row whatever the start.
  if (s.empty()) return 0;
  std::string prefix = s, inner;
  // Only the first star splits the search: "AB*12" needs a cell that begins with "AB" and has "12"
  // anywhere in it. "*12" leaves an empty prefix, which every cell meets.
  size_t star = s.find('*');
  if (star != std::string::npos) {
    prefix = s.substr(0, star);
    inner = s.substr(star + 1);
  }
  int n = static_cast<int>(folded.size());
  // A start past the end wraps to the top, as when the next match is asked for from the last row.
  // With 10 rows and start 8 the order is 8, 9, 0 up to 7, so each row is tried once.
  if (start < 0 || start >= n) start = 0;
  for (int step = 0; step < n; step++) {
    int i = (start + step) % n;
    const std::string& col = folded[i];
    if (col.compare(0, prefix.size(), prefix) != 0) continue;
    if (!inner.empty() && col.find(inner) == std::string::npos) continue;
    return i;
  }
  return -1;
}

}  // namespace

int PickerFindRow(const std::vector<std::string>& rows, const std::string& columns, const std::string& search,
                  int start) {
  return FindFoldedRow(FoldedFirstColumns(rows, columns), search, start);
}

std::vector<std::string> PickerFoldRows(const std::vector<std::string>& rows, const std::string& columns) {
  return FoldedFirstColumns(rows, columns);
}

int PickerFindFoldedRow(const std::vector<std::string>& folded, const std::string& search, int start) {
  return FindFoldedRow(folded, search, start);
}

// k is 1-based. For k = 3, captions Name, Part, Price become Price, Name, Part, and the layout
// items and the row fields move the same way, so each column keeps its caption and width.
void PickerSortByColumn(std::string& header, std::string& columns, std::vector<std::string>& rows, int k) {
  if (k <= 1) return;  // already in front: the order stays
  std::vector<std::string> parts;
  {
    SplitOn(header, FieldSeparator, parts);
    MoveToFront(parts, k - 1);
    header = JoinOn(parts, FieldSeparator);
    SplitOn(columns, ',', parts);
    MoveToFront(parts, k - 1);
    columns = JoinOn(parts, ',');
    for (std::string& row : rows) {
      // Only the fields before the first segment separator are reordered. What follows is put back
      // unchanged, which lets PickFromList recover the caller's original text from it.
      size_t end = row.find(SegmentSeparator);
      std::string key = end == std::string::npos ? row : row.substr(0, end);
      std::string rest = end == std::string::npos ? std::string() : row.substr(end);
      SplitOn(key, FieldSeparator, parts);
      MoveToFront(parts, k - 1);
      row = JoinOn(parts, FieldSeparator) + rest;
    }
  }
  SortRowsCollated(rows, false);
}

void PickerApplyRememberedSort(std::string& header, std::string& columns, std::vector<std::string>& rows) {
  std::vector<std::string> captions;
  SplitOn(header, FieldSeparator, captions);
  for (size_t i = 0; i < captions.size(); i++) {
    if (PickerSortColumn.empty() || captions[i] != PickerSortColumn) continue;
    // When the remembered caption is already first, the rows keep the order they came in.
    if (i > 0) PickerSortByColumn(header, columns, rows, static_cast<int>(i) + 1);
    return;
  }
  SortRowsCollated(rows, false);
  // The remembered caption is not in this header: the rows are sorted by their first column and
  // the choice is forgotten for later pickers too.
  PickerSortColumn.clear();
}

// ---- The picker dialog ----

namespace {

enum PickerIds { SearchBoxId = 101, HeaderId = 102, ListId = 103, SortComboId = 104, NewId = 110, ShowAllId = 111 };
constexpr int ResortCode = 10000 + SortComboId;  // a code no button uses

struct PickerRun {
  std::string header, columns;
  std::vector<std::string> rows;  // as the list holds them (0-based)
  std::vector<std::string> folded;  // their first columns for the search; empty until searched
};
// The map does not own the runs. Each pointer refers to a local of a running PickFromList, which
// must take its entry out before it returns.
std::map<plat::Hwnd, PickerRun*>& PickerRuns() {
  static std::map<plat::Hwnd, PickerRun*> runs;
  return runs;
}

void SearchList(plat::Hwnd dlg, PickerRun& run, bool next) {
  plat::Hwnd list = plat::GetDlgItem(dlg, ListId);
  int start = 0;
  if (next) start = plat::ListGetCurSel(list) + 1;
  // The folded texts are built at the first search. A new sort keeps the number of rows, so this
  // size test would not notice it; refill therefore clears them.
  if (run.folded.size() != run.rows.size()) run.folded = FoldedFirstColumns(run.rows, run.columns);
  int row = FindFoldedRow(run.folded, plat::GetDlgItemText(dlg, SearchBoxId), start);
  // Without a match the current selection stays where it is.
  if (row < 0) return;
  plat::ListSetTopIndex(list, row);
  plat::ListSetCurSel(list, row);
}

}  // namespace

std::intptr_t ListPickerCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  // A message can arrive for a dialog that has no entry in the map, so the searches below test the
  // iterator first.
  auto it = PickerRuns().find(hwnd);
  if (id == 0 && code == NextMatchCode) {
    if (it != PickerRuns().end()) SearchList(hwnd, *it->second, true);
    return 1;
  }
  switch (id) {
    case SearchBoxId:
      if (code == plat::EN_CHANGE && it != PickerRuns().end()) SearchList(hwnd, *it->second, false);
      return 1;
    case ListId:
      if (code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, 1);
      return 1;
    case SortComboId:
      if (code == plat::CBN_SELCHANGE) SetDialogCommandCell(hwnd, ResortCode);
      return 1;
    default:
      if (code == plat::BN_CLICKED && (id == 1 || id == 2 || id == NewId || id == ShowAllId))
        SetDialogCommandCell(hwnd, static_cast<int>(id));
      return 0;
  }
}

int PickFromList(const std::string& title, const std::string& header, std::vector<std::string>& items,
                 const std::string& columns, int mode, int sortable) {
  // Items are 1-based. An empty list or an empty first item gives 0, the same answer as Cancel.
  if (items.size() < 2 || items[1].empty()) return 0;
  int n = static_cast<int>(items.size()) - 1;
  PickerLayout l = ComputePickerLayout(header, n, columns, mode, DialogLineHeight, ReadSetting("/scr") == "x");
  bool search = mode > 0;
  bool sorting = sortable == 1 && !header.empty();
  int w = l.width;

  PickerRun run;
  run.header = header;
  run.columns = columns;
  if (sorting) {
    for (int i = 1; i <= n; i++) {
      size_t end = items[i].find(SegmentSeparator);
      // Puts a copy of the shown fields in front of the whole item. With "~" as the separator,
      // "A~x" becomes "A~A~x": sorting rearranges the first part while the text after the first
      // separator remains the original item.
      items[i] = (end == std::string::npos ? items[i] : items[i].substr(0, end)) + SegmentSeparator + items[i];
    }
  }

  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, w + 30, l.height, ListPickerCallback, owner);
  // The entry points to the local run above, so it must be erased before this function returns.
  PickerRuns()[dlg] = &run;
  SetListColumns(dlg, columns);

  if (search) {
    plat::AddControl(dlg, plat::CtlStatic, -1, "Type initial letters to search   (F12 for next match)", 15, 15, w,
                     DialogLineHeight);
    plat::Hwnd box = plat::AddControl(dlg, plat::CtlEdit, SearchBoxId, "", 15, 25, sorting ? w / 2 + 30 : w, 12);
    plat::SetWindowProc(box, SearchBoxKeyProc);
  }
  if (!header.empty()) AddHeaderLabel(dlg, HeaderId, header, 15, l.listTop + 1 - DialogLineHeight, w);
  plat::Hwnd combo = 0;
  if (sorting) {
    plat::AddControl(dlg, plat::CtlStatic, -1, "Sort &By", w / 2 + 55, 15, 50, DialogLineHeight);
    std::vector<std::string> captions;
    SplitOn(header, FieldSeparator, captions);
    captions.insert(captions.begin(), std::string());  // the combo's items are 1-based
    combo = AddComboList(dlg, SortComboId, captions, w / 2 + 55, 25, w / 2 - 40, static_cast<int>(captions.size()) - 1);
    for (size_t i = 1; i < captions.size(); i++)
      if (!PickerSortColumn.empty() && captions[i] == PickerSortColumn) plat::ComboSetCurSel(combo, static_cast<int>(i) - 1);
  }
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, l.listTop, w, l.rows);
  int by = l.height - 10 - ButtonHeight;
  if (mode == PickerSearchNew || mode == PickerSearchNewShowAll)
    plat::AddControl(dlg, plat::CtlButton, NewId, "&New Part", 15, by, ButtonWidth, ButtonHeight);
  if (mode == PickerNewLetter)
    plat::AddControl(dlg, plat::CtlButton, NewId, "&New Letter", 15, by, ButtonWidth, ButtonHeight);
  if (mode == PickerSearchNewShowAll) plat::AddControl(dlg, plat::CtlButton, ShowAllId, "&Show All", ButtonWidth + 20, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", w - 2 * ButtonPitch + 20, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", w - ButtonPitch + 20, by, ButtonWidth, ButtonHeight);
  plat::SetFocus(search ? plat::GetDlgItem(dlg, SearchBoxId) : list);

  run.rows.assign(items.begin() + 1, items.end());
  // The captions, the layout and the rows change together here, because the painter reads the
  // layout stored for the dialog and would otherwise draw the moved fields at the old widths. The
  // list is hidden while it is filled.
  auto refill = [&]() {
    SetHeaderLabelText(plat::GetDlgItem(dlg, HeaderId), run.header);
    SetListColumns(dlg, run.columns);
    run.folded.clear();
    plat::ShowWindow(list, false);
    FillListRows(list, run.rows);
    plat::ShowWindow(list, true);
  };
  if (sorting) {
    // Done before the dialog is shown, so the list first appears in its final order.
    PickerApplyRememberedSort(run.header, run.columns, run.rows);
    refill();
  }
  plat::ShowDialog(dlg);

  int result = 0;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // Negative codes are characters typed in the list, which this picker does not use.
    if (cmd == 0 || cmd < 0) continue;
    if (cmd == ResortCode) {
      int k = plat::ComboGetCurSel(combo);
      std::string chosen = k >= 0 ? plat::ComboItemText(combo, k) : std::string();
      PickerSortColumn = chosen;
      std::vector<std::string> captions;
      // The combo keeps the original caption order while run.header changes with each sort, so the
      // choice is looked up by its text and not by its index.
      SplitOn(run.header, FieldSeparator, captions);
      // Starts at 1 because caption 0 is already in front; choosing it again changes nothing in
      // the list.
      for (size_t i = 1; i < captions.size(); i++) {
        if (captions[i] != chosen) continue;
        PickerSortByColumn(run.header, run.columns, run.rows, static_cast<int>(i) + 1);
        refill();
        break;
      }
      // Puts the focus back in the search box, so that typing goes on there after a change of
      // sort.
      if (search) plat::SetFocus(plat::GetDlgItem(dlg, SearchBoxId));
      continue;
    }
    if (cmd == 1) {
      int cur = plat::ListGetCurSel(list);
      // Turns the 0-based selection into a 1-based item number; OK without a selection gives 0,
      // like Cancel.
      result = cur >= 0 ? cur + 1 : 0;
      break;
    }
    if (cmd == 2) break;
    if (cmd == NewId) {
      result = PickedNew;
      break;
    }
    if (cmd == ShowAllId) {
      result = PickedShowAll;
      break;
    }
  }
  PickerRuns().erase(dlg);
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);

  // Writes the items back in the order of the list, without the copied fields, so that the result
  // is an index into the caller's items as they now stand. This also happens after Cancel, so the
  // caller's order can change even when nothing was picked.
  if (sorting) {
    for (int i = 1; i <= n; i++) {
      size_t end = run.rows[i - 1].find(SegmentSeparator);
      items[i] = end == std::string::npos ? run.rows[i - 1] : run.rows[i - 1].substr(end + 1);
    }
  }
  return result;
}

// Reports a double click in a list box and the button with id 1 as the same command, 105; other
// clicked buttons report their own id. The list is recognised by its control kind, so its id does
// not matter.
std::intptr_t HistoryListDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  plat::Hwnd control = static_cast<plat::Hwnd>(lParam);
  bool isList = control != 0 && plat::GetControlKind(control) == plat::CtlListBox;
  if (isList) {
    if (code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, 105);
    return 0;
  }
  if (code == plat::BN_CLICKED && id != 0) SetDialogCommandCell(hwnd, id == 1 ? 105 : static_cast<int>(id));
  return 0;
}
