/*
 * Works out which clients owe money or are in credit and shows them in one shared list window.
 * Each Show function has a row builder scan the client files, then passes the sorted rows to
 * RunListWindow. Where the list can be printed, a callback sends the same rows and totals through
 * a page builder to the print engine. A row holds its visible fields, then SegmentSeparator and
 * the client file name; the window opens the client by that key, and the page builders cut it off.
 * ProgramCollation must be filled before any sorting or type-ahead.
 */
#include "accounts/outstanding_accounts.h"

#include <algorithm>

#include "accounts/account_enquiry.h"
#include "accounts/ledger_columnview.h"
#include "clients/accountfigures.h"
#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace {

const std::string S(1, FieldSeparator);
// Takes a std::string because some directives are computed, such as "R" followed by a column
// position.
std::string D(const std::string& directive) { return S + directive; }

enum ListControl { HeaderId = 101, ListId = 102, TotalsId = 103, PrintButton = 111, ViewClientButton = 112 };

const char* ListTitle(int mode) { return mode == 1 ? "Clients in Credit" : "Outstanding Accounts"; }

// Compares whole rows, which begin with the client name. Rows that collate as equal keep the order
// in which they were scanned.
void SortRows(std::vector<std::string>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
}

// Returns what follows the first SegmentSeparator, here the client file name, or an empty text
// when the row has no key.
std::string RowKey(const std::string& row) {
  size_t at = row.find(SegmentSeparator);
  return at == std::string::npos ? "" : row.substr(at + 1);
}

// FormatDate works on a writable string, so it gets a copy and the caller's date stays as it was.
std::string AsOfCaption(const std::string& date) {
  std::string d = date;
  return "As of " + FormatDate(d, 6);
}

// The list window the three lists share: rows, their header and the totals line beneath.
struct ListWindow {
  // totalsLine begins with a separator so that the totals skip the Client column.
  std::string title, header, columns, totalsLine;
  int width = 0, height = 0;
  // printButton counts only while printFirst is false; with printFirst set, Print is shown in any
  // case.
  bool tall = false, printButton = true;
  bool printFirst = false;  // the debtors list has Print before View Client
};

// Runs until the window is closed, so print may safely hold references to the caller's rows and
// totals. It takes no arguments and is called only from the loop here.
template <typename PrintFn>
void RunListWindow(const ListWindow& w, const std::string& asOfCaption, const std::vector<std::string>& rows,
                   PrintFn print) {
  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner makes this window modal; the same handle goes to EndHandMadeModal once the
  // window is gone.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(w.title, w.width + 10, w.height + 10, ListDialogCallback, owner);
  SetListColumns(dlg, w.columns);
  plat::AddControl(dlg, plat::CtlStatic, -1, asOfCaption, 20, 10, 150, DialogLineHeight);
  AddHeaderLabel(dlg, HeaderId, w.header, 15, 25, w.width - 20);
  // Item 0 is an empty placeholder and the rows follow from 1.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 25 + DialogLineHeight, w.width - 20, w.tall ? 30 : 20);
  AddHeaderLabel(dlg, TotalsId, w.totalsLine, 15, w.tall ? 353 : 249, w.width - 20);
  const int y = w.height - ButtonHeight;
  if (w.printFirst) {
    plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15, y, ButtonWidth, ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, ViewClientButton, "&View Client", 15 + ButtonPitch, y, ButtonWidth,
                     ButtonHeight);
  } else {
    plat::AddControl(dlg, plat::CtlButton, ViewClientButton, "&View Client", 15, y, ButtonWidth, ButtonHeight);
    if (w.printButton)
      plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", 15 + ButtonPitch, y, ButtonWidth, ButtonHeight);
  }
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", w.width - ButtonPitch, y, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    // A negative command is a typed character with its sign turned: -65 stands for 'A'.
    if (cmd < 0) {
      SelectRowByFirstLetter(list, -cmd);
    } else if (cmd == ViewClientButton || cmd == ListDoubleClick) {
      int sel = plat::ListGetCurSel(list);
      // Nothing happens when no row is selected. The row text still contains the hidden key at
      // this point. After the client editor closes, the list and totals keep the figures of the
      // original scan.
      if (sel >= 0) {
        std::string file = RowKey(plat::ListItemText(list, sel));
        EditClient(file, -1);
      }
      plat::SetFocus(list);
    } else if (cmd == PrintButton && (w.printButton || w.printFirst)) {
      print();
      plat::SetFocus(list);
    }
  }
  // The column layout is filed under the window handle, so it is dropped while the handle is still
  // valid.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

}  // namespace

