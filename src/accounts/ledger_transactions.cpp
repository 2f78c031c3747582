#include "accounts/ledger_transactions.h"

#include <algorithm>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_statement.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/progress.h"

namespace {

const std::string S(1, FieldSeparator);
std::string D(const char* directive) { return S + directive; }

enum TransactionsControl {
  HeaderId = 100,
  ListId = 101,
  PrintButton = 111,
  BankOption = 201,
  CashOption = 202,
  OtherOption = 203,
};

bool ProgressStep(double fraction) {
  return ShowProgress(fraction, "Gathering data - This may take several minutes") == 2;
}

}  // namespace

std::vector<std::string> TransactionsColumnList(const std::vector<std::string>& ledger) {
  std::vector<std::string> table, list;
  BuildColumnTableFrom(ledger, table, ColumnTableActiveToo);
  for (size_t id = 1; id < table.size(); ++id) {
    if (table[id].empty()) continue;
    list.push_back(GetField(table[id], 1) + S + GetField(table[id], 2) + S + GetField(table[id], 3) + S +
                   std::to_string(id));
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  list.insert(list.begin(), {S + "BANK" + S + S + "B", S + "CASH" + S + S + "C"});
  return list;
}

bool GatherTransactionsReport(const std::vector<std::string>& ledger, const std::string& start,
                              const std::string& end, const std::string& caption, int linesPerPage,
                              TransactionsReportData& data, bool (*progress)(double fraction)) {
  if (ProgramCollation.empty()) InitUiMetrics();
  data = TransactionsReportData();
  std::vector<std::string> columns = TransactionsColumnList(ledger);
  const int L = linesPerPage;
  std::string pageHeading = D("F12") + "TRANSACTIONS REPORT for Period:  " + caption + D("/") + D("-") + D("S3");
  data.records.push_back(D("H") + pageHeading);
  int counter = 0, otherColumns = 0;
  bool first = true;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (progress && progress(std::max(static_cast<double>(i + 1) / columns.size(), 0.01))) return false;
    std::string category = GetField(columns[i], 1), name = GetField(columns[i], 2), id = GetField(columns[i], 4);
    bool exempt = GetField(columns[i], 3) == "x";
    bool bankOrCash = i < 2;
    std::vector<std::string>& screen = data.screen[std::min<size_t>(i, 2)];
    std::vector<std::string> rows;
    if (BuildColumnStatementFrom(ledger, id, start, end, rows, StatementView) == 0) continue;
    if (first) {
      counter = 12;
      first = false;
    } else if (counter >= L) {
      data.records.push_back(D("P3"));
      data.records.push_back(pageHeading);
      counter = 0;
    }
    std::string exemptText = exempt ? "  (" + TaxName + " Exempt)" : "";
    std::string columnHeading = D("F11") + "Category" + D("L10") + category + D("/") + "Column" + D("L10") + name +
                                exemptText + D("S3") + D("/") + D("=") + D("/");
    if (bankOrCash)
      columnHeading += D("L04") + "Date" + D("L21") + "Transfer" + D("L50") + "Notes" + D("R86") + "Amount" +
                       D("R99") + "Total";
    else
      columnHeading += D("L04") + "Date" + D("R21") + "Cheque" + D("L28") + "Transfer" + D("L55") + "Notes" +
                       D("R86") + TaxName + " Excl" + D("R99") + "Amount";
    columnHeading += D("/") + D("-") + D("F10");
    data.records.push_back(columnHeading);
    if (!bankOrCash) {
      if (++otherColumns > 1) screen.push_back(":" + std::string(189, '-'));
      screen.push_back(":" + category + " / " + name + exemptText);
    }
    double exclSum = 0, amountSum = 0;
    int shade = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::string& row = rows[k];
      std::string date = GetField(row, StatementDate).substr(1);
      FormatDate(date, 3);
      std::string transfer = GetField(row, StatementTransfer), notes = GetField(row, StatementNotes);
      FitTextWithEllipsis(transfer, 180);
      FitTextWithEllipsis(notes, 150);
      std::string record = shade++ % 2 == 0 ? D("D") : "";
      if (bankOrCash) {
        record += D("L02") + date + D("L21") + transfer + D("L50") + notes + D("R86") +
                  GetField(row, StatementAmount) + D("R99") + GetField(row, StatementTotal);
        screen.push_back("   " + date + S + transfer + S + notes + S + GetField(row, StatementAmount) + S +
                         GetField(row, StatementTotal));
      } else {
        double excl = GetFieldValue(row, StatementAmount);
        exclSum += excl;
        amountSum += GetFieldValue(row, StatementTotal);
        record += D("L02") + date + D("R21") + GetField(row, StatementCheque) + D("L28") + transfer + D("L55") +
                  notes + D("R86") + FormatMoney(excl) + D("R99") + GetField(row, StatementTotal);
        screen.push_back("   " + date + S + GetField(row, StatementCheque) + S + transfer + S + notes + S +
                         FormatMoney(excl) + S + GetField(row, StatementTotal));
      }
      data.records.push_back(record);
      ++counter;
      if (counter >= L && k + 1 < rows.size()) {
        data.records.push_back(D("=") + D("/") + D("R99") + "Continued ..." + D("P3"));
        data.records.push_back(pageHeading + D("/") + columnHeading);
        counter = 0;
        shade = 0;
      }
    }
    data.records.push_back(D("="));
    if (bankOrCash) {
      counter = L;
      continue;
    }
    if (amountSum > 0.001) {
      double tax = amountSum - exclSum;
      std::string label;
      if (exempt)
        label = TaxName + " Exempt";
      else if (tax > 0.001)
        label = TaxName + "  " + FormatMoney(tax);
      data.records.push_back((label.empty() ? "" : D("R73") + label) + D("R86") + FormatMoney(exclSum) + D("R99") +
                             FormatMoney(amountSum));
      screen.push_back(S + S + S + std::string(10, ' ') + label + S + FormatMoney(exclSum) + S +
                       FormatMoney(amountSum));
      counter += 10;
    } else {
      counter += 9;
    }
    data.records.push_back(D("/"));
  }
  data.records.push_back(D("P3"));
  return true;
}

