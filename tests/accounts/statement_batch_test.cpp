// The statement batch: who is listed, the queue it writes, and the worker printing it on its own
// thread: the envelope question, pause and resume from its window, Later and the resume on the
// next Print Statements, Cancel, the main window's close while it waits, the queue owned by one
// workstation, a kill in the middle of the batch and its resume, and a race of many pauses and
// resumes against the worker (also run under ThreadSanitizer by tools/statement_race_tsan.sh).
#include "accounts/statement_batch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "accounts/statement_worker.h"
#include "core/datafile.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/thread.h"
#include "support/statements_fixture.h"

namespace ut = plat::uitest;

namespace {

class BatchTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    plat::PrintCaps caps;
    caps.logPixelsX = caps.logPixelsY = 600;
    caps.physicalWidth = 4960;
    caps.physicalHeight = 7016;
    caps.physicalOffsetX = caps.physicalOffsetY = 100;
    plat::InstallRecordingPrinter("Statements", caps);
    caps.physicalWidth = 5280;
    caps.physicalHeight = 2640;
    plat::InstallRecordingPrinter("Envelopes", caps);
    WriteSetting("/prn", "Statements");
    WriteSetting("/prl", "Envelopes");
    WriteSetting("/lbl", "E" + S + "10" + S + "5" + S + "220" + S + "110");
    WriteRecords("1001.wsc", {ClientLine("SMITH", "John", "1 High St", "Penrith", "NSW", "2750"),
                              Doc('i', "20240205", "1", "", "100.00")});
    // Paid in full since: not listed.
    WriteRecords("1002.wsc", {ClientLine("ADAMS", "Kate"), Doc('i', "20240210", "2", "", "100.00"),
                              Payment("20240305", "Cash", "100.00")});
    // Paid 60 of 100 since: listed.
    WriteRecords("1003.wsc", {ClientLine("BROWN", "Bob"), Doc('i', "20240210", "3", "", "100.00"),
                              Payment("20240305", "Cash", "60.00")});
    // Owes nothing today: listed, omitted.
    WriteRecords("1004.wsc", {ClientLine("CLARK", "Cy"), Doc('i', "20240210", "4", "", "100.00"),
                              Opening("20240401", "-100.00")});
    WriteRecords("1005.wsc", {ClientLine("GONE", "Old", "", "", "", "", "N"), Doc('i', "20240210", "5", "", "9.00")});
    WriteRecords("1006.wsc", {Doc('i', "20240210", "6", "", "9.00")});
  }
  void TearDown() override {
    // A worker a failed test left running is stopped before the next test's directory.
    StatementPrintState.store(0);
    WaitForWorker();
    plat::RemoveRecordingPrinters();
    StatementsTest::TearDown();
  }
  // Lets the worker run (the interface thread shows its windows meanwhile) until it has ended.
  static bool WaitForWorker(int ms = 20000) {
    int64_t start = plat::MonotonicMs();
    while (StatementWorkerAlive() && plat::MonotonicMs() - start < ms) plat::WaitAndProcessMessages(5);
    return !StatementWorkerAlive();
  }
  static void Pump(int ms) {
    int64_t start = plat::MonotonicMs();
    while (plat::MonotonicMs() - start < ms) plat::WaitAndProcessMessages(5);
  }
  // Waits until the worker's window is up (it is held before its first job).
  static plat::Hwnd WorkerWindow() {
    int64_t start = plat::MonotonicMs();
    while (plat::MonotonicMs() - start < 5000) {
      if (int w = StatementWorkerWindow()) return w;
      plat::WaitAndProcessMessages(5);
    }
    return 0;
  }
  static int Jobs(const std::string& printer) {
    int n = 0;
    for (const plat::PrintCall& c : plat::RecordedPrintCalls(printer)) n += c.op == "startdoc";
    return n;
  }
  void Queue(const std::vector<std::string>& files) {
    std::vector<std::string> jobs;
    for (const std::string& f : files) jobs.push_back(StatementJob(f, "20240299", ""));
    ASSERT_EQ(WriteStatementQueue(jobs), 0);
  }
  // The worker on the queue, held at the printer's queue until Release.
  void StartHeld() {
    plat::SetRecordingPrinterJobCount("Statements", 1);
    ASSERT_TRUE(TakeStatementQueueLock());
    ASSERT_TRUE(StartStatementWorker());
  }
  static void Release() { plat::SetRecordingPrinterJobCount("Statements", 0); }
  static void Command(plat::Hwnd w, int id) {
    plat::SendMessage(w, plat::WM_COMMAND, plat::MakeWParam(static_cast<unsigned>(id), 0), 0);
  }
};