// The search starts at the top each time, so typing the same letter again finds the same row.
// Without a match the selection stays where it was.
void SelectRowByFirstLetter(plat::Hwnd list, int ch) {
  if (ProgramCollation.empty()) InitUiMetrics();
  // Both characters pass through the collation table, which makes the case irrelevant. The cast to
  // unsigned char keeps characters above 127 from becoming negative indexes.
  auto up = [](int c) { return static_cast<unsigned char>(ProgramCollation[static_cast<unsigned char>(c)]); };
  int want = up(ch), n = plat::ListCount(list);
  for (int i = 0; i < n; ++i) {
    std::string t = plat::ListItemText(list, i);
    if (!t.empty() && up(t[0]) == want) {
      plat::ListSetCurSel(list, i);
      plat::ListSetTopIndex(list, i);
      return;
    }
  }
}

// The payment index names the clients to open, so the other client files are not read. An empty
// list still returns true; only a cancel gives false, which lets the caller stay silent in that
// case.
bool OutstandingAccountRows(int mode, std::vector<std::string>& rows, std::string& totals) {
  if (ProgramCollation.empty()) InitUiMetrics();
  rows.clear();
  totals.clear();
  // The letter's case tells the lists apart: "P" marks a client in credit, "p" one with an
  // outstanding account.
  const std::string marker = std::string(1, SegmentSeparator) + (mode == 1 ? "P" : "p");
  std::vector<std::string> files;
  ForEachRecord(PaymentIndexFileName, [&](const std::string& line) {
    if (line.find(marker) == std::string::npos) return true;
    // A damaged line never names a file outside the data directory.
    std::string file = ClientFileOfNumber(GetField(line, 1));
    if (!file.empty()) files.push_back(file);
    return true;
  });
  if (files.empty()) return true;
  // Three files or fewer are read without a progress window, and then there is no way to cancel.
  const bool progress = files.size() > 3;
  if (progress) ShowProgress(ProgressOpenWithCancel, ListTitle(mode));
  // Slots 1 to 6 follow the columns of the list. Mode 1 uses slot 6 alone, the one for the whole
  // balance.
  double sums[7] = {0, 0, 0, 0, 0, 0, 0};
  const std::string today = TodayYmd();
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress && ShowProgress(static_cast<double>(i) / files.size(), "Scanning Client Files") == 2) {
      ShowProgress(ProgressClose, "");
      rows.clear();
      return false;
    }
    std::string client = ReadClientRecord(files[i]);
    // Trimming removes the joining blank when one of the two name fields is empty.
    std::string name = TrimBlanks(GetField(client, 1) + " " + GetField(client, 2));
    std::string aged = ClientAgedBalance(files[i], today);
    std::string row = name;
    if (mode == 1) {
      // The whole balance: older periods count too.
      row += S + GetField(aged, 1);
      sums[6] += GetFieldValue(aged, 1);
    } else {
      // The aged balance has the total in field 1 and the current amount in field 6, the reverse
      // of the list. So k runs down while c runs up: field 6 goes to column 1, field 1 to column
      // 6.
      for (int k = 6, c = 1; k >= 1; --k, ++c) {
        row += S + GetField(aged, k);
        sums[c] += GetFieldValue(aged, k);
      }
    }
    rows.push_back(row + SegmentSeparator + files[i]);
  }
  if (progress) ShowProgress(ProgressClose, "");
  SortRows(rows);
  if (mode == 1) {
    totals = FormatMoney(sums[6]);
  } else {
    // Separators go only between the sums. A leading one would shift every field that the page
    // builder reads from totals.
    for (int c = 1; c <= 6; ++c) totals += (c > 1 ? S : "") + FormatMoney(sums[c]);
  }
  return true;
}

