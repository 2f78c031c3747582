/*
 * Collects the active categories with their active columns into packed item strings and turns
 * those same items into list rows or print records. ColumnListingItems reads and sorts; the row
 * and record builders only reformat what it returned, so the window and the printout keep one
 * order. ShowColumnListing asks for the password, reads the items once and serves the window's
 * commands from them until it closes. The column ID travels as the third field of a column row,
 * which is how a selected row leads to its statement window.
 */
#include "accounts/ledger_columnlisting.h"

#include <algorithm>

#include "accounts/ledger_columnview.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "core/version.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

const std::string S(1, FieldSeparator);
std::string D(const char* directive) { return S + directive; }

bool Collated(const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; }

std::vector<std::string> Parts(const std::string& item) {
  std::vector<std::string> parts;
  SplitOn(item, SegmentSeparator, parts);
  return parts;
}

enum ListingControl { HeaderId = 101, ListId = 102, PrintButton = 111, ViewButton = 112 };

// The ID of a column row, "" for a category or an empty row.
std::string RowColumnId(const std::string& row) { return GetField(row, 3); }

}  // namespace

std::vector<std::string> ColumnListingItems() {
  // The sorts below go through CollateTexts, so the UI metrics are initialised first if the
  // collation is still empty.
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> items;
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (r[0] != LedgerActiveCategory) continue;
    std::vector<std::string> columns;
    for (const std::string& seg : ColumnSegments(r)) {
      if (!GetField(seg, ColumnDeleted).empty()) continue;
      columns.push_back(GetField(seg, ColumnName) + S + GetField(seg, ColumnExempt) + S + GetField(seg, ColumnId));
    }
    std::sort(columns.begin(), columns.end(), Collated);
    std::string item = CategoryNameOf(r);
    for (const std::string& c : columns) item += SegmentSeparator + c;
    items.push_back(item);
  }
  // Columns are already attached to their category here, so sorting the items moves each category
  // as one block.
  std::sort(items.begin(), items.end(), Collated);
  return items;
}

std::vector<std::string> ColumnListingRows(const std::vector<std::string>& items) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) rows.push_back("");
    std::vector<std::string> parts = Parts(items[i]);
    rows.push_back(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k) rows.push_back(MakeBuffer(5) + parts[k]);
  }
  return rows;
}

std::vector<std::string> ColumnListingRecords(const std::vector<std::string>& items, int linesPerPage) {
  std::vector<std::string> out;
  if (linesPerPage <= 0) return out;
  std::string today = TodayYmd();
  std::string heading = D("H") + D("F12") + "LEDGER COLUMN LISTING" + D("R99") + FormatDate(today, 6) + D("/") + D("-") +
                        D("/") + D("F11") + D("L05") + "Column" + D("L35") + TaxName + " Exempt" + D("/") + D("=");
  const std::string pageEnd = D("S3") + D("=") + D("P3");
  out.push_back(heading);
  int count = 10;
  for (const std::string& item : items) {
    std::vector<std::string> parts = Parts(item);
    // The name line plus one line per column. With 60 lines to a page, a count of 50 and 11
    // columns, c is 12 and 62 exceeds 60, so the category moves to a new page.
    int c = static_cast<int>(parts.size());
    // A category longer than a page starts where it is rather than after an empty page.
    if (count + c > linesPerPage && count > 10) {
      out.push_back(pageEnd);
      out.push_back(heading);
      count = 10;
    }
    out.push_back(D("S3") + D("F11") + D("L02") + parts[0] + D("F10") + D("S3"));
    count += 2;
    int shade = 0;
    for (size_t k = 1; k < parts.size(); ++k) {
      std::string record = (shade++ % 2 == 0 ? D("D") : "") + D("L05") + GetField(parts[k], 1) + D("L40") +
                           GetField(parts[k], 2);
      if (k + 1 == parts.size()) record += D("S2");
      out.push_back(record);
      ++count;
      // Inside a long category the page breaks only while another column follows, so its last
      // column never leaves a continuation page without rows. The shading restarts there, giving
      // the first row of the page the D directive again.
      if (count >= linesPerPage && k + 1 < parts.size()) {
        out.push_back(pageEnd);
        out.push_back(heading);
        count = 10;
        shade = 0;
      }
    }
  }
  out.push_back(pageEnd);
  return out;
}

void PrintColumnListing(const std::vector<std::string>& items) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(ColumnListingRecords(items, lines), "Ledger Column Listing");
}

void ShowColumnListing() {
  if (AskPassword(0) != 0) return;
  std::vector<std::string> items = ColumnListingItems();
  if (items.empty()) {
    ShowMessage("No Categories found", "o", ProductName);
    return;
  }
  std::vector<std::string> rows = ColumnListingRows(items);
  bool tall = ReadSetting("/scr") == "x" && rows.size() > 20;
  int height = tall ? 380 : 275, by = (tall ? 370 : 265) - ButtonHeight;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Ledger Column Listing", 280, height, ListDialogCallback, owner);
  SetListColumns(dlg, "260,80C");
  AddHeaderLabel(dlg, HeaderId, "     Column" + S + TaxName + " Exempt", 15, 15, 250);
  // The rows are handed over behind an empty first element.
  std::vector<std::string> listItems(1);
  listItems.insert(listItems.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, listItems, 15, 15 + DialogLineHeight, 250, tall ? 30 : 20);
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, by, ButtonWidth, ButtonHeight);
  plat::Hwnd view = plat::AddControl(dlg, plat::CtlButton, ViewButton, "&View Column", ButtonPitch + 15, by,
                                     ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", 280 - ButtonPitch - 10, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);

  // Gives "" when nothing is selected as well as for category and empty rows, so callers need only
  // one test.
  auto selectedId = [&]() {
    int at = plat::ListGetCurSel(list);
    return at < 0 ? std::string() : RowColumnId(plat::ListItemText(list, at));
  };
  for (;;) {
    // Runs before every wait, so the View button follows the selection as it moves between column
    // rows and other rows.
    plat::EnableWindow(view, !selectedId().empty());
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == PrintButton) {
      // Prints the items read when the window opened, not a fresh reading of the ledger.
      PrintColumnListing(items);
    } else if (cmd == ViewButton || cmd == ListDoubleClick) {
      // A double click can land on a category or an empty row even though the button is disabled
      // there, so the ID is tested again.
      std::string id = selectedId();
      if (!id.empty()) ViewLedgerColumnWindow(id);
    } else {
      continue;
    }
    plat::SetFocus(list);
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
