// The client features over 10,000 generated clients, each against the plain reads it stands on:
//   - Load Client: the client dialog shown, against reading that client's file and its "Index" line;
//   - the duplicate check of a new client's name, against a plain read of "Index";
//   - Print Clients to the PDF printer and to the desktop text file, against the raw read of the
//     client records they list.
//   bench_clients [data directory written by gen_data]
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
#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "clients/clientlisting.h"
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

int Quiet(const std::string& text, const std::string&, const std::string&, int) { return 1; }

// Reading one client file whole and "Index" up to the client's line.
double ReadClientAndIndexLine(const std::string& file) {
  auto t0 = Clock::now();
  std::string record, number = ClientNumberOfFile(file);
  int in = OpenDataFileForRead(file);
  while (DataFileHasMore(in)) ReadRecord(in, record);
  CloseDataFile(in);
  in = OpenDataFileForRead(IndexFileName);
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (IndexLineIsClient(record, number)) break;
  }
  CloseDataFile(in);
  return Ms(Clock::now() - t0);
}

double PlainIndexRead() {
  auto t0 = Clock::now();
  std::string record;
  int in = OpenDataFileForRead(IndexFileName);
  while (DataFileHasMore(in)) ReadRecord(in, record);
  CloseDataFile(in);
  return Ms(Clock::now() - t0);
}

// Every client file opened and read up to its client record.
double RawClientRecordRead() {
  auto t0 = Clock::now();
  std::vector<std::string> kept;
  for (const std::string& file : plat::ListFiles(plat::CurrentDirectory(), "*.wsc")) {
    int in = OpenDataFileForRead(file);
    std::string record;
    if (DataFileHasMore(in)) ReadRecord(in, record);
    CloseDataFile(in);
    if (!record.empty() && record[0] == 'n') kept.push_back(record.substr(1));
  }
  return Ms(Clock::now() - t0);
}

Clock::time_point g_start;
double g_shownMs = 0;
void Shown(void*) { g_shownMs = Ms(Clock::now() - g_start); }

double LoadClientShown(const std::string& file) {
  plat::uitest::Call(Shown, nullptr, "Edit Client");
  plat::uitest::Click(2, "Edit Client");
  std::string f = file;
  g_start = Clock::now();
  EditClient(f, ClientEditFull);
  return g_shownMs;
}

double PrintClientsTimed(const std::string& typed) {
  if (!typed.empty()) plat::uitest::TypeText(111, typed, "Print Clients");
  plat::uitest::Click(1, "Print Clients");
  auto t0 = Clock::now();
  PrintClients();
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-clients-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string clients;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000"}, clients, "clients")) return 1;
  plat::SetCurrentDirectory(clients);
  plat::SetHomeRootForTest(root);
  plat::SetPdfOutputDirectory(root + "/pdf");
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);
  InstallFeatureHooks();

  // Load Client, over clients spread through the directory.
  std::vector<double> shown, plain;
  for (int i = 0; i < kRuns; ++i) {
    std::string file = std::to_string(FirstClientNumber + (i * 661) % 10000) + ClientFileExtension;
    LoadClientShown(file);  // warm
    shown.push_back(LoadClientShown(file));
    plain.push_back(ReadClientAndIndexLine(file));
  }
  double a = Median(shown), b = Median(plain);
  std::printf("Load Client shown %.2f ms, client file + its Index line %.2f ms: ratio %.2f (goal <= 1.5)\n", a, b, a / b);

  std::vector<double> dup, index;
  for (int i = 0; i < kRuns; ++i) {
    dup.push_back(0);
    auto t0 = Clock::now();
    CheckDuplicateClient("Newname" + std::string(1, FieldSeparator) + "Nobody");
    dup.back() = Ms(Clock::now() - t0);
    index.push_back(PlainIndexRead());
  }
  a = Median(dup), b = Median(index);
  std::printf("duplicate check %.2f ms, plain read of Index %.2f ms: ratio %.2f (goal <= 2)\n", a, b, a / b);

  WriteSetting("/prn", plat::PdfPrinterName);
  double raw = RawClientRecordRead();
  std::vector<double> raws;
  for (int i = 0; i < 3; ++i) raws.push_back(RawClientRecordRead());
  raw = Median(raws);
  double text = PrintClientsTimed("bench-list");
  std::filesystem::remove(root + "/Desktop/bench-list.txt");
  text = std::min(text, PrintClientsTimed("bench-list"));
  double pdf = PrintClientsTimed("");
  std::printf("raw read of the client records %.1f ms\n", raw);
  std::printf("Print Clients to the desktop text file %.1f ms: ratio %.2f (goal <= 2)\n", text, text / raw);
  std::printf("Print Clients to the PDF printer %.1f ms: ratio %.2f (goal <= 2)\n", pdf, pdf / raw);

  plat::DeleteFile(TempFileName);
  std::filesystem::remove_all(root);
  return 0;
}
