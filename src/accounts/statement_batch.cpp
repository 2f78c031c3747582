/*
 * Runs the monthly statement batch from choosing a month to starting the background worker.
 * Clients still owing for that month become list rows, the user adds notes or omits some, and the
 * remaining rows are turned into jobs in a queue file that the worker prints from. A queue file
 * found at the start is offered for resuming or emptying before any new batch can be made. The
 * queue lock is taken before the file is looked at and stays held once the worker has started;
 * every other way out releases it.
 */
#include "accounts/statement_batch.h"

#include <algorithm>

#include "accounts/account_enquiry.h"
#include "accounts/outstanding_accounts.h"
#include "accounts/statement_worker.h"
#include "accounts/statements.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace {

const std::string S(1, FieldSeparator);

enum BatchControl {
  HeaderId = 101,
  ListId = 102,
  ClientNotesButton = 108,
  DefaultNotesButton = 109,
  ToggleOmitButton = 110,
  OutstandingButton = 111,
  PrintButton = 112
};

// The key is the client file name, carried behind the visible fields so that it stays with its row
// through sorting and editing.
std::string RowKey(const std::string& row) {
  size_t at = row.find(SegmentSeparator);
  return at == std::string::npos ? "" : row.substr(at + 1);
}

// Notes of a single line hold no separator; find then returns npos and substr yields the whole
// text.
std::string FirstLine(const std::string& notes) { return notes.substr(0, notes.find(FieldSeparator)); }

// The row with one field replaced (field k of its main part), its key kept.
std::string WithField(const std::string& row, int k, const std::string& value) {
  size_t at = row.find(SegmentSeparator);
  std::string main = row.substr(0, at);
  FieldArray f;
  SplitRecord(main, f);
  // Field numbers run from 1 to 5, so six elements are needed before a missing trailing field such
  // as the notes can be set.
  if (f.size() < 6) f.resize(6);
  f[k] = value;
  std::string joined;
  for (int i = 1; i <= 5; ++i) joined += (i > 1 ? S : "") + f[i];
  return joined + (at == std::string::npos ? "" : row.substr(at));
}

// The list window; true when the queue was written and the worker is to start.
bool RunBatchWindow(const std::string& caption, std::vector<std::string>& rows, const std::string& statementDate) {
  // Holds the full notes by row number. Rows must therefore not be reordered or removed while the
  // window is open.
  std::vector<std::string> notes(rows.size());
  std::string defaultNotes;
  bool many = rows.size() > 15;
  int W = many ? 415 : 400, H = 290;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Print Statements for " + caption, W + 10, H + 10, ListDialogCallback, owner);
  SetListColumns(dlg, "180,50R,50R,40C,220");
  AddHeaderLabel(dlg, HeaderId, "Name" + S + "Amount" + S + "Current" + S + "Omit" + S + "Notes", 15, 15, W - 20);
  // The list helper's items begin with an unused element, but the selection number read back
  // counts from 0 and indexes rows directly.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 15 + DialogLineHeight, W - 20, 20);
  const int upper = H - 2 * ButtonHeight - 5, lower = H - ButtonHeight;
  auto button = [&](int id, const char* text, int x, int y, plat::ControlKind kind = plat::CtlButton) {
    plat::AddControl(dlg, kind, id, text, x, y, ButtonWidth, ButtonHeight);
  };
  button(ClientNotesButton, "&Client Notes", 15, upper);
  button(ToggleOmitButton, "&Toggle Omit", 15 + ButtonPitch, upper);
  button(DefaultNotesButton, "Default &Notes", 15, lower);
  button(OutstandingButton, "&Outstanding", 15 + ButtonPitch, lower);
  button(PrintButton, "&Print Statements", 15 + 2 * ButtonPitch, lower);
  button(2, "&Quit", W - ButtonPitch, lower, plat::CtlDefButton);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  bool print = false;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window may have gone while waiting, so this is tested before the list is touched;
    // leaving this way prints nothing.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    int sel = plat::ListGetCurSel(list);
    // A negative command carries a typed character, which moves the selection to a matching row.
    if (cmd < 0) {
      SelectRowByFirstLetter(list, -cmd);
    } else if (cmd == ClientNotesButton && sel >= 0) {
      std::string text = notes[sel];
      if (EditNotesDialog(text, GetField(rows[sel], 1), 0) == 0) {
        notes[sel] = text;
        // The row has space for the first line only; the complete text in notes is what goes into
        // the job.
        rows[sel] = WithField(rows[sel], 5, FirstLine(text));
        plat::ListSetItemText(list, sel, rows[sel]);
      }
    } else if (cmd == DefaultNotesButton) {
      EditNotesDialog(defaultNotes, "Default", 0);
    } else if ((cmd == ToggleOmitButton || cmd == ListDoubleClick) && sel >= 0) {
      rows[sel] = WithField(rows[sel], 4, GetField(rows[sel], 4) == "x" ? "" : "x");
      plat::ListSetItemText(list, sel, rows[sel]);
    } else if (cmd == OutstandingButton && sel >= 0) {
      ShowOutstandingAccount(RowKey(rows[sel]));
    } else if (cmd == PrintButton) {
      // The window closes even if the queue could not be written, but the caller is then told not
      // to start the worker.
      if (WriteStatementQueue(StatementBatchJobs(rows, notes, defaultNotes, statementDate)) == 0) print = true;
      break;
    }
    if (plat::IsWindow(dlg) && cmd > 0) plat::SetFocus(list);
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return print;
}

}  // namespace

