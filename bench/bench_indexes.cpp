// Index rebuild and update against plain reading and copying of the same files:
//   bench_indexes <dir>     (a data directory written by: gen_data <dir> 10000)
// Runs alternate, so that a busy machine slows both sides of a ratio alike: the rebuild's
// ratio is of medians, the index update's of the best run of each.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

template <typename F>
double TimeMs(F f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

long long ReadEveryRecord(const std::vector<std::string>& files) {
  long long bytes = 0;
  std::string record;
  for (const std::string& f : files) {
    int in = OpenDataFileForRead(f);
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      bytes += record.size();
    }
    CloseDataFile(in);
  }
  return bytes;
}

// The copy a program makes of a record file: every record through the reader and writer into
// the scratch file, then the commit.
void CopyIndexFilesThroughLayer() {
  std::string record;
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName}) {
    int in = OpenDataFileForRead(f);
    int out = OpenDataFileForWrite(TempFileName);
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (!record.empty()) WriteRecord(out, record);
    }
    CloseDataFile(in);
    CloseDataFile(out);
    CommitTempFile(f);
  }
}

// A byte copy made safe as a commit makes it: onto the disk, then renamed into place.
void CopyIndexFilesDurable() {
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName}) {
    std::string to = std::string(f) + ".copy";
    std::filesystem::copy_file(f, to + ".new", std::filesystem::copy_options::overwrite_existing);
    int fd = ::open((to + ".new").c_str(), O_RDONLY);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
    std::rename((to + ".new").c_str(), to.c_str());
  }
}

void CopyIndexFilesRaw() {
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName})
    std::filesystem::copy_file(f, std::string(f) + ".copy", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !plat::SetCurrentDirectory(argv[1])) {
    std::fprintf(stderr, "usage: bench_indexes <dir>   (after: gen_data <dir> 10000)\n");
    return 2;
  }
  std::vector<std::string> files = plat::ListFiles(".", "*.wsc");
  if (files.empty()) {
    std::fprintf(stderr, "bench_indexes: no client files in %s\n", argv[1]);
    return 1;
  }
  TempFileName = ChooseTempFileName();

  // The rebuild against reading every record: a run of each first, so that both find the files
  // in the page cache; then pairs, the one first in one pair and the other in the next; medians.
  long long bytes = ReadEveryRecord(files);
  RebuildIndexes();
  std::vector<double> reads, rebuilds, lists, ratios;
  for (int i = 0; i < 15; ++i) {
    double read = 0, rebuild = 0;
    if (i % 2 == 0) {
      read = TimeMs([&] { bytes = ReadEveryRecord(files); });
      rebuild = TimeMs([] { RebuildIndexes(); });
    } else {
      rebuild = TimeMs([] { RebuildIndexes(); });
      read = TimeMs([&] { bytes = ReadEveryRecord(files); });
    }
    reads.push_back(read);
    rebuilds.push_back(rebuild);
    ratios.push_back(rebuild / read);
    lists.push_back(TimeMs([] { plat::ListFiles(".", "*.wsc"); }));
  }
  double readMs = bench::Median(reads), rebuildMs = bench::Median(rebuilds);
  std::printf("clients: %zu, record bytes read: %lld\n", files.size(), bytes);
  std::printf("read every client file:   %9.2f ms (median of %zu)\n", readMs, reads.size());
  std::printf("RebuildIndexes:           %9.2f ms   ratio %.2f, pair by pair %.2f (goal <= 1.5); listing the files "
              "takes %.2f ms of it\n",
              rebuildMs, rebuildMs / readMs, bench::Median(ratios), bench::Median(lists));

  long long indexBytes = plat::FileSize(IndexFileName) + plat::FileSize(PaymentIndexFileName) +
                         plat::FileSize(PartIndexFileName);
  std::string one = files[files.size() / 2];
  double copyMs = 1e300, rawMs = 1e300, durableMs = 1e300, updateMs = 1e300;
  for (int i = 0; i < 11; ++i) {
    copyMs = std::min(copyMs, TimeMs(CopyIndexFilesThroughLayer));
    rawMs = std::min(rawMs, TimeMs(CopyIndexFilesRaw));
    durableMs = std::min(durableMs, TimeMs(CopyIndexFilesDurable));
    updateMs = std::min(updateMs, TimeMs([&] { UpdateClientIndexes(one); }));
  }
  std::printf("index files: %lld bytes\n", indexBytes);
  std::printf("copy index files (records through the layer, with commit): %9.2f ms\n", copyMs);
  std::printf("copy index files (bytes, no commit):                       %9.2f ms\n", rawMs);
  std::printf("copy index files (bytes, synced and renamed):              %9.2f ms\n", durableMs);
  std::printf("UpdateClientIndexes:      %9.2f ms   ratio %.2f vs the record copy, %.2f vs the synced byte copy, "
              "%.2f vs the plain byte copy (goal <= 3)\n",
              updateMs, updateMs / copyMs, updateMs / durableMs, updateMs / rawMs);
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName}) plat::DeleteFile(std::string(f) + ".copy");
  plat::DeleteFile(TempFileName);
  return 0;
}
