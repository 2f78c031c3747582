// The statement batch over 10,000 generated clients: 1,000 statements printed to the PDF printer
// by the statement worker while the interface thread goes on, against the same statements
// printed one by one on the interface thread; and the interface's answer meanwhile: a 20 ms timer
// on the interface thread, how late its ticks come while the worker prints.
//   bench_statementbatch [data directory written by: gen_data <dir> 10000 100]
// Without an argument the data are written by the gen_data tool beside this program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/statement_worker.h"
#include "accounts/statements.h"
#include "bench_support.h"
#include "clients/accountfigures.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Ms;
constexpr int kStatements = 1000;
constexpr int kTickMs = 20;

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

Clock::time_point g_lastTick;
double g_worstLate = 0;
int g_ticks = 0;
bool g_timing = false;

std::intptr_t TimerProc(plat::Hwnd, unsigned msg, plat::WParam, plat::LParam) {
  if (msg == plat::WM_TIMER) {
    Clock::time_point now = Clock::now();
    if (g_timing && g_ticks > 0) g_worstLate = std::max(g_worstLate, Ms(now - g_lastTick) - kTickMs);
    g_lastTick = now;
    ++g_ticks;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-statementbatch-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000", "100"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  plat::SetPdfOutputDirectory(root + "/pdf");
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  WriteSetting("/prn", plat::PdfPrinterName);

  std::vector<std::string> files = plat::ListFiles(".", "*.wsc");
  files.resize(std::min<size_t>(files.size(), kStatements));
  const std::string date = PreviousMonth() + "99";

  // One by one on the interface thread.
  PrintStatement(files[0], ClientAgedBalance(files[0], date), date, "", TempFileName + "s");  // fonts loaded
  auto t0 = Clock::now();
  for (const std::string& f : files) PrintStatement(f, ClientAgedBalance(f, date), date, "", TempFileName + "s");
  double direct = Ms(Clock::now() - t0);

  // The same through the queue and the worker; No at the envelope question ends it.
  std::vector<std::string> jobs;
  for (const std::string& f : files) jobs.push_back(StatementJob(f, date, ""));
  WriteStatementQueue(jobs);
  plat::Hwnd clock = plat::CreateDialog("Timer", 50, 20, TimerProc, 0);
  plat::MarkDialogWithoutLoop(clock);
  plat::SetTimer(clock, 1, kTickMs);
  plat::uitest::AnswerMessage(2);
  TakeStatementQueueLock();
  t0 = Clock::now();
  g_timing = true;
  g_ticks = 0;
  StartStatementWorker();
  while (StatementWorkerAlive()) plat::WaitAndProcessMessages(5);
  double worker = Ms(Clock::now() - t0);
  g_timing = false;
  plat::KillTimer(clock, 1);
  plat::DestroyWindow(clock);

  std::printf("%zu statements to PDF: worker %.0f ms, one by one on the interface thread %.0f ms: ratio %.2f "
              "(goal <= 1.5)\n",
              files.size(), worker, direct, worker / direct);
  std::printf("interface timer of %d ms while the worker printed: %d ticks, latest by %.1f ms (goal <= 50 ms)\n",
              kTickMs, g_ticks, g_worstLate);
  std::fflush(stdout);
  plat::DeleteFile(TempFileName);
  // The printouts and the home are under root in either case; a given data directory is not.
  std::filesystem::remove_all(root);
  return 0;
}
