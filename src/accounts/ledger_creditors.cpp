// The Process Creditor window and its printout.
#include "accounts/ledger_creditors.h"

#include <algorithm>
#include <cmath>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_columnview.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_pickers.h"
#include "accounts/ledger_reconcile.h"
#include "accounts/ledger_reconcileheader.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string S(1, FieldSeparator);
// Puts the field separator in front of a print directive, so directives and text can be chained
// into one record.
std::string D(const char* directive) { return S + directive; }

enum { MessageYes = 6 };

// The ids up to 121 are controls of the window. RecomputeCommand has no control and is only posted
// to the window, while ProcessCreditorCommand goes to the main window to start the next creditor.
enum CreditorControl {
  HeaderId = 101,
  ListId = 102,
  ClearedDateLabel = 103,
  OpeningLabel = 104,
  ClosingLabel = 105,
  PaymentsLabel = 106,
  ChargesLabel = 107,
  DifferenceLabel = 108,
  CurrentDueLabel = 109,
  CreditsLabel = 110,
  SortButton = 111,
  FindRefButton = 112,
  FindAmountButton = 113,
  ChargeButton = 114,
  EditEntryButton = 115,
  DeleteEntryButton = 116,
  EditHeaderButton = 117,
  ClearedButton = 118,
  ProcessButton = 119,
  ShowAllButton = 120,
  PrintButton = 121,
  RecomputeCommand = 1000,
  ProcessCreditorCommand = 537,
};

const char* const kHeader =
    "Date\x86"
    "Category\x86"
    "Ref\x86"
    "Notes\x86"
    "Amount\x86"
    "Cleared";
// One entry for each heading in kHeader; the two lists have to be changed together.
const char* const kColumns = "65C,150,60R,180,50R,50C";

std::string ShownDate(std::string date) { return FormatDate(date, 0); }

// Set while the window asks for the next creditor after a Quit: that command was let in with
// the password already.
bool chainedFromQuit = false;

// Holds the state of one open window. Item i of the list control shows rows[i], so whatever adds,
// removes or sorts rows must do the same to the list. Actions change the ledger first and the rows
// afterwards, then set recompute if the totals may differ; the command loop calls Refresh to show
// the result. The reconcile header is edited in memory and goes to SaveReconcileHeader when the
// window closes.
struct CreditorWindow {
  std::string name, ids, pairs;
  FieldArray header;
  // The header as it was found, kept beside the edited one so that the save at the end can tell
  // which record it replaces.
  std::string headerRecord;
  std::vector<std::string> rows, table;
  int count = 0, showAll = 0;
  // Refresh forms the totals only while recompute is set. With fromOwed set, closing the window
  // does not bring up the creditor list again.
  bool recompute = true, fromOwed = false;
  // The Ref survives from one search to its repeat after Show All; the date is offered for the
  // next charge in a series.
  std::string rememberedRef, lastChargeDate;
  plat::Hwnd dlg = 0, list = 0;

  // Gives -1 both for no selection and for a position beyond the rows, so callers need only one
  // test before indexing.
  int Selected() const {
    int at = plat::ListGetCurSel(list);
    return at >= 0 && at < static_cast<int>(rows.size()) ? at : -1;
  }
  void SelectFirst() {
    if (!rows.empty()) plat::ListSetCurSel(list, 0);
  }
  // Reads the ledger again, so changes made at other workstations appear too. Positions may shift,
  // and a caller that wants a selection has to set it afterwards.
  void Reload() {
    LoadCreditorEntries(ids, rows, count, showAll);
    FillListRows(list, rows);
  }
  // The row being replaced tells which side of a transfer to build. An empty like, as for a new
  // charge, passes no side.
  std::string RowFor(const std::string& record, const std::string& like) const {
    std::string row;
    FormatCreditorEntry(record, row, table,
                        like.empty()                          ? 0
                        : GetField(like, CreditorSide) == "6" ? SideSource
                                                              : SideDestination);
    return row;
  }
  // Every listed row of the record (a transfer between two columns of the creditor is listed
  // twice) is rebuilt from its new form, each for its own side.
  void ReplaceRecord(const std::string& old, const std::string& now) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Matching goes by the full record text, the only link between a row and its ledger line.
      if (ReconcileRowRecord(rows[i]) != old) continue;
      rows[i] = RowFor(now, rows[i]);
      plat::ListSetItemText(list, static_cast<int>(i), rows[i]);
    }
  }
  void ShowHeader() {
    plat::SetDlgItemText(dlg, OpeningLabel, header[HeaderOpening]);
    plat::SetDlgItemText(dlg, ClosingLabel, header[HeaderClosing]);
  }

  void Refresh();
  bool FindRef();
  void FindAmount();
  bool ChargeOrCredit();
  void EditEntry();
  void DeleteEntry();
  bool EditHeader();
  void ToggleCleared();
  bool Process();
  void ToggleShowAll();
};

