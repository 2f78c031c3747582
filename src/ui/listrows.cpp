/*
 * Paints, fills and sorts the owner-drawn lists and handles keys typed in them. A row is text with
 * fields split by 0x86 and an undrawn part after 0x87; the columns come from a layout string such
 * as "70R,,100", kept per dialog. DrawListItem looks the layout up and passes the row to
 * DrawListRow, which draws the cells that LayoutListRow places. ListRowCellTexts shares the
 * preparation of rows and cells, so its texts match the painted ones except for shortening. The
 * layout and header tables are keyed by window handle and have to be cleared with
 * ForgetListColumns while the dialog still exists.
 */
#include "ui/listrows.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/dates.h"
#include "core/record.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

namespace {

const char* const NumberChars = "-0.123456789";

// Tests characters only, not the form of a number: an empty text and "1-2" pass too.
bool OnlyNumberChars(const std::string& s) {
  return s.find_first_not_of(NumberChars) == std::string::npos;
}

// width x tenths / 10, halves to the even neighbour, in integers so that 55 x 1.1 is 60.
int RoundedScale(int width, int tenths) {
  // 55 x 11 is 605: q is 60, r is 5, and 60 is even, so it stays. 45 x 11 is 495: 49 is odd and
  // becomes 50.
  long n = static_cast<long>(width) * tenths;
  long q = n / 10, r = n % 10;
  if (r > 5 || (r == 5 && (q % 2) != 0)) q++;
  return static_cast<int>(q);
}

// Fields 1.. of the display part (element 0 unused).
void SplitDisplayFields(const std::string& display, FieldArray& fields) {
  // The inserted element makes layout column i, counted from 0, read field i + 1.
  SplitOn(display, FieldSeparator, fields);
  fields.insert(fields.begin(), std::string());
}

std::string DisplayPart(const std::string& text) {
  size_t end = text.find(SegmentSeparator);
  return end == std::string::npos ? text : text.substr(0, end);
}

// Row prefixes and the parts-list exchange; returns the display fields (1-based).
void PrepareRow(const std::string& text, const ColumnLayout& cs, unsigned int& rowColour, FieldArray& fields) {
  std::string display = DisplayPart(text);
  // A leading '~' turns the whole row red. A leading '-' does so only if the entire display part
  // consists of number characters: "-12.50" becomes a red 12.50, while a row with a field
  // separator fails the test and leaves its '-' to the cell.
  if (!display.empty() && display[0] == '~') {
    rowColour = ListRedText;
    display.erase(0, 1);
  } else if (!display.empty() && display[0] == '-' && OnlyNumberChars(display)) {
    rowColour = ListRedText;
    display.erase(0, 1);
  }
  // Comes after the colour mark is removed, so "~p" also becomes a red "Global".
  if (cs.partsList && !display.empty() && display[0] == 'p') display.replace(0, 1, "Global");
  SplitDisplayFields(display, fields);
  if (cs.partsList) {
    // Makes sure that both fields of the exchange exist when the row has only one.
    if (fields.size() < 3) fields.resize(3);
    std::swap(fields[1], fields[2]);
  }
}

// Cell prefixes; returns false when the cell must not be shortened.
bool PrepareCell(std::string& cell, unsigned int& colour) {
  bool shorten = true;
  if (!cell.empty()) {
    // At most one of these leading marks is taken off. They are tested before ':' so that "~:text"
    // is both red and unshortened.
    switch (cell[0]) {
      case '/':
        cell.erase(0, 1);
        // Only eight characters after the slash are treated as a date; other text just loses the
        // slash.
        if (cell.size() == 8) FormatDate(cell, 3);
        break;
      case '-':
        // "-5.00" is shown as a red 5.00, but "-abc" keeps its sign and colour.
        if (OnlyNumberChars(cell)) {
          colour = ListRedText;
          cell.erase(0, 1);
        }
        break;
      case '~':
        colour = ListRedText;
        cell.erase(0, 1);
        break;
      case '+':
        // Overrides a red row colour for this one cell.
        colour = ListBlackText;
        cell.erase(0, 1);
        break;
      default:
        break;
    }
  }
  if (!cell.empty() && cell[0] == ':') {
    cell.erase(0, 1);
    shorten = false;
  }
  // "12+" is shown as "+ 12".
  if (!cell.empty() && cell.back() == '+') {
    cell.pop_back();
    cell = "+ " + cell;
  }
  return shorten;
}

}  // namespace

std::vector<std::string> SplitColumnLayout(const std::string& columns) {
  std::vector<std::string> items;
  SplitOn(columns, ',', items);
  return items;
}

