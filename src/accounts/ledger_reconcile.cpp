/*
 * Runs the bank reconciliation window, in which bank entries are marked as cleared and, once the
 * figures balance, turned into reconciled ones. ReconcileBank has the header edited first, builds
 * the window and then loops over its commands. Handlers change the rows, the header or the ledger
 * and set a recompute flag where the totals are affected; Refresh then updates the buttons and, if
 * the flag is set, the totals. Each row carries its ledger record behind the visible cells, so
 * cells and record have to be replaced together. The header is saved when the loop ends.
 */
#include "accounts/ledger_reconcile.h"

#include <algorithm>
#include <cmath>

#include "accounts/ledger_columnview.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_reconcileheader.h"
#include "accounts/ledger_statement.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string S(1, FieldSeparator);

// The order of the values matters: ReconcileBank disables the buttons from FindChequeButton to
// ReconcileButton as one range when there are no rows.
enum BankControl {
  HeaderId = 101,
  ListId = 102,
  ClearedDateLabel = 103,
  OpeningLabel = 104,
  ClosingLabel = 105,
  DepositsLabel = 106,
  PaymentsLabel = 107,
  DifferenceLabel = 108,
  UnclearedDepositsLabel = 109,
  UnclearedPaymentsLabel = 110,
  FindChequeButton = 111,
  FindAmountButton = 112,
  EditEntryButton = 113,
  MergeChequesButton = 114,
  ReconcileButton = 115,
  ClearedButton = 116,
  EditHeaderButton = 117,
  ShowAllButton = 118,
  SortButton = 119,
  ViewColumnButton = 120,
  // Belongs to no control. It is posted to the window to have the totals formed again.
  RecomputeCommand = 1000,
};

// The recompute flag of the window.
enum { RecomputeNone = 0, RecomputeAll = 1, RecomputeAfterReconcile = 2 };

// The text is split after the separators because a hex escape takes in every hex digit that
// follows: in one piece, "\x86" and the C of "Cheque" would be read as a single escape.
const char* const kHeader =
    "Date\x86"
    "Cheque\x86"
    "Transfer\x86\x86"
    "Amount\x86"
    "Cleared";

// These two kinds take money out of the bank. The totals below treat any other kind on the
// statement as a deposit.
bool IsPaymentKind(char kind) { return kind == 'b' || kind == 'e'; }

std::string ShownDate(std::string date) { return FormatDate(date, 0); }

// The column an entry belongs to besides the bank: a client deposit has none but the bank itself
// (its field 4 is a deposit number, not a column).
std::string EntryColumn(const std::string& record) {
  if (!record.empty() && record[0] == LedgerDepositKind) return BankColumnId;
  return GetField(record, TransferColumn);
}

// The cheque cell as Find Cheque compares it: without the shared-cheque mark.
std::string ChequeWithoutMark(const std::string& row) {
  std::string cheque = GetField(row, ReconcileCheque);
  // "123+" becomes "123". Without a mark, find returns npos and the whole cell is kept.
  return cheque.substr(0, cheque.find('+'));
}

// The ordering texts of the two sort orders (1-based character ranges of the row).
std::string SortKey(const std::string& row, int sortByCheque) {
  size_t from = sortByCheque ? 10 : 1;
  // A row too short to reach the start gives an empty key, where substr could throw.
  return from < row.size() ? row.substr(from, 20) : std::string();
}

// The state of one open window. The handlers work on it in place, and dlg and list are usable only
// after ReconcileBank has created the controls.
struct BankReconciliation {
  FieldArray header;
  // The header as it was found, handed over beside the edited one when the header is saved.
  std::string headerRecord;
  double opening = 0, closing = 0;
  // Position n in the list shows rows[n], so each change of order or content must reach both.
  std::vector<std::string> rows;
  int count = 0;
  int showAll = 0, sortByCheque = 0, recompute = RecomputeAll;
  plat::Hwnd dlg = 0, list = 0;