TEST_F(BatchTest, ListsWhoOwesMoreThanPaidSince) {
  std::vector<std::string> rows;
  ASSERT_TRUE(StatementBatchRows("20240299", rows));
  std::vector<std::string> want = {
      "BROWN Bob" + S + "100.00" + S + "40.00" + S + S + G + "1003.wsc",
      "CLARK Cy" + S + "100.00" + S + S + "x" + S + G + "1004.wsc",
      "SMITH John" + S + "100.00" + S + "100.00" + S + S + G + "1001.wsc",
  };
  EXPECT_EQ(rows, want);
  EXPECT_EQ(StatementBatchCaption("20240299"), "February 2024");
  std::vector<std::string> jobs = StatementBatchJobs(rows, {"", "", "Pay now" + S + "please"}, "Default", "20240299");
  EXPECT_EQ(jobs, (std::vector<std::string>{StatementJob("1003.wsc", "20240299", "Default"),
                                            StatementJob("1001.wsc", "20240299", "Pay now" + S + "please")}));
}

// Through the window: Print Statements writes the queue, the worker prints both statements,
// asks once about the envelopes, prints them and empties the queue.
TEST_F(BatchTest, BatchPrintsStatementsThenEnvelopes) {
  ut::TypeText(101, "2/2024", "Print Statements");
  ut::Click(1, "Print Statements");
  ut::Click(112, "Print Statements for February 2024");
  ut::AnswerMessage(1);
  PrintStatementsBatch();
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Statements"), 2);
  EXPECT_EQ(Jobs("Envelopes"), 2);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
  EXPECT_EQ(StatementThreadHandle.load(), 0);
  EXPECT_EQ(StatementPrintState.load(), 0);
  EXPECT_FALSE(HoldsStatementQueueLock());
  EXPECT_FALSE(plat::FileExists(WorkerScratchFileName()));
}

TEST_F(BatchTest, OneStatementAsksInTheSingular) {
  static std::string question;
  static bool windowShown;
  question.clear();
  windowShown = false;
  ut::Call(+[](void*) {
    windowShown = StatementWorkerWindow() != 0;
    ut::DialogInfo d = ut::OpenDialogs().back();
    for (const ut::ControlInfo& c : d.controls)
      if (c.kind == "static") question = c.text;
  }, nullptr, "Brenvale");
  ut::AnswerMessage(1);
  Queue({"1001.wsc"});
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(question, "Print Envelope for the statement?");
  EXPECT_FALSE(windowShown);
  EXPECT_EQ(Jobs("Statements"), 1);
  EXPECT_EQ(Jobs("Envelopes"), 1);
}