void CreditorWindow::Refresh() {
  bool sorted = true;
  // Stops at the first pair out of order. Writing i + 1 < size keeps an empty list from wrapping
  // below zero, and lists of no or one row count as sorted.
  for (size_t i = 0; i + 1 < rows.size() && sorted; ++i) sorted = !(rows[i] > rows[i + 1]);
  plat::EnableWindow(plat::GetDlgItem(dlg, SortButton), !sorted);
  for (int id : {FindRefButton, FindAmountButton, EditEntryButton, DeleteEntryButton, ClearedButton, PrintButton})
    plat::EnableWindow(plat::GetDlgItem(dlg, id), !rows.empty());
  // Button states are renewed on every call, but the sums only after something that can change
  // them.
  if (!recompute) return;
  CreditorTotals t = SumCreditorRows(rows);
  plat::SetDlgItemText(dlg, PaymentsLabel, FormatMoney(t.payments));
  plat::SetDlgItemText(dlg, ChargesLabel, FormatMoney(t.charges));
  plat::SetDlgItemText(dlg, CreditsLabel, FormatMoney(t.credits));
  plat::SetDlgItemText(dlg, CurrentDueLabel, FormatMoney(t.CurrentDue()));
  // The cleared entries must explain the step from opening to closing balance. With opening 200,
  // closing 150 and a current due of -50 the result is -50 - 150 + 200 = 0.
  double difference = t.CurrentDue() - LeadingValue(header[HeaderClosing]) + LeadingValue(header[HeaderOpening]);
  // Sums of doubles seldom come out at exactly zero, so anything under a tenth of a cent counts as
  // balanced.
  bool balanced = std::fabs(difference) < 0.001;
  plat::SetDlgItemText(dlg, DifferenceLabel, balanced ? "Balanced" : FormatMoney(difference));
  // This is the condition for processing: Process itself does not check the balance again.
  plat::EnableWindow(plat::GetDlgItem(dlg, ProcessButton), balanced);
  recompute = false;
}

// false: back to the loop at once.
bool CreditorWindow::FindRef() {
  // A Ref still remembered means this is the repeat after Show All, so the user is not asked a
  // second time.
  if (rememberedRef.empty()) {
    std::string ref;
    if (EditRecordInDialog("Find Reference", "Ref Number", ref, 0) != 1 || ref.empty()) return false;
    rememberedRef = ref;
  }
  std::string ref = rememberedRef;
  std::vector<int> at;
  // The blank slot 0 shifts the picker's answers by one: choice 1 is at[0], choice 2 is at[1].
  std::vector<std::string> matches(1);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (TextsDiffer(GetField(rows[i], CreditorRef), ref) != 0) continue;
    at.push_back(static_cast<int>(i));
    matches.push_back(ReconcileRowCells(rows[i]));
  }
  if (!at.empty()) {
    // Forgotten as soon as it is found, so that the next Find Ref asks for a new one.
    rememberedRef.clear();
    if (at.size() == 1) {
      plat::ListSetCurSel(list, at[0]);
    } else {
      int chosen = PickFromList(ProductName, kHeader, matches, kColumns, PickerPlain, 0);
      if (chosen > 0 && chosen < static_cast<int>(matches.size())) {
        SelectListRowScrolled(list, at[static_cast<size_t>(chosen - 1)]);
      } else {
        // A cancelled picker leaves nothing selected, so no later button acts on an entry the user
        // did not choose.
        plat::ListSetCurSel(list, -1);
        plat::ListSetTopIndex(list, 0);
      }
    }
    plat::SetFocus(list);
    return true;
  }
  bool hiddenMatch = false;
  // Processed rows are absent from the list while showAll is 0, so the ledger file is searched for
  // a charge of this creditor with that Ref before reporting that there is none.
  if (showAll == 0) {
    std::vector<std::string> idList;
    SplitOn(ids, ',', idList);
    hiddenMatch = !FirstRecord(LedgerFileName, [&](const std::string& r) {
                     return r[0] == LedgerCreditorChargeKind && TextsDiffer(GetField(r, ChargeRef), ref) == 0 &&
                            std::find(idList.begin(), idList.end(), GetField(r, ChargeColumn)) != idList.end();
                   }).empty();
  }
  if (!hiddenMatch) {
    ShowMessage("No matching entries found", "o", ProductName);
    rememberedRef.clear();
  } else if (ShowMessage("Ref # " + ref + "has been Reconciled. Would you like to Show All now?", "yn", ProductName) ==
             MessageYes) {
    // Shown all, the search runs again with the Ref kept.
    PostWindowCommand(dlg, ShowAllButton);
    // Posted after Show All, so the full list is loaded before the search runs. As showAll is 1 by
    // then, the question cannot come up a second time.
    PostWindowCommand(dlg, FindRefButton);
  } else {
    rememberedRef.clear();
  }
  plat::SetFocus(list);
  return true;
}