std::vector<std::string> OutstandingAccountsRecords(const std::vector<std::string>& rows, const std::string& totals,
                                                    const std::string& asOf, int L) {
  std::vector<std::string> out;
  if (L <= 0) return out;
  const std::string heading = D("H") + D("F12") + "OUTSTANDING ACCOUNTS" + D("R99") + asOf + D("S6") + D("-") +
                              D("S3") + D("F11") + D("/") + "Client" + D("R39") + "Current" + D("R51") + "30 Days" +
                              D("R63") + "60 Days" + D("R75") + "90 Days" + D("R87") + "120 Days" + D("R99") + "Total" +
                              D("/") + D("-") + D("F10");
  // 60 lines give 55 rows a page; the minimum of 1 avoids a modulo by zero at 5 lines.
  const int perPage = std::max(1, L - 5);
  out.push_back(heading);
  int onPage = 0;
  for (size_t i = 1; i <= rows.size(); ++i) {
    const std::string& row = rows[i - 1];
    // The key is cut off first, otherwise the file name would be printed behind the last amount.
    std::string main = row.substr(0, row.find(SegmentSeparator));
    std::string name = GetField(main, 1);
    FitTextWithEllipsis(name, 220);
    std::string rec = (onPage % 2 == 0 ? D("D") : "") + name;
    // Fields 2 to 7 land at 39, 51 and so on up to 99, the positions used in the heading.
    for (int k = 2; k <= 7; ++k) rec += D("R" + std::to_string(12 * k + 15)) + GetField(main, k);
    out.push_back(rec);
    ++onPage;
    // A last page that is exactly full gets no break here; the test after the loop deals with it.
    if (i % perPage == 0 && i < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      onPage = 0;
    }
  }
  // With 55 rows and 60 lines the page is full, so the totals move to a new page under a repeated
  // heading. Otherwise a rule separates them from the rows.
  if (onPage >= perPage) {
    out.push_back(D("=") + D("P3"));
    out.push_back(heading);
  } else {
    out.push_back(D("-"));
  }
  std::string line;
  // The totals have no name field, so the first sum is field 1, and 12 * 1 + 27 gives the same 39
  // as the first amount of a row.
  for (int k = 1; k <= 6; ++k) line += D("R" + std::to_string(12 * k + 27)) + GetField(totals, k);
  out.push_back(line);
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintOutstandingAccounts(const std::vector<std::string>& rows, const std::string& totals,
                              const std::string& asOf) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(OutstandingAccountsRecords(rows, totals, asOf, lines), "Outstanding Accounts");
}

void ShowOutstandingAccounts(int mode) {
  if (ProgramCollation.empty()) InitUiMetrics();
  // Every mode but 1 is treated as Outstanding Accounts, so the tests below need to know two
  // values only.
  mode = mode == 1 ? 1 : 0;
  const std::string title = ListTitle(mode);
  std::vector<std::string> rows;
  std::string totals;
  if (!OutstandingAccountRows(mode, rows, totals)) return;
  if (rows.empty()) {
    ShowMessage("There are no " + title, "", "");
    return;
  }
  const std::string asOf = AsOfCaption(TodayYmd());
  ListWindow w;
  w.title = title;
  bool many = rows.size() > 20;
  w.tall = many && ReadSetting("/scr") == "x";
  // With 25 rows the Outstanding Accounts window is 480 + 15 = 495 wide.
  w.width = (mode == 0 ? 480 : 210) + (many ? 15 : 0);
  w.height = w.tall ? 395 : 290;
  if (mode == 0) {
    w.header = "Client" + S + "Current" + S + "30 Days" + S + "60 Days" + S + "90 Days" + S + "120 Days" + S + "Total";
    w.columns = "180,55R,55R,55R,55R,55R,60R";
  } else {
    w.header = "Client" + S + "Total";
    w.columns = "208,60R";
    // Clients in Credit can only be viewed, so the print callback below is never reached in that
    // mode.
    w.printButton = false;
  }
  w.totalsLine = S + totals;
  RunListWindow(w, asOf, rows, [&] { PrintOutstandingAccounts(rows, totals, asOf); });
}