  // Gives -1 when nothing is selected or the position lies outside the rows, so callers can index
  // after one test.
  int Selected() const {
    int at = plat::ListGetCurSel(list);
    return at >= 0 && at < static_cast<int>(rows.size()) ? at : -1;
  }
  void Reload() { ReloadReconcileList(dlg, header[HeaderClearedDate], rows, count, showAll, sortByCheque); }
  void SelectFirst() {
    if (!rows.empty()) plat::ListSetCurSel(list, 0);
  }
  // Covers the buttons that depend only on there being rows. Those that depend on the selected row
  // or on the balance are set by Refresh, which also narrows Edit Entry further.
  void EnableListButtons() {
    for (int id : {FindChequeButton, FindAmountButton, EditEntryButton, MergeChequesButton})
      plat::EnableWindow(plat::GetDlgItem(dlg, id), !rows.empty());
  }
  void ShowBalances() {
    plat::SetDlgItemText(dlg, OpeningLabel, FormatMoney(opening));
    plat::SetDlgItemText(dlg, ClosingLabel, FormatMoney(closing));
  }
  void TakeBalancesFromHeader() {
    opening = LeadingValue(header[HeaderOpening]);
    closing = LeadingValue(header[HeaderClosing]);
  }

  void Refresh();
  void FindCheque();
  void FindAmount();
  void EditEntry();
  void MergeCheques();
  void Reconcile();
  void ToggleCleared();
  bool EditHeader();
  void ToggleShowAll();
  void ToggleSort();
  void ViewColumn();
};

// Runs after nearly every command, since a mere change of selection already affects the buttons.
// The totals are summed only when the flag asks for it.
void BankReconciliation::Refresh() {
  int at = Selected();
  std::string record = at >= 0 ? ReconcileRowRecord(rows[static_cast<size_t>(at)]) : "";
  // "/R" in the cell stands for a reconciled entry, whose cleared state can no longer be switched.
  bool clearable = at >= 0 && GetField(rows[static_cast<size_t>(at)], ReconcileCleared) != "/R";
  plat::EnableWindow(plat::GetDlgItem(dlg, ClearedButton), clearable);
  // The record is empty without a selection, so the test of at has to come first.
  plat::EnableWindow(plat::GetDlgItem(dlg, EditEntryButton), at >= 0 && record[0] != LedgerDepositKind);
  plat::EnableWindow(plat::GetDlgItem(dlg, ViewColumnButton), at >= 0 && !EntryColumn(record).empty());
  if (recompute == RecomputeNone) return;
  ReconcileTotals t = SumReconcileRows(rows, recompute == RecomputeAll);
  plat::SetDlgItemText(dlg, DepositsLabel, FormatMoney(t.deposits));
  plat::SetDlgItemText(dlg, PaymentsLabel, FormatMoney(t.payments));
  plat::SetDlgItemText(dlg, UnclearedDepositsLabel, FormatMoney(t.unclearedDeposits));
  plat::SetDlgItemText(dlg, UnclearedPaymentsLabel, FormatMoney(t.unclearedPayments));
  // Opening 100, closing 150, cleared deposits 80 and cleared payments 30 give 100 - 150 + 80 - 30
  // = 0, which is balanced.
  double difference = opening - closing + t.deposits - t.payments;
  // Sums of decimal amounts in doubles rarely hit zero exactly, hence a tolerance well below one
  // hundredth.
  bool balanced = std::fabs(difference) < 0.001;
  plat::SetDlgItemText(dlg, DifferenceLabel, balanced ? "Balanced" : FormatMoney(difference));
  // This is what ties reconciling to a balanced statement; Reconcile itself does not test the
  // difference again.
  plat::EnableWindow(plat::GetDlgItem(dlg, ReconcileButton), balanced && !rows.empty());
  recompute = RecomputeNone;
}

void BankReconciliation::FindCheque() {
  std::vector<std::string> labels = {"", "Cheque"}, values(2);
  // Index 0 of labels and values is a placeholder, and the typed cheque arrives in values[1].
  if (RunEntryDialog(labels, values, "Search for Cheque", 150) != EntryOk || values[1].empty()) return;
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const std::string& row) { return TextsDiffer(ChequeWithoutMark(row), values[1]) == 0; });
  if (it == rows.end())
    ShowMessage("Cheque " + values[1] + " not found", "o", ProductName);
  else
    SelectListRowScrolled(list, static_cast<int>(it - rows.begin()));
  plat::SetFocus(list);
}

void BankReconciliation::FindAmount() {
  int at = FindAmountInRows(rows, kHeader);
  if (at >= 0) SelectListRowScrolled(list, at);
  plat::SetFocus(list);
}