void CreditorWindow::FindAmount() {
  int at = FindAmountInRows(rows, kHeader);
  // A negative position means no row was chosen, and the selection is left alone.
  if (at >= 0) SelectListRowScrolled(list, at);
  plat::SetFocus(list);
}

bool CreditorWindow::ChargeOrCredit() {
  std::string id = SelectCreditorCategory("Select Category for Charge/Credit", pairs);
  if (id.empty()) return false;
  // Builds date, three empty fields and the column id in fifth place. On the first charge
  // lastChargeDate is empty, and the dialog then offers today's date.
  std::string record = std::string(1, LedgerCreditorChargeKind) + lastChargeDate + S + S + S + S + id;
  // A cancelled dialog ends the series, because the next round is posted only after a saved
  // charge.
  if (EditCreditorCharge(record, -1, true) != 1) return true;
  std::string row = RowFor(record, "");
  // The new row goes to the end of both rows and list, not to its sorted place; Refresh then
  // enables Sort if the order is broken.
  rows.push_back(row);
  plat::ListAddItem(list, row);
  plat::ListSetCurSel(list, static_cast<int>(rows.size()) - 1);
  // The kind byte in front of the date is dropped here, since the next record puts it there again.
  lastChargeDate = GetField(record, ChargeDate).substr(1);
  recompute = true;
  // One charge after another, until the user cancels.
  PostWindowCommand(dlg, ChargeButton);
  return true;
}

void CreditorWindow::EditEntry() {
  int at = Selected();
  if (at < 0) return;
  const std::string row = rows[static_cast<size_t>(at)];
  std::string record = ReconcileRowRecord(row);
  std::string saved;
  if (record[0] == LedgerCreditorChargeKind) {
    // Mode 3 locks date and amount of a processed charge; -1 leaves all four fields open.
    int mode = GetField(row, CreditorCleared) == "R" ? 3 : -1;
    saved = record;
    if (EditCreditorCharge(saved, mode) != 1) return;
  } else {
    // An entry settled on any side (the bank's, this creditor's or the other column's of a
    // transfer) keeps its date and amount: they are part of a statement already.
    int mode = GetField(row, CreditorCleared) == "R" || IsReconciledEntry(record) ? EntryModeReadOnlyBoth
                                                                                  : EntryModeCreditorEdit;
    // A transfer concerns two columns, so the dialog is given both ids, joined by a comma.
    std::string columns = GetField(record, TransferColumn);
    if (record[0] == 'u') columns += "," + GetField(record, TransferCheque);
    saved = EditLedgerEntryDialog(record, columns, mode, "");
  }
  // With the record unchanged, neither the rows nor the totals need work.
  if (saved == record) return;
  // Uses the old text to find the rows, so it needs both forms of the record.
  ReplaceRecord(record, saved);
  plat::ListSetCurSel(list, at);
  recompute = true;
}