std::string StatementBatchCaption(const std::string& statementDate) {
  std::string d = statementDate;
  FormatDate(d, 6);
  // Cuts out what stands between the first blank and the comma: a text shaped like "March 31,
  // 2024" becomes "March 2024", the blank after the comma serving as the separator. A text lacking
  // either mark is returned whole.
  size_t blank = d.find(' '), comma = d.find(',');
  if (blank == std::string::npos || comma == std::string::npos) return d;
  return d.substr(0, blank) + d.substr(comma + 1);
}

bool StatementBatchRows(const std::string& statementDate, std::vector<std::string>& rows) {
  if (ProgramCollation.empty()) InitUiMetrics();
  rows.clear();
  std::vector<std::string> files = plat::ListFiles(".", ClientFilePattern);
  const bool progress = files.size() > 10;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Print Statements");
  const std::string today = TodayYmd();
  // Limits how often the window is updated: 1000 files give a step of 5, fewer than 400 a step of
  // 1. Cancel is noticed only at these updates.
  const size_t step = std::max<size_t>(1, files.size() / 200);
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress && i % step == 0 &&
        ShowProgress(static_cast<double>(i) / files.size(), "Scanning Client Files") == 2) {
      ShowProgress(ProgressClose, "");
      // False with no rows means cancelled, while true with no rows means that nobody owes
      // anything.
      rows.clear();
      return false;
    }
    const std::string& file = files[i];
    std::string owed = GetField(ClientAgedBalance(file, statementDate), 1);
    double b = LeadingValue(owed);
    // Later payments that cover the old balance drop the client: with 100.00 owed, payments of
    // 100.00 skip it, while 60.00 keeps it listed with the full 100.00 as its amount.
    if (b <= 0 || ClientPaymentsAfter(file, statementDate) >= b) continue;
    // A deleted client is sent nothing.
    std::string client = FirstClientRecord(file, [](const std::string& r) { return r[0] == 'n' || r[0] == 'N'; });
    if (client.empty() || client[0] != 'n') continue;
    std::string name = TrimBlanks(GetField(client.substr(1), 1) + " " + GetField(client.substr(1), 2));
    std::string current = GetField(ClientAgedBalance(file, today), 1);
    // A client who owes nothing today stays in the list but starts out omitted; the user can
    // switch that back.
    std::string omit = LeadingValue(current) <= 0 ? "x" : "";
    rows.push_back(name + S + owed + S + current + S + omit + S + SegmentSeparator + file);
  }
  if (progress) ShowProgress(ProgressClose, "");
  // Whole rows are compared, and since the name comes first it decides the order. This relies on
  // the collation made ready at the top.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return true;
}

std::vector<std::string> StatementBatchJobs(const std::vector<std::string>& rows,
                                            const std::vector<std::string>& clientNotes,
                                            const std::string& defaultNotes, const std::string& statementDate) {
  std::vector<std::string> jobs;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (GetField(rows[i], 4) == "x") continue;
    // A client's own notes replace the default ones rather than being added to them. The size test
    // lets a caller pass fewer notes than rows.
    std::string notes = i < clientNotes.size() && !clientNotes[i].empty() ? clientNotes[i] : defaultNotes;
    jobs.push_back(StatementJob(RowKey(rows[i]), statementDate, notes));
  }
  return jobs;
}

void PrintStatementsBatch() {
  if (ProgramCollation.empty()) InitUiMetrics();
  // A nonzero handle means this process already has a worker; a negative print state tells a
  // paused one from a running one.
  if (StatementThreadHandle.load() != 0) {
    ShowMessage(StatementPrintState.load() < 0 ? "Statement printing is paused" : "Statements are currently printing",
                "", "");
    return;
  }
  // One workstation at a time prints from the queue of this data directory.
  if (!TakeStatementQueueLock()) {
    ShowMessage("Statements are currently printing on another workstation", "", "");
    return;
  }
  // Decides who releases the lock: it stays false on every path that leaves no worker running,
  // including a start that failed.
  bool started = false;
  if (plat::FileExists(plat::ResolveName(StatementQueueFileName))) {
    std::vector<std::string> jobs = ReadStatementQueue();
    // The wording follows the first job alone.
    std::string kind = !jobs.empty() && jobs[0][0] == 'e' ? "Envelope" : "Statement";
    int answer = ShowMessage(kind + "s are in the queue to be printed ... " + "Do you want print them?" + S +
                                 "Press Yes to resume printing, No to empty print queue",
                             "ync", "");
    // Yes is 6 and No is 7. Any other answer leaves the queue file in place, so the same question
    // comes up next time.
    if (answer == 6) started = StartStatementWorker();
    else if (answer == 7) DeleteStatementQueue();
    if (!started) ReleaseStatementQueueLock();
    return;
  }
  std::vector<std::string> labels = {"", "%Month"}, values = {"", PreviousMonth()};
  if (RunEntryDialog(labels, values, "Print Statements", 100) == EntryOk && !values[1].empty()) {
    // Day 99 sorts after every real day of the month and before the next month: "20240399" lies
    // between "20240331" and "20240401". The whole month is thus covered without working out its
    // length.
    const std::string statementDate = values[1] + "99";
    std::vector<std::string> rows;
    if (StatementBatchRows(statementDate, rows)) {
      const std::string caption = StatementBatchCaption(statementDate);
      if (rows.empty()) ShowMessage("There are no Outstanding Accounts as of " + caption, "", "");
      else if (RunBatchWindow(caption, rows, statementDate)) started = StartStatementWorker();
    }
  }
  if (!started) ReleaseStatementQueueLock();
}
