// Turnover (command 814): every invoice and cash sale of a period split into parts, labour,
// sublet work and other revenue; a row opens its invoice or docket for viewing; printable.
#include <algorithm>

#include "accounts/report_scan.h"
#include "accounts/workshop_reports.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/docket_window.h"
#include "documents/doceditor.h"
#include "documents/dockets.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace {

const std::string S(1, FieldSeparator);
std::string D(const char* directive) { return S + directive; }

// The values index the sums arrays and set the order of the four money fields, so they must stay 0
// to 3 in step with ClassCells.
enum LineClass { ClassParts = 0, ClassLabour = 1, ClassSublet = 2, ClassOther = 3 };

// Only the first letter decides. An empty or unknown kind counts as parts, so no line's amount is
// lost from the split.
LineClass ClassOf(const std::string& kind) {
  if (kind.empty()) return ClassParts;
  if (kind[0] == 'l') return ClassLabour;
  if (kind[0] == 's') return ClassSublet;
  if (kind[0] == 'o') return ClassOther;
  return ClassParts;
}

std::string ClassCells(const double (&sums)[4]) {
  return FormatMoney(sums[0]) + S + FormatMoney(sums[1]) + S + FormatMoney(sums[2]) + S + FormatMoney(sums[3]);
}

enum TurnoverIds { HeaderId = 101, ListId = 102, FooterId = 103, ViewId = 111, PrintId = 112 };

}  // namespace

// Fields of the row: 1 the date behind a slash, 2 the number, 3 to 6 the class sums, 7 the total.
// The sums come from the lines and the total from the record itself, so they need not agree. Two
// parts at 15.00 and one labour line of 40.00 give 30.00 and 40.00 in fields 3 and 4.
std::string TurnoverInvoiceRow(const std::string& invoice, const std::string& clientFile) {
  double sums[4] = {0, 0, 0, 0};
  for (const std::string& line : DocumentLinesOf(invoice))
    sums[ClassOf(GetField(line, LineKind))] += GetFieldValue(line, LineQuantity) * GetFieldValue(line, LineUnitPrice);
  std::string percent = GetField(invoice, DocDiscountPercent), amount = GetField(invoice, DocDiscountAmount);
  std::string discount;
  // Percent 10 and amount 5.00 give (10% / 5.00) with the currency symbol before the 5.00; either
  // one alone drops the slash, and with neither the total stands bare.
  if (!percent.empty()) discount = percent + "%";
  if (!amount.empty()) discount += (discount.empty() ? "" : " / ") + CurrencySymbol + amount;
  if (!discount.empty()) discount = "(" + discount + ")   ";
  return "/" + invoice.substr(1, 8) + S + GetField(invoice, DocNumber) + S + ClassCells(sums) + S + discount +
         FormatMoney(GetFieldValue(invoice, DocTotal)) + SegmentSeparator + clientFile;
}

// Has the same seven fields as an invoice row but no second segment; ShowTurnover tells a docket
// from an invoice by that absence.
std::string TurnoverDocketRow(const std::string& docket) {
  double sums[4] = {0, 0, 0, 0};
  for (const std::string& item : DocketItemsOf(docket))
    sums[ClassOf(GetField(item, DocketItemKind))] +=
        GetFieldValue(item, DocketItemQuantity) * GetFieldValue(item, DocketItemPrice);
  return "/" + DocketDateOf(docket) + S + GetField(docket, DocketNumberField) + S + ClassCells(sums) + S +
         FormatMoney(GetFieldValue(docket, DocketTotal));
}

