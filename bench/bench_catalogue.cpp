// The catalogue over a large "Parts.wsd":
//   bench_catalogue <dir>     (a data directory written by: gen_data <dir> 10 20000)
// - opening the catalogue chooser and filling its list, against a plain read of the file;
// - a typed character in the chooser's search box until the selection is updated;
// - the stock movement of a 30-line document, against the data-file layer's rewrite of the file
//   (every record read and written through the scratch file, then the commit).
// Runs alternate, so that a busy machine slows both sides of a ratio alike; medians count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "documents/stock.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Median;

// The count starts again at 0 on each call, so after several runs the caller holds the records of
// one pass, not a sum.
double PlainReadMs(size_t& records) {
  auto t0 = Clock::now();
  int f = OpenDataFileForRead(CatalogueFileName);
  std::string line;
  records = 0;
  while (DataFileHasMore(f)) {
    ReadRecord(f, line);
    ++records;
  }
  CloseDataFile(f);
  return Ms(Clock::now() - t0);
}

// Copies the records unchanged, so the file keeps its contents and the run can be repeated. Both
// handles are closed before the commit puts the scratch file in place. A true result from
// OpenRewrite ends the run with 0 ms.
double LayerRewriteMs() {
  auto t0 = Clock::now();
  int in = 0, out = 0;
  if (OpenRewrite(CatalogueFileName, true, in, out)) return 0;
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    WriteRecord(out, record);
  }
  CloseDataFile(in);
  CloseDataFile(out);
  CommitTempFile(CatalogueFileName);
  return Ms(Clock::now() - t0);
}

// One opening of the chooser, handed by pointer to InsideChooser, which fills it before
// SelectCatalogueItem returns. It must therefore outlive that call.
struct Run {
  Clock::time_point start;
  double openMs = 0;
  int rows = 0;
  std::vector<double> keyMs;
  bool typeKeys = false;
};

void InsideChooser(void* arg) {
  Run* run = static_cast<Run*>(arg);
  // Taken first, so that finding the controls and counting the rows don't add to the opening time.
  run->openMs = Ms(Clock::now() - run->start);
  plat::Hwnd dlg = plat::InnermostDialog();
  plat::Hwnd box = plat::GetDlgItem(dlg, 101), list = plat::GetDlgItem(dlg, 103);
  run->rows = plat::ListCount(list);
  if (!run->typeKeys) return;
  // Works off what the opening left in the queue, or the first key would be charged for it.
  plat::ProcessPendingMessages();
  // The words hold 30 characters, so three rounds give 90 timed keys.
  const char* words[] = {"ab0", "zz19", "lab00", "qq", "mx1", "sub0", "c*9", "yz0001"};
  for (int round = 0; round < 3; round++) {
    for (const char* w : words) {
      for (const char* p = w; *p; p++) {
        auto t0 = Clock::now();
        // The cast keeps a character above 127 from turning negative. The timed span also takes in
        // the messages the key leaves pending, so work put off to the queue is counted.
        plat::SendMessage(box, plat::WM_CHAR, static_cast<unsigned char>(*p), 0);
        plat::ProcessPendingMessages();
        run->keyMs.push_back(Ms(Clock::now() - t0));
      }
      // Empties the box outside the timed span, so the next word starts a new search instead of
      // extending the last one.
      plat::SetDlgItemText(dlg, 101, "");
      plat::ProcessPendingMessages();
    }
  }
}

