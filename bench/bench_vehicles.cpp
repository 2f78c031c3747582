// Vehicle History and History by Date over 10,000 generated clients, from the call to the list
// shown, against a plain read of "Index" plus the client files that hold the vehicle's invoices.
//   bench_vehicles [data directory written by gen_data]
// Without an argument the clients are written by the gen_data tool beside this program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clients/clientfile.h"
#include "clients/vehiclehistory.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "shell/featurehooks.h"
#include "ui/metrics.h"

extern char** environ;

namespace {

using bench::Clock;
using bench::Ms;
using bench::Median;
using bench::Run;
constexpr int kRuns = 15;

// Answers 1 at once without showing anything, so a message from the code being timed cannot stall
// an unattended run.
int Quiet(const std::string& text, const std::string&, const std::string&, int) { return 1; }

// The yardstick for the ratios: Index once, then the given client files in order, with opening and
// closing inside the measured time.
double ReadFiles(const std::vector<std::string>& files) {
  auto t0 = Clock::now();
  std::string record;
  int in = OpenDataFileForRead(IndexFileName);
  while (DataFileHasMore(in)) ReadRecord(in, record);
  CloseDataFile(in);
  for (const std::string& file : files) {
    in = OpenDataFileForRead(file);
    while (DataFileHasMore(in)) ReadRecord(in, record);
    CloseDataFile(in);
  }
  return Ms(Clock::now() - t0);
}

Clock::time_point g_start;
double g_shownMs = 0;
// Runs while the dialog is up and stops the clock that g_start began, so the time the dialog takes
// to close is not counted.
void Shown(void*) { g_shownMs = Ms(Clock::now() - g_start); }

double HistoryShown(const std::string& file, const std::string& rego) {
  // Both steps must be queued before the dialog opens, because ShowVehicleHistory returns only
  // after it is closed: first the time is taken, then button 2 closes it.
  plat::uitest::Call(Shown, nullptr, "Vehicle Service History");
  plat::uitest::Click(2, "Vehicle Service History");
  g_start = Clock::now();
  ShowVehicleHistory(file, rego);
  return g_shownMs;
}

double ByDateShown(const std::string& file, const std::string& rego) {
  plat::uitest::Call(Shown, nullptr, "Vehicle Invoice History");
  plat::uitest::Click(2, "Vehicle Invoice History");
  g_start = Clock::now();
  // An empty start and an end of eight nines lie below and above every yyyymmdd date, so the whole
  // history is listed.
  ShowVehicleInvoicesInPeriod(file, rego, "", "99999999");
  return g_shownMs;
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-vehicles-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string clients;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000"}, clients, "clients")) return 1;
  // The client files and Index are opened by bare name, so this must come before the first read.
  plat::SetCurrentDirectory(clients);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);
  InstallFeatureHooks();

  std::vector<double> history, byDate, plain, collect;
  int tried = 0;
  // Steps of 397 spread the sample over the files. As 397 shares no factor with 10000, the 1000
  // tries never meet a client twice: k = 1 gives offset 397, k = 26 gives 10322 % 10000 = 322.
  for (int k = 0; history.size() < kRuns && k < 1000; ++k) {
    std::string file = std::to_string(FirstClientNumber + (k * 397) % 10000) + ClientFileExtension;
    std::vector<std::string> rows = ClientVehicleRows(file);
    if (rows.empty()) continue;
    std::string rego = GetField(rows[0], 1);
    std::vector<std::string> files = VehicleInvoiceFiles(VehicleNumberOfRego(file, rego));
    ++tried;
    // A vehicle without invoices would leave only Index in the plain read and distort the ratio.
    if (files.empty()) continue;
    HistoryShown(file, rego);  // warm
    history.push_back(HistoryShown(file, rego));
    byDate.push_back(ByDateShown(file, rego));
    plain.push_back(ReadFiles(files));
    // The number is looked up again inside the timed span, so this figure covers finding the
    // vehicle as well as reading its invoices.
    auto t0 = Clock::now();
    CollectVehicleInvoices(VehicleNumberOfRego(file, rego));
    collect.push_back(Ms(Clock::now() - t0));
  }
  double h = Median(history), d = Median(byDate), p = Median(plain);
  std::printf("%zu vehicles with invoices\n", history.size());
  std::printf("Vehicle History shown %.2f ms, Index + the vehicle's client files %.2f ms: ratio %.2f (goal <= 2)\n", h,
              p, h / p);
  std::printf("History by Date shown %.2f ms: ratio %.2f (goal <= 2)\n", d, d / p);
  double c = Median(collect);
  std::printf("of which finding and reading the invoices %.2f ms: ratio %.2f; the dialog the rest\n", c, c / p);
  plat::DeleteFile(TempFileName);
  // Root is the temporary directory made above, so a data directory named on the command line is
  // left alone.
  std::filesystem::remove_all(root);
  return 0;
}
