// The client finder over a large "Index": the time to open it and fill its list, and the time
// from a typed character to the updated selection, against a plain read of "Index".
//   bench_finder [data directory holding an "Index"]
// Without an argument it writes an "Index" of 10,000 made-up clients into a scratch directory.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "ui/finder.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Median;

// WriteGeneratedIndex draws from these three tables with their lengths written as plain numbers
// (32, 16 and 9), so adding or removing a name needs the matching pick changed. Seven of the eight
// words TimeKeystrokes types are surnames from here.
const char* Surnames[] = {"SMITH",  "JONES",    "WILLIAMS", "BROWN",  "WILSON",  "TAYLOR", "JOHNSON", "WHITE",
                          "MARTIN", "ANDERSON", "THOMPSON", "NGUYEN", "THOMAS",  "WALKER", "HARRIS",  "LEE",
                          "RYAN",   "ROBINSON", "KELLY",    "KING",   "DAVIS",   "WRIGHT", "EVANS",   "ROBERTS",
                          "GREEN",  "HALL",     "WOOD",     "JACKSON", "CLARKE", "PATEL",  "MURPHY",  "MITCHELL"};
const char* FirstNames[] = {"John", "Mary", "Peter", "Susan", "David", "Karen", "Michael", "Linda",
                            "Paul", "Helen", "Mark", "Julie", "Steven", "Kerry", "Andrew", "Lisa"};
const char* Models[] = {"Corolla", "Camry", "Hilux", "Commodore", "Falcon", "Ranger", "Mazda3", "CX-5", "i30"};

// Index lines in the layout the index files write: client segment, vehicles with their "v"
// segment, invoices.
void WriteGeneratedIndex(int clients) {
  // The fixed seed gives the same file on each run with the same standard library, so the figures
  // of two runs can be compared.
  std::mt19937 rng(20261221);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const std::string S = "\x86", G = "\x87";
  int f = OpenDataFileForWrite("Index");
  // Both counters run on from client to client, so no vehicle or invoice number occurs twice in
  // the file.
  int vehicle = 1, invoice = 1000;
  for (int c = 0; c < clients; c++) {
    std::string line = std::to_string(1001 + c) + G + "n" + Surnames[pick(32)] + S + FirstNames[pick(16)] + S +
                       std::to_string(1 + pick(200)) + " High St";
    int vehicles = 1 + pick(3);
    for (int v = 0; v < vehicles; v++) {
      std::string rego;
      for (int i = 0; i < 3; i++) rego += static_cast<char>('A' + pick(26));
      rego += std::to_string(100 + pick(900));
      // The counter moves on as the "v" segment is written, so the invoices below refer to vehicle
      // - 1: the first car gets v1, the counter is then 2, and its invoices carry 1. A car has 0
      // to 3 invoices.
      line += G + "r" + rego + S + Models[pick(9)] + S + "CH" + std::to_string(pick(1000000)) + S + "20250101" + G +
              "v" + std::to_string(vehicle++);
      for (int d = pick(4); d > 0; d--)
        line += G + "i" + std::to_string(invoice++) + S + rego + S + "Service" + S + std::to_string(vehicle - 1) + S;
    }
    WriteRecord(f, line);
  }
  CloseDataFile(f);
}

// The time covers opening, reading and closing. A handle of 0 is taken as a failed open; like an
// empty file it leaves bytes at 0, which is reported after the clock has stopped.
double PlainReadMs() {
  auto t0 = Clock::now();
  int f = OpenDataFileForRead("Index");
  std::string line;
  size_t bytes = 0;
  while (f != 0 && DataFileHasMore(f)) {
    ReadRecord(f, line);
    bytes += line.size();
  }
  if (f != 0) CloseDataFile(f);
  double ms = Ms(Clock::now() - t0);
  if (bytes == 0) std::printf("(empty Index)\n");
  return ms;
}

// Shared between main and the scripted call through a void pointer: main sets start just before
// FindRecord, and TimeKeystrokes fills in the rest from inside the dialog.
struct Run {
  Clock::time_point start;
  double openMs = 0;
  int rows = 0;
  std::vector<double> keyMs;
  double worstKeyMs = 0;
};

