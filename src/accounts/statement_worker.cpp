#include "accounts/statement_worker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "accounts/statements.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/envelopes.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/thread.h"
#include "platform/uitest.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

std::atomic<int> StatementThreadHandle{0};
std::atomic<int> StatementPrintState{0};
const char* const StatementQueueFileName = "Statment";

namespace {

const char* const QueueLockFile = "Statment.lck";
// The jobs done since the queue was last written with its sync, kept without a sync after every
// job (see Durable below).
const char* const ProgressFile = "Statment.don";
// The sync of the queue costs more than a statement takes to print; it is made at most this many
// jobs or this long apart, and whenever the worker stops printing for a while. A power cut can
// then repeat the few jobs since, never lose one.
constexpr size_t kDurableEveryJobs = 16;
constexpr int64_t kDurableEveryMs = 1000;
// The cell while the thread is being created, before its handle is known (never a handle:
// handles count up from 1).
constexpr int kStarting = 0x7FFFFFFF;
// How often the worker looks again while paused, and at the printer's queue while it is busy.
constexpr int kPauseCheckMs = 20;
constexpr int kPrinterCheckMs = 100;

std::atomic<int> g_queueLockFd{-1};
std::atomic<bool> g_alive{false};

enum WorkerControl { LineOne = 101, LineTwo = 102, PauseButton = 103, CancelButton = 2 };

// The worker window lives on the interface thread; this is touched only there.
plat::Hwnd g_window = 0;

std::string Stem() {
  std::string stem = TempFileName.empty() ? std::string("Worker") : TempFileName;
  size_t dot = stem.rfind('.');
  return dot == std::string::npos ? stem : stem.substr(0, dot);
}

std::string QueueScratchName() { return Stem() + ".wkq"; }
std::string ProgressScratchName() { return Stem() + ".wkd"; }

// The queue as last written with its sync (its hash and length) and the jobs done from its
// front since. The progress names the queue it counts in, so a progress left from another queue
// (or lost in a power cut) is ignored and at most the jobs since that queue are printed again.
struct Durable {
  uint64_t hash = 0;
  size_t size = 0;
  size_t done = 0;
  int64_t at = 0;
};

uint64_t QueueHash(const std::vector<std::string>& jobs) {
  uint64_t h = 1469598103934665603ull;
  for (const std::string& j : jobs) {
    for (unsigned char c : j) h = (h ^ c) * 1099511628211ull;
    h = (h ^ '\n') * 1099511628211ull;
  }
  return h;
}

// The client file a job prints for, when it is a job the worker prints at all: a job naming
// anything but a client file of this directory is dropped, never opened.
bool PrintableJob(const std::string& job, std::string* file) {
  if (job.size() < 2 || (job[0] != 's' && job[0] != 'e')) return false;
  *file = MainPart(job.substr(1));
  return IsClientFileName(*file);
}

// What printing the front job does to the queue: the job leaves it, and a statement's envelope
// joins its end. The worker's loop and the resume after a kill agree through this.
void TakeFrontJob(std::vector<std::string>& jobs) {
  std::string job = jobs.front(), file;
  jobs.erase(jobs.begin());
  if (job[0] == 's' && PrintableJob(job, &file)) jobs.push_back(EnvelopeJob(file));
}

bool ParseCount(const std::string& text, uint64_t* value, int base = 10) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtoull(text.c_str(), &end, base);
  return end && *end == 0;
}

int WriteQueueFile(const std::vector<std::string>& jobs) {
  const std::string scratch = QueueScratchName();
  // Made before it is opened: a name that exists is found at once, where a missing one has the
  // whole directory (a file per client) searched for another spelling of it.
  plat::ReserveExclusive(scratch);
  int out = OpenDataFileForWrite(scratch);
  if (out == 0) return 1;
  for (const std::string& j : jobs) WriteRecord(out, j);
  if (!CloseDataFile(out)) {
    plat::DeleteFile(scratch);
    ShowWriteErrorMessage(StatementQueueFileName);
    return 1;
  }
  // The queue is the workstation's print work, not business data: no backup is asked for it.
  return CommitScratchFileQuietFlag(scratch, StatementQueueFileName) == CommitDone ? 0 : 1;
}

// The queue with its sync: the point a power cut goes back to.
void MakeDurable(Durable& d, const std::vector<std::string>& jobs) {
  if (WriteQueueFile(jobs) != 0) return;  // the progress still counts in the queue on disk
  d.hash = QueueHash(jobs);
  d.size = jobs.size();
  d.done = 0;
  d.at = plat::MonotonicMs();
}

void SettleQueue(Durable& d, const std::vector<std::string>& jobs) {
  if (d.done > 0) MakeDurable(d, jobs);
}