// Unlike the lists from the payment index, this one reads every client file and adds up the
// account records itself, so it can give the balance for a past day.
bool OutstandingDebtorRows(const std::string& asOf, std::vector<std::string>& rows, double& total) {
  if (ProgramCollation.empty()) InitUiMetrics();
  rows.clear();
  total = 0;
  std::vector<std::string> files = plat::ListFiles(".", ClientFilePattern);
  const bool progress = files.size() > 10;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Outstanding Debtors");
  // Limits the progress updates on large sets: 1000 files give a step of 5, so 200 updates. A
  // cancel is noticed only at those files.
  const size_t step = std::max<size_t>(1, files.size() / 200);
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress && i % step == 0 &&
        ShowProgress(static_cast<double>(i) / files.size(), "Scanning Client Files") == 2) {
      ShowProgress(ProgressClose, "");
      rows.clear();
      total = 0;
      return false;
    }
    std::string name;
    bool named = false;
    double balance = 0;
    ReadEveryRecord(files[i], [&](const std::string& r) {
      char kind = r[0];
      if (kind == 'n') {
        // Takes the name from the first 'n' record and ignores later ones. The text runs from
        // behind the kind letter to the first separator, or to the end of the record if there is
        // none.
        if (!named) name = ClientDisplayName(r.substr(1, r.find(SegmentSeparator) - 1));
        named = true;
        return;
      }
      if (kind != 'a' && kind != 'i' && kind != 'q' && kind != 'p') return;
      // Compares the eight date digits as text: as of 20240531, a record of 20240601 is skipped
      // and one of the day itself counts.
      if (r.compare(1, 8, asOf, 0, 8) > 0) return;
      double amount = 0;
      if (AccountRecordAmount(r, amount)) balance += amount;
    });
    // The margin hides rounding remains from adding fractions, well below a cent. Clients in
    // credit are dropped too and do not lower the total: balances of 100, 50 and -30 give 150.
    if (name.empty() || balance <= 0.001) continue;
    rows.push_back(name + S + FormatMoney(balance) + SegmentSeparator + files[i]);
    total += balance;
  }
  if (progress) ShowProgress(ProgressClose, "");
  SortRows(rows);
  return true;
}

std::vector<std::string> OutstandingDebtorsRecords(const std::vector<std::string>& rows, const std::string& total,
                                                   const std::string& asOf, int L) {
  std::vector<std::string> out;
  if (L <= 0) return out;
  const std::string heading = D("H") + D("F12") + "OUTSTANDING DEBTORS" + D("R99") + asOf + D("S6") + D("-") +
                              D("S3") + D("F11") + D("/") + D("L02") + "Client" + D("R60") + "Amount" + D("/") +
                              D("-") + D("F10");
  // 60 lines give 52 rows a page, and never fewer than one row.
  const int perPage = std::max(1, L - 8);
  out.push_back(heading);
  int onPage = 0;
  for (size_t i = 1; i <= rows.size(); ++i) {
    const std::string& row = rows[i - 1];
    std::string main = row.substr(0, row.find(SegmentSeparator));
    std::string name = GetField(main, 1);
    FitTextWithEllipsis(name, 300);
    out.push_back((onPage % 2 == 0 ? D("D") : "") + D("L02") + name + D("R60") + GetField(main, 2));
    ++onPage;
    if (i % perPage == 0 && i < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      onPage = 0;
    }
  }
  // The total moves to a new page slightly before the page is full: at 60 lines, from 50 rows on.
  if (onPage >= perPage - 2) {
    out.push_back(D("=") + D("P3"));
    out.push_back(heading);
  } else {
    out.push_back(D("-"));
  }
  out.push_back(D("R60") + total);
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintOutstandingDebtors(const std::vector<std::string>& rows, const std::string& total, const std::string& asOf) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(OutstandingDebtorsRecords(rows, total, asOf, lines), "Outstanding Debtors");
}

void ShowOutstandingDebtors() {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::vector<std::string> labels = {"", "/As of"}, values = {"", TodayYmd()};
  if (RunEntryDialog(labels, values, "Outstanding Debtors", 150) != EntryOk) return;
  // A date left empty means today.
  std::string asOf = values[1].empty() ? TodayYmd() : values[1];
  std::vector<std::string> rows;
  double total = 0;
  if (!OutstandingDebtorRows(asOf, rows, total)) return;
  if (rows.empty()) {
    ShowMessage(std::string("There are no ") + "Outstanding Debtors", "", "");
    return;
  }
  // Window and printout share these texts, so both show the same day and total.
  const std::string caption = AsOfCaption(asOf), totalText = FormatMoney(total);
  ListWindow w;
  w.title = "Outstanding Debtors";
  bool many = rows.size() > 20;
  w.tall = many && ReadSetting("/scr") == "x";
  w.width = many ? 265 : 250;
  w.height = w.tall ? 395 : 290;
  w.header = "Client" + S + "Amount";
  w.columns = "270,60R";
  w.totalsLine = S + totalText;
  w.printFirst = true;
  RunListWindow(w, caption, rows, [&] { PrintOutstandingDebtors(rows, totalText, caption); });
}
