/*
 * Shows one ledger column's statement for a chosen period in a window, and builds and prints the
 * matching report. ViewLedgerColumnWindow asks for the dates, fetches the rows and has
 * OrderColumnViewRows sort them; the rows vector is then shared by the list, the totals, the
 * cheque search and the printout. Bank and cash rows end in a running total that depends on row
 * order, so it is recalculated whenever rows are sorted, hidden or shown again. Other columns keep
 * separate amounts in their last two cells, which are summed for the footer.
 */
#include "accounts/ledger_columnview.h"

#include <algorithm>

#include "accounts/ledger_pickers.h"
#include "accounts/ledger_statement.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "core/version.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/daterange.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

const std::string S(1, FieldSeparator);
std::string D(const char* directive) { return S + directive; }

std::string Cell(const std::string& row, int n) { return GetField(row, n); }

// The rows with their last cell replaced by the running total from 0 down the rows.
void RunningTotals(std::vector<std::string>& rows) {
  double total = 0;
  for (std::string& row : rows) {
    // The amount is read before the last cell is cut off and replaced. Amounts of 100, -30 and 5
    // give totals of 100, 70 and 75.
    total += GetFieldValue(row, StatementAmount);
    size_t last = row.rfind(FieldSeparator);
    row = row.substr(0, last) + S + FormatMoney(total);
  }
}

// Sorts by date, then by total. The total is padded to 12 characters because keys are compared as
// text: "75.00" becomes "000000075.00" and so comes before a padded "120.00", which it would not
// do unpadded.
std::string OrderKey(const std::string& row) {
  std::string total = Cell(row, StatementTotal);
  if (total.size() < 12) total.insert(0, 12 - total.size(), '0');
  return Cell(row, StatementDate).substr(1) + total;
}

// One column's layout in the window and the report.
struct ColumnLayoutInfo {
  const char* columns;
  int height;
  const char* notesTab;
  std::string methodHeading;
  const char* chequeAt;
  const char* transferAt;
  int transferPixels, notesPixels;
};

ColumnLayoutInfo LayoutFor(const std::string& name) {
  if (name == "BANK") return {"65C,80R,180,160,50R,60R", 295, "L55", D("R25") + "Method" + D("L28"), "R25", "L28", 180, 150};
  if (name == "CASH") return {"65C,90,180,180,50R,60R", 295, "L55", D("L12") + "Method" + D("L25"), "L12", "L25", 200, 150};
  // The layout of ordinary columns, also taken for an empty name.
  return {"65C,120R,120,180,50R,60R", 305, "L44", D("R25") + "Cheque" + D("L28"), "R25", "L28", 80, 250};
}

enum ViewControl {
  TotalLabel = 100,
  HeaderId = 101,
  ListId = 102,
  FooterId = 103,
  PrintButton = 111,
  FindChequeButton = 112,
  CarryForwardButton = 113,
};

}  // namespace

