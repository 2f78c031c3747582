// The ledger over a large "Ledger.wsd" (50,000 entries over 60 columns): opening an entry dialog,
// which names its columns from the category records, and building the column table, each against
// a plain read of the file; SaveLedgerEntry (replacing one entry, and appending one after the
// duplicate test) against the data-file layer's rewrite of the same file.
//   bench_ledger [data directory written by: gen_data <dir> 10 100 50000]
// Without an argument the data are written by the gen_data tool beside this program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_store.h"
#include "bench_support.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 9;

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 6; }

double PlainRead(size_t* count = nullptr) {
  auto t0 = Clock::now();
  int f = OpenDataFileForRead(LedgerFileName);
  std::string r;
  size_t n = 0;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    ++n;
  }
  CloseDataFile(f);
  if (count) *count = n;
  return Ms(Clock::now() - t0);
}

// The layer's rewrite of the whole file, changing nothing.
double LayerRewrite() {
  auto t0 = Clock::now();
  int in = 0, out = 0;
  if (OpenRewrite(LedgerFileName, false, in, out)) return -1;
  std::string r;
  while (DataFileHasMore(in)) {
    ReadRecord(in, r);
    WriteRecord(out, r);
  }
  CloseDataFile(in);
  CloseDataFile(out);
  CommitTempFile(LedgerFileName);
  return Ms(Clock::now() - t0);
}

Clock::time_point g_start;
double g_shownMs = 0;
void Shown(void*) { g_shownMs = Ms(Clock::now() - g_start); }

double OpenEntryDialog(const std::string& kind, const std::string& columns) {
  plat::uitest::Call(Shown, nullptr);
  plat::uitest::Click(2);
  g_start = Clock::now();
  EditLedgerEntryDialog(kind, columns, EntryModeNormal, "");
  return g_shownMs;
}

double ColumnTable() {
  auto t0 = Clock::now();
  std::vector<std::string> table;
  BuildColumnTable(table, ColumnTableActive);
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-ledger-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "a ledger of 50,000 entries over 60 columns", {"10", "100", "50000"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);

  size_t records = 0;
  PlainRead(&records);
  std::printf("%zu records, highest column ID %d\n", records, HighestColumnId());

  std::vector<double> dialog, table, plain;
  for (int i = 0; i < kRuns; ++i) {
    dialog.push_back(OpenEntryDialog("u", "17,58"));
    table.push_back(ColumnTable());
    plain.push_back(PlainRead());
  }
  double p = Median(plain);
  std::printf("plain read of Ledger.wsd %.2f ms\n", p);
  std::printf("entry dialog shown %.2f ms: ratio %.2f (goal <= 2)\n", Median(dialog), Median(dialog) / p);
  std::printf("column table built %.2f ms: ratio %.2f (goal <= 2)\n", Median(table), Median(table) / p);

  // One entry near the end replaced back and forth, and one appended and removed again.
  std::string last;
  {
    int f = OpenDataFileForRead(LedgerFileName);
    std::string r;
    while (DataFileHasMore(f)) {
      ReadRecord(f, r);
      if (IsTransferKind(r[0])) last = r;
    }
    CloseDataFile(f);
  }
  std::string changed = last + " ";
  std::vector<double> replace, append, rewrite;
  for (int i = 0; i < kRuns; ++i) {
    rewrite.push_back(LayerRewrite());
    auto t0 = Clock::now();
    SaveLedgerEntry(last, changed);
    replace.push_back(Ms(Clock::now() - t0));
    SaveLedgerEntry(changed, last);
    std::string added =
        "d20991231" + std::string(1, FieldSeparator) + "1.00" + FieldSeparator + "bench " + std::to_string(i);
    t0 = Clock::now();
    SaveLedgerEntry("", added);
    append.push_back(Ms(Clock::now() - t0));
    SaveLedgerEntry(added, "");
  }
  double w = Median(rewrite);
  std::printf("layer's rewrite of Ledger.wsd %.2f ms\n", w);
  std::printf("SaveLedgerEntry replacing %.2f ms: ratio %.2f (goal <= 2)\n", Median(replace), Median(replace) / w);
  std::printf("SaveLedgerEntry appending %.2f ms: ratio %.2f (goal <= 2)\n", Median(append), Median(append) / w);
  std::fflush(stdout);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
