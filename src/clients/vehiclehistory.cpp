/*
 * Finds the invoices of one vehicle across the client files and lists them in two dialogs, one
 * with a text search and one limited to a period. The "Index" is scanned first for the vehicle
 * number, then just the client files it names are read. Invoices become row texts whose visible
 * fields are followed by a segment separator and the client file, so a row alone is enough to open
 * or print its invoice. Both row layouts keep the date in field 1 and the invoice number in field
 * 2, as the shared sorting and viewing code needs.
 */
#include "clients/vehiclehistory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "clients/recordtextview.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/layouts.h"
#include "platform/dialog.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/progress.h"

namespace {

// A string rather than a character, because "Date" + FieldSeparator would be pointer arithmetic on
// the literal, not a join.
const std::string S(1, FieldSeparator);

// Changes A to Z alone; other bytes stay as they are, so an accented letter matches only in the
// same case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// True when one of the line's invoice segments names the vehicle number (its fourth field).
// Walks the line once without copying: the whole "Index" goes through here.
bool IndexLineHasInvoiceOf(const std::string& line, const std::string& vn, const std::string& needle) {
  // Most lines do not hold the number after a separator at all and are passed over at once.
  if (!memmem(line.data(), line.size(), needle.data(), needle.size())) return false;
  const char* p = line.data();
  const char* end = p + line.size();
  // The search begins at a separator, so the text before the line's first one is never tested as
  // an invoice. With p at the end the length is 0 and memchr returns null, which ends the loop.
  while ((p = static_cast<const char*>(std::memchr(p, SegmentSeparator, end - p))) != nullptr) {
    ++p;
    if (p >= end || *p != 'i') continue;
    const char* segEnd = static_cast<const char*>(std::memchr(p, SegmentSeparator, end - p));
    if (!segEnd) segEnd = end;
    const char* field = p;
    // Steps over IndexDocVehicleNumber - 1 field separators inside this segment. A segment with
    // too few fields leaves field null and is not compared.
    for (int n = 1; n < IndexDocVehicleNumber && field; ++n) {
      field = static_cast<const char*>(std::memchr(field, FieldSeparator, segEnd - field));
      if (field) ++field;
    }
    if (field) {
      const char* fieldEnd = static_cast<const char*>(std::memchr(field, FieldSeparator, segEnd - field));
      if (!fieldEnd) fieldEnd = segEnd;
      // The length is compared first, so 77 does not match 770, although the quick test for
      // separator plus 77 lets that line through.
      if (static_cast<size_t>(fieldEnd - field) == vn.size() && std::memcmp(field, vn.data(), vn.size()) == 0)
        return true;
    }
    // Stays on the separator that ends this segment, since the next round must find it to see the
    // segment behind it.
    p = segEnd;
  }
  return false;
}

// Newest first (descending) or oldest first by date, then by invoice number as a number.
bool RowBefore(const std::string& a, const std::string& b, bool newestFirst) {
  // Dates are compared as text, so DocumentDate must give a form whose text order is the order of
  // time.
  std::string da = GetField(a, 1), db = GetField(b, 1);
  if (da != db) return newestFirst ? da > db : da < db;
  // As text "1000" would sort before "999"; as numbers 999 comes first in the oldest-first list.
  double na = std::strtod(GetField(a, 2).c_str(), nullptr), nb = std::strtod(GetField(b, 2).c_str(), nullptr);
  if (na != nb) return newestFirst ? na > nb : na < nb;
  // Settles equal dates and numbers by the whole row. Equal rows give false in both directions,
  // which std::sort requires of its comparison.
  int c = CollateTexts(a, b);
  return newestFirst ? c > 0 : c < 0;
}

// Gives the client file behind the row's first segment separator, or "" for a row without one.
std::string HiddenFile(const std::string& row) {
  size_t p = row.find(SegmentSeparator);
  return p == std::string::npos ? "" : row.substr(p + 1);
}

// Works from the text of the selected row and not from its position in a vector, so it stays right
// after a search has refilled the list. Does nothing when no row is selected.
void ViewSelected(plat::Hwnd list) {
  int row = plat::ListGetCurSel(list);
  if (row < 0) return;
  std::string text = plat::ListItemText(list, row);
  ViewClientDocument(HiddenFile(text), InvoiceKind, GetField(text, 2), 1);  // an invoice from the history is looked at, not changed
}

}  // namespace