// Paused from its window, resumed, then Later at the question: the envelopes stay queued and the
// next Print Statements offers them, printing them without asking again.
TEST_F(BatchTest, PauseResumeLaterAndResumeAfterARestart) {
  Queue({"1001.wsc", "1003.wsc", "1004.wsc"});
  StartHeld();
  plat::Hwnd w = WorkerWindow();
  ASSERT_NE(w, 0);
  EXPECT_EQ(StatementPrintState.load(), 1);
  Command(w, 103);
  EXPECT_LT(StatementPrintState.load(), 0);
  EXPECT_EQ(plat::GetDlgItemText(w, 103), "&Resume");
  Release();
  Pump(150);
  EXPECT_EQ(Jobs("Statements"), 0) << "printed while paused";
  ut::AnswerMessage(4);
  Command(w, 103);
  EXPECT_EQ(plat::GetDlgItemText(w, 103), "&Pause");
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Statements"), 3);
  EXPECT_EQ(Jobs("Envelopes"), 0);
  EXPECT_EQ(ReadStatementQueue(), (std::vector<std::string>{EnvelopeJob("1001.wsc"), EnvelopeJob("1003.wsc"),
                                                             EnvelopeJob("1004.wsc")}));
  EXPECT_EQ(StatementThreadHandle.load(), 0);

  messageAnswers = {6};
  PrintStatementsBatch();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Envelopes are in the queue to be printed ... Do you want print them?" + S +
                                      "Press Yes to resume printing, No to empty print queue");
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Envelopes"), 3);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
}

// The main window's close while the worker waits: the exit question pauses it, Yes clears the
// cell; the worker stops before its next job and the queue keeps every statement.
TEST_F(BatchTest, CloseHandshakeKeepsTheQueue) {
  Queue({"1001.wsc", "1003.wsc"});
  StartHeld();
  ASSERT_NE(WorkerWindow(), 0);
  int h = StatementThreadHandle.load();
  ASSERT_GT(h, 0);
  ASSERT_TRUE(StatementThreadHandle.compare_exchange_strong(h, -h));  // "Exit anyway?" asked
  Release();
  Pump(100);
  EXPECT_EQ(Jobs("Statements"), 0);
  int worker = StatementThreadHandle.exchange(0);  // Yes: the window closes
  EXPECT_EQ(worker, -h);
  plat::ReleaseThread(h);
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Statements"), 0);
  EXPECT_EQ(ReadStatementQueue().size(), 2u);
  EXPECT_EQ(ReadStatementQueue()[0], "s1001.wsc" + G + "20240299");  // empty notes are not stored
  EXPECT_FALSE(HoldsStatementQueueLock());

  // The next Print Statements offers them beginning with the statements.
  messageAnswers = {7};
  PrintStatementsBatch();
  EXPECT_EQ(messages.back().text.rfind("Statements are in the queue to be printed ... ", 0), 0u);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));  // No empties it
}

TEST_F(BatchTest, CancelAsksBeforeItDeletesTheQueue) {
  Queue({"1001.wsc", "1003.wsc"});
  StartHeld();
  plat::Hwnd w = WorkerWindow();
  ASSERT_NE(w, 0);
  messageAnswers = {7};
  Command(w, 2);
  EXPECT_EQ(StatementPrintState.load(), 1);  // No: printing goes on
  messageAnswers = {6};
  Command(w, 2);
  ASSERT_TRUE(WaitForWorker());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text.rfind("Stop printing statements?", 0), 0u);
  EXPECT_EQ(Jobs("Statements"), 0);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
  EXPECT_EQ(StatementThreadHandle.load(), 0);
}

TEST_F(BatchTest, SecondBatchWhileOneRunsOrElsewhere) {
  Queue({"1001.wsc", "1003.wsc"});
  StartHeld();
  ASSERT_NE(WorkerWindow(), 0);
  PrintStatementsBatch();
  TogglePauseStatementPrinting();
  PrintStatementsBatch();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Statements are currently printing",
                                                      "Statement printing is paused"}));
  StatementPrintState.store(0);
  Release();
  ASSERT_TRUE(WaitForWorker());

  // Another workstation's worker holds the queue: no resume offer there, the queue untouched.
  Queue({"1001.wsc"});
  int fd = -1;
  ASSERT_EQ(plat::OpenExclusiveWrite("Statment.lck", &fd), plat::OpenOk);
  messages.clear();
  PrintStatementsBatch();
  plat::CloseFile(fd);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Statements are currently printing on another workstation"});
  EXPECT_EQ(ReadStatementQueue().size(), 1u);
}

