// Backup and Restore of a data directory of 10,000 generated clients, each against the standard
// tool doing the like work on the same data, in one run:
//   bench_backup [data directory written by gen_data]
// - Backup to a folder on the same disk against `zip -q -6` of the same data files (goal <= 1.5);
// - Restore of that backup against `unzip -o -q` of the zip archive of the same files over a copy
//   of them (goal <= 2).
// Run it under QT_QPA_PLATFORM=offscreen or on a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/message.h"
#include "core/tax.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "shell/backup.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 3;

int Quiet(const std::string& text, const std::string& buttons, const std::string&, int) {
  if (text != "Backup completed" && text != "Restore completed") std::fprintf(stderr, "message: %s\n", text.c_str());
  return buttons.find('y') != std::string::npos ? 6 : 1;
}

double Timed(const std::vector<std::string>& args) {
  auto t0 = Clock::now();
  if (bench::RunTool(args) != 0) std::fprintf(stderr, "%s failed\n", args[0].c_str());
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-backup-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string data;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000"}, data, "clients")) return 1;
  std::string drive = root + "/drive", out = root + "/unzipped";
  std::filesystem::create_directories(drive);
  plat::SetCurrentDirectory(data);
  plat::SetHomeRootForTest(root);
  plat::SetDrivesForTest({{'E', drive, plat::DriveFixed, 0}});
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);

  std::vector<double> backup, zip, restore, unzip;
  for (int i = 0; i < kRuns; ++i) {
    plat::uitest::Click(1, "Select Drive for Backup");
    auto t0 = Clock::now();
    if (!Backup()) std::fprintf(stderr, "backup failed\n");
    backup.push_back(Ms(Clock::now() - t0));

    std::filesystem::remove(root + "/ref.zip");
    zip.push_back(Timed({"sh", "-c", "cd '" + data + "' && zip -q -6 '" + root + "/ref.zip' *.wsc *.wsd *.wst"}));

    SetDataChangedFlag("");
    bench::RunTool({"sync"});
    plat::uitest::Click(1, "Select Drive for Restore");
    t0 = Clock::now();
    Restore();
    restore.push_back(Ms(Clock::now() - t0));

    // Like the restore, the unzip replaces files that are there already (freeing their blocks is
    // a good part of either's time on this disk).
    std::filesystem::remove_all(out);
    bench::RunTool({"cp", "-r", data, out});
    bench::RunTool({"sync"});
    unzip.push_back(Timed({"unzip", "-o", "-q", root + "/ref.zip", "-d", out}));
    std::filesystem::permissions(drive + "/BVauto.bkp", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  double b = Median(backup), z = Median(zip), r = Median(restore), u = Median(unzip);
  std::printf("Backup %.0f ms, zip -q -6 of the same files %.0f ms: ratio %.2f (goal <= 1.5)\n", b, z, b / z);
  std::printf("Restore %.0f ms, unzip -q of the same files' archive %.0f ms: ratio %.2f (goal <= 2)\n", r, u, r / u);
  std::filesystem::remove_all(root);
  return 0;
}
