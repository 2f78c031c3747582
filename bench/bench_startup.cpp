// Start-up to the first painted main window on a data directory of 10,000 clients with "Index"
// present, against the same start-up on an empty data directory, in one run:
//   bench_startup [data directory of clients]
// Without an argument the clients are written by the gen_data tool beside this program (about a
// minute). A directory given is started in like a real one (its "/wdt", pick lists, "Index").
// Run it under QT_QPA_PLATFORM=offscreen or on a display.
//
// Two measures, each the median of alternating runs after one start per directory (the first
// start of an installation makes the pick lists from the client files):
// - the program started as a process of its own, until its main window has painted (what a
//   user waits for: loading, the window system, the steps of the start-up);
// - the start-up steps 3 to 12 alone, repeated inside this process.
// The goal is a ratio of at most 1.5 for the process start: start-up must not read the client
// files when the index exists.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/message.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/startup.h"

extern char** environ;

namespace {

using bench::Clock;
using bench::Median;
using bench::Run;
constexpr int kRuns = 9;

int Quiet(const std::string& text, const std::string&, const std::string&, int) {
  std::fprintf(stderr, "message: %s\n", text.c_str());
  return 1;
}

// Steps 3 to 12 in the directory, until the main window has painted.
void StartUpIn(const std::string& dir) {
  plat::SetCurrentDirectory(dir);
  TempFileName = ChooseTempFileName();
  if (StartUpToMainWindow(false) != MainWindowShown) {
    std::fprintf(stderr, "start-up failed in %s\n", dir.c_str());
    std::exit(1);
  }
  while (plat::ProcessPendingMessages()) {
  }
}

double InProcess(const std::string& dir) {
  auto t0 = Clock::now();
  StartUpIn(dir);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  plat::DestroyWindow(plat::MainWindowHandle());
  plat::SetMainWindowHandle(0);
  while (plat::ProcessPendingMessages()) {
  }
  plat::DeleteFile(TempFileName);
  return ms;
}

double AsProcess(const std::string& dir) {
  auto t0 = Clock::now();
  if (Run({bench::SelfPath(), "--start-in", dir}) != 0) {
    std::fprintf(stderr, "the started copy failed in %s\n", dir.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  if (argc == 3 && std::strcmp(argv[1], "--start-in") == 0) {
    // The started copy: up to the first paint, then gone at once (its end is not measured).
    StartUpIn(argv[2]);
    plat::DeleteFile(TempFileName);
    std::fflush(nullptr);
    _exit(0);
  }
  char tmpl[] = "/tmp/bench-startup-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string empty = root + "/empty", clients = argc > 1 ? argv[1] : root + "/clients";
  std::filesystem::create_directories(empty);
  if (argc <= 1) {
    std::printf("writing 10,000 clients ...\n");
    std::fflush(stdout);
    if (bench::RunGenerator({clients, "10000"}) != 0) {
      std::fprintf(stderr, "gen_data failed\n");
      return 1;
    }
  }
  if (!plat::FileExists(plat::JoinPath(clients, "Index"))) {
    std::fprintf(stderr, "%s holds no \"Index\"\n", clients.c_str());
    return 1;
  }
  size_t files = plat::ListFiles(clients, "*.wsc").size();

  double firstEmpty = AsProcess(empty), firstClients = AsProcess(clients);
  std::vector<double> pe, pc, ie, ic;
  for (int i = 0; i < kRuns; ++i) {
    pe.push_back(AsProcess(empty));
    pc.push_back(AsProcess(clients));
  }
  InProcess(empty);
  InProcess(clients);
  for (int i = 0; i < kRuns; ++i) {
    ie.push_back(InProcess(empty));
    ic.push_back(InProcess(clients));
  }
  std::printf("first start as a process: empty %.1f ms, %zu client files %.1f ms\n", firstEmpty, files, firstClients);
  std::printf("process start to first paint (median of %d): empty %.1f ms, %zu clients with Index %.1f ms\n", kRuns,
              Median(pe), files, Median(pc));
  std::printf("steps 3 to 12 in one process (median of %d): empty %.1f ms, clients %.1f ms\n", kRuns, Median(ie),
              Median(ic));
  std::printf("ratio %.2f (goal <= 1.5); steps alone %.2f\n", Median(pc) / Median(pe), Median(ic) / Median(ie));
  std::error_code ec;
  std::filesystem::remove_all(root, ec);  // a directory given on the command line lies elsewhere
  return 0;
}
