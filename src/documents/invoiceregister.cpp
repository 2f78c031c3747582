/*
 * Scans the client files for invoices inside a period and lists them in a window from which they
 * can be opened. ShowInvoiceRegister asks for the period, CollectInvoiceRegister runs
 * AddInvoicesOf over the files one by one and sorts the result. Each row carries its client file
 * behind a 0x87, so a selected row alone is enough to open its invoice.
 */
#include "documents/invoiceregister.h"

#include <algorithm>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/doceditor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace {

const std::string S(1, FieldSeparator);

// Rows are built after the whole file has been read, so the client's name is known even if its
// record follows the invoices.
void AddInvoicesOf(const std::string& file, const std::string& start, const std::string& end,
                   std::vector<std::string>& rows) {
  std::string client;
  bool named = false;
  std::vector<std::string> invoices;
  ReadEveryRecord(file, [&](const std::string& r) {
    if (!named && (r[0] == ClientKind || r[0] == DeletedClientKind)) {
      client = r.substr(1);
      named = true;
      return;
    }
    // Nine characters are the kind plus the eight of the date, so the comparisons below see a full
    // date.
    if (r[0] != InvoiceKind || r.size() < 9) return;
    // The date is compared in place: most invoices of a big file lie outside the period.
    if (r.compare(1, 8, start) < 0 || r.compare(1, 8, end) > 0) return;
    invoices.push_back(MainPart(r));
  });
  if (invoices.empty()) return;
  const std::string tail = S + ClientDisplayName(client) + SegmentSeparator + file;
  for (const std::string& h : invoices)
    rows.push_back("/" + h.substr(1, 8) + S + GetField(h, DocNumber) + S + GetField(h, DocRego) + S +
                   GetField(h, DocTotal) + tail);
}

// For a row ending in "Smith" 0x87 "F" this gives "F"; a row without 0x87 gives "".
std::string HiddenFile(const std::string& row) {
  size_t p = row.find(SegmentSeparator);
  return p == std::string::npos ? "" : row.substr(p + 1);
}

}  // namespace

std::vector<std::string> RegisterClientFiles() {
  std::vector<std::string> files;
  for (const std::string& name : plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern))
    if (IsClientFileName(name)) files.push_back(name);
  return files;
}

int CollectInvoiceRegister(const std::vector<std::string>& files, const std::string& start, const std::string& end,
                           std::vector<std::string>& rows) {
  rows.clear();
  const int n = static_cast<int>(files.size());
  const bool progress = n > 10;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Invoice Register");
  int result = RegisterScanned;
  for (int i = 0; i < n; ++i) {
    // Cancel is looked at before each file, so a file already begun is finished first. The share
    // shown counts completed files: with 20 files, the sixth shows 5/20 = 0.25.
    if (progress && ShowProgress(static_cast<double>(i) / n, "Scanning Client Files") == 2) {
      result = RegisterCancelled;
      // A cancelled scan must not pass for a complete register, so the rows found so far are
      // dropped.
      rows.clear();
      break;
    }
    AddInvoicesOf(files[i], start, end, rows);
  }
  if (progress) ShowProgress(ProgressClose, "");
  // The date stands first in a row as yyyymmdd, so ordering whole rows as texts also orders them
  // by date, then by invoice number as text.
  if (result == RegisterScanned)
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return result;
}

void ShowInvoiceRegister() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::vector<std::string> files = RegisterClientFiles();
  if (files.empty()) {
    ShowMessage("No client files found", "o", "");
    return;
  }
  // The range question leaves both texts as they were after Cancel; no date is "-".
  std::string start = "-", end = "-";
  AskDateRange(start, end, "Invoice Register");
  if (end == "-") return;
  // An empty start sorts before every date, so the period then has no lower bound.
  if (start == "-") start.clear();
  std::vector<std::string> rows;
  if (CollectInvoiceRegister(files, start, end, rows) == RegisterCancelled) return;
  if (rows.empty()) {
    ShowMessage("No Invoices found in selected period", "o", "");
    return;
  }

  const bool wide = rows.size() > 20;
  const int w = wide ? 405 : 390, listWidth = wide ? 375 : 360;
  plat::Hwnd owner = plat::GetActiveWindow();
  // The window is made modal by hand: its owner is disabled here and handed to EndHandMadeModal at
  // the end, so every way out from here on must reach that call.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Invoice Register", w, 285, ListDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Period:  " + DateRangeCaption(start, end), 20, 10, 150,
                   DialogLineHeight, plat::CsNoPrefix);
  SetListColumns(dlg, "65C,50R,50R,60R,250");
  AddHeaderLabel(dlg, 101, "Date" + S + "Invoice" + S + "Rego" + S + "Total" + S + "Client", 15, 25, listWidth);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, 102, items, 15, DialogLineHeight + 25, listWidth, 20);
  plat::AddControl(dlg, plat::CtlDefButton, 112, "&View Invoice", 15, 259, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", 305, 259, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may have gone while waiting, so it is tested before any control is used, and
    // again before it is destroyed.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == 112 || cmd == ListDoubleClick) {
      int row = plat::ListGetCurSel(list);
      if (row >= 0) {
        std::string text = plat::ListItemText(list, row);
        // Field 2 is the invoice number, which finds the document within the file hidden in the
        // row.
        OpenDocumentInEditor(HiddenFile(text), GetField(text, 2), EditorViewOnly);
      }
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