// A queue record naming no client file of this directory is passed over; the rest print.
TEST_F(BatchTest, ForeignQueueRecordsAreDropped) {
  ASSERT_EQ(WriteStatementQueue({"s../../etc/passwd" + G + "20240299" + G, "zjunk", StatementJob("1001.wsc", "20240299", "")}),
            0);
  ut::AnswerMessage(2);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Statements"), 1);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
}

TEST_F(BatchTest, EmptyQueueEndsAtOnce) {
  ASSERT_EQ(WriteStatementQueue({}), 0);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(StatementThreadHandle.load(), 0);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
}

// Pauses and resumes from the worker window and from the main window's exit question, as fast as
// they come, while the worker prints 40 statements: each printed once, every envelope printed,
// and both cells back at 0 with nothing stale.
TEST_F(BatchTest, RaceOfPausesAndResumes) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    std::string f = std::to_string(2001 + i) + ".wsc";
    WriteRecords(f, {ClientLine("C" + std::to_string(i), "X"), Doc('i', "20240210", std::to_string(i), "", "5.00")});
    files.push_back(f);
  }
  Queue(files);
  ut::AnswerMessage(1);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  std::mt19937 rng(7);
  int toggles = 0;
  int64_t start = plat::MonotonicMs();
  while (StatementWorkerAlive() && plat::MonotonicMs() - start < 60000) {
    switch (rng() % 3) {
      case 0: {  // the worker window's Pause, then Resume
        TogglePauseStatementPrinting();
        plat::WaitAndProcessMessages(1);
        TogglePauseStatementPrinting();
        break;
      }
      case 1: {  // the exit question answered No
        int h = StatementThreadHandle.load();
        if (h > 0 && StatementThreadHandle.compare_exchange_strong(h, -h)) {
          plat::WaitAndProcessMessages(1);
          int paused = -h;
          StatementThreadHandle.compare_exchange_strong(paused, h);
        }
        break;
      }
      default: plat::WaitAndProcessMessages(1);
    }
    ++toggles;
  }
  ASSERT_FALSE(StatementWorkerAlive());
  EXPECT_GT(toggles, 40);
  EXPECT_EQ(Jobs("Statements"), 40);
  EXPECT_EQ(Jobs("Envelopes"), 40);
  EXPECT_EQ(StatementThreadHandle.load(), 0);
  EXPECT_EQ(StatementPrintState.load(), 0);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
}

// The queue as it stands after the first done jobs of a batch of statements for files.
std::vector<std::string> QueueAfter(const std::vector<std::string>& files, size_t done) {
  std::vector<std::string> jobs;
  // As read back: empty notes are not stored.
  for (size_t i = done; i < files.size(); ++i) jobs.push_back("s" + files[i] + G + "20240299");
  for (size_t i = 0; i < done; ++i) jobs.push_back(EnvelopeJob(files[i]));
  return jobs;
}

// The jobs a queue says are done, or -1 when it is not the batch's queue after any number of them.
int DoneIn(const std::vector<std::string>& files, const std::vector<std::string>& queue) {
  for (size_t done = 0; done <= files.size(); ++done)
    if (QueueAfter(files, done) == queue) return static_cast<int>(done);
  return -1;
}

// The workstation that is killed: it prints the queue of the shared directory until it has seen
// BV_KILL_AFTER statements printed, notes how many it saw and kills itself at once, whatever the
// worker is doing then.
TEST_F(BatchTest, DISABLED_WorkstationKilledWhilePrinting) {
  const char* dir = std::getenv("BV_SHARED_DIR");
  const char* home = std::getenv("BV_SHARED_HOME");
  const char* after = std::getenv("BV_KILL_AFTER");
  ASSERT_TRUE(dir && home && after);
  std::string own = std::filesystem::path(dataDir).parent_path();
  plat::SetLogFilePath(std::string(dir) + "/../child.log");
  plat::SetHomeRootForTest(home);
  ASSERT_TRUE(plat::SetCurrentDirectory(dir));
  std::filesystem::remove_all(own);  // the kill leaves no tear-down to do it
  TempFileName = ChooseTempFileName();
  WriteSetting("/prn", "Statements");
  const int k = std::atoi(after);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  int seen = 0;
  while (StatementWorkerAlive() && (seen = Jobs("Statements")) < k) plat::WaitAndProcessMessages(1);
  std::ofstream(std::string(dir) + "/../seen") << seen;
  raise(SIGKILL);
}