std::vector<std::string> VehicleInvoiceFiles(const std::string& vn) {
  std::vector<std::string> files;
  if (vn.empty()) return files;
  // The vehicle number is never the first field of an invoice segment, so a separator always
  // stands before it. Built once here because the scan tests it against each "Index" line.
  const std::string needle = S + vn;
  ForEachIndexLine([&](const std::string& line) {
    if (!IndexLineHasInvoiceOf(line, vn, needle)) return true;
    std::string file = IndexLineClientFile(line);
    // A file is kept once even if several lines name it; otherwise its invoices would be collected
    // twice.
    if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    return true;
  });
  return files;
}

// Appends to invoices without clearing it, so callers can gather several files into one vector.
// The record's own number is compared whole, whatever the "Index" said.
static void AddVehicleInvoicesOf(const std::string& file, const std::string& vn, std::vector<VehicleInvoice>& invoices) {
  ForEachClientRecord(file, [&](const std::string& record) {
    if (record[0] == InvoiceKind && GetField(record, DocVehicleNumber) == vn) invoices.push_back({record, file});
  });
}

std::vector<VehicleInvoice> CollectVehicleInvoices(const std::string& vn) {
  std::vector<VehicleInvoice> invoices;
  for (const std::string& file : VehicleInvoiceFiles(vn)) AddVehicleInvoicesOf(file, vn, invoices);
  return invoices;
}

std::vector<std::string> VehicleHistoryRows(const std::vector<VehicleInvoice>& invoices, const std::string& search) {
  std::string s = Lower(search);
  std::vector<std::string> rows;
  for (const VehicleInvoice& inv : invoices) {
    const std::string& r = inv.record;
    size_t mainEnd = r.find(SegmentSeparator);
    // The searched text starts at the first segment separator, so a word found only in the header
    // fields, such as the description shown in the list, does not select an invoice.
    std::string body = mainEnd == std::string::npos ? "" : Lower(r.substr(mainEnd));
    if (!s.empty() && body.find(s) == std::string::npos) continue;
    std::string notes, lines;
    if (!s.empty()) {
      notes = Lower(GetSegment(r, 2));
      // Text from the second separator on counts as lines. In a record of header, notes, line A
      // and line B, a word in line B marks the Part column and a word in the notes marks Comments;
      // a word in both marks both.
      size_t linesStart = mainEnd == std::string::npos ? std::string::npos : r.find(SegmentSeparator, mainEnd + 1);
      lines = linesStart == std::string::npos ? "" : Lower(r.substr(linesStart));
    }
    bool inNotes = !s.empty() && notes.find(s) != std::string::npos;
    bool inLines = !s.empty() && lines.find(s) != std::string::npos;
    rows.push_back("/" + DocumentDate(r) + S + GetField(r, DocNumber) + S + GetField(r, DocTotal) + S +
                   (inNotes ? " x" : "") + S + (inLines ? " x" : "") + S + GetField(r, DocDescription) +
                   SegmentSeparator + inv.clientFile);
  }
  std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return RowBefore(a, b, true); });
  return rows;
}

