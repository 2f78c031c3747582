/*
 * Works out what is owed to each column ID in one pass over the ledger, then shows, prints or
 * breaks down the result. Charges raise a column's balance, payments lower it, and a transfer
 * lowers its destination and raises its source. The balances become text rows, sorted and merged
 * by name, and the window, the category dialog and the printout all read these rows. The window
 * keeps date, rows and total together: a new date recomputes rows and total before the list is
 * refilled, so list positions keep matching row indexes.
 */
#include "accounts/ledger_creditorsowed.h"

#include <cstdlib>
#include <map>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_columnview.h"
#include "accounts/ledger_creditors.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

const std::string S(1, FieldSeparator);
// Each print directive carries its own leading separator, so directives and texts can be chained
// into one record.
std::string D(const char* directive) { return S + directive; }

enum OwedControl {
  HeaderId = 101,
  ListId = 102,
  TotalLabel = 103,
  AsOfLabel = 110,
  ProcessColumnButton = 111,
  ShowCategoriesButton = 112,
  PrintButton = 113,
  ChangeDateButton = 114,
};

std::string Lower(const std::string& s) {
  std::string out = s;
  // The unsigned cast keeps bytes above 127 from reaching LowerChar as negative numbers.
  for (char& c : out) c = static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

// Gives 0 for text that is no usable ID: empty, ending in other characters such as "12a", or
// longer than nine characters, the most digits sure to fit a 32-bit long. The caller drops key 0.
long IdNumber(const std::string& id) {
  if (id.empty() || id.size() > 9) return 0;
  char* end = nullptr;
  long n = std::strtol(id.c_str(), &end, 10);
  return *end == '\0' ? n : 0;
}

std::string LongDate(std::string date) { return FormatDate(date, 6); }
std::string AsOfCaption(const std::string& asOf) { return "As of " + LongDate(asOf); }
// The two leading separators leave the first two fields empty, so the text falls in the third,
// where the rows have their amount.
std::string TotalCaption(double total) { return S + S + ":Total   " + FormatMoneyWithSymbol(total); }

// The parts of a row: its head, then the category rows of a merged one.
int PartCount(const std::string& row) {
  // A plain row has no segment separator and counts 1; one merged from two categories has two and
  // counts 3.
  int n = 1;
  for (char c : row)
    if (c == SegmentSeparator) ++n;
  return n;
}

// Part 1 is the head with the summed amount, so the loop starts at 2 and adds the total up again
// from the parts. Positions follow n: with two categories n is 3, the rows sit at 32 and 44, the
// lower line at 59 and the total at 66.
void ShowCategories(const std::string& row) {
  int n = PartCount(row);
  std::string name = GetField(row, 1);
  plat::Hwnd dlg = plat::CreateDialog(name, 200, 12 * n + 80, MessageBoxCallback);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Category", 20, 12, 50, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "Amount Owed", 130, 12, 50, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 23, 170, 1);
  double sum = 0;
  for (int k = 2; k <= n; ++k) {
    std::string part = GetSegment(row, k);
    sum += GetFieldValue(part, 3);
    plat::AddControl(dlg, plat::CtlStatic, -1, GetField(part, 2), 20, 12 * k + 8, 120, DialogLineHeight,
                     plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStaticRight, -1, GetField(part, 3), 130, 12 * k + 8, 50, DialogLineHeight);
  }
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 12 * n + 23, 170, 1);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "Total    " + FormatMoneyWithSymbol(sum), 100, 12 * n + 30, 80,
                   DialogLineHeight);
  plat::Hwnd quit = plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", (200 - ButtonWidth) / 2,
                                     12 * n + 70 - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::SetFocus(quit);
  plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
}

}  // namespace

