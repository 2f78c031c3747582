// Loading and saving a document in a big client file (a fleet account of 500 invoices of 20
// lines, written by the gen_data tool beside this program), each against the data-file layer's
// own work on the same file, in one run:
//   bench_documents
// - OpenDocument + LoadDocumentLines of the invoice stored last (the far end of the file)
//   against reading every record of the file through the layer; goal at most 2x.
// - SaveDocument of that invoice (with its index refresh) against the layer's rewrite of the
//   file (every record copied through the scratch file and committed); goal at most 2x.
// Each figure is the median of alternating runs.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/docstore.h"
#include "platform/files.h"
#include "platform/paths.h"

extern char** environ;

namespace {

using bench::Clock;
using bench::Median;
using bench::Run;
constexpr int kRuns = 21;
constexpr int kClients = 200;
constexpr int kFleetInvoices = 500;

int Quiet(const std::string& text, const std::string&, const std::string&, int) {
  std::fprintf(stderr, "message: %s\n", text.c_str());
  return 1;
}

template <typename F>
double TimeMs(F f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

size_t ReadThroughLayer(const std::string& file) {
  int in = OpenDataFileForRead(file);
  std::string record;
  size_t bytes = 0;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    bytes += record.size();
  }
  CloseDataFile(in);
  return bytes;
}

void RewriteThroughLayer(const std::string& file) {
  int in = 0, out = 0;
  if (OpenRewrite(file, true, in, out) != 0) return;
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (!record.empty()) WriteRecord(out, record);
  }
  CloseDataFile(in);
  CloseDataFile(out);
  CommitTempFile(file);
}

}  // namespace

int main() {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-documents-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  if (bench::RunGenerator({dir, std::to_string(kClients), "100", "0", std::to_string(kFleetInvoices)}) != 0) {
    std::fprintf(stderr, "gen_data failed\n");
    return 1;
  }
  plat::SetCurrentDirectory(dir);
  TempFileName = ChooseTempFileName();
  const std::string file = std::to_string(1000 + kClients) + ".wsc";

  // The invoice stored last, and the size of the file.
  std::string number;
  int documents = 0, lines = 0;
  {
    int in = OpenDataFileForRead(file);
    std::string r;
    while (DataFileHasMore(in)) {
      ReadRecord(in, r);
      if (!r.empty() && r[0] == 'i') {
        number = GetField(r, 2);
        ++documents;
        lines += static_cast<int>(std::count(r.begin(), r.end(), SegmentSeparator)) - 1;
      }
    }
    CloseDataFile(in);
  }
  std::printf("%s: %d invoices, %d lines, %lld bytes\n", file.c_str(), documents, lines,
              static_cast<long long>(plat::FileSize(file)));

  std::string header, notes, client, vehicle;
  DocumentLines docLines;
  auto open = [&] {
    header = number;
    vehicle.clear();
    if (OpenDocument(file, header, notes, docLines, client, vehicle) != DocumentOpened) std::exit(1);
    if (LoadDocumentLines(file, number, docLines) != 0) std::exit(1);
  };
  auto save = [&] {
    if (SaveDocument(file, header, notes, docLines, SaveWrite) != DocumentSaved) std::exit(1);
  };
  // After the first save the invoice stands second; the load measure wants it at the far end,
  // so loading is measured before any save.
  open();
  std::vector<double> read, load, rewrite, store;
  for (int i = 0; i < kRuns; ++i) {
    read.push_back(TimeMs([&] { ReadThroughLayer(file); }));
    load.push_back(TimeMs(open));
  }
  for (int i = 0; i < kRuns; ++i) {
    rewrite.push_back(TimeMs([&] { RewriteThroughLayer(file); }));
    store.push_back(TimeMs(save));
  }
  double r = Median(read), l = Median(load), w = Median(rewrite), s = Median(store);
  std::printf("read through the layer %.2f ms, OpenDocument + LoadDocumentLines %.2f ms: ratio %.2fx (goal <= 2x)\n",
              r, l, l / r);
  std::printf("rewrite through the layer %.2f ms, SaveDocument %.2f ms: ratio %.2fx (goal <= 2x)\n", w, s, s / w);
  plat::SetCurrentDirectory("/tmp");
  std::filesystem::remove_all(dir);
  return 0;
}