int ComputeTurnover(TurnoverRows& out, const std::string& start, const std::string& end) {
  out = TurnoverRows();
  // The grand total is gathered from the records, because field 7 of an invoice row may begin with
  // discount text and is then no plain number.
  double grand = 0;
  auto readDockets = [&](bool progressShown) {
    if (progressShown) ShowProgress(1, "Scanning Docket File");
    ForEachDocketRecord([&](const std::string& r) {
      if (IsDocketSale(r) && RecordInPeriod(r, start, end)) {
        out.rows.push_back(TurnoverDocketRow(r));
        grand += GetFieldValue(r, DocketTotal);
      }
      return true;
    });
  };
  int scanned = ScanEveryClientFile(
      "Turnover", "Scanning Client Files",
      [&](const std::string& file) {
        ReadEveryRecord(file, [&](const std::string& r) {
          if (r[0] != InvoiceKind || !RecordInPeriod(r, start, end)) return;
          out.rows.push_back(TurnoverInvoiceRow(r, file));
          grand += GetFieldValue(r, DocTotal);
        });
      },
      readDockets);
  // A cancel can leave rows already gathered in out, without totals, so callers must go by the
  // result and not by the rows.
  if (scanned == ClientScanCancelled) return WorkshopScanCancelled;
  // Byte order works because the date leads as yyyymmdd; numbers of the same day compare as text,
  // so 1000 comes before 999.
  std::sort(out.rows.begin(), out.rows.end());
  double sums[4] = {0, 0, 0, 0};
  // Adds the amounts as formatted in the rows, so the footer's class totals equal the sum of the
  // figures shown.
  for (const std::string& row : out.rows)
    for (int c = 0; c < 4; ++c) sums[c] += GetFieldValue(row, 3 + c);
  out.totals = S + S + ClassCells(sums) + S + FormatMoney(grand);
  return WorkshopScanDone;
}

std::string TurnoverCaption(const std::string& start, const std::string& end) {
  if (start == end) {
    std::string day = start;
    return "Turnover for " + FormatDate(day, 6);
  }
  return "Turnover for period: " + DateRangeCaption(start, end);
}

std::vector<std::string> TurnoverPrintRecords(const TurnoverRows& t, const std::string& caption, int L) {
  std::vector<std::string> out;
  if (L <= 0) return out;
  const std::string heading = D("H") + D("F12") + caption + D("S6") + D("-") + D("S3") + D("/") + D("F11");
  // Kept apart from second because a page that holds only the totals goes without the date and
  // invoice headings.
  const std::string first = D("L04") + "Date" + D("R20") + "Invoice";
  const std::string second = D("R35") + "Parts" + D("R50") + "Labour" + D("R65") + "Sublet" + D("R80") + "Other" +
                             D("R97") + "Total" + D("/") + D("-") + D("F10");
  out.push_back(heading + first + second);
  // Counts the lines used, 5 going to the heading. It is raised before each row, so a page's first
  // row is number 6 and, being even, carries the D directive; with L at 60 a page holds 55 rows.
  int counter = 5;
  for (size_t k = 0; k < t.rows.size(); ++k) {
    const std::string& row = t.rows[k];
    ++counter;
    // Both row builders put a slash in front of the date, and it has to go before FormatDate
    // rewrites the text in place. A row with an empty first field would make substr throw.
    std::string date = GetField(row, 1).substr(1);
    FormatDate(date, 3);
    // MainPart cuts off the client file, which would otherwise trail the total in field 7.
    out.push_back((counter % 2 == 0 ? D("D") : "") + D("L02") + date + D("R20") + GetField(row, 2) + D("R35") +
                  GetField(row, 3) + D("R50") + GetField(row, 4) + D("R65") + GetField(row, 5) + D("R80") +
                  GetField(row, 6) + D("R97") + GetField(MainPart(row), 7));
    if (counter == L && k + 1 < t.rows.size()) {
      counter = 5;
      out.push_back(D("=") + D("P3"));
      out.push_back(heading + first + second);
    }
  }
  out.push_back(D("="));
  if (counter > L - 5) {
    out.push_back(D("P3"));
    out.push_back(heading + second);
  }
  out.push_back(D("R20") + "Total" + D("R35") + GetField(t.totals, 3) + D("R50") + GetField(t.totals, 4) + D("R65") +
                GetField(t.totals, 5) + D("R80") + GetField(t.totals, 6) + D("R97") + GetField(t.totals, 7));
  // The figures leave out what runs the other way; the printout says so, as the window does.
  out.push_back(D("S3") + D("L02") + TurnoverNotCounted);
  out.push_back(D("=") + D("P3"));
  return out;
}

