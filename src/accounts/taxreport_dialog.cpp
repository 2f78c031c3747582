// The tax report's command: the period, the figures computed once, the summary dialog with its
// explanation panel, and the two prints.
#include "accounts/taxreport.h"

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"

namespace {

// Quit has the number 2, which is also the Windows ID for Cancel.
enum TaxReportIds { PrintSummaryId = 101, PrintFullId = 102, ExplainId = 103, QuitId = 2 };

// False when the file cannot be opened or when closing it fails; callers print the file only after
// true.
bool WritePrintFile(const std::string& name, const std::vector<std::string>& records) {
  int out = OpenDataFileForWrite(name);
  if (out == 0) return false;
  for (const std::string& r : records) WritePrintLine(out, r);
  return CloseDataFile(out);
}

// A height of 0 stands for the normal dialog line height. The ID is -1 because labels are not
// looked up again.
void Label(plat::Hwnd dlg, const std::string& text, int x, int y, int w, bool right = false, int h = 0) {
  plat::AddControl(dlg, right ? plat::CtlStaticRight : plat::CtlStatic, -1, text, x, y, w, h ? h : DialogLineHeight,
                   plat::CsNoPrefix);
}

// A frame one unit thick serves as a line: horizontal with the default height, vertical when w is
// 1 and h is the length.
void Rule(plat::Hwnd dlg, int x, int y, int w, int h = 1) { plat::AddControl(dlg, plat::CtlFrame, -1, "", x, y, w, h); }

// "?": the dialog grows to the right and up and lays out the explanation of every figure.
void ShowExplanation(plat::Hwnd dlg) {
  // Removing the button makes this a one-time step; the command loop checks that it still exists
  // before calling here.
  plat::DestroyWindow(plat::GetDlgItem(dlg, ExplainId));
  // Widens the dialog from 280 to 505 units and heightens it from 220 to 275. The panel starts at
  // x = 284, outside the original width.
  plat::ResizeDialog(dlg, 505, 275, -112, -32);
  Rule(dlg, 284, 10, 1, 242);
  int y = 10;
  // y runs down the panel: the first heading sits at 12 and its details at 21 and 30. The present
  // texts end at 251, just inside the vertical rule's end at 252, so added texts need a taller
  // panel.
  for (const std::string& text : TaxReportExplanation()) {
    if (text == "-") {
      y += 5;
      Rule(dlg, 298, y, 187);
      y += 4;
    } else if (!text.empty() && text[0] == ' ') {
      Label(dlg, text, 305, y, 180, false, 9);
      y += 9;
    } else {
      y += 2;
      Label(dlg, text, 300, y, 180, false, 10);
      y += 9;
    }
  }
}

}  // namespace

void TaxSummaryReport() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  if (AskPassword(0) != 0) return;
  std::string start, end;
  AskDateRange(start, end, TaxName + " Report");
  if (end.empty()) return;
  const std::string heading = TaxReportPageHeading(start, end);
  int linesPerPage = 0, width = 0;
  // Needed before the full report is laid out, since its page breaks depend on linesPerPage.
  GetPrintPageMetrics(10, linesPerPage, width);

  TaxSummary s;
  // Cancelling leaves before the report file and the dialog exist, so there is nothing to clean
  // up.
  if (ComputeTaxSummary(s, start, end) == TaxSummaryCancelled) return;
  // The full report is written once and kept while the dialog is open.
  const std::string fullReport = "G" + TempFileName;
  // The "G" name keeps this file apart from TempFileName, which every summary print overwrites.
  // The result is remembered for the print button.
  bool fullWritten = WritePrintFile(fullReport, TaxFullReportRecords(s, heading, linesPerPage));

  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner makes the dialog modal by hand; EndHandMadeModal closes that state after
  // the loop.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(TaxName + " Report", 280, 220, ListDialogCallback, owner);
  Label(dlg, "Period: " + DateRangeCaption(start, end), 20, 12, 200);
  Label(dlg, "Total", 112, 35, 55, true);
  Label(dlg, TaxName, 190, 35, 50, true);
  Rule(dlg, 15, 48, 250);
  const std::vector<std::string>& labels = TaxReportRowLabels();
  // Same order as the labels, because both are indexed by k.
  const double totals[] = {s.deposits, s.sales, s.acquisitions, s.adjustments, s.payments};
  for (int k = 0; k < 5; ++k) {
    Label(dlg, labels[k], 30, 55 + 12 * k, 100);
    Label(dlg, FormatMoney(totals[k]), 120, 55 + 12 * k, 50, true);
  }
  const double taxes[] = {s.salesTax, s.acquisitionsTax, s.adjustmentsTax};
  // Starts at 67, the second row (55 + 12), because deposits have no tax figure; payments, the
  // fifth row, have none either.
  for (int k = 0; k < 3; ++k) Label(dlg, FormatMoney(taxes[k]), 190, 67 + 12 * k, 50, true);
  Rule(dlg, 15, 117, 250);
  Label(dlg, "Total " + TaxName + " Payable", 30, 124, 150);
  Label(dlg, FormatMoney(s.TaxPayable()), 190, 124, 50, true);
  Label(dlg, "Total " + TaxName + " Exempt", 30, 137, 150);
  Label(dlg, FormatMoney(s.exemptPurchases), 120, 137, 50, true);
  Label(dlg, "Total " + TaxName + " Free Sales", 30, 150, 150);
  Label(dlg, FormatMoney(s.taxFreeSales), 120, 150, 50, true);
  Rule(dlg, 15, 165, 250);
  plat::AddControl(dlg, plat::CtlButton, PrintSummaryId, "Print &Summary", 15, 194, ButtonWidth, ButtonHeight);
  // With no page length the report was laid out without breaks, and its print button is left out.
  if (linesPerPage > 0)
    plat::AddControl(dlg, plat::CtlButton, PrintFullId, "&Print Full Report", 90, 194, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, ExplainId, "?", 170, 194, 20, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, QuitId, "&Quit", 195, 194, ButtonWidth, ButtonHeight);
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, QuitId));

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == QuitId) break;
    if (cmd == PrintSummaryId) {
      // The summary lines do not end their page, so the closing directive is added here.
      std::vector<std::string> records = TaxSummaryLines(s, heading);
      records.push_back(PrintDirective + std::string("P2"));
      if (WritePrintFile(TempFileName, records)) PrintDocumentFile(TempFileName, "");
      // Emptied rather than deleted: the scratch name stays reserved for this workstation.
      CloseDataFile(OpenDataFileForWrite(TempFileName));
    } else if (cmd == PrintFullId) {
      // Without an active column the user gets a message instead of a print, even if there are tax
      // adjustments.
      if (!s.anyActiveColumn) ShowMessage("No Columns have activity in the selected period", "o", "");
      else if (fullWritten) PrintDocumentFile(fullReport, TaxName + " Report");
    } else if (cmd == ExplainId && plat::GetDlgItem(dlg, ExplainId)) {
      ShowExplanation(dlg);
      // The "?" button that had been pressed is gone, so the focus moves to a control that still
      // exists.
      plat::SetFocus(plat::GetDlgItem(dlg, QuitId));
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  // The report file was kept for repeated prints and is removed once the dialog has closed.
  plat::DeleteFile(fullReport);
}