void BankReconciliation::EditEntry() {
  int at = Selected();
  if (at < 0) return;
  std::string record = ReconcileRowRecord(rows[static_cast<size_t>(at)]);
  // Client deposits are not edited from here. The button is disabled for them as well.
  if (record[0] == LedgerDepositKind) return;
  // An entry settled on either side (the bank's or a creditor's) keeps its amount as well.
  int mode = IsReconciledEntry(record) ? EntryModeReadOnlyBoth : EntryModeReconcile;
  // The distance from the top of the list lets the entry reappear at the same height. With row 12
  // selected and row 5 on top it is 7, so an entry that moves to row 20 gets row 13 on top.
  int distance = at - plat::ListGetTopIndex(list);
  std::string saved = EditLedgerEntryDialog(record, GetField(record, TransferColumn), mode, "");
  // The same text comes back after Cancel, after a failed save and when nothing was changed, and
  // then the list needs no reload.
  if (saved == record) return;
  Reload();
  // A changed date or cheque may have moved the row, so it is looked up by the saved record and
  // not by its old position.
  auto it =
      std::find_if(rows.begin(), rows.end(), [&](const std::string& row) { return ReconcileRowRecord(row) == saved; });
  if (it != rows.end()) {
    int now = static_cast<int>(it - rows.begin());
    plat::ListSetCurSel(list, now);
    plat::ListSetTopIndex(list, std::max(0, now - distance));
  }
  recompute = RecomputeAll;
}

void BankReconciliation::MergeCheques() {
  std::vector<std::string> merged = MergeChequeRows(rows);
  if (merged.empty()) {
    ShowMessage("No duplicate cheque numbers found", "o", ProductName);
    return;
  }
  // The picker counts from 1, so an empty element goes in front.
  merged.insert(merged.begin(), std::string());
  int chosen =
      PickFromList("Merged Cheques", "Date" + S + "Cheque" + S + "Total" + S, merged, "65C,60R,80R", PickerPlain, 0);
  if (chosen <= 0 || chosen >= static_cast<int>(merged.size())) return;
  std::string cheque = GetField(merged[static_cast<size_t>(chosen)], ReconcileCheque);
  // Compares the full cell, mark included, because the merged row took its text from such a cell.
  // The first row with this cheque is selected.
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const std::string& row) { return GetField(row, ReconcileCheque) == cheque; });
  if (it != rows.end()) SelectListRowScrolled(list, static_cast<int>(it - rows.begin()));
  plat::SetFocus(list);
}

// The file is written before anything on the screen changes. Only after a successful write do the
// rows take their new mark and the closing balance become the next opening balance.
void BankReconciliation::Reconcile() {
  std::vector<ReconcileMark> marks;
  for (const std::string& row : rows) {
    std::string cleared = GetField(row, ReconcileCleared);
    // "/" alone is an uncleared entry and "/R" a reconciled one; what remains is cleared and gets
    // marked. The whole record goes along, so that it can be found again in the file.
    if (cleared != "/" && cleared != "/R") marks.push_back({ReconcileRowRecord(row), {TransferReconciled}});
  }
  // Without cleared entries there is nothing to write, and this counts as success: the balances
  // still move on.
  int written = marks.empty() ? ReconcileWritten : MarkLedgerRecordsReconciled(marks);
  if (written == ReconcileChangedElsewhere) {
    ShowMessage(
        "Entries of this statement were changed at another workstation. Nothing has been reconciled; "
        "the list shows them as they are now.",
        "o", "Warning");
    Reload();
    SelectFirst();
    EnableListButtons();
    recompute = RecomputeAll;
    return;
  }
  // The file was not changed: neither are the marks on the screen nor the balances, so that the
  // statement can be reconciled again once the file can be written.
  if (written != ReconcileWritten) return;
  // Repeats in the rows what was written to the file. The stored record must match too, since
  // later edits pass it as the old version of the entry.
  for (std::string& row : rows) {
    std::string cleared = GetField(row, ReconcileCleared);
    if (cleared == "/" || cleared == "/R") continue;
    FieldArray f;
    SplitRecord(ReconcileRowRecord(row), f);
    f[TransferReconciled] = "R";
    row = ReconcileRowCells(WithRowCell(row, ReconcileCleared, "/R")) + SegmentSeparator + JoinRecord(f);
  }
  FillListRows(list, rows);
  // After opening 100 and closing 150, the next statement opens at 150 and its closing balance is
  // empty until the header is edited.
  header[HeaderOpening] = header[HeaderClosing];
  header[HeaderClosing].clear();
  opening = closing;
  closing = 0;
  ShowBalances();
  recompute = RecomputeAfterReconcile;
  // While reconciled entries are hidden, the list is built again so that the rows just marked
  // disappear.
  if (showAll == 0) {
    Reload();
    EnableListButtons();
  }
  SelectFirst();
}