void ComputeCreditorsOwedFrom(const std::vector<std::string>& ledger, const std::string& asOf,
                              std::vector<std::string>& rows, double& total) {
  // The sort below is collated, so the collation must be loaded first.
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> table;
  BuildColumnTableFrom(ledger, table, ColumnTableActive);
  // An ID not met before starts at 0, so the order of the records does not matter.
  std::map<long, double> owed;
  for (const std::string& r : ledger) {
    // An empty record gives a null character here and is dropped by the length test, before
    // compare could throw on it.
    char kind = r[0];
    // With yyyymmdd, text order is date order; entries dated asOf itself still count.
    if (r.size() < 9 || r.compare(1, 8, asOf) > 0) continue;
    if (kind != LedgerCreditorChargeKind && kind != 'b' && kind != 'c' && kind != 'u') continue;
    // The amount is field 2 in charges and transfers alike, so one read serves both.
    double amount = GetFieldValue(r, TransferAmount);
    if (kind == LedgerCreditorChargeKind) {
      owed[IdNumber(GetField(r, ChargeColumn))] += amount;
    } else {
      owed[IdNumber(GetField(r, TransferColumn))] -= amount;
      // Field 6 is a column ID only for "u"; for "b" it is a cheque number. A transfer of 50 from
      // column 7 to column 4 lowers 4 by 50 and raises 7 by 50.
      if (kind == 'u') owed[IdNumber(GetField(r, TransferCheque))] += amount;
    }
  }
  rows.clear();
  total = 0;
  for (auto it = owed.rbegin(); it != owed.rend(); ++it) {
    // Drops unusable IDs and columns that are settled, overpaid or only ever paid into. The margin
    // absorbs binary residue: charges of 0.10 and 0.20 less a payment of 0.30 do not leave exactly
    // 0.
    if (it->first < 1 || it->second < 0.001) continue;
    // An ID beyond the table gets a blank name and category, but its amount still counts.
    std::string entry = it->first < static_cast<long>(table.size()) ? table[static_cast<size_t>(it->first)] : "";
    rows.push_back(GetField(entry, 2) + S + GetField(entry, 1) + S + FormatMoney(it->second));
    total += it->second;
  }
  // The merge below compares neighbours only, so rows of one name must already be adjacent.
  SortRowsCollated(rows, false);
  std::vector<std::string> merged;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    while (j < rows.size() && Lower(GetField(rows[j], 1)) == Lower(GetField(rows[i], 1))) ++j;
    if (j - i == 1) {
      merged.push_back(rows[i]);
    } else {
      // Rows of 40.00 and 60.00 give a head with 100.00, followed by both rows in sorted order.
      double sum = 0;
      std::string parts;
      for (size_t k = i; k < j; ++k) {
        sum += GetFieldValue(rows[k], 3);
        parts += SegmentSeparator + rows[k];
      }
      merged.push_back(GetField(rows[i], 1) + S + "Multiple Categories" + S + FormatMoney(sum) + parts);
    }
    i = j;
  }
  rows.swap(merged);
}

void ComputeCreditorsOwed(const std::string& asOf, std::vector<std::string>& rows, double& total) {
  ComputeCreditorsOwedFrom(ReadLedgerRecords(), asOf, rows, total);
}

std::vector<std::string> CreditorsOwedRecords(const std::vector<std::string>& rows, const std::string& asOf,
                                              double total, int linesPerPage) {
  std::vector<std::string> out;
  if (linesPerPage <= 0) return out;
  std::string heading = D("F12") + "CREDITORS OWED" + D("R99") + AsOfCaption(asOf) + D("/") + D("-") + D("/") +
                        D("F11") + D("L02") + "Column" + D("L40") + "Category" + D("R97") + "Amount Owed" + D("/") +
                        D("-") + D("F10");
  out.push_back(D("H") + heading);
  // counter decides where pages break: at 60 lines per page the first page takes 52 rows, and a
  // full page after a break, starting from -4, takes 64.
  int counter = 8, shade = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    out.push_back((shade++ % 2 == 0 ? D("D") : "") + D("L02") + GetField(row, 1) + D("L40") + GetField(row, 2) +
                  D("R97") + GetField(row, 3));
    ++counter;
    // A full page with no row left does not break here; the test after the loop does it, so the
    // heading is not written twice.
    if (counter >= linesPerPage && i + 1 < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      counter = -4;
      shade = 0;
    }
  }
  // Keeps room for the total: at 60 lines per page, a counter of 57 or more moves it to a new page
  // under its own heading.
  if (counter >= linesPerPage - 3) {
    out.push_back(D("=") + D("P3"));
    out.push_back(heading);
  }
  out.push_back(D("-") + D("/") + D("R99") + "Total " + FormatMoneyWithSymbol(total));
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintCreditorsOwed(const std::vector<std::string>& rows, const std::string& asOf, double total) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(11, lines, width);
  PrintRecordsAsDocument(CreditorsOwedRecords(rows, asOf, total, lines), "Creditors Owed");
}

