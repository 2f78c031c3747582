// Record files against plain line files: reading and unscrambling a 50 MB record file against
// reading the same lines without the scrambler, and scrambling and writing it against writing
// them plain. Run by hand: ./bench_datafile (the lines at the end give each ratio on its own:
// medians of many pairs of runs, each side first in every other pair, after a warming run of
// each, so that a busy machine and the caches treat both sides alike;
// --benchmark_filter=NONE skips the library's own runs).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/record.h"
#include "platform/files.h"

namespace {

using bench::Median;

constexpr size_t kTotalBytes = 50u << 20;

std::string g_dir;
std::vector<std::string> g_records;  // as the program holds them
std::vector<std::string> g_lines;    // the same records as stored (scrambled)

void Prepare() {
  if (!g_records.empty()) return;
  char tmpl[] = "/tmp/bvbench-XXXXXX";
  g_dir = mkdtemp(tmpl);
  std::filesystem::current_path(g_dir);
  std::mt19937 rng(42);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.-/";
  size_t total = 0;
  while (total < kTotalBytes) {
    std::string r = "n";
    size_t fields = 4 + rng() % 20;
    for (size_t f = 0; f < fields; ++f) {
      size_t len = rng() % 24;
      for (size_t i = 0; i < len; ++i) r += alphabet[rng() % alphabet.size()];
      r += (f + 1 == fields) ? 'x' : (rng() % 8 ? FieldSeparator : SegmentSeparator);
    }
    total += r.size() + 2;
    g_lines.push_back(ScrambleRecord(r));
    g_records.push_back(std::move(r));
  }
}

void WriteRecords() {
  int f = OpenDataFileForWrite("Records.wsd");
  for (const auto& r : g_records) WriteRecord(f, r);
  CloseDataFile(f);
}

size_t ReadRecords() {
  int f = OpenDataFileForRead("Records.wsd");
  size_t bytes = 0;
  std::string r;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    bytes += r.size();
  }
  CloseDataFile(f);
  return bytes;
}

void WritePlain() {
  int fd = -1;
  plat::OpenExclusiveWrite("Plain.txt", &fd);
  std::string line;
  for (const auto& l : g_lines) {
    line.assign(l);
    line += "\r\n";
    plat::WriteBytes(fd, line);
  }
  plat::CloseFile(fd);
}

size_t ReadPlain() {
  int fd = -1;
  plat::OpenShared("Plain.txt", &fd);
  size_t bytes = 0;
  std::string l;
  while (plat::ReadLine(fd, l)) bytes += l.size();
  plat::CloseFile(fd);
  return bytes;
}

void BM_RecordFileWrite(benchmark::State& state) {
  Prepare();
  for (auto _ : state) WriteRecords();
  state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void BM_RecordFileRead(benchmark::State& state) {
  Prepare();
  WriteRecords();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRecords());
  state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void BM_PlainLineWrite(benchmark::State& state) {
  Prepare();
  for (auto _ : state) WritePlain();
  state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void BM_PlainLineRead(benchmark::State& state) {
  Prepare();
  WritePlain();
  for (auto _ : state) benchmark::DoNotOptimize(ReadPlain());
  state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

BENCHMARK(BM_RecordFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

// One run's wall time and the CPU time of this thread, both in ms. The CPU time leaves out the
// time the run spent waiting for a core, which on a shared machine is most of the noise.
struct Timing {
  double wall, cpu;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename F>
Timing Time(F f) {
  double c = ThreadCpuMs();
  auto a = bench::Clock::now();
  f();
  return {bench::Ms(bench::Clock::now() - a), ThreadCpuMs() - c};
}

struct Pair {
  Timing subject, reference;
  double pairRatio;  // the median of each pair's own ratio (wall time)
};

// Runs the subject and its reference in pairs, the one first in one pair and the other in the
// next, after a run of each to warm the page cache and the caches alike; the medians of each.
template <typename S, typename R>
Pair Alternate(int pairs, S subject, R reference) {
  subject();
  reference();
  std::vector<double> sw, sc, rw, rc, ratio;
  for (int i = 0; i < pairs; ++i) {
    Timing s, r;
    if (i % 2 == 0) {
      s = Time(subject);
      r = Time(reference);
    } else {
      r = Time(reference);
      s = Time(subject);
    }
    sw.push_back(s.wall);
    sc.push_back(s.cpu);
    rw.push_back(r.wall);
    rc.push_back(r.cpu);
    ratio.push_back(s.wall / r.wall);
  }
  return {{Median(sw), Median(sc)}, {Median(rw), Median(rc)}, Median(ratio)};
}

void Report(const char* what, const char* subject, const Pair& p, const char* goal) {
  std::printf("%s: %s %.1f ms, plain lines %.1f ms, ratio %.2fx%s\n", what, subject, p.subject.wall,
              p.reference.wall, p.subject.wall / p.reference.wall, goal);
  std::printf("       (pair by pair %.2fx; CPU time %.1f ms against %.1f ms, %.2fx)\n", p.pairRatio, p.subject.cpu,
              p.reference.cpu, p.subject.cpu / p.reference.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Prepare();
  benchmark::RunSpecifiedBenchmarks();
  // Each ratio against its plain counterpart in the same run.
  WriteRecords();
  WritePlain();
  Pair read = Alternate(41, [] { benchmark::DoNotOptimize(ReadRecords()); }, [] { benchmark::DoNotOptimize(ReadPlain()); });
  Pair write = Alternate(11, WriteRecords, WritePlain);
  Report("read ", "record file (read + unscramble)", read, " (goal <= 1.3x)");
  Report("write", "record file (scramble + write)", write, "");
  benchmark::Shutdown();
  std::filesystem::current_path("/tmp");
  std::filesystem::remove_all(g_dir);
  return 0;
}