// Inside the finder: types names character by character through the search box's procedure (as
// the keyboard does) and times each character until the selection is updated and painted.
void TimeKeystrokes(void* arg) {
  Run* run = static_cast<Run*>(arg);
  run->openMs = Ms(Clock::now() - run->start);
  plat::Hwnd dlg = plat::InnermostDialog();
  plat::Hwnd box = plat::GetDlgItem(dlg, 101), list = plat::GetDlgItem(dlg, 103);
  run->rows = plat::ListCount(list);
  // Work still queued from the opening is done here; otherwise the first key would be charged for
  // it.
  plat::ProcessPendingMessages();
  // These are 47 characters, so four rounds time 188 keys. "zzz" begins none of the generated
  // surnames and times a search without a match.
  const char* words[] = {"smith", "wilson", "robinson", "patel", "mitchell", "zzz", "kelly", "jackson"};
  for (int round = 0; round < 4; round++) {
    for (const char* w : words) {
      for (const char* p = w; *p; p++) {
        auto t0 = Clock::now();
        plat::SendMessage(box, plat::WM_CHAR, static_cast<unsigned char>(*p), 0);
        // Painting can still be queued when SendMessage returns, so the queue is emptied before
        // the clock stops.
        plat::ProcessPendingMessages();
        double ms = Ms(Clock::now() - t0);
        run->keyMs.push_back(ms);
        run->worstKeyMs = std::max(run->worstKeyMs, ms);
      }
      plat::SetDlgItemText(dlg, 101, "");
      plat::ProcessPendingMessages();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  // An empty variable counts as unset here, so it has to be overwritten; setenv with a last
  // argument of 0 would keep the empty value.
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string dir;
  bool scratch = argc < 2;
  if (scratch) {
    char tmpl[] = "/tmp/bench-finder-XXXXXX";
    dir = mkdtemp(tmpl);
  } else {
    dir = argv[1];
  }
  if (!plat::SetCurrentDirectory(dir)) {
    std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
    return 1;
  }
  if (scratch) {
    auto t0 = Clock::now();
    WriteGeneratedIndex(10000);
    std::printf("generated Index of 10000 clients in %.1f ms (%s)\n", Ms(Clock::now() - t0), dir.c_str());
  }
  InitUiMetrics();

  std::vector<double> reads, queries;
  int rows = 0;
  for (int i = 0; i < 5; i++) reads.push_back(PlainReadMs());
  for (int i = 0; i < 5; i++) {
    std::vector<std::string> out;
    std::string header, widths;
    auto t0 = Clock::now();
    rows = QueryIndex("n", 'n', out, header, widths);
    queries.push_back(Ms(Clock::now() - t0));
  }
  std::printf("plain read of Index (median of 5):           %8.2f ms\n", Median(reads));
  std::printf("QueryIndex clients by Last Name (median of 5): %6.2f ms, %d rows\n", Median(queries), rows);

  plat::uitest::SetStallTimeoutMs(0);
  std::vector<double> opens;
  Run run;
  for (int i = 0; i < 3; i++) {
    run = Run();
    // Both steps are queued before FindRecord, which holds control while the dialog is open: the
    // first times the keys, the second presses Escape to close it. As run is reset each time, the
    // key times and row count printed below are those of the third opening, while opens keeps all
    // three.
    plat::uitest::Call(TimeKeystrokes, &run, "Find Client");
    plat::uitest::PressKey(plat::VK_ESCAPE, false, false, "Find Client");
    std::string files, keys;
    run.start = Clock::now();
    FindRecord("n", files, keys, "Find Client", 0, 0);
    opens.push_back(run.openMs);
  }
  std::printf("open the client finder and fill its list (median of 3): %.2f ms, %d rows\n", Median(opens), run.rows);
  std::vector<double> sorted = run.keyMs;
  std::sort(sorted.begin(), sorted.end());
  // Multiplying before dividing keeps the integer index exact enough: 188 times give 17860 / 100 =
  // 178, the 179th smallest. It stays below the size of any list that is not empty.
  double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
  size_t over = 0;
  for (double ms : run.keyMs) over += ms >= 16.0;
  std::printf("typed character to updated selection: median %.3f ms, 95th percentile %.3f ms, worst %.3f ms over %zu keys;"
              " %zu at or over 16 ms (goal: under 16 ms)\n",
              Median(run.keyMs), p95, run.worstKeyMs, run.keyMs.size(), over);
  if (scratch) {
    // The program leaves the scratch directory before deleting it, and the error code keeps a
    // failed removal from throwing.
    chdir("/tmp");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