// The count of jobs done, through its own scratch file and the replace, without the sync: it
// survives the program's end or kill; a power cut may lose it, which only repeats jobs.
bool WriteProgress(const Durable& d) {
  const std::string scratch = ProgressScratchName();
  plat::ReserveExclusive(scratch);
  int out = OpenDataFileForWrite(scratch);
  if (out == 0) return false;
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(d.hash));
  WriteRecord(out, hash + std::string(1, FieldSeparator) + std::to_string(d.size) + FieldSeparator +
                       std::to_string(d.done));
  if (!CloseDataFile(out)) {
    plat::DeleteFile(scratch);
    return false;
  }
  if (plat::ReplaceFile(scratch, ProgressFile, nullptr, plat::ReplaceUnsynced) != plat::OpenOk) {
    plat::LogCause("Error writing file " + std::string(ProgressFile) + ": the queue is written whole instead");
    plat::DeleteFile(scratch);
    return false;
  }
  return true;
}

void NoteJobDone(Durable& d, const std::vector<std::string>& jobs) {
  ++d.done;
  if (d.done >= std::min(kDurableEveryJobs, d.size) || plat::MonotonicMs() - d.at >= kDurableEveryMs ||
      !WriteProgress(d))
    MakeDurable(d, jobs);
}

// The queue on disk and the progress since, applied. d tells what is on disk.
std::vector<std::string> ReadQueue(Durable& d) {
  std::vector<std::string> jobs;
  ReadEveryRecord(StatementQueueFileName, [&](const std::string& r) { jobs.push_back(r); });
  d = Durable();
  d.hash = QueueHash(jobs);
  d.size = jobs.size();
  d.at = plat::MonotonicMs();
  if (!plat::FileExists(ProgressFile)) return jobs;
  std::vector<std::string> progress;
  ReadEveryRecord(ProgressFile, [&](const std::string& r) { progress.push_back(r); });
  uint64_t hash = 0, size = 0, done = 0;
  if (progress.size() != 1 || !ParseCount(GetField(progress[0], 1), &hash, 16) ||
      !ParseCount(GetField(progress[0], 2), &size) || !ParseCount(GetField(progress[0], 3), &done))
    return jobs;
  if (hash != d.hash || size != d.size || done > size) return jobs;
  for (uint64_t i = 0; i < done; ++i) TakeFrontJob(jobs);
  d.done = done;
  return jobs;
}

std::intptr_t WorkerWindowProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  if (msg != plat::WM_COMMAND) return 0;
  int id = static_cast<int>(plat::LoWord(wParam));
  if (id == PauseButton) {
    int state = TogglePauseStatementPrinting();
    plat::SetDlgItemText(hwnd, PauseButton, state < 0 ? "&Resume" : "&Pause");
  } else if (id == CancelButton) {
    CancelStatementPrinting();
  }
  return 0;
}

