// Record files against plain line files: reading and unscrambling a 50 MB record file against
// reading the same lines without the scrambler, and scrambling and writing it against writing
// them plain. Run by hand: ./bench_datafile (the two lines at the end give each ratio on its
// own; the runs of a pair alternate, so a busy machine slows both sides alike).
#include <benchmark/benchmark.h>
#include <stdlib.h>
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

template <typename F>
double TimeMs(F f) {
  auto a = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

struct Pair {
  double subject, reference;
};

// Runs the subject and its reference in turn; the medians of each.
template <typename S, typename R>
Pair Alternate(int runs, S subject, R reference) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(TimeMs(subject));
    b.push_back(TimeMs(reference));
  }
  return {Median(a), Median(b)};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Prepare();
  benchmark::RunSpecifiedBenchmarks();
  // Each ratio against its plain counterpart in the same run.
  WriteRecords();
  WritePlain();
  Pair read = Alternate(15, [] { benchmark::DoNotOptimize(ReadRecords()); }, [] { benchmark::DoNotOptimize(ReadPlain()); });
  Pair write = Alternate(7, WriteRecords, WritePlain);
  std::printf("read:  record file (read + unscramble) %.1f ms, plain lines %.1f ms, ratio %.2fx (goal <= 1.3x)\n",
              read.subject, read.reference, read.subject / read.reference);
  std::printf("write: record file (scramble + write) %.1f ms, plain lines %.1f ms, ratio %.2fx\n", write.subject,
              write.reference, write.subject / write.reference);
  benchmark::Shutdown();
  std::filesystem::current_path("/tmp");
  std::filesystem::remove_all(g_dir);
  return 0;
}
