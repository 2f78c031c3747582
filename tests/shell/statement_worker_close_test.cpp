// The main window's close while the statement worker prints: No keeps both going, Yes closes the
// window, the worker stops before its next job and the queue keeps every job not yet printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/statement_worker.h"
#include "core/datafile.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/print.h"
#include "platform/window.h"
#include "shell/dispatch.h"
#include "shell/mainwindow.h"
#include "support/records.h"
#include "support/testdir.h"

namespace {

// Runs a real worker thread against a recording printer, with a main window and two client files,
// 1001.wsc and 1002.wsc, for the queue to name.
class WorkerCloseTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    TempFileName = ChooseTempFileName();
    plat::PrintCaps caps;
    caps.logPixelsX = caps.logPixelsY = 600;
    caps.physicalWidth = 4960;
    caps.physicalHeight = 7016;
    plat::InstallRecordingPrinter("Statements", caps);
    WriteSetting("/prn", "Statements");
    SetDataChangedFlag("");
    ASSERT_EQ(CreateMainWindow(), 0);
    hwnd = plat::MainWindowHandle();
    WriteRecords("1001.wsc", {"nSMITH" + S + "John", "i20240205" + S + "1" + S + S + S + "100.00"});
    WriteRecords("1002.wsc", {"nLEE" + S + "Ann", "i20240205" + S + "2" + S + S + S + "50.00"});
  }
  // The worker is stopped and waited for first, because it may still be using the window, the
  // printer and the data directory that are taken down after it.
  void TearDown() override {
    StatementPrintState.store(0);
    WaitForWorker();
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::SetMainWindowHandle(0);
    // Closing the window can leave a quit request behind. Running the loop uses it up, so it
    // cannot end the message loop of a later test.
    if (plat::QuitRequested()) plat::RunMessageLoop();
    StatementThreadHandle = 0;
    plat::RemoveRecordingPrinters();
    DataDirTest::TearDown();
  }
  // Handles messages while it waits instead of just sleeping, and gives up after ten seconds.
  // False means the worker is still running.
  static bool WaitForWorker() {
    int64_t start = plat::MonotonicMs();
    while (StatementWorkerAlive() && plat::MonotonicMs() - start < 10000) plat::WaitAndProcessMessages(5);
    return !StatementWorkerAlive();
  }
  // Counts documents, not pages: the comparison adds 1 for each recorded "startdoc" and 0 for any
  // other call.
  int Printed() {
    int n = 0;
    for (const plat::PrintCall& c : plat::RecordedPrintCalls("Statements")) n += c.op == "startdoc";
    return n;
  }
  plat::Hwnd hwnd = 0;
};

TEST_F(WorkerCloseTest, ExitWhilePrintingKeepsTheQueue) {
  ASSERT_EQ(WriteStatementQueue({"s1001.wsc" + G + "20240299", "s1002.wsc" + G + "20240299"}), 0);
  // The worker waits for the printer's queue to empty before its first job.
  plat::SetRecordingPrinterJobCount("Statements", 1);
  ASSERT_TRUE(TakeStatementQueueLock());
  ASSERT_TRUE(StartStatementWorker());
  int64_t start = plat::MonotonicMs();
  while (StatementWorkerWindow() == 0 && plat::MonotonicMs() - start < 5000) plat::WaitAndProcessMessages(5);
  // Kept for comparison: the same handle after the answer No shows that this worker went on and
  // was not replaced by a new one.
  int worker = StatementThreadHandle.load();
  ASSERT_GT(worker, 0);

  SetDataChangedFlag("");  // no backup question in between
  // 7 is the answer No; 6, used further down, is Yes.
  messageAnswers = {7};
  plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Statement print job is still running. Exit anyway?");
  EXPECT_TRUE(plat::IsWindow(hwnd));
  EXPECT_EQ(StatementThreadHandle.load(), worker);  // resumed
  EXPECT_EQ(DataChangedFlag(), "");

  messageAnswers = {6};
  // The printer empties while the question is open: the paused worker still prints nothing.
  plat::SetRecordingPrinterJobCount("Statements", 0);
  plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_EQ(StatementThreadHandle.load(), 0);
  // The handle is already 0 here, but the thread may still be finishing. Counting before it has
  // ended could miss a late print.
  ASSERT_TRUE(WaitForWorker());
  EXPECT_EQ(Printed(), 0);
  // Nothing was printed, so both of the two queued entries must still be there.
  EXPECT_EQ(ReadRecords("Statment").size(), 2u);
  EXPECT_FALSE(HoldsStatementQueueLock());
}

TEST_F(WorkerCloseTest, PrintStatementsIsOnTheMenu) {
  // Looks the names up without running anything; a null result would mean that no handler is
  // registered for the command.
  EXPECT_NE(FindCommandHandler("PrintStatementsBatch"), nullptr);
  EXPECT_NE(FindCommandHandler("ShowAccountEnquiry"), nullptr);
  EXPECT_NE(FindCommandHandler("ShowOutstandingAccounts"), nullptr);
  EXPECT_NE(FindCommandHandler("ShowOutstandingDebtors"), nullptr);
  EXPECT_NE(FindCommandHandler("PrintStatementForClient"), nullptr);
}

}  // namespace
