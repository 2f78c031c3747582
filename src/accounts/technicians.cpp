// Technicians Performance (command 805): per labour code of the catalogue, the hours on work
// orders and the hours charged on invoices (less those credited back on tax adjustments) of a
// period; printable.
#include <algorithm>

#include "accounts/report_scan.h"
#include "accounts/workshop_reports.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);
// A directive starts with the separator and the text it applies to follows with no mark between,
// as in D("L02") + "Code".
std::string D(const char* directive) { return S + directive; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Cut(std::string text, int pixels) {
  FitTextWithEllipsis(text, pixels);
  return text;
}

enum TechnicianIds { HeaderId = 101, ListId = 102, FooterId = 103, PrintId = 111 };

}  // namespace

// The order of the result matters beyond display: ComputeTechnicianPerformance uses a technician's
// position as the index of its sums and reads field 1 of each row as the code.
std::vector<std::string> ReadTechnicians() {
  // A collation table of any size but 256 counts as not set up yet, and the sort at the end needs
  // it.
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::vector<std::string> technicians;
  ReadEveryRecord(CatalogueFileName, [&](const std::string& r) {
    if (r[0] == 'l' && GetField(r, ItemKind) == "l")
      technicians.push_back(GetField(r, ItemCode) + S + GetField(r, ItemDescription));
  });
  SortRowsCollated(technicians, false);
  return technicians;
}

// Three vectors run parallel to technicians: codes for the lookup, charged and onWorkOrders for
// the sums. out is emptied first and filled only after the scan, so a cancelled scan leaves it
// empty.
int ComputeTechnicianPerformance(TechnicianRows& out, const std::vector<std::string>& technicians,
                                 const std::string& start, const std::string& end) {
  out = TechnicianRows();
  std::vector<double> charged(technicians.size(), 0.0), onWorkOrders(technicians.size(), 0.0);
  std::vector<std::string> codes;
  for (const std::string& t : technicians) codes.push_back(GetField(t, 1));
  int scanned = ScanEveryClientFile("Technician Performance", "Scanning Invoices", [&](const std::string& file) {
    ReadEveryRecord(file, [&](const std::string& r) {
      const char kind = r[0];
      if ((kind != InvoiceKind && kind != WorkOrderKind && kind != TaxAdjustmentKind) || !RecordInPeriod(r, start, end))
        return;
      for (const std::string& line : DocumentLinesOf(r)) {
        if (GetField(line, LineKind) != "l") continue;
        // The first technician of the code, in code order.
        auto at = std::find(codes.begin(), codes.end(), GetField(line, LineCode));
        // Hours under a code the catalogue lacks are dropped from rows and totals alike. With a
        // code listed twice, the first entry collects everything and the second nothing.
        if (at == codes.end()) continue;
        size_t t = static_cast<size_t>(at - codes.begin());
        double hours = GetFieldValue(line, LineQuantity);
        // 5 hours on invoices, 2 on work orders and 1.5 on tax adjustments give 3.5 charged, 2 on
        // work orders and a total of 5.5. Charged can fall below zero when the adjusted invoice
        // lies outside the period.
        if (kind == WorkOrderKind) onWorkOrders[t] += hours;
        else if (kind == InvoiceKind) charged[t] += hours;
        else charged[t] -= hours;  // credited back on a tax adjustment
      }
    });
  });
  if (scanned == ClientScanCancelled) return WorkshopScanCancelled;
  double sumTotal = 0, sumCharged = 0, sumWorkOrders = 0;
  for (size_t t = 0; t < technicians.size(); ++t) {
    double total = charged[t] + onWorkOrders[t];
    // technicians[t] already holds two fields, so total, charged and work orders become fields 3,
    // 4 and 5, which TechnicianPrintRecords reads by number.
    out.rows.push_back(technicians[t] + S + FormatNumber(total, 3) + S + FormatNumber(charged[t], 3) + S +
                       FormatNumber(onWorkOrders[t], 3));
    sumTotal += total;
    sumCharged += charged[t];
    sumWorkOrders += onWorkOrders[t];
  }
  out.totals = S + S + FormatNumber(sumTotal, 3) + S + FormatNumber(sumCharged, 3) + S + FormatNumber(sumWorkOrders, 3);
  return WorkshopScanDone;
}