ColumnLayout ParseColumnLayout(const std::string& columns) {
  ColumnLayout cs;
  // An empty layout means no columns at all, not one hidden column.
  if (columns.empty()) return cs;
  std::vector<std::string> items = SplitColumnLayout(columns);
  // Only a final "s" marks a parts list. It still takes a place among the columns, with width 0.
  cs.partsList = items.back() == "s";
  for (const std::string& item : items) {
    ListColumn col;
    // A hidden column keeps its place in the numbering: in "50,,70" the second field is skipped
    // and the third is drawn 70 wide.
    if (item.empty()) {
      col.hidden = true;
    } else if (item == "s") {
      col.width = 0;
    } else {
      // atoi stops at the letter, so "70R" is 70 wide and right-aligned.
      col.width = std::atoi(item.c_str());
      char last = item.back();
      if (last == 'R' || last == 'r') col.align = ListAlignRight;
      if (last == 'C' || last == 'c') col.align = ListAlignCentre;
    }
    cs.columns.push_back(col);
  }
  return cs;
}

void LayoutListRow(const std::string& text, int x, int y, const std::string& columns, unsigned int rowColour,
                   std::vector<ListCellPaint>& cells, ListTextFitter fit) {
  // Works in two passes, because a cell's limit depends on where the next visible column starts.
  // Given a fit function, it measures nothing itself.
  cells.clear();
  ColumnLayout cs = ParseColumnLayout(columns);
  FieldArray fields;
  PrepareRow(text, cs, rowColour, fields);
  // Where each column starts; -1 for a hidden one, which takes no room.
  std::vector<int> starts(cs.columns.size(), -1);
  int offset = 0;
  for (size_t i = 0; i < cs.columns.size(); i++) {
    const ListColumn& col = cs.columns[i];
    if (col.hidden) continue;
    starts[i] = offset;
    // Right-aligned and centred columns are followed by a gap: in "70R,100" the second column
    // starts at 100.
    offset += col.width + (col.align == ListAlignRight ? 30 : col.align == ListAlignCentre ? 10 : 0);
  }
  // Most cells fit: one measurement on the main window's context settles that, and only the
  // others go through the character-by-character fitting.
  plat::Dc measure = fit ? 0 : plat::GetWindowDc(plat::MainWindowHandle());
  for (size_t i = 0; i < cs.columns.size(); i++) {
    const ListColumn& col = cs.columns[i];
    if (col.hidden) continue;
    ListCellPaint paint;
    paint.colour = rowColour;
    // A row with fewer fields than columns gets empty cells.
    paint.text = i + 1 < fields.size() ? fields[i + 1] : std::string();
    paint.align = col.align;
    paint.y = y;
    int start = starts[i];
    switch (col.align) {
      // x is the point the text is aligned to: the right edge, the middle or the left edge of the
      // column.
      case ListAlignRight: paint.x = x + start + col.width; break;
      case ListAlignCentre: paint.x = x + start + col.width / 2; break;
      default: paint.x = x + start; break;
    }
    // Marks are removed before measuring, so they take up none of the width.
    bool shorten = PrepareCell(paint.text, paint.colour);
    if (shorten) {
      int max = RoundedScale(col.width, col.align == ListAlignLeft ? 11 : 15);
      // A cell with a column after it ends, ellipsis and all, where that column starts: the
      // wider allowance would run it into the next column's text.
      int next = -1;
      // Hidden columns have start -1 and are passed over; next stays -1 for the last visible
      // column.
      for (size_t j = i + 1; j < cs.columns.size() && next < 0; j++) next = starts[j];
      // A left-aligned 100 followed by another column may take 100, not 110. A centred 60 has its
      // middle at 30 and its neighbour at 70, so it gets 2 x 40 = 80 instead of 90. Right-aligned
      // text grows to the left, so the next column sets no limit.
      if (next >= 0 && col.align == ListAlignLeft) max = std::min(max, next - start);
      if (next >= 0 && col.align == ListAlignCentre) max = std::min(max, 2 * (next - (start + col.width / 2)));
      if (fit)
        fit(paint.text, max);
      else if (!paint.text.empty() && plat::MeasureText(measure, paint.text).cx > max)
        CutTextWithEllipsis(paint.text, max);
    }
    cells.push_back(paint);
  }
  if (measure != 0) plat::ReleaseDc(measure);
}

std::vector<std::string> ListRowCellTexts(const std::string& text, const std::string& columns) {
  std::vector<std::string> out;
  ColumnLayout cs = ParseColumnLayout(columns);
  // PrepareRow and PrepareCell need a colour to change; it is not part of the result.
  unsigned int colour = ListBlackText;
  FieldArray fields;
  PrepareRow(text, cs, colour, fields);
  for (size_t i = 0; i < cs.columns.size(); i++) {
    if (cs.columns[i].hidden) continue;
    std::string cell = i + 1 < fields.size() ? fields[i + 1] : std::string();
    PrepareCell(cell, colour);
    out.push_back(cell);
  }
  return out;
}

