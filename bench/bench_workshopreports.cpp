// The workshop reports over the generated 10,000 clients, 50,000 ledger entries and a year of
// dockets, each as its command computes it before its window opens (progress window included),
// against a plain read of the files it reads (the listing of the client files included):
// Turnover of the fiscal year (the client files and "Docket.wsd"), Monthly Statistics of its last
// month (which reads everything up to it: "Ledger.wsd", the client files, "Docket.wsd") and
// Technicians Performance of the year ("Parts.wsd" and the client files).
//   bench_workshopreports [data directory written by: gen_data <dir> 10000 2000 50000 0 0 20]
// Without an argument the data are written by the gen_data tool beside this program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/ledger_store.h"
#include "accounts/workshop_reports.h"
#include "bench_support.h"
#include "core/datafile.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/dockets.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 5;
const std::string kStart = "20250701", kEnd = "20260630", kMonth = "202606";

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

void ReadAll(const std::string& name) {
  int f = OpenDataFileForRead(name);
  std::string r;
  while (DataFileHasMore(f)) ReadRecord(f, r);
  CloseDataFile(f);
}

double PlainRead(bool ledger, bool dockets, bool parts) {
  auto t0 = Clock::now();
  if (ledger) ReadAll(LedgerFileName);
  if (parts) ReadAll(CatalogueFileName);
  for (const std::string& file : plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern)) ReadAll(file);
  if (dockets) ReadAll(DocketFileName);
  return Ms(Clock::now() - t0);
}

double Turnover(size_t* rows = nullptr) {
  auto t0 = Clock::now();
  TurnoverRows t;
  ComputeTurnover(t, kStart, kEnd);
  double ms = Ms(Clock::now() - t0);
  if (rows) *rows = t.rows.size();
  return ms;
}

double Statistics(MonthlyFigures* out = nullptr) {
  auto t0 = Clock::now();
  MonthlyFigures f;
  ComputeMonthlyStatistics(f, kMonth);
  double ms = Ms(Clock::now() - t0);
  if (out) *out = f;
  return ms;
}

double Technicians(size_t* count = nullptr) {
  auto t0 = Clock::now();
  std::vector<std::string> techs = ReadTechnicians();
  TechnicianRows t;
  ComputeTechnicianPerformance(t, techs, kStart, kEnd);
  double ms = Ms(Clock::now() - t0);
  if (count) *count = techs.size();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-workshop-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients, a ledger of 50,000 entries and a year of dockets", {"10000", "2000", "50000", "0", "0", "20"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();

  size_t rows = 0, techs = 0;
  MonthlyFigures f;
  Turnover(&rows);
  Statistics(&f);
  Technicians(&techs);
  std::printf("turnover rows %zu; %s: bank %.2f, cash %.2f, turnover %.2f, hours %.2f; %zu technicians\n", rows,
              kMonth.c_str(), f.bank, f.cash, f.turnover, f.hours, techs);

  std::vector<double> turnover, statistics, technicians, readTurnover, readStatistics, readTechnicians;
  for (int i = 0; i < kRuns; ++i) {
    readTurnover.push_back(PlainRead(false, true, false));
    turnover.push_back(Turnover());
    readStatistics.push_back(PlainRead(true, true, false));
    statistics.push_back(Statistics());
    readTechnicians.push_back(PlainRead(false, false, true));
    technicians.push_back(Technicians());
  }
  auto report = [](const char* what, const std::vector<double>& t, const char* files, const std::vector<double>& r) {
    std::printf("%s %.2f ms, plain read of %s %.2f ms: ratio %.2f (goal <= 2)\n", what, Median(t), files, Median(r),
                Median(t) / Median(r));
  };
  report("Turnover for a year", turnover, "the client files and Docket.wsd", readTurnover);
  report("Monthly Statistics", statistics, "Ledger.wsd, the client files and Docket.wsd", readStatistics);
  report("Technicians Performance for a year", technicians, "Parts.wsd and the client files", readTechnicians);
  std::fflush(stdout);
  plat::DeleteFile(TempFileName);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
