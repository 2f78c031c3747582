// The reminders due at start-up against a plain read of the file they are built from:
//   bench_reminders [data directory]
// Without an argument it generates 10,000 clients (tools/gen_data) into a scratch directory.
// The files the list opens are counted by watching the data directory.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clients/reminders.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "platform/paths.h"

namespace {

long long PlainRead() {
  long long bytes = 0;
  std::string record;
  int in = OpenDataFileForRead(IndexFileName);
  while (in != 0 && DataFileHasMore(in)) {
    ReadRecord(in, record);
    bytes += record.size();
  }
  if (in != 0) CloseDataFile(in);
  return bytes;
}

// The names of the files opened in the directory while fn runs.
template <typename F>
std::set<std::string> FilesOpened(F fn) {
  std::set<std::string> names;
  int fd = inotify_init1(IN_NONBLOCK);
  if (fd < 0) return names;
  inotify_add_watch(fd, ".", IN_OPEN);
  fn();
  alignas(inotify_event) char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len > 0) names.insert(e->name);
      p += sizeof(inotify_event) + e->len;
    }
  }
  close(fd);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (argc >= 2) {
    dir = argv[1];
  } else {
    dir = (std::filesystem::temp_directory_path() / ("bench_reminders." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    std::printf("generating 10,000 clients in %s ...\n", dir.c_str());
    if (bench::RunGenerator({dir, "10000"}) != 0) {
      std::fprintf(stderr, "bench_reminders: the generator failed\n");
      return 1;
    }
  }
  if (!plat::SetCurrentDirectory(dir)) {
    std::fprintf(stderr, "usage: bench_reminders [data directory]\n");
    return 2;
  }
  std::string today = TodayYmd();
  size_t rows = 0;
  long long bytes = 0;
  double readMs = 1e300, listMs = 1e300;
  // Alternate runs, so a busy machine slows both sides alike; the best of each counts.
  for (int i = 0; i < 9; ++i) {
    auto t0 = bench::Clock::now();
    bytes = PlainRead();
    readMs = std::min(readMs, bench::Ms(bench::Clock::now() - t0));
    t0 = bench::Clock::now();
    rows = BuildReminderRows(RemindersDueAlone, "", "", today).size();
    listMs = std::min(listMs, bench::Ms(bench::Clock::now() - t0));
  }
  std::set<std::string> opened = FilesOpened([&] { BuildReminderRows(RemindersDueAlone, "", "", today); });
  std::printf("\"Index\": %lld record bytes; reminders due today (rows): %zu\n", bytes, rows);
  std::printf("plain read of \"Index\":         %8.2f ms\n", readMs);
  std::printf("reminders due at start-up:     %8.2f ms   ratio %.2f (goal <= 2)\n", listMs, listMs / readMs);
  std::printf("files opened by the list: %zu", opened.size());
  for (const std::string& n : opened) std::printf(" \"%s\"", n.c_str());
  std::printf("\n");
  if (argc < 2) std::filesystem::remove_all(dir);
  return 0;
}
