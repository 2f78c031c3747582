// Monthly Statistics (command 804): bank balance, cash on hand, hours charged, work orders,
// turnover, tax collected, expenditure and their difference for one month.
#include <cmath>
#include <cstring>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "accounts/report_scan.h"
#include "accounts/workshop_reports.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/dockets.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

// The six characters after the kind letter: "b20240315" gives "202403". A record too short to hold
// a month gives an empty text, which callers reject or which matches no month.
std::string MonthOf(const std::string& r) { return r.size() >= 7 ? r.substr(1, 6) : ""; }

}  // namespace

// Balances and monthly figures are gathered together but filtered differently: bank and cash add
// up everything up to the end of the month, the other figures take that month alone. The ledger
// comes first, then the client files, then the dockets. After a cancel, out holds only part of the
// figures and must not be shown.
int ComputeMonthlyStatistics(MonthlyFigures& out, const std::string& month) {
  out = MonthlyFigures();
  // The ledger: the columns of every category, deleted ones too, so that an entry made before
  // its column was deleted still counts in its month.
  std::vector<std::string> ledger, categories;
  // Entries are collected first and judged later, because their columns can be checked only once
  // all categories are known. strchr also matches the terminating null, so it is the month length
  // test that stops an empty record.
  ReadEveryRecord(LedgerFileName, [&](const std::string& r) {
    if (r[0] == LedgerActiveCategory || r[0] == LedgerDeletedCategory) categories.push_back(r);
    else if (std::strchr("abcdeiopst", r[0]) && MonthOf(r).size() == 6 && MonthOf(r) <= month) ledger.push_back(r);
  });
  std::vector<std::string> table;
  BuildColumnTableFrom(categories, table, ColumnTableAll);
  // The column number is the index into the table. With a table of 12 entries, 1 to 11 can exist;
  // 0, numbers past the end and empty slots count as no column.
  auto columnExists = [&](const std::string& r) {
    double id = std::nearbyint(GetFieldValue(r, TransferColumn));
    return id >= 1 && id < static_cast<double>(table.size()) && !table[static_cast<size_t>(id)].empty();
  };
  for (const std::string& r : ledger) {
    const double amount = GetFieldValue(r, TransferAmount);
    const bool thisMonth = MonthOf(r) == month;
    switch (r[0]) {
      // Only the bank and cash columns matter here; an amount for another column changes nothing.
      case 'a':
        if (GetField(r, InitialColumn) == BankColumnId) out.bank += amount;
        if (GetField(r, InitialColumn) == CashColumnId) out.cash += amount;
        break;
      // Moves money from cash to bank: 100 raises one and lowers the other by 100. Kind 'e' below
      // is the reverse. Neither is spending, so expenditure stays as it is.
      case 'd':
        out.bank += amount;
        out.cash -= amount;
        break;
      case 'i':
      case 'o':
      case 'p':  // client payments banked: in the bank, no longer in the cash
        out.bank += amount;
        break;
      case 'e':
        out.bank -= amount;
        out.cash += amount;
        break;
      // Kinds 't' and 's' undo 'b' and 'c'. A 'b' of 500 and a 't' of 80 in the month leave
      // expenditure at 420 and the bank 420 lower. An entry whose column is not in the table
      // counts nowhere, not even in the balance.
      case 't':
        if (!columnExists(r)) break;
        out.bank += amount;
        if (thisMonth) out.expenditure -= amount;
        break;
      case 'b':
        if (!columnExists(r)) break;
        out.bank -= amount;
        if (thisMonth) out.expenditure += amount;
        break;
      case 's':
        if (!columnExists(r)) break;
        out.cash += amount;
        if (thisMonth) out.expenditure -= amount;
        break;
      case 'c':
        if (!columnExists(r)) break;
        out.cash -= amount;
        if (thisMonth) out.expenditure += amount;
        break;
      default:
        break;
    }
  }

  int scanned = ScanEveryClientFile("Statistics", "Scanning Client Files", [&](const std::string& file) {
    ReadEveryRecord(file, [&](const std::string& r) {
      const std::string m = MonthOf(r);
      if (m.size() != 6 || m > month) return;
      const char kind = r[0];
      // Payments are handled before the test for the exact month, since money received earlier and
      // not yet banked is still on hand. The loop relies on the aged amounts being neighbouring
      // fields.
      if (kind == PaymentKind) {
        // A payment not banked is still cash on hand; a banked one is in the bank balance.
        if (GetField(r, PayDepositNumber).empty())
          for (int f = PayAged120; f <= PayCurrent; ++f) out.cash += GetFieldValue(r, f);
        return;
      }
      if (m != month) return;
      if (kind == InitialAccountKind) {
        out.turnover += GetFieldValue(r, AccountTurnover);
      } else if (kind == InvoiceKind || kind == TaxAdjustmentKind) {
        // A tax adjustment takes back what an invoice added, hours included: an invoice with 3
        // hours and an adjustment of 0.5 leave 2.5.
        const double sign = kind == InvoiceKind ? 1 : -1;
        out.turnover += sign * GetFieldValue(r, DocTotal);
        out.taxCollected += sign * GetFieldValue(r, DocTax);
        for (const std::string& line : DocumentLinesOf(r))
          if (GetField(line, LineKind) == "l") out.hours += sign * GetFieldValue(line, LineQuantity);
      } else if (kind == WorkOrderKind) {
        // Work orders have their own total and never enter the turnover.
        out.workOrders += GetFieldValue(r, DocTotal);
      }
    });
  });
  if (scanned == ClientScanCancelled) return WorkshopScanCancelled;
  // Returns subtract, and a docket that is neither sale nor return is multiplied by zero.
  // Returning true keeps the scan going.
  ForEachDocketRecord([&](const std::string& r) {
    if (MonthOf(r) != month) return true;
    const double sign = IsDocketSale(r) ? 1 : IsDocketReturn(r) ? -1 : 0;
    out.turnover += sign * GetFieldValue(r, DocketTotal);
    out.taxCollected += sign * GetFieldValue(r, DocketTax);
    return true;
  });
  return WorkshopScanDone;
}