void ShowTurnover() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::string start, end;
  AskDateRange(start, end, "Turnover");
  if (end.empty()) return;
  TurnoverRows t;
  if (ComputeTurnover(t, start, end) == WorkshopScanCancelled) return;
  if (t.rows.empty()) {
    ShowMessage("No Invoices written in selected period", "o", "");
    return;
  }
  const std::string caption = TurnoverCaption(start, end);
  const int W = t.rows.size() > 20 ? 430 : 415, H = 290;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Turnover", W + 10, H + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "65C,60R,60R,50R,50R,50R,85R");
  plat::AddControl(dlg, plat::CtlStatic, -1, caption, 20, 10, 200, DialogLineHeight, plat::CsNoPrefix);
  AddHeaderLabel(dlg, HeaderId, "Date" + S + "Invoice" + S + "Parts" + S + "Labour" + S + "Sublet" + S + "Other" + S + "Total",
                 15, 25, W - 20);
  std::vector<std::string> items(1);
  items.insert(items.end(), t.rows.begin(), t.rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, DialogLineHeight + 25, W - 20, 20);
  AddHeaderLabel(dlg, FooterId, t.totals, 15, 249, W - 20);
  plat::AddControl(dlg, plat::CtlButton, ViewId, "&View", 15, H - ButtonHeight, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, PrintId, "&Print", ButtonWidth + 20, H - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", W - ButtonPitch, H - ButtonHeight, ButtonWidth, ButtonHeight);
  // Between the buttons: what the figures leave out.
  const int noteX = 2 * ButtonWidth + 25;
  // The note keeps 5 pixels clear on each side: Print ends at 2 * ButtonWidth + 20 and Quit begins
  // at W - ButtonPitch.
  plat::AddControl(dlg, plat::CtlStaticCentre, -1, TurnoverNotCountedShort, noteX, H - ButtonHeight + 4,
                   W - ButtonPitch - 5 - noteX, DialogLineHeight, plat::CsNoPrefix);
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd == ViewId || cmd == ListDoubleClick) {
      // The list position is used directly as an index into t.rows, so the rows must not be sorted
      // or changed while the window is open. The range check covers a list with nothing selected.
      int row = plat::ListGetCurSel(list);
      if (row >= 0 && row < static_cast<int>(t.rows.size())) {
        const std::string& r = t.rows[row];
        std::string number = GetField(r, 2), clientFile = GetSegment(r, 2);
        // An invoice is opened by client file and number, a docket by number alone, and EditDocket
        // runs only if the docket's record could be read.
        if (clientFile.empty()) {
          DocketLines lines;
          std::string date, time, tendered;
          if (ReadDocketRecord(lines, number, date, time, tendered)) EditDocket(lines, number, date, time, tendered);
        } else {
          OpenDocumentInEditor(clientFile, number, EditorViewOnly);
        }
      }
      plat::SetFocus(list);
    } else if (cmd == PrintId) {
      int lines = 0, width = 0;
      GetPrintPageMetrics(10, lines, width);
      std::vector<std::string> records = TurnoverPrintRecords(t, caption, lines);
      if (!records.empty()) {
        int out = OpenDataFileForWrite(TempFileName);
        if (out != 0) {
          for (const std::string& r : records) WritePrintLine(out, r);
          if (CloseDataFile(out)) PrintDocumentFile(TempFileName, "Turnover");
          // Reached even when the close above failed and nothing was printed; the temp file is
          // reopened and closed with no records written.
          CloseDataFile(OpenDataFileForWrite(TempFileName));
        }
      }
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