int ShowVehicleHistory(const std::string& clientFileIn, const std::string& regoIn) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string clientFile = clientFileIn, rego = regoIn;
  if (clientFile.empty()) {
    FindRecord("r", clientFile, rego, "Vehicle History", 0, 0);
    if (clientFile.empty()) return 0;
  }
  // One pass over the owner's file for the name and the vehicle.
  std::string client, vehicle;
  // Takes the first client name, live or deleted, but only a live vehicle record. When the rego is
  // not found, vehicle stays empty, no number is looked up and the dialog ends in the "no
  // Invoices" message.
  ForEachClientRecord(clientFile, [&](const std::string& r) {
    if (client.empty() && (r[0] == 'n' || r[0] == 'N')) client = r.substr(1);
    if (vehicle.empty() && !rego.empty() && r[0] == 'r' && GetField(r, 1) == "r" + rego) vehicle = r;
  });
  std::vector<VehicleInvoice> invoices = CollectVehicleInvoices(GetField(vehicle, VehNumber));
  if (invoices.empty()) {
    ShowMessage("Vehicle has no Invoices", "o", "");
    return 0;
  }
  std::string name = ClientDisplayName(client);

  int w = invoices.size() > 20 ? 415 : 400, h = 265;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Vehicle Service History", w, h, HistoryListDialogProc, owner);
  auto text = [&](const std::string& t, int x, int y, int width, int id = -1) {
    plat::AddControl(dlg, plat::CtlStatic, id, t, x, y, width, DialogLineHeight, plat::CsNoPrefix);
  };
  text("Client:", 20, 10, 25);
  text(name, 45, 10, 300);
  text("Rego:", 20, 20, 25);
  text(rego, 45, 20, 200);
  text("Make:", 20, 30, 25);
  text(GetField(vehicle, 2), 45, 30, 200);
  text("Model:", 20, 40, 25);
  text(GetField(vehicle, 3), 45, 40, 200);
  text("Search Text:", 250, 40, 125, 100);
  SetListColumns(dlg, "65C,70,50R,50C,40C,220");
  AddHeaderLabel(dlg, 101, "Date" + S + "Invoice" + S + "Amount" + S + "Comments" + S + "Part" + S + "Description", 15, 55,
                 w - 30);
  plat::Hwnd list = AddOwnerDrawList(dlg, 102, {""}, 15, 55 + DialogLineHeight, w - 30, 15);
  int by = 255 - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, 105, "&View Invoice", 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 106, "Search &Text", ButtonWidth + 20, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", w - ButtonPitch - 10, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);

  std::string search;
  // Refills the list from the invoices already in memory, using the current search text. A search
  // without a hit returns false before the caption or list is touched, so both still show the
  // previous result.
  auto fill = [&](bool fromSearch) {
    std::vector<std::string> rows = VehicleHistoryRows(invoices, search);
    if (rows.empty() && fromSearch) {
      ShowMessage("No Invoices contain the Search Text :  " + search, "o", "");
      return false;
    }
    std::string caption = "Search Text: " + search;
    plat::SetDlgItemText(dlg, 100, FitTextWithEllipsis(caption, 160));
    FillListRows(list, rows);
    return true;
  };
  fill(false);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may be gone once the wait returns, so this is tested before any command uses its
    // controls.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == 105) {
      ViewSelected(list);
      plat::SetFocus(list);
    } else if (cmd == 106) {
      // Asked again until something is found or the question is cancelled.
      for (;;) {
        std::string typed = search;
        if (EditRecordInDialog("Service History for Vehicle " + rego, "Search for text", typed, 0) != 1) break;
        std::string previous = search;
        // fill reads search itself, so the new text has to be stored before the call and put back
        // when nothing matches. Otherwise the next question would offer a text that the list does
        // not show. An empty text brings all invoices back.
        search = typed;
        if (fill(true)) break;
        search = previous;
      }
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return 0;
}