std::vector<std::string> TechnicianPrintRecords(const std::vector<std::string>& rows, const std::string& caption,
                                                int L) {
  std::vector<std::string> out;
  if (L <= 0) return out;
  std::string today = TodayYmd();
  const std::string heading = D("H") + D("F12") + Upper("Technician Performance") + " for Period: " + caption +
                              D("R99") + FormatDate(today, 6) + D("S6") + D("-") + D("S3") + D("/") + D("F11") +
                              D("L02") + "Code" + D("L25") + "Technician ID" + D("R57") + "Total Hours" + D("R77") +
                              "Hours Charged" + D("R97") + "Work Orders" + D("/") + D("-") + D("F10");
  out.push_back(heading);
  // The count starts at 5 for the lines given to the heading, and shade at 1 so that each page
  // opens with a row carrying the D directive.
  int counter = 5, shade = 1;
  double sumCharged = 0, sumWorkOrders = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string& r = rows[k];
    sumCharged += GetFieldValue(r, 4);
    sumWorkOrders += GetFieldValue(r, 5);
    out.push_back((shade % 2 == 1 ? D("D") : "") + D("L02") + Cut(GetField(r, 1), 150) + D("L25") +
                  Cut(GetField(r, 2), 180) + D("R57") + GetField(r, 3) + D("R77") + GetField(r, 4) + D("R97") +
                  GetField(r, 5));
    ++shade;
    ++counter;
    // With L at 60 a page takes 55 rows, counter going from 5 to 60. No break is made here after
    // the last row, because the totals decide for themselves whether they need a new page.
    if (counter >= L && k + 1 < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      counter = 5;
      shade = 1;
    }
  }
  out.push_back(D("-"));
  // The totals ask for three more lines: at L 60 a last row that brings counter to 57 leaves room,
  // one that brings it to 58 moves them to a new page.
  if (counter + 3 > L) {
    out.push_back(D("=") + D("P3"));
    out.push_back(heading);
  }
  out.push_back(D("R57") + FormatNumber(sumCharged + sumWorkOrders, 3) + D("R77") + FormatNumber(sumCharged, 3) +
                D("R97") + FormatNumber(sumWorkOrders, 3));
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintTechnicianPerformance(const std::vector<std::string>& rows, const std::string& caption) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  std::vector<std::string> records = TechnicianPrintRecords(rows, caption, lines);
  // lines stays 0 if no page metrics come back; the records are then empty and the temp file is
  // not touched.
  if (records.empty()) return;
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  for (const std::string& r : records) WritePrintLine(out, r);
  if (CloseDataFile(out)) PrintDocumentFile(TempFileName, "Technician Performance");
  // Opens the temp file for writing once more and closes it with nothing written, whether or not
  // the report was printed. PrintDocumentFile must therefore be finished with the file when it
  // returns.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}

void ShowTechnicianPerformance() {
  std::vector<std::string> technicians = ReadTechnicians();
  if (technicians.empty()) {
    ShowMessage("No Technicians found", "o", "");
    return;
  }
  std::string start, end;
  AskDateRange(start, end, "Technician Performance");
  if (end.empty()) return;
  if (plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern).empty()) {
    ShowMessage("No client files found", "o", "");
    return;
  }
  TechnicianRows t;
  if (ComputeTechnicianPerformance(t, technicians, start, end) == WorkshopScanCancelled) return;
  const std::string caption = DateRangeCaption(start, end);
  const int W = t.rows.size() > 20 ? 395 : 380, H = 295;
  plat::Hwnd owner = plat::GetActiveWindow();
  // From here on every way out must pass the end of the function, where EndHandMadeModal is the
  // counterpart of disabling the owner.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Technician Performance", W + 10, H + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "120,100,80R,80R,80R");
  plat::AddControl(dlg, plat::CtlStatic, -1, "Period: " + caption, 20, 10, 250, DialogLineHeight, plat::CsNoPrefix);
  AddHeaderLabel(dlg, HeaderId,
                 "Code" + S + "Technician ID" + S + "Total Hours" + S + "Hours Charged" + S + "Work Orders", 15, 30,
                 W - 20);
  // The list's vector begins with an empty element, so the first technician stands at index 1 of
  // items but at index 0 of t.rows.
  std::vector<std::string> items(1);
  items.insert(items.end(), t.rows.begin(), t.rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, DialogLineHeight + 30, W - 20, 20);
  AddHeaderLabel(dlg, FooterId, t.totals, 15, 254, W - 20);
  plat::AddControl(dlg, plat::CtlButton, PrintId, "&Print", 15, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", W - ButtonPitch, H - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd == PrintId) {
      PrintTechnicianPerformance(t.rows, caption);
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
