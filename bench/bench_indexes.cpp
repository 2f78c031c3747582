// Index rebuild and update against plain reading and copying of the same files:
//   bench_indexes <dir>     (a data directory written by: gen_data <dir> 10000)
// Prints the best of several runs of each and the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

template <typename F>
double BestMs(int runs, F f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, ms);
  }
  return best;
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

// The copy an update has to make anyway: every record of each index file through the reader
// and writer into the scratch file, then the commit.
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

void CopyIndexFilesRaw() {
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName}) {
    std::filesystem::copy_file(f, std::string(f) + ".copy", std::filesystem::copy_options::overwrite_existing);
  }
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
  long long bytes = 0;
  double readMs = BestMs(5, [&] { bytes = ReadEveryRecord(files); });
  double rebuildMs = BestMs(5, [] { RebuildIndexes(); });
  std::printf("clients: %zu, record bytes read: %lld\n", files.size(), bytes);
  std::printf("read every client file:   %9.2f ms\n", readMs);
  std::printf("RebuildIndexes:           %9.2f ms   ratio %.2f (goal <= 2)\n", rebuildMs, rebuildMs / readMs);

  long long indexBytes = plat::FileSize(IndexFileName) + plat::FileSize(PaymentIndexFileName) +
                         plat::FileSize(PartIndexFileName);
  std::string one = files[files.size() / 2];
  double copyMs = BestMs(9, CopyIndexFilesThroughLayer);
  double rawMs = BestMs(9, CopyIndexFilesRaw);
  double updateMs = BestMs(9, [&] { UpdateClientIndexes(one); });
  std::printf("index files: %lld bytes\n", indexBytes);
  std::printf("copy index files (layer): %9.2f ms\n", copyMs);
  std::printf("copy index files (bytes): %9.2f ms\n", rawMs);
  std::printf("UpdateClientIndexes:      %9.2f ms   ratio %.2f vs layer copy, %.2f vs byte copy (goal <= 3)\n",
              updateMs, updateMs / copyMs, updateMs / rawMs);
  for (const char* f : {IndexFileName, PaymentIndexFileName, PartIndexFileName}) plat::DeleteFile(std::string(f) + ".copy");
  plat::DeleteFile(TempFileName);
  return 0;
}