// The header is tested first, so neither its row number nor a selection affects it.
unsigned int ListRowBackground(int row, bool selected, bool header) {
  if (header) return ListHeaderBack;
  if (selected) return ListSelectedBack;
  return (row % 2) != 0 ? ListOddBack : ListEvenBack;
}

int CollateCompare(const std::string& a, const std::string& b) { return CollateTexts(a, b); }

// first and last are 0-based and both included; last is cut to the final row, and a range of fewer
// than two rows is left alone.
void SortRowsCollated(std::vector<std::string>& rows, bool descending, size_t first, size_t last) {
  if (rows.empty() || first >= rows.size()) return;
  if (last >= rows.size()) last = rows.size() - 1;
  if (last <= first) return;
  std::sort(rows.begin() + first, rows.begin() + last + 1, [descending](const std::string& a, const std::string& b) {
    int c = CollateTexts(a, b);
    // Both directions use a strict comparison, as std::sort requires; rows that compare equal may
    // end up in any order.
    return descending ? c > 0 : c < 0;
  });
}

void DrawListRow(plat::Dc dc, const std::string& text, int x, int y, const std::string& columns) {
  // The row starts from the text colour the caller has set, and that colour and left alignment are
  // put back at the end.
  plat::Color rowColour = plat::GetTextColor(dc);
  std::vector<ListCellPaint> cells;
  LayoutListRow(text, x, y, columns, rowColour, cells);
  plat::Color current = rowColour;
  for (const ListCellPaint& cell : cells) {
    if (cell.colour != current) {
      plat::SetTextColor(dc, cell.colour);
      current = cell.colour;
    }
    plat::SetTextAlign(dc, cell.align == ListAlignRight    ? plat::AlignRight
                           : cell.align == ListAlignCentre ? plat::AlignCentre
                                                           : plat::AlignLeft);
    if (!cell.text.empty()) plat::TextOut(dc, cell.x, cell.y, cell.text);
  }
  plat::SetTextAlign(dc, plat::AlignLeft);
  if (current != rowColour) plat::SetTextColor(dc, rowColour);
}

namespace {
// One layout per dialog, so its header label and all its lists share the same columns.
std::map<plat::Hwnd, std::string>& ColumnsTable() {
  static std::map<plat::Hwnd, std::string> table;
  return table;
}

std::map<plat::Hwnd, std::string>& HeaderTable() {
  static std::map<plat::Hwnd, std::string> table;
  return table;
}
}  // namespace

// Does not repaint; the layout counts from the next time a row is drawn.
void SetListColumns(plat::Hwnd dlg, const std::string& columns) { ColumnsTable()[dlg] = columns; }

void SetHeaderLabelText(plat::Hwnd header, const std::string& text) {
  HeaderTable()[header] = text;
  plat::InvalidateWindow(header);
}

std::string HeaderLabelText(plat::Hwnd header) {
  auto it = HeaderTable().find(header);
  // A label without an entry shows its window text.
  return it == HeaderTable().end() ? plat::GetWindowText(header) : it->second;
}

std::string ListColumns(plat::Hwnd dlg) {
  auto it = ColumnsTable().find(dlg);
  return it == ColumnsTable().end() ? std::string() : it->second;
}

void ForgetListColumns(plat::Hwnd dlg) {
  // Window handles can be used again, so an entry left behind could give a later dialog the wrong
  // columns or captions.
  ColumnsTable().erase(dlg);
  for (plat::Hwnd control : plat::DialogControls(dlg)) HeaderTable().erase(control);
}

int DrawListItem(const plat::DrawItemInfo& item) {
  plat::Hwnd dlg = plat::GetParentDialog(item.control);
  std::string columns = ListColumns(dlg);
  bool header = plat::GetControlKind(item.control) == plat::CtlOwnerStatic;
  std::string text;
  if (header) {
    text = HeaderLabelText(item.control);
    // Limits the header to 500 bytes before it is split and laid out.
    if (text.size() > 500) text.resize(500);
  } else if (item.itemId >= 0) {
    text = item.itemText;
  } else {
    // An empty list: only the focus shows.
    if (item.focused) plat::DrawFocusRect(item.dc, item.rect);
    return 1;
  }
  // The whole rectangle is filled first, which wipes out the row's earlier text and focus frame.
  plat::FillRect(item.dc, item.rect, ListRowBackground(item.itemId, item.selected, header));
  plat::SetBackgroundMode(item.dc, true);
  plat::SetTextColor(item.dc, header ? ListHeaderText : ListBlackText);
  // Header and rows share the same indent of 5, which keeps the captions above their columns.
  DrawListRow(item.dc, text, item.rect.left + 5, item.rect.top + (header ? 1 : 2), columns);
  if (item.focused && !header) plat::DrawFocusRect(item.dc, item.rect);
  return 1;
}