// The password comes before anything is asked or scanned; any result but 0 ends the command.
void ShowMonthlyStatistics() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  if (AskPassword(0) != 0) return;
  const std::string current = TodayYmd().substr(0, 6);
  std::vector<std::string> labels = {"", "%Month"}, values = {"", current};
  if (RunEntryDialog(labels, values, "Statistics", 100) != EntryOk) return;
  const std::string month = values[1].empty() ? current : values[1];
  MonthlyFigures f;
  if (ComputeMonthlyStatistics(f, month) == WorkshopScanCancelled) return;

  // "202403" splits into month 3 and year 2024; atoi reads decimal, so the leading zero does no
  // harm.
  const std::string title = "Workshop Statistics for " + MonthName(std::atoi(month.substr(4, 2).c_str())) + " " +
                            month.substr(0, 4);
  // Labels and values are matched by position, so a new row needs an entry in both arrays and a
  // higher count in the loop that draws them.
  const std::string rowLabels[] = {"Bank Balance",       "Cash on Hand",          "Hours Charged",    "Work Orders Total",
                                   "Turnover for Month", TaxName + " Collected", "Total Expenditure"};
  // Hours stay blank when the net figure is zero or negative.
  const std::string shown[] = {FormatMoneyWithSymbol(f.bank),       FormatMoneyWithSymbol(f.cash),
                               f.hours > 0 ? FormatNumber(f.hours, 2) : "", FormatMoneyWithSymbol(f.workOrders),
                               FormatMoneyWithSymbol(f.turnover),   FormatMoneyWithSymbol(f.taxCollected),
                               FormatMoneyWithSymbol(f.expenditure)};
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, 180, 180, ListDialogCallback, plat::MainWindowHandle());
  // Rows are 12 units apart, from 20 for the first to 92 for the seventh, which leaves the
  // dividing line at 115 clear.
  for (int k = 1; k <= 7; ++k) {
    plat::AddControl(dlg, plat::CtlStaticRight, -1, rowLabels[k - 1], 20, 12 * k + 8, 70, DialogLineHeight,
                     plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStaticRight, -1, shown[k - 1], 100, 12 * k + 8, 50, DialogLineHeight,
                     plat::CsNoPrefix);
  }
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 115, 150, 1);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "Turnover - Expenditure", 10, 127, 80, DialogLineHeight,
                   plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, FormatMoneyWithSymbol(f.turnover - f.expenditure), 100, 127, 50,
                   DialogLineHeight, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", (180 - ButtonWidth) / 2, 154, ButtonWidth, ButtonHeight);
  // The loop below ends on the first command in its range, so earlier ones are cleared before the
  // window appears.
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, 2));
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // Zero, negative commands and those from ListEditChanged upwards leave the window open.
    if (cmd > 0 && cmd < ListEditChanged) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
