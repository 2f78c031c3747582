/*
 * Lists the bank payments still uncleared on a chosen day. ShowUnclearedPayments asks for the day
 * and has UnclearedPaymentRows filter and sort the ledger once. It then hands the same rows, total
 * text and caption to both the list window and the printer, so the paper agrees with the screen.
 * Printing goes through UnclearedPaymentsRecords, which splits the rows into pages for the page
 * length that the printer metrics give.
 */
#include "accounts/ledger_uncleared.h"

#include <algorithm>

#include "accounts/ledger_columnview.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);
std::string D(const char* directive) { return S + directive; }

enum UnclearedControl { HeaderId = 101, ListId = 102, FooterId = 103, PrintButton = 111 };

}  // namespace

// Dates are YYYYMMDD text, so plain string comparison puts them in calendar order.
std::vector<std::string> UnclearedPaymentRows(const std::vector<std::string>& ledger, const std::string& asOf,
                                              double& total) {
  // The sort below goes through CollateTexts, so the collation table is filled first.
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> rows;
  total = 0;
  for (const std::string& r : ledger) {
    // Nine characters are the kind letter and a full date; anything shorter has no date to
    // compare.
    if ((r[0] != 'b' && r[0] != 'e') || r.size() < 9) continue;
    std::string date = r.substr(1, 8), cleared = GetField(r, TransferCleared), amount = GetField(r, TransferAmount);
    // As of 20240531, a payment dated 20240520 and cleared 20240603 is listed, while one cleared
    // on 20240531 itself is not. Entries without an amount are left out.
    if (date > asOf || (!cleared.empty() && cleared <= asOf) || amount.empty()) continue;
    // Each row looks its supplier up afresh, so a transfer never shows the one before it.
    std::string category, supplier, exempt, deleted;
    LookupLedgerColumnIn(ledger, GetField(r, TransferColumn), category, supplier, exempt, deleted);
    // The row starts with the date, so sorting the whole text puts the oldest payment first. The
    // slash belongs to the row format and is cut off again for printing.
    rows.push_back("/" + date + S + GetField(r, TransferCheque) + S + supplier + S + amount);
    total += LeadingValue(amount);
  }
  // Rows that collate as equal keep their ledger order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return rows;
}

std::vector<std::string> UnclearedPaymentsRecords(const std::vector<std::string>& rows, const std::string& totalText,
                                                  const std::string& asOfCaption, int linesPerPage) {
  std::vector<std::string> out;
  if (linesPerPage <= 0) return out;
  const int L = linesPerPage;
  std::string heading = D("H") + D("F12") + "UNCLEARED PAYMENTS" + D("R99") + asOfCaption + D("S6") + D("-") +
                        D("S3") + D("F11") + D("/") + D("L04") + "Date" + D("R22") + "Cheque" + D("L30") +
                        "Supplier" + D("R97") + "Amount" + D("/") + D("-") + D("F10");
  out.push_back(heading);
  // With 60 lines a page takes 52 rows. The minimum of 1 keeps the modulo below from dividing by
  // zero when there are 8 lines.
  const int perPage = std::max(1, L - 8);
  int onPage = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    // Counts on the leading slash that UnclearedPaymentRows writes; substr(1) would throw on an
    // empty first field.
    std::string date = GetField(rows[k], 1).substr(1), supplier = GetField(rows[k], 3);
    FormatDate(date, 3);
    FitTextWithEllipsis(supplier, 300);
    // The count restarts on each page, so the first row under every heading carries the D
    // directive.
    out.push_back((onPage % 2 == 0 ? D("D") : "") + D("L02") + date + D("R22") + GetField(rows[k], 2) + D("L30") +
                  supplier + D("R97") + GetField(rows[k], 4));
    ++onPage;
    // No break follows the very last row, because the code after the loop decides where the total
    // goes.
    if ((k + 1) % perPage == 0 && k + 1 < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      onPage = 0;
    }
  }
  // The total needs room under the rows. With 60 lines, 50 or more rows on the last page send it
  // to a new page with its own heading.
  if (onPage >= L - 10) {
    out.push_back(D("=") + D("P3"));
    out.push_back(heading);
  } else {
    out.push_back(D("-"));
  }
  out.push_back(D("R97") + totalText);
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintUnclearedPayments(const std::vector<std::string>& rows, const std::string& totalText,
                            const std::string& asOfCaption) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(UnclearedPaymentsRecords(rows, totalText, asOfCaption, lines), "");
}

void ShowUnclearedPayments() {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> labels = {"", "/As of"}, values = {"", TodayYmd()};
  if (RunEntryDialog(labels, values, "Uncleared Payments", 150) != EntryOk) return;
  std::string asOf = values[1].empty() ? TodayYmd() : values[1];
  double total = 0;
  std::vector<std::string> rows = UnclearedPaymentRows(ReadLedgerRecords(), asOf, total);
  if (rows.empty()) {
    ShowMessage(std::string("There are no ") + "Uncleared Payments", "o", ProductName);
    return;
  }
  // The tall window needs both the setting and more than 20 rows; its list shows 30 lines instead
  // of 20.
  bool many = rows.size() > 20, tall = ReadSetting("/scr") == "x" && many;
  int W = many ? 320 : 305, H = tall ? 395 : 290;
  std::string shownDate = asOf;
  std::string asOfCaption = "As of " + FormatDate(shownDate, 6);
  std::string totalText = FormatMoney(total);
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Uncleared Payments", W + 10, H + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "65C,50R,200,60R");
  plat::AddControl(dlg, plat::CtlStatic, -1, asOfCaption, 20, 10, 150, DialogLineHeight);
  AddHeaderLabel(dlg, HeaderId, "Date" + S + "Cheque" + S + "Supplier" + S + "Amount", 15, 25, W - 20);
  // Item 0 stays empty and the rows start at 1, as in the labels and values above.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, DialogLineHeight + 25, W - 20, tall ? 30 : 20);
  // Three empty fields put the total under the Amount column.
  AddHeaderLabel(dlg, FooterId, S + S + S + totalText, 15, tall ? 353 : 249, W - 20);
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", W - ButtonPitch, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == PrintButton) {
      PrintUnclearedPayments(rows, totalText, asOfCaption);
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