plat::Hwnd AddHeaderLabel(plat::Hwnd dlg, int id, const std::string& header, int x, int y, int width) {
  plat::Hwnd label =
      plat::AddControl(dlg, plat::CtlOwnerStatic, id, header, x, y, width, DialogLineHeight, plat::CsNoPrefix);
  if (label != 0) SetHeaderLabelText(label, header);
  return label;
}

// Takes rows from index 0, unlike AddOwnerDrawList and AddComboList, and leaves redrawing on
// whatever it was before.
void FillListRows(plat::Hwnd list, const std::vector<std::string>& rows) {
  plat::ListSetRedraw(list, false);
  plat::ListReset(list);
  for (const std::string& row : rows) plat::ListAddItem(list, row);
  if (!rows.empty()) plat::ListSetCurSel(list, 0);
  plat::ListSetRedraw(list, true);
}

// 20 rows give 224. 30 rows would give 336 but are fixed at 320.
int OwnerDrawListHeight(int rows) {
  // rows x 11.2 to the nearest unit, halves to even
  long tenths = static_cast<long>(rows) * 112;
  long h = tenths / 10, r = tenths % 10;
  if (r > 5 || (r == 5 && (h % 2) != 0)) h++;
  if (rows == 30) h = 320;
  return static_cast<int>(h);
}

plat::Hwnd AddOwnerDrawList(plat::Hwnd dlg, int id, const std::vector<std::string>& items, int x, int y, int width,
                            int rows, unsigned extraStyle) {
  plat::Hwnd list = plat::AddControl(dlg, plat::CtlListBox, id, "", x, y, width, OwnerDrawListHeight(rows), extraStyle);
  if (list == 0) return 0;
  plat::ListSetItemHeight(list, ListRowHeight);
  plat::ListSetRedraw(list, false);
  // Element 0 is unused, so an empty vector and one with a single element both give an empty list
  // with nothing selected.
  for (size_t i = 1; i < items.size(); i++) plat::ListAddItem(list, items[i]);
  if (items.size() > 1) plat::ListSetCurSel(list, 0);
  plat::ListSetRedraw(list, true);
  plat::SetWindowProc(list, ListBoxKeyProc);
  return list;
}

plat::Hwnd AddComboList(plat::Hwnd dlg, int id, const std::vector<std::string>& items, int x, int y, int width,
                        int rows, unsigned style) {
  plat::Hwnd combo = plat::AddControl(dlg, plat::CtlComboList, id, "", x, y, width, 12, style);
  if (combo == 0) return 0;
  long n = static_cast<long>(rows) * 111 + 120;  // tenths: rows x 11.1 + 12
  // 10 rows give 1230 tenths, so 123. 5 rows give 675, and the half goes from the odd 67 up to 68.
  long h = n / 10, r = n % 10;
  if (r > 5 || (r == 5 && (h % 2) != 0)) h++;
  plat::ComboSetDropHeight(combo, static_cast<int>(h));
  for (size_t i = 1; i < items.size(); i++) plat::ComboAddItem(combo, items[i]);
  if (items.size() > 1) plat::ComboSetCurSel(combo, 0);
  return combo;
}

plat::LResult ListBoxKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_CHAR) {
    // A typed character becomes a negative command, 'a' being -97, so it can't be confused with a
    // control id. Returning here also keeps the list from acting on the character itself.
    SetDialogCommandCell(hwnd, -static_cast<int>(wParam & 0xFF));
    return 0;
  }
  return plat::CallWindowProc(ListBoxClassProc ? ListBoxClassProc : plat::ListBoxClassProc(), hwnd, msg, wParam,
                              lParam);
}

plat::LResult SearchBoxKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_KEYDOWN) {
    switch (wParam) {
      case plat::VK_UP:
      case plat::VK_DOWN:
      case plat::VK_PRIOR:
      case plat::VK_NEXT:
      case plat::VK_HOME:
      case plat::VK_END: {
        // The dialog's list must have the id 103. The key goes to the list instead of the edit
        // box, so the selection moves while the focus stays on the text; without such a list the
        // edit box handles it.
        plat::Hwnd list = plat::GetDlgItem(plat::GetParentDialog(hwnd), 103);
        if (list != 0) return plat::SendMessage(list, msg, wParam, lParam);
        break;
      }
      case plat::VK_F12:
        // Sent with control id 0 and NextMatchCode as the notification code, for the dialog's own
        // procedure to act on.
        plat::PostMessage(plat::GetParentDialog(hwnd), plat::WM_COMMAND, plat::MakeWParam(0, NextMatchCode), 0);
        return 0;
      default:
        break;
    }
  }
  return plat::CallWindowProc(EditClassProc ? EditClassProc : plat::EditClassProc(), hwnd, msg, wParam, lParam);
}