void BankReconciliation::ToggleCleared() {
  int at = Selected();
  if (at < 0) return;
  // A reference into rows, which Reload fills anew. It must not be used after that call, and the
  // branch that reloads works with the position alone.
  std::string& row = rows[static_cast<size_t>(at)];
  std::string cleared = GetField(row, ReconcileCleared);
  if (cleared == "/R") return;
  std::string old = ReconcileRowRecord(row);
  FieldArray f;
  SplitRecord(old, f);
  // Clearing stores the cleared date of the header, and unclearing empties the field. Each switch
  // is saved to the ledger at once, without waiting for Reconcile.
  f[TransferCleared] = cleared == "/" ? header[HeaderClearedDate] : "";
  std::string now = JoinRecord(f);
  int saved = SaveLedgerEntry(old, now);
  if (saved == LedgerEntryChangedElsewhere) {
    // The entry is not what the list shows: show what the file holds now.
    Reload();
    // The list may have become shorter, so the position is held to its last row. An empty list
    // gives -1.
    plat::ListSetCurSel(list, std::min(at, static_cast<int>(rows.size()) - 1));
    EnableListButtons();
  } else if (saved == LedgerEntrySaved) {
    // The cell becomes "/" followed by the date, or "/" alone once the entry is uncleared, which
    // is the form the tests above rely on.
    row = ReconcileRowCells(WithRowCell(row, ReconcileCleared, "/" + f[TransferCleared])) + SegmentSeparator + now;
    plat::ListSetItemText(list, at, row);
    plat::ListSetCurSel(list, at);
  }
  recompute = RecomputeAll;
}

// False means the header edit was not accepted, and the main loop then skips its Refresh.
bool BankReconciliation::EditHeader() {
  std::string date = header[HeaderClearedDate];
  if (EditReconcileHeader(header, "Header") != 1) return false;
  // The statement is built from the cleared date, so only a new date calls for a reload. Changed
  // balances leave the rows as they are.
  if (header[HeaderClearedDate] != date) {
    Reload();
    plat::SetDlgItemText(dlg, ClearedDateLabel, ShownDate(header[HeaderClearedDate]));
    EnableListButtons();
  }
  SelectFirst();
  TakeBalancesFromHeader();
  ShowBalances();
  recompute = RecomputeAll;
  return true;
}

void BankReconciliation::ToggleShowAll() {
  showAll = 1 - showAll;
  // The caption names what the next press will do, not the present state.
  plat::SetDlgItemText(dlg, ShowAllButton, showAll ? "Hi&de Reconciled" : "Sho&w All");
  // No recompute is requested: SumReconcileRows passes over reconciled entries, the ones this
  // switch shows or hides.
  Reload();
  EnableListButtons();
  SelectFirst();
}

void BankReconciliation::ToggleSort() {
  sortByCheque = 1 - sortByCheque;
  plat::SetDlgItemText(dlg, SortButton, sortByCheque ? "&Sort by Date" : "&Sort by Cheque");
  // Only the rows in memory are put in order; the ledger is not read again.
  SortReconcileRows(rows, sortByCheque);
  FillListRows(list, rows);
}

void BankReconciliation::ViewColumn() {
  int at = Selected();
  if (at < 0) return;
  std::string column = EntryColumn(ReconcileRowRecord(rows[static_cast<size_t>(at)]));
  if (column.empty()) return;
  // The column's statement is guarded as the menu's View Column is.
  if (AskPassword(0) != 0) return;
  ViewLedgerColumnWindow(column);
  plat::SetFocus(list);
}

}  // namespace

void SortReconcileRows(std::vector<std::string>& rows, int sortByCheque) {
  if (ProgramCollation.empty()) InitUiMetrics();
  // Rows with equal keys keep their earlier order, because the sort is stable.
  std::stable_sort(rows.begin(), rows.end(), [sortByCheque](const std::string& a, const std::string& b) {
    return CollateTexts(SortKey(a, sortByCheque), SortKey(b, sortByCheque)) < 0;
  });
}