void OpenWorkerWindow() {
  plat::RunOnUiThread([] {
    if (ProgramCollation.empty()) InitUiMetrics();
    g_window = plat::CreateDialog(ProductName, 215, 90, WorkerWindowProc, 0);
    plat::MarkDialogWithoutLoop(g_window);
    plat::AddControl(g_window, plat::CtlStatic, LineOne, "", 15, 12, 175, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(g_window, plat::CtlStatic, LineTwo, "", 15, 25, 150, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(g_window, plat::CtlButton, PauseButton, "&Pause", 200 - 2 * ButtonPitch, 65 - ButtonHeight,
                     ButtonWidth, ButtonHeight);
    plat::AddControl(g_window, plat::CtlButton, CancelButton, "Cancel", 200 - ButtonPitch, 65 - ButtonHeight,
                     ButtonWidth, ButtonHeight);
    plat::ShowDialog(g_window);
    // Near the top left corner of the screen, out of the way of the work going on.
    plat::Rect r = plat::GetWindowRect(g_window);
    plat::Rect at{plat::DuToPixelsX(10), plat::DuToPixelsY(40), 0, 0};
    at.right = at.left + (r.right - r.left);
    at.bottom = at.top + (r.bottom - r.top);
    plat::SetWindowRect(g_window, at);
  });
}

// The worker does not wait for the lines to be shown.
void ShowWorkerLines(const std::string& one, const std::string& two) {
  plat::PostToUiThread([one, two] {
    if (!plat::IsWindow(g_window)) return;
    plat::SetDlgItemText(g_window, LineOne, one);
    plat::SetDlgItemText(g_window, LineTwo, two);
  });
}

void ShowWorkerWindow(bool shown) {
  plat::RunOnUiThread([shown] {
    if (plat::IsWindow(g_window)) plat::ShowWindow(g_window, shown);
  });
}

void CloseWorkerWindow() {
  plat::RunOnUiThread([] {
    if (plat::IsWindow(g_window)) plat::DestroyWindow(g_window);
    g_window = 0;
  });
}

// "Print Envelopes for the statements?" with Yes, No and Later, on the interface thread, owned by
// the main window. Returns the button's id (1, 2 or 4).
int AskEnvelopeQuestion(int jobs) {
  int answer = 2;
  plat::RunOnUiThread([&] {
    if (ProgramCollation.empty()) InitUiMetrics();
    std::string text = "Print " + LabelOrEnvelopeWord(jobs) + " for the statement" + (jobs > 1 ? "s" : "") + "?";
    plat::Hwnd dlg = plat::CreateDialog(ProductName, 240, 60, MessageBoxCallback, plat::MainWindowHandle());
    plat::uitest::MarkMessageBox(dlg);
    plat::AddControl(dlg, plat::CtlStatic, -1, text, 15, 12, 225, DialogLineHeight, plat::CsNoPrefix);
    const int y = 50 - ButtonHeight;
    plat::AddControl(dlg, plat::CtlDefButton, 1, "&Yes", 235 - 3 * ButtonPitch, y, ButtonWidth, ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, 2, "&No", 235 - 2 * ButtonPitch, y, ButtonWidth, ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, 4, "&Later", 235 - ButtonPitch, y, ButtonWidth, ButtonHeight);
    plat::SetFocus(plat::GetDlgItem(dlg, 1));
    answer = plat::RunModalDialog(dlg);
    plat::DestroyWindow(dlg);
  });
  return answer;
}

// Clears the cell if it still holds a worker; true when this call cleared it (and so released
// the thread).
bool ClearHandle() {
  int h = StatementThreadHandle.load();
  while (h != 0) {
    if (StatementThreadHandle.compare_exchange_weak(h, 0)) {
      int handle = std::abs(h);
      // Still being started: the batch sees the cell gone and releases the thread itself.
      if (handle != kStarting) plat::ReleaseThread(handle);
      return true;
    }
  }
  return false;
}

bool Running() { return StatementThreadHandle.load() > 0 && StatementPrintState.load() > 0; }
bool Stopped() { return StatementThreadHandle.load() == 0 || StatementPrintState.load() == 0; }

// Waits while the worker is paused (by its own button or by the main window's exit question).
// False when it is to stop instead.
bool WaitWhilePaused(Durable& d, const std::vector<std::string>& jobs) {
  for (;;) {
    if (Stopped()) return false;
    if (Running()) return true;
    SettleQueue(d, jobs);
    plat::SleepMs(kPauseCheckMs);
  }
}

// The first line of a client's name for the window, as the program shortens it.
std::string WindowName(const std::string& clientFile) {
  std::string client = ReadClientRecord(clientFile);
  std::string name = TrimBlanks(GetField(client, 1) + " " + GetField(client, 2));
  return FitTextWithEllipsis(name, 240);
}

}  // namespace

std::string StatementJob(const std::string& clientFile, const std::string& statementDate, const std::string& notes) {
  return "s" + clientFile + SegmentSeparator + statementDate + SegmentSeparator + notes;
}

std::string EnvelopeJob(const std::string& clientFile) { return "e" + clientFile; }

std::vector<std::string> ReadStatementQueue() {
  Durable d;
  return ReadQueue(d);
}

int WriteStatementQueue(const std::vector<std::string>& jobs) {
  // A new queue: no count of an earlier one may apply to it.
  plat::DeleteFile(ProgressFile);
  return WriteQueueFile(jobs);
}

void DeleteStatementQueue() {
  plat::DeleteFile(StatementQueueFileName);
  plat::DeleteFile(ProgressFile);
}

bool TakeStatementQueueLock() {
  if (g_queueLockFd.load() >= 0) return true;
  int fd = -1;
  if (plat::OpenExclusiveWrite(QueueLockFile, &fd) != plat::OpenOk) return false;
  int none = -1;
  if (!g_queueLockFd.compare_exchange_strong(none, fd)) plat::CloseFile(fd);
  return true;
}

void ReleaseStatementQueueLock() {
  int fd = g_queueLockFd.exchange(-1);
  if (fd >= 0) plat::CloseFile(fd);
}

bool HoldsStatementQueueLock() { return g_queueLockFd.load() >= 0; }

std::string WorkerScratchFileName() { return Stem() + ".wkr"; }

int CountPrinterJobs() { return plat::PrinterJobCount(ReadSetting("/prn")); }

void CancelStatementPrinting() {
  if (StatementPrintState.load() == 0) return;
  if (ShowMessage("Stop printing statements?" + std::string(1, FieldSeparator) +
                      "The statements and envelopes not yet printed are deleted.",
                  "yN", ProductName) != 6)
    return;
  StatementPrintState.store(0);
}

int TogglePauseStatementPrinting() {
  int s = StatementPrintState.load();
  while (s != 0 && !StatementPrintState.compare_exchange_weak(s, -s)) {
  }
  return s == 0 ? 0 : -s;
}

int StatementWorkerWindow() {
  int w = 0;
  plat::RunOnUiThread([&] { w = plat::IsWindow(g_window) ? g_window : 0; });
  return w;
}

bool StatementWorkerAlive() { return g_alive.load(); }

bool StartStatementWorker() {
  // The window system is up before the worker asks it for windows: the thread that starts the
  // worker is the interface thread.
  plat::RunOnUiThread([] {});
  int none = 0;
  if (!StatementThreadHandle.compare_exchange_strong(none, kStarting)) return false;
  StatementPrintState.store(2);
  g_alive.store(true);
  plat::ThreadHandle h = plat::StartThread(StatementPrintThread, nullptr, 1024 * 1024);
  if (h == 0) {
    g_alive.store(false);
    StatementPrintState.store(0);
    StatementThreadHandle.store(0);
    ReleaseStatementQueueLock();
    return false;
  }
  int starting = kStarting;
  // The worker may have ended (an empty queue) before its handle was stored: the cell is then
  // 0 already and the thread is released here, once.
  if (!StatementThreadHandle.compare_exchange_strong(starting, h)) {
    starting = -kStarting;
    if (!StatementThreadHandle.compare_exchange_strong(starting, -h)) plat::ReleaseThread(h);
  }
  return true;
}

void StatementPrintThread(void*) {
  StatementPrintState.store(2);
  Durable durable;
  std::vector<std::string> jobs = ReadQueue(durable);
  size_t statements = 0;
  for (const std::string& j : jobs) statements += !j.empty() && j[0] == 's';
  if (statements > 0) StatementPrintState.store(1);
  const int startJobs = static_cast<int>(jobs.size()), startStatements = static_cast<int>(statements);
  const bool window = startJobs > 1;
  if (!jobs.empty()) {
    if (window) OpenWorkerWindow();
    int n = 0;
    bool envelopesStarted = false;
    for (;;) {
      if (!WaitWhilePaused(durable, jobs)) break;
      if (window) {
        // One job of the batch at a time in the printer's queue.
        while (!Stopped() && CountPrinterJobs() > 0) {
          SettleQueue(durable, jobs);
          plat::SleepMs(kPrinterCheckMs);
        }
        if (!WaitWhilePaused(durable, jobs)) break;
      }
      if (jobs.empty()) break;
      std::string job = jobs.front(), file;
      if (job[0] == 'e' && !envelopesStarted) {
        envelopesStarted = true;
        SettleQueue(durable, jobs);
        ShowWorkerWindow(false);
        n = 0;
        int due = 1, paused = -1;
        if (StatementPrintState.compare_exchange_strong(due, 2) ||
            StatementPrintState.compare_exchange_strong(paused, -2)) {
          int answer = AskEnvelopeQuestion(startJobs);
          if (answer == 4) {
            // Later: the queue stays for the next Print Statements.
            ClearHandle();
            break;
          }
          if (answer != 1) break;
          if (!WaitWhilePaused(durable, jobs)) break;
        }
        ShowWorkerWindow(true);
      }
      if (PrintableJob(job, &file)) {
        if (job[0] == 'e') {
          if (window)
            ShowWorkerLines("Printing envelope: " + WindowName(file),
                            "Number remaining: " + std::to_string(startJobs - n));
          PrintEnvelopes(file);
        } else {
          std::string date = GetSegment(job, 2), notes = GetSegment(job, 3);
          std::string aged = ClientAgedBalance(file, date);
          if (window)
            ShowWorkerLines("Printing statement: " + WindowName(file),
                            "Number remaining: " + std::to_string(startStatements - n));
          PrintStatement(file, aged, date, notes, WorkerScratchFileName());
        }
      }
      TakeFrontJob(jobs);
      NoteJobDone(durable, jobs);
      ++n;
    }
    if (window) CloseWorkerWindow();
  }
  // A normal end, No and Cancel empty the queue; the exit and Later have cleared the cell and
  // keep it.
  bool ours = StatementThreadHandle.load() != 0;
  if (ours) DeleteStatementQueue();
  else SettleQueue(durable, jobs);
  plat::DeleteFile(WorkerScratchFileName());
  ReleaseStatementQueueLock();
  StatementPrintState.store(0);
  if (ours) ClearHandle();
  g_alive.store(false);
}