void CreditorWindow::DeleteEntry() {
  int at = Selected();
  if (at < 0) return;
  std::string record = ReconcileRowRecord(rows[static_cast<size_t>(at)]);
  // A payment reconciled in the bank belongs to a bank statement: deleting it here would
  // unbalance that statement.
  if (record[0] == 'b' && GetField(record, TransferReconciled) == "R") {
    ShowMessage("This Ledger Entry has been reconciled in the bank and cannot be deleted", "o", "Warning");
    return;
  }
  if (ShowMessage("Delete current entry?", "yN", name + " Reconcile") != MessageYes) return;
  // The password is asked only after the user has confirmed, and still before anything is written.
  if (AskPassword(0) != 0) return;
  // The rows are removed only once the ledger has accepted the deletion; on failure the list stays
  // as it was.
  if (SaveLedgerEntry(record, "") != LedgerEntrySaved) return;
  // Runs backwards so that erasing a row does not move those still to be visited. Both rows of a
  // transfer within this creditor are removed.
  for (size_t i = rows.size(); i-- > 0;) {
    if (ReconcileRowRecord(rows[i]) != record) continue;
    rows.erase(rows.begin() + static_cast<long>(i));
    plat::ListDeleteItem(list, static_cast<int>(i));
    // Each row removed above the selection moves it up by one. With rows 2 and 5 removed and at =
    // 5, at becomes 4, where the former row 6 now stands.
    if (static_cast<int>(i) < at) --at;
  }
  // When the last row was removed the selection falls back to the new last one.
  if (!rows.empty()) plat::ListSetCurSel(list, std::min(at, static_cast<int>(rows.size()) - 1));
  recompute = true;
}

bool CreditorWindow::EditHeader() {
  std::string date = header[HeaderClearedDate];
  // A cancelled edit returns false, and the loop then skips Refresh.
  if (EditReconcileHeader(header, "Header") != 1) return false;
  if (header[HeaderClearedDate] != date)
    plat::SetDlgItemText(dlg, ClearedDateLabel, ShownDate(header[HeaderClearedDate]));
  ShowHeader();
  // Opening and closing balance both enter the statement difference, so the balance has to be
  // tested again.
  recompute = true;
  return true;
}

void CreditorWindow::ToggleCleared() {
  int at = Selected();
  if (at < 0) return;
  const std::string row = rows[static_cast<size_t>(at)];
  // A processed entry belongs to a finished statement, so its cleared date can no longer be
  // switched.
  if (GetField(row, CreditorCleared) == "R") return;
  std::string old = ReconcileRowRecord(row);
  FieldArray f;
  SplitRecord(old, f);
  int field = CreditorClearedField(row);
  // An empty field takes the header's cleared date and a filled one is emptied, so pressing the
  // button twice restores the entry.
  f[static_cast<size_t>(field)] = f[static_cast<size_t>(field)].empty() ? header[HeaderClearedDate] : "";
  // No kind byte is added here, because the first field came from SplitRecord with the kind still
  // in it.
  std::string now = std::string(JoinRecord(f));
  int saved = SaveLedgerEntry(old, now);
  if (saved == LedgerEntryChangedElsewhere) {
    // The rows no longer match the ledger after a change at another workstation. Reloading shows
    // the current entries, and the toggle is not repeated by itself.
    Reload();
    if (!rows.empty()) plat::ListSetCurSel(list, std::min(at, static_cast<int>(rows.size()) - 1));
  } else if (saved == LedgerEntrySaved) {
    // Rebuilds all rows of this record, as the other side's row also carries the old text and
    // could not be matched with the ledger afterwards.
    ReplaceRecord(old, now);
    plat::ListSetCurSel(list, at);
  }
  recompute = true;
}