void ReloadReconcileList(plat::Hwnd dlg, const std::string& clearedDate, std::vector<std::string>& rows, int& count,
                         int showAll, int sortByCheque) {
  count = BuildColumnStatement(BankColumnId, "", clearedDate, rows,
                               showAll ? StatementWithReconciled : StatementUnreconciled);
  // A count of zero or less is treated as an empty statement, so rows and count always agree
  // afterwards.
  if (count <= 0) {
    rows.clear();
    count = 0;
  }
  SortReconcileRows(rows, sortByCheque);
  // With dlg 0 only the rows are prepared, which is how they are loaded before the window exists.
  if (dlg) FillListRows(plat::GetDlgItem(dlg, ListId), rows);
}

// withCleared affects only the two totals of cleared entries; uncleared deposits and payments are
// summed either way.
ReconcileTotals SumReconcileRows(const std::vector<std::string>& rows, bool withCleared) {
  ReconcileTotals t;
  for (const std::string& row : rows) {
    std::string record = ReconcileRowRecord(row);
    if (record.empty() || GetField(record, TransferReconciled) == "R") continue;
    double amount = GetFieldValue(record, TransferAmount);
    bool payment = IsPaymentKind(record[0]);
    if (!GetField(record, TransferCleared).empty()) {
      // The conditional picks the total itself, not a copy, so the amount is added straight to it.
      if (withCleared) (payment ? t.payments : t.deposits) += amount;
    } else {
      (payment ? t.unclearedPayments : t.unclearedDeposits) += amount;
    }
  }
  return t;
}

std::vector<std::string> MergeChequeRows(const std::vector<std::string>& rows) {
  std::vector<std::string> sorted = rows;
  // A copy is sorted by cheque, bringing equal numbers together for the loop below while the
  // caller's order stays untouched.
  SortReconcileRows(sorted, 1);
  std::vector<std::string> merged;
  for (size_t i = 0; i < sorted.size();) {
    std::string cheque = GetField(sorted[i], ReconcileCheque);
    size_t j = i;
    double sum = 0;
    std::string first = sorted[i];
    for (; j < sorted.size() && GetField(sorted[j], ReconcileCheque) == cheque; ++j) {
      sum += GetFieldValue(sorted[j], ReconcileAmount);
      // The smallest row by text supplies the date and cheque that stand for the group.
      first = std::min(first, sorted[j]);
    }
    // A cheque found once is no duplicate. Three rows of one cheque with 10, 20 and 5 give one
    // merged row of 35, shown without a sign.
    if (j - i >= 2)
      merged.push_back(GetField(first, ReconcileDate) + S + GetField(first, ReconcileCheque) + S +
                       FormatMoney(std::fabs(sum)));
    i = j;
  }
  return merged;
}

// Works on an all-or-nothing basis: the callback reports success only if each mark has met its
// record, and otherwise the caller learns that the ledger has changed.
int MarkLedgerRecordsReconciled(const std::vector<ReconcileMark>& marks) {
  // Kept outside the callback to tell a record that was not found from a rewrite that did not
  // happen for another reason.
  bool missing = false;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    std::vector<bool> done(marks.size(), false);
    size_t left = marks.size();
    for (std::string& rec : records) {
      if (left == 0) break;
      for (size_t k = 0; k < marks.size(); ++k) {
        // Each mark is used up by one record, so two identical entries need two marks and are both
        // changed.
        if (done[k] || marks[k].record != rec) continue;
        FieldArray f;
        SplitRecord(rec, f);
        for (int field : marks[k].fields) {
          // A record stored with fewer fields is extended first, so that the field to be marked
          // exists.
          if (static_cast<int>(f.size()) <= field) f.resize(static_cast<size_t>(field) + 1);
          f[static_cast<size_t>(field)] = "R";
        }
        rec = JoinRecord(f);
        done[k] = true;
        --left;
        break;
      }
    }
    missing = left > 0;
    return !missing;
  });
  if (missing) return ReconcileChangedElsewhere;
  return r == LedgerRewritten ? ReconcileWritten : ReconcileNotWritten;
}