void OrderColumnViewRows(std::vector<std::string>& rows, bool keepFirst, bool bankOrCash) {
  // The carried forward row must stay on top whatever its date and total, so it is left out of the
  // sort.
  size_t first = keepFirst && !rows.empty() ? 1 : 0;
  std::vector<std::pair<std::string, size_t>> keyed;
  keyed.reserve(rows.size());
  // Keys are built once, together with the row's index, and the rows are moved only after sorting;
  // equal keys keep their original order.
  for (size_t i = first; i < rows.size(); ++i) keyed.emplace_back(OrderKey(rows[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> ordered;
  ordered.reserve(rows.size());
  if (first) ordered.push_back(std::move(rows[0]));
  for (auto& k : keyed) ordered.push_back(std::move(rows[k.second]));
  rows.swap(ordered);
  // Sorting has changed the order, so the totals that came with the rows no longer fit.
  if (bankOrCash) RunningTotals(rows);
}

std::string BreakNotesForMessage(const std::string& notes) {
  std::string out = notes;
  // Looks for the first blank from position 59 on and turns it into a line separator, so words
  // stay whole. With a blank at 63 the next search starts at 119; with one at 130 it starts at
  // 131. Notes of up to 59 characters stay as they are.
  size_t from = 59;
  while (from < out.size()) {
    size_t blank = out.find(' ', from);
    if (blank == std::string::npos) break;
    out[blank] = FieldSeparator;
    from = std::max(from + 60, blank + 1);
  }
  return out;
}

std::vector<std::string> ColumnReportRecords(const std::string& category, const std::string& name,
                                             const std::vector<std::string>& rows, const std::string& period,
                                             double total, double totalExclusive, int linesPerPage) {
  std::vector<std::string> out;
  // An empty result makes PrintRecordsAsDocument return without printing.
  if (linesPerPage <= 0) return out;
  ColumnLayoutInfo lay = LayoutFor(name);
  bool bankOrCash = name == "BANK" || name == "CASH";
  std::string today = TodayYmd();
  std::string heading = D("F12") + "LEDGER REPORT for Period:  " + period + D("R99") + FormatDate(today, 6) + D("/") +
                        D("-") + D("/") + D("F11") + "Category" + D("L11") + category + D("/") + "Column" + D("L11") +
                        name;
  // Bank and cash carry their total in the heading, which is repeated on each page; other columns
  // get a totals line after the last row.
  if (bankOrCash) heading += D("R99") + "Total:  " + FormatMoneyWithSymbol(total);
  heading += D("S3") + D("/") + D("=") + D("/") + D("L02") + "Date" + lay.methodHeading + "Transfer" +
             D(lay.notesTab) + "Notes" + D("R86") + "Amount" + D("R99") + "Total" + D("/") + D("-") + D("F10");
  out.push_back(D("H") + heading);
  int count = 8, shade = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    std::string date = Cell(row, StatementDate).substr(1);
    std::string transfer = Cell(row, StatementTransfer), notes = Cell(row, StatementNotes);
    // These shorten local copies to the pixel width of the layout; the rows themselves keep the
    // full text.
    FitTextWithEllipsis(transfer, lay.transferPixels);
    FitTextWithEllipsis(notes, lay.notesPixels);
    std::string record = (shade++ % 2 == 0 ? D("D") : "") + FormatDate(date, 3) + D(lay.chequeAt) +
                         Cell(row, StatementCheque) + D(lay.transferAt) + transfer + D(lay.notesTab) + notes +
                         D("R86") + Cell(row, StatementAmount) + D("R99") + Cell(row, StatementTotal);
    out.push_back(record);
    ++count;
    // No break after the last row, which would otherwise start a page with no rows on it.
    if (count >= linesPerPage && i + 1 < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      count = -4;
      shade = 0;
    }
  }
  if (!bankOrCash) {
    // The totals line needs room below the rows. With 60 lines to a page, a count of 57 or more
    // moves it to a new page.
    if (count >= linesPerPage - 3) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
    }
    out.push_back(D("-") + D("/") + D("R86") + FormatMoney(totalExclusive) + D("R99") + FormatMoney(total));
  }
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintRecordsAsDocument(const std::vector<std::string>& records, const std::string& title) {
  if (records.empty()) return;
  // The records go through a temporary file, which has to be closed before it is printed and is
  // deleted afterwards. If it cannot be opened, nothing is printed.
  int f = OpenDataFileForWrite(TempFileName);
  if (f == 0) return;
  for (const std::string& r : records) WritePrintLine(f, r);
  CloseDataFile(f);
  PrintDocumentFile(TempFileName, title);
  plat::DeleteFile(TempFileName);
}

void PrintLedgerColumn(const std::string& category, const std::string& name, const std::vector<std::string>& rows,
                       const std::string& period, double total, double totalExclusive) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(ColumnReportRecords(category, name, rows, period, total, totalExclusive, lines),
                         "Column " + name);
}

void ViewLedgerColumnWindow(const std::string& columnId) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string category, name, exempt, deleted;
  LookupLedgerColumn(columnId, category, name, exempt, deleted);
  std::string start, end;
  AskDateRange(start, end, "Column " + name);
  // An empty end date means no period was chosen, so no window opens.
  if (end.empty()) return;
  std::vector<std::string> rows;
  if (BuildColumnStatement(columnId, start, end, rows, StatementView) == 0) {
    ShowMessage("No entries found in selected period", "o", ProductName);
    return;
  }
  bool bankOrCash = columnId == BankColumnId || columnId == CashColumnId;
  bool cash = columnId == CashColumnId;
  // With a start date the first row is the balance carried forward and keeps its place; without
  // one, all rows are sorted.
  OrderColumnViewRows(rows, !start.empty(), bankOrCash);
  // These two sums are meant for ordinary columns. For bank and cash the last cell is a running
  // total, so closing() is used instead of sumAmount.
  double sumLess = 0, sumAmount = 0;
  for (const std::string& row : rows) {
    sumLess += GetFieldValue(row, StatementAmount);
    sumAmount += GetFieldValue(row, StatementTotal);
  }
  // Captures rows by reference, so it follows the carry forward row being hidden or shown. It
  // gives 0 when that was the only row and is hidden.
  auto closing = [&rows]() { return rows.empty() ? 0.0 : GetFieldValue(rows.back(), StatementTotal); };

  std::string caption = category.empty() ? name : category + " / " + name;
  std::string period = DateRangeCaption(start, end);
  // The layout is chosen by ID here: any column other than bank and cash passes an empty name.
  ColumnLayoutInfo lay = LayoutFor(bankOrCash ? name : "");
  int width = 475 + (rows.size() > 15 ? 15 : 0), height = lay.height;
  std::string header = "Date" + S + (bankOrCash ? "Method" : "Cheque") + S + "Transfer" + S + "Notes" + S +
                       (bankOrCash ? "Amount" : TaxName + " Excl") + S + "Total";

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("View Ledger Column", width + 10, height + 10, ListDialogCallback, owner);
  SetListColumns(dlg, lay.columns);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Column:", 20, 10, 40, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, -1, caption, 55, 10, 300, DialogLineHeight, plat::CsNoPrefix);
  if (exempt == "x")
    plat::AddControl(dlg, plat::CtlStaticRight, -1, TaxName + " Exempt", width - 50, 10, 40, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Period:", 20, 20, 40, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, -1, period, 55, 20, 300, DialogLineHeight);
  if (bankOrCash)
    plat::AddControl(dlg, plat::CtlStaticRight, TotalLabel, "Total:    " + FormatMoneyWithSymbol(closing()),
                     width - 100, 20, 90, DialogLineHeight);
  AddHeaderLabel(dlg, HeaderId, header, 15, 40, width - 20);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 40 + DialogLineHeight, width - 20, 20);
  if (!bankOrCash)
    AddHeaderLabel(dlg, FooterId, S + S + S + S + FormatMoney(sumLess) + S + FormatMoney(sumAmount), 15, 264,
                   width - 20);
  int by = height - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, by, ButtonWidth, ButtonHeight);
  if (!cash)
    plat::AddControl(dlg, plat::CtlButton, FindChequeButton, "&Find Cheque", ButtonPitch + 15, by, ButtonWidth,
                     ButtonHeight);
  plat::Hwnd carry = 0;
  // Only a running total with a start date has an opening row worth hiding; otherwise carry stays
  // 0 and the command is ignored.
  if (bankOrCash && !start.empty())
    carry = plat::AddControl(dlg, plat::CtlButton, CarryForwardButton, "Hide &Carry Forward",
                             width - 2 * ButtonPitch - 10, by, ButtonWidth + 10, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", width - ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);

  std::string lastCheque, hiddenRow;
  bool hidden = false;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == PrintButton) {
      PrintLedgerColumn(category, name, rows, period, bankOrCash ? closing() : sumAmount, sumLess);
      plat::SetFocus(list);
    } else if (cmd == FindChequeButton) {
      std::string number = lastCheque;
      if (EditRecordInDialog("Find Cheque", "Cheque No", number, 0) == 1) {
        // The number is remembered only when the entry was confirmed, and is offered again for the
        // next search.
        lastCheque = number;
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const std::string& row) { return Cell(row, StatementCheque) == number; });
        if (it == rows.end()) {
          ShowMessage("Cheque No " + number + " not found", "o", ProductName);
        } else {
          int at = static_cast<int>(it - rows.begin());
          plat::ListSetCurSel(list, at);
          // Scrolls so that up to two rows above the match stay visible.
          plat::ListSetTopIndex(list, std::max(0, at - 2));
        }
      }
      plat::SetFocus(list);
    } else if (cmd == CarryForwardButton && carry) {
      if (!hidden) {
        // The row leaves the shared vector, so the printout and the cheque search do without it
        // too, until it is put back in front.
        hiddenRow = rows.front();
        rows.erase(rows.begin());
        plat::SetWindowText(carry, "Show &Carry Forward");
      } else {
        rows.insert(rows.begin(), hiddenRow);
        plat::SetWindowText(carry, "Hide &Carry Forward");
      }
      hidden = !hidden;
      // Starts again from 0. With 500 carried forward and entries of -200 and 50, the totals are
      // 500, 300, 350; with the first row hidden they become -200 and -150.
      RunningTotals(rows);
      FillListRows(list, rows);
      plat::SetDlgItemText(dlg, TotalLabel,
                           "Total:    " + CurrencySymbol + " " + (rows.empty() ? "" : Cell(rows.back(), StatementTotal)));
      plat::SetFocus(list);
    } else if (cmd == ListDoubleClick) {
      int at = plat::ListGetCurSel(list);
      // Without a selection the index is negative, so it is checked before the row is read.
      if (at >= 0 && at < static_cast<int>(rows.size())) {
        std::string notes = Cell(rows[static_cast<size_t>(at)], StatementNotes);
        if (!notes.empty()) ShowMessage(BreakNotesForMessage(notes), "o", "Notes");
      }
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

void ViewLedgerColumn(int cards) {
  if (AskPassword(0) != 0) return;
  // The password is asked once; after each window closes, the column selection returns until
  // nothing is picked.
  for (;;) {
    std::string id;
    SelectLedgerColumn("to View", "bc", id, cards);
    if (id.empty()) return;
    ViewLedgerColumnWindow(id);
  }
}