// false: back to the loop at once.
bool CreditorWindow::Process() {
  if (ShowMessage("Are you sure you wish to Process this Account and Reconcile the Cleared Entries?", "yn",
                  ProductName) != MessageYes)
    return false;
  // Keeps the rows as they were when processed; the amounts due for the payments are worked out
  // from these further down.
  std::vector<std::string> processed;
  std::vector<ReconcileMark> marks;
  for (const std::string& row : rows) {
    std::string cleared = GetField(row, CreditorCleared);
    // Only rows with a cleared date take part: "/" alone is not cleared, and "R" was processed
    // earlier.
    if (cleared == "/" || cleared == "R") continue;
    processed.push_back(row);
    std::string record = ReconcileRowRecord(row);
    int field = CreditorProcessedField(row);
    // Both sides of one transfer mark one line.
    auto same = std::find_if(marks.begin(), marks.end(), [&](const ReconcileMark& m) {
      // A mark that already has this field is passed over on purpose. Two identical payments have
      // the same text and field, and each gets its own mark, so both ledger lines are processed.
      return m.record == record && std::find(m.fields.begin(), m.fields.end(), field) == m.fields.end();
    });
    if (same != marks.end())
      same->fields.push_back(field);
    else
      marks.push_back({record, {field}});
  }
  // With no cleared entries there is nothing to write, yet the step counts as done and the
  // balances still move on.
  int written = marks.empty() ? ReconcileWritten : MarkLedgerRecordsReconciled(marks);
  if (written == ReconcileChangedElsewhere) {
    ShowMessage(
        "Entries of this account were changed at another workstation. Nothing has been processed; "
        "the list shows them as they are now.",
        "o", "Warning");
    Reload();
    recompute = true;
    return true;
  }
  // Nothing was written: the account stays as it was, to be processed again.
  if (written != ReconcileWritten) return true;
  // The closing balance becomes the next statement's opening one: closing 150 gives opening 150
  // and an empty closing. This must wait until the marks are written, or a failed attempt would
  // lose the opening balance.
  header[HeaderOpening] = header[HeaderClosing];
  header[HeaderClosing].clear();
  ShowHeader();

  std::string kind;
  AskPayCreditorNow(kind);
  // A separator in pairs means more than one category. With just one, SelectCreditorCategory
  // returns it without asking, so the loop below has to be left after one round or it would never
  // end.
  bool oneColumn = pairs.find(FieldSeparator) == std::string::npos;
  // Skipped when the user answered No, since kind is then empty. With several categories the
  // picker returns after each payment until it is cancelled.
  while (kind == "b" || kind == "c") {
    std::string id = SelectCreditorCategory("Select Category for Payment", pairs);
    if (id.empty()) break;
    double due = CreditorAmountDue(processed, id);
    bool pay = true;
    // A zero or negative sum means the cleared credits and payments cover the charges, so a
    // payment is entered only on request. Declining leads back to the picker when there are
    // several categories.
    if (due <= 0)
      pay = ShowMessage("There is nothing due in this Account. Continue anyway?", "yn", ProductName) == MessageYes;
    // The bare kind letter stands in place of a record, and the amount due is passed along with
    // it.
    if (pay) EditLedgerEntryDialog(kind, id, EntryModeCreditorPayment, FormatMoney(due));
    if (oneColumn) break;
  }
  // Needed even without a payment: the rows still show the entries as unprocessed.
  Reload();
  recompute = true;
  return true;
}

void CreditorWindow::ToggleShowAll() {
  // Flips between 0 and 1. The totals need no new sum, because the rows that come and go are the
  // "R" ones, which the sums skip.
  showAll = 1 - showAll;
  // The caption names what the next press will do, not the present state.
  plat::SetDlgItemText(dlg, ShowAllButton, showAll ? "Hi&de Reconciled" : "Sho&w All");
  Reload();
}

// The cleared cell as the printout shows it.
std::string PrintedCleared(const std::string& cell) {
  if (cell == "R") return " R";
  // A lone "/" is an uncleared entry and gives an empty date; otherwise the slash is cut off
  // before formatting.
  std::string date = cell.size() > 1 ? cell.substr(1) : "";
  return FormatDate(date, 3);
}

}  // namespace

