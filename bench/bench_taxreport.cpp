// The GST report of a fiscal year over the generated 10,000 clients, 50,000 ledger entries and a
// year of dockets: the figures, the column and tax-adjustment pages and the full-report file, as
// the command makes them before its dialog opens (progress window included), against a plain
// read of the files it reads ("Ledger.wsd", every client file, "Docket.wsd", the listing of the
// client files included).
//   bench_taxreport [data directory written by: gen_data <dir> 10000 100 50000 0 0 20]
// Without an argument the data are written by the gen_data tool beside this program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/ledger_store.h"
#include "accounts/taxreport.h"
#include "bench_support.h"
#include "core/datafile.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/tax.h"
#include "documents/dockets.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 7;
const std::string kStart = "20250701", kEnd = "20260630";

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

size_t ReadAll(const std::string& name) {
  int f = OpenDataFileForRead(name);
  std::string r;
  size_t n = 0;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    ++n;
  }
  CloseDataFile(f);
  return n;
}

double PlainRead(size_t* records = nullptr) {
  auto t0 = Clock::now();
  size_t n = ReadAll(LedgerFileName);
  for (const std::string& file : plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern)) n += ReadAll(file);
  n += ReadAll(DocketFileName);
  double ms = Ms(Clock::now() - t0);
  if (records) *records = n;
  return ms;
}

double Report(TaxSummary* out = nullptr) {
  auto t0 = Clock::now();
  TaxSummary s;
  ComputeTaxSummary(s, kStart, kEnd);
  std::vector<std::string> records = TaxFullReportRecords(s, TaxReportPageHeading(kStart, kEnd), 60);
  int f = OpenDataFileForWrite("G" + TempFileName);
  for (const std::string& r : records) WritePrintLine(f, r);
  CloseDataFile(f);
  double ms = Ms(Clock::now() - t0);
  plat::DeleteFile("G" + TempFileName);
  if (out) *out = s;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-taxreport-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients, a ledger of 50,000 entries and a year of dockets", {"10000", "100", "50000", "0", "0", "20"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();

  TaxSummary s;
  Report(&s);
  size_t records = 0;
  PlainRead(&records);
  std::printf("%zu records read; %s to %s: sales %.2f, tax %.2f, acquisitions %.2f, tax %.2f, payable %.2f, "
              "%zu tax adjustments\n",
              records, kStart.c_str(), kEnd.c_str(), s.sales, s.salesTax, s.acquisitions, s.acquisitionsTax,
              s.TaxPayable(), s.adjustmentRows.size());

  std::vector<double> report, plain;
  for (int i = 0; i < kRuns; ++i) {
    plain.push_back(PlainRead());
    report.push_back(Report());
  }
  std::printf("GST report for a year %.2f ms, plain read of Ledger.wsd, the client files and Docket.wsd %.2f ms: "
              "ratio %.2f (goal <= 2)\n",
              Median(report), Median(plain), Median(report) / Median(plain));
  std::fflush(stdout);
  plat::DeleteFile(TempFileName);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
