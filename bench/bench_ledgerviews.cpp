// The column views and Income / Expenditure over the generated ledger of 50,000 entries and
// 10,000 clients: the BANK and CASH statements of a year as the column view builds and orders
// them, and Income / Expenditure of a year, each against a plain read of the files it reads
// ("Ledger.wsd" and "Payment" for BANK, those and "Docket.wsd" for CASH, "Ledger.wsd" alone for
// Income / Expenditure).
//   bench_ledgerviews [data directory written by: gen_data <dir> 10000 100 50000]
// Without an argument the data are written by the gen_data tool beside this program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/ledger_columnview.h"
#include "accounts/ledger_incomeexpenditure.h"
#include "accounts/ledger_statement.h"
#include "accounts/ledger_store.h"
#include "bench_support.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/tax.h"
#include "platform/paths.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 9;
const std::string kStart = "20250101", kEnd = "20251231";

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

size_t ReadAll(const char* name) {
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

double PlainRead(const std::vector<const char*>& files) {
  auto t0 = Clock::now();
  for (const char* f : files) ReadAll(f);
  return Ms(Clock::now() - t0);
}

double ColumnView(const std::string& id, size_t* count = nullptr) {
  auto t0 = Clock::now();
  std::vector<std::string> rows;
  BuildColumnStatement(id, kStart, kEnd, rows, StatementView);
  OrderColumnViewRows(rows, true, true);
  double ms = Ms(Clock::now() - t0);
  if (count) *count = rows.size();
  return ms;
}

double IncomeExpenditure(double* expenditure = nullptr) {
  auto t0 = Clock::now();
  IncomeExpenditureFigures f = ComputeIncomeExpenditureOfLedger(kStart, kEnd);
  double ms = Ms(Clock::now() - t0);
  if (expenditure) *expenditure = f.expenditure;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-ledgerviews-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients and a ledger of 50,000 entries", {"10000", "100", "50000"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();

  size_t bankRows = 0, cashRows = 0;
  double spent = 0;
  ColumnView(BankColumnId, &bankRows);
  ColumnView(CashColumnId, &cashRows);
  IncomeExpenditure(&spent);
  std::printf("%zu ledger records, %zu lines of Payment, %zu dockets; %s to %s: %zu BANK rows, %zu CASH rows, "
              "expenditure %.2f\n",
              ReadAll(LedgerFileName), ReadAll(PaymentIndexFileName), ReadAll(DocketFileName), kStart.c_str(),
              kEnd.c_str(), bankRows, cashRows, spent);

  std::vector<double> bank, cash, ie, readBank, readCash, readLedger;
  for (int i = 0; i < kRuns; ++i) {
    readBank.push_back(PlainRead({LedgerFileName, PaymentIndexFileName}));
    bank.push_back(ColumnView(BankColumnId));
    readCash.push_back(PlainRead({LedgerFileName, PaymentIndexFileName, DocketFileName}));
    cash.push_back(ColumnView(CashColumnId));
    readLedger.push_back(PlainRead({LedgerFileName}));
    ie.push_back(IncomeExpenditure());
  }
  auto report = [](const char* what, const std::vector<double>& t, const char* files, const std::vector<double>& r) {
    std::printf("%s %.2f ms, plain read of %s %.2f ms: ratio %.2f (goal <= 2)\n", what, Median(t), files, Median(r),
                Median(t) / Median(r));
  };
  report("BANK column view for a year", bank, "Ledger.wsd and Payment", readBank);
  report("CASH column view for a year", cash, "Ledger.wsd, Payment and Docket.wsd", readCash);
  report("Income / Expenditure for a year", ie, "Ledger.wsd", readLedger);
  std::fflush(stdout);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
