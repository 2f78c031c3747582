// Outstanding Debtors over 10,000 generated clients against a plain read of every client file
// it reads, and one statement built and printed to the PDF printer.
//   bench_statements [data directory written by: gen_data <dir> 10000 100]
// Without an argument the data are written by the gen_data tool beside this program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/outstanding_accounts.h"
#include "accounts/statements.h"
#include "bench_support.h"
#include "clients/accountfigures.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 7;

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

// Every client file listed and read record by record, as the debtors list reads them.
double PlainRead() {
  auto t0 = Clock::now();
  std::string record;
  for (const std::string& file : plat::ListFiles(".", "*.wsc")) {
    int in = OpenDataFileForRead(file);
    while (DataFileHasMore(in)) ReadRecord(in, record);
    CloseDataFile(in);
  }
  return Ms(Clock::now() - t0);
}

double Debtors(size_t* count = nullptr, double* total = nullptr) {
  auto t0 = Clock::now();
  std::vector<std::string> rows;
  double sum = 0;
  OutstandingDebtorRows(TodayYmd(), rows, sum);
  double ms = Ms(Clock::now() - t0);
  if (count) *count = rows.size();
  if (total) *total = sum;
  return ms;
}

// The client with the most records of its file: the longest statement the data hold.
std::string BusiestClient() {
  std::string best;
  size_t most = 0;
  for (const std::string& file : plat::ListFiles(".", "*.wsc")) {
    size_t size = std::filesystem::file_size(file);
    if (size > most) {
      most = size;
      best = file;
    }
  }
  return best;
}

// The month of the client's latest invoice, so the statement has lines.
std::string BusiestMonth(const std::string& file) {
  std::string month;
  ReadEveryRecord(file, [&](const std::string& r) {
    if (r[0] == 'i' && r.size() > 7 && r.substr(1, 6) > month) month = r.substr(1, 6);
  });
  return month.empty() ? PreviousMonth() : month;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-statements-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000", "100"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  plat::SetPdfOutputDirectory(root + "/pdf");
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  WriteSetting("/prn", plat::PdfPrinterName);

  size_t debtors = 0;
  double owed = 0;
  Debtors(&debtors, &owed);  // warm
  PlainRead();
  std::vector<double> list, read;
  for (int i = 0; i < kRuns; ++i) {
    read.push_back(PlainRead());
    list.push_back(Debtors());
  }
  std::printf("Outstanding Debtors (%zu debtors, %.2f owed) %.2f ms, plain read of the client files %.2f ms: "
              "ratio %.2f (goal <= 2)\n",
              debtors, owed, Median(list), Median(read), Median(list) / Median(read));

  std::string file = BusiestClient(), month = BusiestMonth(file), date = month + "99";
  std::vector<std::string> lines;
  BuildStatementLines(file, month, lines);
  std::vector<double> printed;
  for (int i = 0; i < kRuns + 1; ++i) {
    auto t0 = Clock::now();
    PrintStatement(file, ClientAgedBalance(file, date), date, "Thank you for your business.", TempFileName + "s");
    double ms = Ms(Clock::now() - t0);
    if (i > 0) printed.push_back(ms);  // the first loads the fonts
  }
  std::printf("one statement (%s, %s, %zu lines) built and printed to PDF: %.2f ms (goal < 200 ms), %s\n",
              file.c_str(), month.c_str(), lines.size(), Median(printed), plat::LastPdfOutputFile().c_str());
  std::fflush(stdout);
  plat::DeleteFile(TempFileName);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