void TransactionsReport() {
  if (AskPassword(0) != 0) return;
  std::string start, end;
  AskDateRange(start, end, "Transactions Report");
  if (end.empty()) return;
  std::string caption = DateRangeCaption(start, end);
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  if (lines <= 0) return;
  std::vector<std::string> ledger = ReadLedgerRecords();
  bool progress = TransactionsColumnList(ledger).size() > 3;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Transactions Report");
  TransactionsReportData data;
  bool gathered = GatherTransactionsReport(ledger, start, end, caption, lines, data, progress ? ProgressStep : nullptr);
  if (progress) ShowProgress(ProgressClose, "");
  if (!gathered) return;
  int f = OpenDataFileForWrite(TempFileName);
  if (f == 0) return;
  for (const std::string& r : data.records) WritePrintLine(f, r);
  CloseDataFile(f);

  bool tallSetting = ReadSetting("/scr") == "x";
  int height = tallSetting ? 418 : 365;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("", 420, height, ListDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Period: " + caption, 10, 10, 150, DialogLineHeight);
  plat::Hwnd header = AddHeaderLabel(dlg, HeaderId, "", 10, 28, 400);
  std::vector<std::string> none(1);
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, none, 10, 40, 400, tallSetting ? 30 : 24);
  plat::Hwnd options[3] = {
      plat::AddControl(dlg, plat::CtlRadio, BankOption, "&Bank", 15, height - 50, 50, DialogLineHeight, plat::CsGroup),
      plat::AddControl(dlg, plat::CtlRadio, CashOption, "&Cash", 15, height - 35, 50, DialogLineHeight),
      plat::AddControl(dlg, plat::CtlRadio, OtherOption, "&Other", 15, height - 20, 50, DialogLineHeight)};
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print Report", 340, height - 47, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 340, height - 26, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);

  static const char* const groupNames[3] = {"BANK", "CASH", "OTHER"};
  int shown = -1;
  auto show = [&](int group) {
    plat::SetCheck(options[group], 1);
    if (group == shown) return;
    shown = group;
    plat::SetWindowText(dlg, std::string("Transactions Report") + " - " + groupNames[group]);
    if (group < 2) {
      SetListColumns(dlg, "85,180,150,60R,60R");
      SetHeaderLabelText(header, "       Date" + S + "Transfer" + S + "Notes" + S + "Amount" + S + "Total");
    } else {
      SetListColumns(dlg, "85,50R,120,130,60R,60R");
      SetHeaderLabelText(header, "       Date" + S + "Cheque" + S + "Transfer" + S + "Notes" + S + TaxName + " Excl" +
                                     S + "Amount");
    }
    std::vector<std::string> items = data.screen[group];
    if (items.empty()) items = {"", ":     No transactions in given period"};
    FillListRows(list, items);
    plat::ListSetCurSel(list, 0);
    plat::InvalidateWindow(header);
    plat::SetFocus(list);
  };
  show(0);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd >= BankOption && cmd <= OtherOption) {
      show(cmd - BankOption);
    } else if (cmd == PrintButton) {
      PrintDocumentFile(TempFileName, "Transactions Report");
      plat::SetFocus(list);
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  plat::DeleteFile(TempFileName);
}