int CollectInvoicesByDate(const std::string& vn, const std::string& start, const std::string& end,
                          std::vector<std::string>& rows) {
  // Cleared before the scan, so a cancelled call leaves no rows from an earlier one.
  rows.clear();
  // "Index" names the client files that hold the vehicle's invoices: only those are read.
  std::vector<std::string> files = VehicleInvoiceFiles(vn);
  int n = static_cast<int>(files.size());
  bool progress = n > 10;
  if (progress) ShowProgress(ProgressOpenWithCancel, "");
  int result = 0;
  std::vector<VehicleInvoice> invoices;
  for (int i = 0; i < n; ++i) {
    // The fraction is that of files finished before this one: with 12 files it runs from 0 to
    // 11/12. Cancel is noticed between files, never in the middle of one.
    if (progress && ShowProgress(static_cast<double>(i) / n, "Scanning Client Files") == 2) {
      result = 2;
      break;
    }
    AddVehicleInvoicesOf(files[i], vn, invoices);
  }
  // Closed before the cancelled return below, so the progress window goes away on both paths.
  if (progress) ShowProgress(ProgressClose, "");
  if (result == 2) return 2;
  for (const VehicleInvoice& inv : invoices) {
    const std::string& r = inv.record;
    std::string date = DocumentDate(r);
    // Both limits belong to the period. An empty start sorts before every date and so sets no
    // lower limit.
    if (date < start || date > end) continue;
    rows.push_back("/" + date + S + GetField(r, DocNumber) + S + GetField(r, DocDescription) + S + GetField(r, DocTotal) +
                   SegmentSeparator + inv.clientFile);
  }
  std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return RowBefore(a, b, false); });
  return 0;
}

void ShowVehicleHistoryByDate() {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string clientFile, rego;
  FindRecord("r", clientFile, rego, "Vehicle Invoice History", 0, 0);
  if (clientFile.empty()) return;
  // The range question leaves both texts as they were after Cancel; no date is "-".
  std::string start = "-", end = "-";
  AskDateRange(start, end, "Vehicle Invoice History");
  // An end still at "-" stops here, whether the question was cancelled or no end date was given; a
  // missing start is accepted and becomes "".
  if (end == "-") return;
  if (start == "-") start.clear();
  ShowVehicleInvoicesInPeriod(clientFile, rego, start, end);
}

void ShowVehicleInvoicesInPeriod(const std::string& clientFile, const std::string& rego, const std::string& start,
                                 const std::string& end) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string vn = VehicleNumberOfRego(clientFile, rego);
  std::vector<std::string> rows;
  // A cancelled scan ends without a message, unlike a period without invoices.
  if (CollectInvoicesByDate(vn, start, end, rows) == 2) return;
  if (rows.empty()) {
    ShowMessage("No Invoices found in selected period", "o", "");
    return;
  }

  int w = rows.size() > 20 ? 370 : 355, h = 295;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Vehicle Invoice History", w, h, ListDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Rego:   " + rego, 15, 8, 150, DialogLineHeight, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Period:  " + DateRangeCaption(start, end), 15, 20, 150, DialogLineHeight,
                   plat::CsNoPrefix);
  SetListColumns(dlg, "65C,55R,250,60R");
  AddHeaderLabel(dlg, 101, "Date" + S + "Invoice" + S + "Description" + S + "Total", 15, 35, w - 20);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, 102, items, 15, 35 + DialogLineHeight, w - 20, 20);
  int by = 285 - ButtonHeight;
  plat::AddControl(dlg, plat::CtlDefButton, 112, "&View Invoice", 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 113, "&Print Invoices", ButtonWidth + 20, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", w - ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == 112 || cmd == ListDoubleClick) {
      ViewSelected(list);
      plat::SetFocus(list);
    } else if (cmd == 113) {
      // Prints the whole list, not the selected row. The two texts run in parallel: position k in
      // files holds the client file of invoice k in numbers, so a file with two invoices appears
      // twice.
      std::string files, numbers;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i) {
          files += FieldSeparator;
          numbers += FieldSeparator;
        }
        files += HiddenFile(rows[i]);
        numbers += GetField(rows[i], 2);
      }
      // The print hook may be unset, and then the user is told so instead.
      if (ClientHooks().printInvoices)
        ClientHooks().printInvoices(files, numbers);
      else
        FeatureNotAvailableYet();
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