// Queues the measuring step and then Escape before the call, since the call doesn't return until
// the chooser is closed. The clock starts last, to leave the queueing out.
double OpenChooserMs(const std::string& mode, Run& run) {
  plat::uitest::Call(InsideChooser, &run, "Select Part");
  plat::uitest::PressKey(plat::VK_ESCAPE, false, false, "Select Part");
  std::string buttons = "x";
  run.start = Clock::now();
  SelectCatalogueItem(mode, buttons, 0);
  return run.openMs;
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc < 2 || !plat::SetCurrentDirectory(argv[1])) {
    std::fprintf(stderr, "usage: bench_catalogue <dir written by gen_data <dir> 10 20000>\n");
    return 1;
  }
  TempFileName = ChooseTempFileName();
  InitUiMetrics();
  plat::uitest::SetStallTimeoutMs(0);

  size_t records = 0;
  std::vector<double> reads, opensC, opensM;
  int rowsC = 0, rowsM = 0;
  for (int i = 0; i < 5; i++) {
    reads.push_back(PlainReadMs(records));
    // A fresh Run leaves typeKeys false, so these openings are measured without typing.
    Run c;
    opensC.push_back(OpenChooserMs("c", c));
    rowsC = c.rows;
    Run m;
    opensM.push_back(OpenChooserMs("m", m));
    rowsM = m.rows;
  }
  double read = Median(reads), openC = Median(opensC), openM = Median(opensM);
  std::printf("plain read of Parts.wsd, %zu records (median of 5):     %8.2f ms\n", records, read);
  std::printf("open the chooser, every item, %d rows (median of 5):  %8.2f ms  = %.2fx the read (goal: under 100 ms, at most 2x)\n",
              rowsC, openC, openC / read);
  std::printf("open the chooser, model parts, %d rows (median of 5): %8.2f ms  = %.2fx the read\n", rowsM, openM,
              openM / read);

  // Typing gets an opening of its own; its opening time is dropped and the key times are used.
  Run keys;
  keys.typeKeys = true;
  OpenChooserMs("c", keys);
  std::vector<double> sorted = keys.keyMs;
  std::sort(sorted.begin(), sorted.end());
  size_t over = 0;
  // The comparison adds 1 or 0, so a key of exactly 16.0 ms counts as over.
  for (double ms : keys.keyMs) over += ms >= 16.0;
  std::printf("typed character to updated selection over %d rows: median %.3f ms, worst %.3f ms over %zu keys;"
              " %zu at or over 16 ms (goal: under 16 ms)\n",
              keys.rows, Median(keys.keyMs), sorted.empty() ? 0 : sorted.back(), sorted.size(), over);

  // Thirty lines of stocked and unstocked items spread over the file.
  std::vector<std::string> all;
  {
    int f = OpenDataFileForRead(CatalogueFileName);
    std::string r;
    while (DataFileHasMore(f)) {
      ReadRecord(f, r);
      all.push_back(r);
    }
    CloseDataFile(f);
  }
  std::vector<std::string> lines, before;
  for (size_t i = 0; i < 30 && !all.empty(); ++i) {
    // The stride spreads the picks: with 20,000 records they are 0, 7919, 15838, then 23757 -
    // 20000 = 3757. As 7919 is prime and doesn't divide 20,000, the thirty are distinct there; a
    // smaller file may repeat some. The empty check in the loop condition guards the modulo.
    const std::string& r = all[(i * 7919) % all.size()];
    std::string key = GetField(r, 1) + FieldSeparator + GetField(r, 2);
    // The two key fields are followed by three empty ones, which puts the quantity in the sixth
    // field. With 2 here and 1 in the earlier state, each line moves the stock by one.
    lines.push_back(key + FieldSeparator + FieldSeparator + FieldSeparator + FieldSeparator + "2");
    before.push_back(key + FieldSeparator + FieldSeparator + FieldSeparator + FieldSeparator + "1");
  }
  std::vector<double> rewrites, moves;
  for (int i = 0; i < 7; i++) {
    rewrites.push_back(LayerRewriteMs());
    // The clock covers the forward movement alone. The reverse one runs untimed, so the next round
    // starts from the same stock, and the rewrite timed just before gives each movement a
    // neighbour under like load.
    auto t0 = Clock::now();
    MoveStock(lines, before, "o", nullptr);
    moves.push_back(Ms(Clock::now() - t0));
    MoveStock(before, lines, "o", nullptr);  // puts the stock back
  }
  double rewrite = Median(rewrites), move = Median(moves);
  std::printf("data-file layer's rewrite of Parts.wsd (median of 7):  %8.2f ms\n", rewrite);
  std::printf("stock movement of a 30-line document (median of 7):    %8.2f ms  = %.2fx the rewrite (goal: at most 2x)\n",
              move, move / rewrite);
  return 0;
}
