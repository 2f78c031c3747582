// The six purchase-order searches over a large "Orders.wsd":
//   bench_orders <dir>     (a data directory written by: gen_data <dir> 200 100 0 0 0 0 20000)
// Each search (one read of the file, its rows built, reduced and sorted as the list shows them)
// against a plain read of the file through the data-file layer; then the whole command up to the
// list on the screen, for the record. Runs alternate, so that a busy machine slows both sides of
// a ratio alike; medians count.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "documents/purchaseorders.h"
#include "documents/suppliers.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

double PlainReadMs(size_t& records) {
  auto t0 = Clock::now();
  int f = OpenDataFileForRead(OrdersFileName);
  std::string record;
  records = 0;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    ++records;
  }
  CloseDataFile(f);
  return Ms(Clock::now() - t0);
}

struct Shown {
  Clock::time_point start;
  double ms = 0;
  int rows = 0;
};

void InsideList(void* arg) {
  Shown* s = static_cast<Shown*>(arg);
  s->ms = Ms(Clock::now() - s->start);
  s->rows = plat::ListCount(plat::GetDlgItem(plat::InnermostDialog(), 103));
}

const char* Names[] = {"by client", "by number", "by date", "by supplier", "outstanding by client",
                       "outstanding by number"};

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc < 2 || !plat::SetCurrentDirectory(argv[1])) {
    std::fprintf(stderr, "usage: bench_orders <dir written by gen_data <dir> 200 100 0 0 0 0 20000>\n");
    return 1;
  }
  TempFileName = ChooseTempFileName();
  InitUiMetrics();
  plat::uitest::SetStallTimeoutMs(0);

  // "bench_orders <dir> <mode>" repeats one search alone (for a profiler).
  if (argc >= 3) {
    int mode = std::atoi(argv[2]);
    size_t n = 0;
    for (int i = 0; i < 50; ++i) n += SearchPurchaseOrders(mode, "", "99999999").count();
    std::printf("%zu rows\n", n / 50);
    return 0;
  }
  const int runs = 7;
  size_t records = 0;
  std::vector<double> reads;
  std::vector<std::vector<double>> searches(6);
  std::vector<size_t> rows(6);
  for (int i = 0; i < runs; ++i) {
    for (int mode = 0; mode < 6; ++mode) {
      reads.push_back(PlainReadMs(records));
      auto t0 = Clock::now();
      PurchaseOrderRowTable r =
          mode == OrdersByDate ? SearchPurchaseOrders(mode, "", "99999999") : SearchPurchaseOrders(mode);
      searches[mode].push_back(Ms(Clock::now() - t0));
      rows[mode] = r.count();
    }
  }
  double read = Median(reads);
  std::printf("plain read of Orders.wsd, %zu records (median of %d):   %8.2f ms\n", records, runs * 6, read);
  for (int mode = 0; mode < 6; ++mode) {
    double s = Median(searches[mode]);
    std::printf("search %d %-22s %6zu rows (median of %d): %8.2f ms  = %.2fx the read (goal: at most 2x)\n", mode,
                Names[mode], rows[mode], runs, s, s / read);
  }

  // The whole command up to the list on the screen (the list control fills its rows too).
  for (int mode : {OrdersByNumber, OrdersByClient}) {
    std::vector<double> shown;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      Shown s;
      plat::uitest::Call(InsideList, &s, "Select Purchase Order");
      plat::uitest::PressKey(plat::VK_ESCAPE, false, false, "Select Purchase Order");
      s.start = Clock::now();
      SelectPurchaseOrder(mode);
      shown.push_back(s.ms);
      n = s.rows;
    }
    std::printf("list shown, search %d, %d rows (median of 3):            %8.2f ms  = %.2fx the read\n", mode, n,
                Median(shown), Median(shown) / read);
  }
  return 0;
}