// A workstation killed after 25 of 40 statements (past the last sync of the queue): the queue it
// leaves holds every statement not yet printed and every envelope, and repeats at most the one
// being printed. Without the count of jobs since the sync (as a power cut may leave it) the
// queue goes back to that sync: the few jobs since are printed again, none is lost. Resumed, the
// batch prints the rest.
TEST_F(BatchTest, KillInTheMiddleResumesWithEveryUnprintedJob) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    std::string f = std::to_string(2001 + i) + ".wsc";
    WriteRecords(f, {ClientLine("C" + std::to_string(i), "X"), Doc('i', "20240210", std::to_string(i), "", "5.00")});
    files.push_back(f);
  }
  Queue(files);
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=BatchTest.DISABLED_WorkstationKilledWhilePrinting";
  std::string all = "--gtest_also_run_disabled_tests";
  std::string e1 = "BV_SHARED_DIR=" + dataDir, e2 = "BV_SHARED_HOME=" + homeDir, e3 = "BV_KILL_AFTER=25",
              e4 = "QT_QPA_PLATFORM=offscreen";
  char* argv[] = {self.data(), filter.data(), all.data(), nullptr};
  char* envp[] = {e1.data(), e2.data(), e3.data(), e4.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp), 0);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
  std::ifstream seenFile(dataDir + "/../seen");
  int seen = -1;
  seenFile >> seen;
  ASSERT_GE(seen, 25);

  const std::vector<std::string> left = ReadStatementQueue();
  const int done = DoneIn(files, left);
  ASSERT_GE(done, 0) << "not the batch's queue after any number of jobs";
  EXPECT_GE(done, seen - 1) << "more than the job being printed would be printed again";
  EXPECT_LE(done, seen + 3);

  // The count lost or cut: back to the last sync, at most a few jobs before.
  for (const std::string& damaged : {std::string("none"), std::string(""), std::string("garbage")}) {
    SCOPED_TRACE(damaged);
    const std::string kept = ReadWholeFile("Statment.don");
    if (damaged == "none") plat::DeleteFile("Statment.don");
    else WriteWholeFile("Statment.don", damaged);
    int synced = DoneIn(files, ReadStatementQueue());
    EXPECT_GE(synced, done - 16);
    EXPECT_LE(synced, done);
    WriteWholeFile("Statment.don", kept);
  }

  ut::AnswerMessage(1);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Jobs("Statements"), 40 - done);
  EXPECT_EQ(Jobs("Envelopes"), 40);
  EXPECT_FALSE(plat::FileExists(StatementQueueFileName));
  EXPECT_FALSE(plat::FileExists("Statment.don"));
}

// A new queue takes no count left from an earlier one, even one with the same jobs: Later at the
// envelope question leaves a count made in the batch's first queue.
TEST_F(BatchTest, NewQueueIgnoresAnEarlierCount) {
  Queue({"1001.wsc", "1003.wsc"});
  ut::AnswerMessage(4);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  ASSERT_TRUE(WaitForWorker());
  ASSERT_EQ(ReadStatementQueue(), (std::vector<std::string>{EnvelopeJob("1001.wsc"), EnvelopeJob("1003.wsc")}));
  ASSERT_TRUE(plat::FileExists("Statment.don"));
  Queue({"1001.wsc", "1003.wsc"});
  EXPECT_EQ(ReadStatementQueue(), (std::vector<std::string>{"s1001.wsc" + G + "20240299", "s1003.wsc" + G + "20240299"}));
}


}  // namespace
