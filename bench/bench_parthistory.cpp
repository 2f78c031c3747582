// Part history and the inventory window over generated data:
//   bench_parthistory [data directory written by: gen_data <dir> 10000 20000 50000]
// Without an argument the data are written by the gen_data tool beside this program (10,000
// clients, 20,000 catalogue items, 5,000 dockets).
// - the part history of one code for a year (2025), from the call to the rows sorted, and to
//   the window shown (the period typed in its dialog on the way), against a plain read of "ParIndex" and the client files it names;
// - the inventory window from the call to the window shown with every stocked item (goal: under
//   200 ms), against a plain read of "Parts.wsd".
// Runs alternate, so that a busy machine slows both sides of a ratio alike; medians count.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/inventory.h"
#include "documents/parthistory.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/featurehooks.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 9;

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

void ReadWhole(const std::string& name) {
  std::string record;
  int in = OpenDataFileForRead(name);
  while (DataFileHasMore(in)) ReadRecord(in, record);
  CloseDataFile(in);
}

// "ParIndex" read whole, then every client file it names for the item, record by record.
double PlainReadMs(const std::vector<std::string>& files) {
  auto t0 = Clock::now();
  ReadWhole(PartIndexFileName);
  for (const std::string& file : files) ReadWhole(file);
  return Ms(Clock::now() - t0);
}

Clock::time_point g_start;
double g_shownMs = 0;
int g_rows = 0;
void Shown(void*) {
  g_shownMs = Ms(Clock::now() - g_start);
  plat::Hwnd dlg = plat::InnermostDialog();
  plat::Hwnd list = plat::GetDlgItem(dlg, 102);
  if (!list) list = plat::GetDlgItem(dlg, 103);
  g_rows = list ? plat::ListCount(list) : 0;
}

const char* kRange = "Date Range - Part History";

// The scan's progress window is titled as the history window is: the clock stops at the window
// with the list, and only that one is quit.
void HistoryShown(void*) {
  plat::Hwnd dlg = plat::InnermostDialog();
  if (!plat::GetDlgItem(dlg, 102)) {
    plat::uitest::Call(HistoryShown, nullptr, "Part History");
    return;
  }
  Shown(nullptr);
  plat::uitest::Click(2, "Part History");
}

double HistoryShownMs(const std::string& record) {
  namespace ut = plat::uitest;
  ut::TypeText(101, "1/1/2025", kRange);
  ut::TypeText(102, "31/12/2025", kRange);
  ut::Click(1, kRange);
  ut::Call(HistoryShown, nullptr, "Part History");
  g_start = Clock::now();
  ShowPartHistory(record);
  return g_shownMs;
}

double InventoryShownMs(const std::string& title) {
  plat::uitest::Call(Shown, nullptr, title);
  plat::uitest::Click(2, title);
  g_start = Clock::now();
  ShowInventory("");
  return g_shownMs;
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-parthistory-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients, 20,000 catalogue items and 5,000 dockets", {"10000", "20000", "50000"}, dir)) return 1;
  if (!plat::SetCurrentDirectory(dir)) {
    std::fprintf(stderr, "bench_parthistory: cannot use %s\n", dir.c_str());
    return 1;
  }
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);
  InstallFeatureHooks();

  // The generator's oil filter: on the invoices of many clients and on dockets.
  const std::string record = "p" + std::string(1, FieldSeparator) + "OF123" + FieldSeparator + "Oil filter";
  std::string list;
  int count = FindClientFilesUsingPart(list, record);
  std::vector<std::string> numbers, files;
  SplitOn(list, ',', numbers);
  for (const std::string& n : numbers) files.push_back(ClientFileOfNumber(n));

  std::vector<double> plain, scans, shown;
  std::vector<std::string> rows;
  CollectPartHistory(record, "20250101", "20251231", rows);  // warm
  for (int i = 0; i < kRuns; ++i) {
    plain.push_back(PlainReadMs(files));
    auto t0 = Clock::now();
    CollectPartHistory(record, "20250101", "20251231", rows);
    scans.push_back(Ms(Clock::now() - t0));
    shown.push_back(HistoryShownMs(record));
  }
  double p = Median(plain), s = Median(scans), w = Median(shown);
  std::printf("part history of OF123 for 2025: %d client files named by ParIndex, %zu rows\n", count, rows.size());
  std::printf("plain read of ParIndex and those files (median of %d):  %8.2f ms\n", kRuns, p);
  std::printf("the history's rows (median of %d):                      %8.2f ms  = %.2fx the read (goal: at most 2x)\n",
              kRuns, s, s / p);
  std::printf("the command, its period typed, to the window shown:      %8.2f ms  = %.2fx the read\n", w, w / p);

  std::string today = TodayYmd();
  const std::string title = "Inventory as of " + FormatDate(today, 6);
  std::vector<double> reads, opens;
  InventoryShownMs(title);  // warm
  int shownRows = g_rows;
  for (int i = 0; i < kRuns; ++i) {
    auto t0 = Clock::now();
    ReadWhole(CatalogueFileName);
    reads.push_back(Ms(Clock::now() - t0));
    opens.push_back(InventoryShownMs(title));
  }
  double r = Median(reads), o = Median(opens);
  std::printf("plain read of Parts.wsd (median of %d):                  %8.2f ms\n", kRuns, r);
  std::printf("inventory window shown, %d stocked items (median):    %8.2f ms  = %.2fx the read (goal: under 200 ms)\n",
              shownRows, o, o / r);
  plat::DeleteFile(TempFileName);
  std::filesystem::remove_all(root);
  return 0;
}
