// Document printing over 10,000 generated clients:
// - the invoice register for one year (the scan of every client file and the sort), against a plain
//   read of the files it reads (every record of every client file);
// - a batch of 100 invoices to the PDF printer (PrintInvoices: loading, the print files, the
//   print dates saved), against the print engine alone on the same 100 print files.
//   bench_docprint [data directory written by gen_data]
// Without an argument the clients are written by the gen_data tool beside this program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/inuse.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/docprint.h"
#include "documents/docstore.h"
#include "documents/invoiceregister.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "print/printengine.h"
#include "shell/featurehooks.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 7;
constexpr int kBatch = 100;

int Quiet(const std::string& text, const std::string&, const std::string&, int) {
  if (getenv("BENCH_VERBOSE")) std::printf("message: %s\n", text.c_str());
  return 1;
}

double PlainRead(const std::vector<std::string>& files) {
  auto t0 = Clock::now();
  std::string record;
  for (const std::string& file : files) {
    int in = OpenDataFileForRead(file);
    while (DataFileHasMore(in)) ReadRecord(in, record);
    CloseDataFile(in);
  }
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-docprint-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string clients;
  if (!bench::GeneratedData(root, argc, argv, "10,000 clients", {"10000"}, clients, "clients")) return 1;
  plat::SetCurrentDirectory(clients);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  InstallFeatureHooks();
  SetShowMessageHandler(Quiet);

  // The register for the year 2025.
  std::vector<std::string> files = RegisterClientFiles();
  std::vector<double> scan, plain;
  std::vector<std::string> rows;
  PlainRead(files);  // warm the page cache
  for (int run = 0; run < kRuns; ++run) {
    plain.push_back(PlainRead(files));
    auto t0 = Clock::now();
    CollectInvoiceRegister(RegisterClientFiles(), "20250101", "20251231", rows);
    scan.push_back(Ms(Clock::now() - t0));
  }
  double p = Median(plain), s = Median(scan);
  std::printf("%zu client files, %zu invoices in 2025\n", files.size(), rows.size());
  std::printf("Invoice Register scan %.1f ms, plain read of every client file %.1f ms: ratio %.2f (goal <= 2)\n", s,
              p, s / p);

  // 100 invoices of the register, each in its own client file, to the PDF printer.
  std::string pdf = root + "/pdf";
  plat::MakeDirectory(pdf);
  plat::SetPdfOutputDirectory(pdf);
  WriteSetting("/prn", plat::PdfPrinterName);
  std::string clientFiles, numbers;
  std::vector<std::string> batchFiles, batchNumbers;
  const size_t stride = std::max<size_t>(1, rows.size() / kBatch);
  for (size_t i = 0; i < rows.size() && static_cast<int>(batchFiles.size()) < kBatch; i += stride) {
    const std::string& r = rows[i];
    batchFiles.push_back(r.substr(r.find(SegmentSeparator) + 1));
    batchNumbers.push_back(GetField(r, 2));
  }
  for (size_t i = 0; i < batchFiles.size(); ++i) {
    clientFiles += (i ? std::string(1, FieldSeparator) : "") + batchFiles[i];
    numbers += (i ? std::string(1, FieldSeparator) : "") + batchNumbers[i];
  }
  // The same documents' print files, written once for the engine's own run.
  int capacity = 0, width = 0;
  GetPrintPageMetrics(10, capacity, width);
  std::vector<std::string> printFiles;
  for (size_t i = 0; i < batchFiles.size(); ++i) {
    std::string header = batchNumbers[i], notes, client, vehicle;
    DocumentLines lines;
    OpenDocument(batchFiles[i], header, notes, lines, client, vehicle);
    std::string name = "bench" + std::to_string(i) + ".prn";
    WriteDocumentPrintFile(name, header, notes, lines, client, vehicle, PrintOptions(), capacity, width);
    printFiles.push_back(name);
  }
  std::vector<double> batch, engine;
  for (int run = 0; run < 3; ++run) {
    auto t0 = Clock::now();
    for (const std::string& f : printFiles) PrintDocumentFile(f, "");
    engine.push_back(Ms(Clock::now() - t0));
    plat::uitest::Click(1, "Print Options");
    t0 = Clock::now();
    int result = PrintInvoices(clientFiles, numbers);
    batch.push_back(Ms(Clock::now() - t0));
    if (result != InvoicesPrinted) std::printf("the batch printed not every invoice (%d)\n", result);
  }
  // Where a document's time goes, once over the batch.
  double tOpen = 0, tMetrics = 0, tWrite = 0, tPrint = 0, tSave = 0, tLock = 0, tIndex = 0, tDates = 0;
  for (size_t i = 0; i < batchFiles.size(); ++i) {
    std::string header = batchNumbers[i], notes, client, vehicle;
    DocumentLines lines;
    auto t = Clock::now();
    OpenDocument(batchFiles[i], header, notes, lines, client, vehicle);
    tOpen += Ms(Clock::now() - t);
    t = Clock::now();
    CheckNetworkLock("Tax Invoice", batchNumbers[i]);
    tLock += Ms(Clock::now() - t);
    t = Clock::now();
    GetPrintPageMetrics(10, capacity, width);
    tMetrics += Ms(Clock::now() - t);
    t = Clock::now();
    WriteDocumentPrintFile(TempFileName, header, notes, lines, client, vehicle, PrintOptions(), capacity, width);
    tWrite += Ms(Clock::now() - t);
    t = Clock::now();
    PrintDocumentFile(TempFileName, "");
    tPrint += Ms(Clock::now() - t);
    t = Clock::now();
    SaveDocument(batchFiles[i], header, notes, lines, SaveWrite);
    tSave += Ms(Clock::now() - t);
    t = Clock::now();
    UpdateClientIndexes(batchFiles[i]);
    tIndex += Ms(Clock::now() - t);
    t = Clock::now();
    RecordPrintDates(batchFiles[i], {batchNumbers[i]});
    tDates += Ms(Clock::now() - t);
  }
  std::printf("an index update alone %.2f ms, the print date written in place %.2f ms\n", tIndex / kBatch,
              tDates / kBatch);
  std::printf("per invoice: open %.2f, in-use check %.2f, page metrics %.2f, print file %.2f, engine %.2f, save %.2f ms\n",
              tOpen / kBatch, tLock / kBatch, tMetrics / kBatch, tWrite / kBatch, tPrint / kBatch, tSave / kBatch);
  double b = Median(batch), e = Median(engine);
  std::printf("%zu invoices: PrintInvoices %.0f ms, the engine on the same print files %.0f ms: ratio %.2f (goal <= 2)\n",
              batchFiles.size(), b, e, b / e);
  std::printf("per invoice: %.1f ms against %.1f ms\n", b / batchFiles.size(), e / batchFiles.size());

  for (const std::string& f : printFiles) plat::DeleteFile(f);
  plat::DeleteFile(TempFileName);
  std::filesystem::remove_all(root);
  return 0;
}