// Builds the report without printing it. Each page begins with the heading record and ends with
// the closing one.
std::vector<std::string> ProcessCreditorRecords(const std::string& name, const std::vector<std::string>& rows,
                                                const std::string& start, const std::string& end, int linesPerPage) {
  std::vector<std::string> out;
  if (linesPerPage <= 0) return out;
  // Kept as a single record so that it can be repeated unchanged on every page.
  std::string heading = D("H") + D("F12") + "Process Creditor" + ": " + name + D("R99") +
                        "Period: " + DateRangeCaption(start, end) + D("S6") + D("-") + D("S3") + D("/") + D("F11") +
                        D("L04") + "Date" + D("L15") + "Category" + D("R45") + "Ref" + D("L48") + "Notes" + D("R85") +
                        "Amount" + D("C93") + "Cleared" + D("/") + D("-") + D("F10");
  // Holds pointers into rows, which outlives them here. Choosing the rows beforehand gives the
  // count that tells whether another page is needed.
  std::vector<const std::string*> printed;
  for (const std::string& row : rows) {
    std::string date = GetField(row, CreditorDate).substr(1);
    // An empty start sets no lower limit, and the end date itself is included.
    if ((start.empty() || date >= start) && date <= end) printed.push_back(&row);
  }
  out.push_back(heading);
  // Each page starts counting at 5, after the heading. With 60 lines per page the counter runs
  // from 6 to 60, which makes 55 rows.
  int counter = 5;
  for (size_t i = 0; i < printed.size(); ++i) {
    const std::string& row = *printed[i];
    std::string date = GetField(row, CreditorDate).substr(1), ref = GetField(row, CreditorRef);
    // The category's room shrinks by 6 for each character of the Ref: ten characters leave 140 of
    // 200, and forty leave 0.
    std::string category = GetField(row, CreditorCategory), notes = GetField(row, CreditorNotes);
    // A long Ref leaves the category no room, never less than none.
    FitTextWithEllipsis(category, std::max(0, 200 - 6 * static_cast<int>(ref.size())));
    FitTextWithEllipsis(notes, 200);
    ++counter;
    // Rows with an even counter get the extra directive. As the counter restarts at 5, the first
    // row of each page is one of them.
    out.push_back((counter % 2 == 0 ? D("D") : "") + D("L02") + FormatDate(date, 3) + D("L15") + category + D("R45") +
                  ref + D("L48") + notes + D("R85") + GetField(row, CreditorAmount) + D("C93") +
                  PrintedCleared(GetField(row, CreditorCleared)));
    // Breaks the page only if more rows follow, so a report that exactly fills a page is not
    // followed by a bare heading.
    if (counter >= linesPerPage && i + 1 < printed.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      counter = 5;
    }
  }
  // Closes the last page, and also the report that has no rows in the period.
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintProcessCreditor(const std::string& name, const std::vector<std::string>& rows) {
  std::string start, end;
  AskDateRange(start, end, "Process Creditor");
  // Without an end date there is no period to print, so the report is dropped.
  if (end.empty()) return;
  // Starting from 0 matters: if no page size is filled in, the record builder returns an empty
  // report.
  int lines = 0, width = 0;
  GetPrintPageMetrics(11, lines, width);
  PrintRecordsAsDocument(ProcessCreditorRecords(name, rows, start, end, lines), "Process Creditor");
}

// Runs the window for one creditor from selection to saved header. An empty columnName means the
// menu command, which asks for the password and comes back for another creditor afterwards; a name
// comes from Creditors Owed and ends after one.
void ProcessCreditor(const std::string& columnName) {
  if (ProgramCollation.empty()) InitUiMetrics();
  bool chained = chainedFromQuit;
  // Cleared at once, before any early return, so that a cancelled creditor list cannot let a later
  // start of the command pass without the password.
  chainedFromQuit = false;
  // Creditors Owed asked for the password already, and so did this command before a chained one.
  if (columnName.empty() && !chained && AskPassword(0) != 0) return;
  CreditorWindow w;
  w.fromOwed = !columnName.empty();
  w.name = columnName;
  BuildColumnTable(w.table, ColumnTableActive);
  SelectColumnByName(w.name, w.ids, w.pairs);
  // The name stays empty when no creditor was chosen, and nothing has been opened or changed by
  // then.
  if (w.name.empty()) return;
  FindReconcileHeader(w.name, w.headerRecord);
  w.header = ReconcileHeaderOf(w.headerRecord);
  w.header[HeaderAccount] = w.name;
  // Marking an entry cleared writes this date into it. If it were empty, the entry would still
  // look uncleared afterwards.
  if (w.header[HeaderClearedDate].empty()) w.header[HeaderClearedDate] = TodayYmd();
  LoadCreditorEntries(w.ids, w.rows, w.count, 0);

  bool large = ReadSetting("/scr") == "x" && w.count > 15;
  // The size depends on the number of rows at opening and does not follow later changes. For 16
  // rows without the setting, W is 465 and E is 305.
  int W = 455 + (w.count > (large ? 25 : 15) ? 10 : 0), E = large ? 410 : 305;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Process Creditor - " + w.name, W + 10, E + 10, ListDialogCallback, owner);
  w.dlg = dlg;
  SetListColumns(dlg, kColumns);
  AddStatementLabels(dlg, {
                              {"Payments Cleared:", 20, 10, 70, PaymentsLabel, 80, 40},
                              {"Charges Cleared:", 20, 22, 70, ChargesLabel, 80, 40},
                              {"Credits Cleared:", 20, 34, 70, CreditsLabel, 80, 40},
                              {"Current Due:", 20, 46, 70, CurrentDueLabel, 80, 40},
                              {"Cleared Date:", W - 120, 10, 75, ClearedDateLabel, W - 60, 50},
                              {"Opening Balance:", W - 120, 22, 65, OpeningLabel, W - 50, 40},
                              {"Closing Balance:", W - 120, 34, 65, ClosingLabel, W - 50, 40},
                              {"Statement Difference:", W - 120, 46, 75, DifferenceLabel, W - 50, 40},
                          });
  plat::SetDlgItemText(dlg, ClearedDateLabel, ShownDate(w.header[HeaderClearedDate]));
  w.ShowHeader();
  AddHeaderLabel(dlg, HeaderId, kHeader, 15, 65, W - 20);
  // The list builder is given a blank slot 0, while w.rows has none, so w.rows[0] travels in
  // items[1].
  std::vector<std::string> items(1);
  items.insert(items.end(), w.rows.begin(), w.rows.end());
  w.list = AddOwnerDrawList(dlg, ListId, items, 15, 65 + DialogLineHeight, W - 20, large ? 24 : 15);
  AddButtonGrid(dlg,
                {
                    {SortButton, "&Sort", 1, 1},
                    {FindRefButton, "&Find Ref", 1, 2},
                    {FindAmountButton, "Find &Amount", 1, 3},
                    {ChargeButton, "Char&ge / Credit", 2, 1},
                    {EditEntryButton, "Edit &Entry ", 2, 2},
                    {DeleteEntryButton, "Delete Entry ", 2, 3},
                    {EditHeaderButton, "Edit &Header", 3, 1},
                    {ClearedButton, "&Cleared", 3, 2},
                    {ProcessButton, "&Process", 3, 3},
                    {ShowAllButton, "Sho&w All", 4, 1},
                    {PrintButton, "P&rint", 4, 2},
                    {2, "&Quit", 4, 3},
                },
                W, E);
  plat::ShowDialog(dlg);
  plat::SetFocus(w.list);
  // The window shows its totals from the start; the posted command forms them again once it runs.
  w.Refresh();
  PostWindowCommand(dlg, RecomputeCommand);

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // Also ends when the window has gone by itself, since the calls below would then work on a
    // dead handle.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    // Actions that were cancelled set this to false, so the window is not refreshed for nothing.
    bool refresh = true;
    switch (cmd) {
      case SortButton:
        SortRowsCollated(w.rows, false);
        // The list must be filled again right after sorting, or a selected position would point to
        // a different row.
        FillListRows(w.list, w.rows);
        break;
      case FindRefButton: refresh = w.FindRef(); break;
      case FindAmountButton: w.FindAmount(); break;
      case ChargeButton: refresh = w.ChargeOrCredit(); break;
      case EditEntryButton: w.EditEntry(); break;
      case DeleteEntryButton: w.DeleteEntry(); break;
      case EditHeaderButton: refresh = w.EditHeader(); break;
      case ClearedButton:
      case ListDoubleClick: w.ToggleCleared(); break;
      case ProcessButton: refresh = w.Process(); break;
      case ShowAllButton: w.ToggleShowAll(); break;
      case PrintButton:
        PrintProcessCreditor(w.name, w.rows);
        plat::SetFocus(w.list);
        break;
      case RecomputeCommand: w.recompute = true; break;
      default: break;
    }
    if (refresh) w.Refresh();
  }
  // Runs on every way out of the loop. It takes the values from w.header and not from the
  // controls, so it works even when the window is already gone.
  SaveReconcileHeader(w.headerRecord, w.header);
  ForgetListColumns(dlg);
  if (plat::IsWindow(dlg)) plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  // The creditor list comes up again for the next creditor; cancelling it ends the chain.
  if (!w.fromOwed && plat::MainWindowHandle()) {
    // Set before the command is posted, so that the next call finds it and does not ask for the
    // password again.
    chainedFromQuit = true;
    // Posted rather than called directly: this call returns first, so windows and their state do
    // not pile up with each creditor.
    plat::PostMessage(plat::MainWindowHandle(), plat::WM_COMMAND, plat::MakeWParam(ProcessCreditorCommand, 0), 0);
  }
}