void ReconcileBank() {
  if (ProgramCollation.empty()) InitUiMetrics();
  if (AskPassword(0) != 0) return;
  BankReconciliation s;
  FindReconcileHeader("", s.headerRecord);
  s.header = ReconcileHeaderOf(s.headerRecord);
  // Leaving the header dialog any other way than with 1 ends the command before a window is
  // created, and no header is saved.
  if (EditReconcileHeader(s.header, "Reconcile") != 1) return;
  s.TakeBalancesFromHeader();
  ReloadReconcileList(0, s.header[HeaderClearedDate], s.rows, s.count, 0, 0);

  // The setting chooses between a tall and a low window, which show 24 and 15 list rows.
  const int W = 375, E = ReadSetting("/scr") == "x" ? 410 : 305;
  bool large = E == 410;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Bank Reconciliation", W + 10, E + 10, ListDialogCallback, owner);
  s.dlg = dlg;
  SetListColumns(dlg, "65C,90R,170,,50R,50C");
  AddStatementLabels(dlg, {
                              {"Deposits:", 20, 10, 70, DepositsLabel, 90, 45},
                              {"Payments:", 20, 22, 70, PaymentsLabel, 90, 45},
                              {"Uncleared Deposits:", 20, 34, 70, UnclearedDepositsLabel, 90, 45},
                              {"Uncleared Payments:", 20, 46, 70, UnclearedPaymentsLabel, 90, 45},
                              {"Cleared Date:", 255, 10, 75, ClearedDateLabel, 315, 50},
                              {"Opening Balance:", 255, 22, 65, OpeningLabel, 325, 40},
                              {"Closing Balance:", 255, 34, 65, ClosingLabel, 325, 40},
                              {"Statement Difference:", 255, 46, 75, DifferenceLabel, 325, 40},
                          });
  plat::SetDlgItemText(dlg, ClearedDateLabel, ShownDate(s.header[HeaderClearedDate]));
  s.ShowBalances();
  AddHeaderLabel(dlg, HeaderId, kHeader, 15, 65, W - 20);
  // The list builder is given an empty element in front of the rows, as the pickers are.
  std::vector<std::string> items(1);
  items.insert(items.end(), s.rows.begin(), s.rows.end());
  s.list = AddOwnerDrawList(dlg, ListId, items, 15, 65 + DialogLineHeight, W - 20, large ? 24 : 15);
  AddButtonGrid(dlg,
                {
                    {FindChequeButton, "&Find Cheque", 1, 1},
                    {FindAmountButton, "Find &Amount", 1, 2},
                    {MergeChequesButton, "&Merge Cheques", 1, 3},
                    {EditHeaderButton, "Edit &Header", 2, 1},
                    {EditEntryButton, "Edit &Entry ", 2, 2},
                    {ClearedButton, "&Cleared", 2, 3},
                    {SortButton, "&Sort by Cheque", 3, 1},
                    {ShowAllButton, "Sho&w All", 3, 2},
                    {ViewColumnButton, "&View Column", 3, 3},
                    {ReconcileButton, "&Reconcile", 4, 2},
                    {2, "&Quit", 4, 3},
                },
                W, E);
  if (s.rows.empty())
    for (int id = FindChequeButton; id <= ReconcileButton; ++id) plat::EnableWindow(plat::GetDlgItem(dlg, id), false);
  plat::ShowDialog(dlg);
  plat::SetFocus(s.list);
  // The window shows its totals from the start; the posted command forms them again once it runs.
  s.Refresh();
  PostWindowCommand(dlg, RecomputeCommand);

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may already be gone when the wait returns, so this is tested before any handler
    // touches it. 2 is the Quit button.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    switch (cmd) {
      case FindChequeButton: s.FindCheque(); break;
      case FindAmountButton: s.FindAmount(); break;
      case EditEntryButton: s.EditEntry(); break;
      case MergeChequesButton: s.MergeCheques(); break;
      case ReconcileButton: s.Reconcile(); break;
      case ClearedButton:
      case ListDoubleClick: s.ToggleCleared(); break;
      case EditHeaderButton:
        // This continues the for loop, not the switch, so an abandoned header edit skips Refresh.
        if (!s.EditHeader()) continue;
        break;
      case ShowAllButton: s.ToggleShowAll(); break;
      case SortButton: s.ToggleSort(); break;
      case ViewColumnButton: s.ViewColumn(); break;
      case RecomputeCommand: s.recompute = RecomputeAll; break;
      default: break;
    }
    s.Refresh();
  }
  // Reached however the loop ends, so balances moved on by Reconcile are passed on for saving even
  // when the window was simply closed.
  SaveReconcileHeader(s.headerRecord, s.header);
  ForgetListColumns(dlg);
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  // The owner was disabled while the window was open, so this has to follow on every way out of
  // the loop.
  EndHandMadeModal(owner);
}