void ShowCreditorsOwed() {
  if (ProgramCollation.empty()) InitUiMetrics();
  if (AskPassword(0) != 0) return;
  std::string asOf = TodayYmd();
  std::vector<std::string> rows;
  double total = 0;
  ComputeCreditorsOwed(asOf, rows, total);
  // The window opens even with no rows, so that another date can be chosen.
  if (rows.empty()) ShowMessage("There are no Creditors Owed as of " + LongDate(asOf), "o", ProductName);

  // Sizes come from the opening row count; a later date refills the list without resizing the
  // window.
  bool many = rows.size() > 15, large = ReadSetting("/scr") == "x" && rows.size() > 20;
  int W = many ? 355 : 340, E = large ? 415 : 310;
  int listRows = large ? 30 : 20;
  plat::Hwnd owner = plat::GetActiveWindow();
  // The window runs its own command loop, so the owner is disabled by hand, and leaving the loop
  // must lead through the cleanup at the end.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Creditors Owed", W + 10, E + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "200,200,60R");
  plat::AddControl(dlg, plat::CtlStatic, AsOfLabel, AsOfCaption(asOf), 20, 10, 150, DialogLineHeight);
  AddHeaderLabel(dlg, HeaderId, "Column" + S + "Category" + S + "Amount Owed", 15, 25, W - 20);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 25 + DialogLineHeight, W - 20, listRows);
  plat::Hwnd totalLabel = AddHeaderLabel(dlg, TotalLabel, TotalCaption(total), 15, large ? 353 : 249, W - 20);
  plat::AddControl(dlg, plat::CtlButton, ProcessColumnButton, "Process &Column", 15, E - 2 * ButtonHeight - 5,
                   ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, ShowCategoriesButton, "&Show Categories", ButtonWidth + 20,
                   E - 2 * ButtonHeight - 5, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, E - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, ChangeDateButton, "Change &Date", ButtonWidth + 20, E - ButtonHeight,
                   ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", W - ButtonPitch, E - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);

  auto selected = [&]() {
    int at = plat::ListGetCurSel(list);
    return at >= 0 && at < static_cast<int>(rows.size()) ? at : -1;
  };
  std::string lastEntered;
  for (;;) {
    int at = selected();
    // Set again on each pass, because the selected row may have changed.
    plat::EnableWindow(plat::GetDlgItem(dlg, ShowCategoriesButton),
                       at >= 0 && PartCount(rows[static_cast<size_t>(at)]) > 1);
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    // The selection can move during the wait, so the index read before it may be stale.
    at = selected();
    // A deleted column keeps what is owed to it but has no name to open it by.
    if ((cmd == ProcessColumnButton || cmd == ListDoubleClick) && at >= 0 &&
        !GetField(rows[static_cast<size_t>(at)], 1).empty()) {
      ProcessCreditor(GetField(rows[static_cast<size_t>(at)], 1));
      plat::SetFocus(list);
    } else if (cmd == ShowCategoriesButton && at >= 0 && PartCount(rows[static_cast<size_t>(at)]) > 1) {
      ShowCategories(rows[static_cast<size_t>(at)]);
      plat::SetFocus(list);
    } else if (cmd == PrintButton) {
      PrintCreditorsOwed(rows, asOf, total);
      plat::SetFocus(list);
    } else if (cmd == ChangeDateButton) {
      // Editing works on a copy, so a cancelled dialog leaves lastEntered as it was. An empty
      // answer means today but is remembered as empty.
      std::string date = lastEntered;
      if (EditRecordInDialog("Creditors Owed", "/As of", date, 0) != 1) continue;
      lastEntered = date;
      if (date.empty()) date = TodayYmd();
      if (date != asOf) {
        asOf = date;
        plat::SetDlgItemText(dlg, AsOfLabel, AsOfCaption(asOf));
        ComputeCreditorsOwed(asOf, rows, total);
        if (rows.empty()) ShowMessage("There are no Creditors Owed as of " + LongDate(asOf), "o", ProductName);
        FillListRows(list, rows);
        SetHeaderLabelText(totalLabel, TotalCaption(total));
        plat::InvalidateWindow(totalLabel);
      }
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  // The loop also ends when the window is already gone.
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
