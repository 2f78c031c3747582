// The HTML of e-mailed documents: a 200-line invoice and a statement of 300 rows, each written
// to its file in the private mail folder, against the 20 ms each may take.
//   bench_emaildocs [data directory written by: gen_data <dir> 200 2000]
// Without an argument the data are written by the gen_data tool beside this program. The
// generated catalogue gives the invoice's lines; the busiest generated client gets a month of
// 300 transactions (invoices and payments) added to its file for the statement.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/email_html.h"
#include "accounts/statements.h"
#include "bench_support.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kRuns = 15;
constexpr double kBudgetMs = 20;

int Quiet(const std::string&, const std::string&, const std::string&, int) { return 1; }

// Fields go in from index 1, as GetField counts them, so the array has one slot more than the list
// and slot 0 stays unset.
std::string Join(const std::vector<std::string>& fields) {
  FieldArray f(fields.size() + 1);
  for (size_t i = 0; i < fields.size(); ++i) f[i + 1] = fields[i];
  return JoinRecord(f);
}

// 200 lines from the generated catalogue, every tenth a labour line, with their totals.
DocumentLines InvoiceLines(double& sum) {
  // Slot 0 is a placeholder, so lines.size() is the number of the line about to be added and the
  // real count is one less. A catalogue with fewer than 200 parts gives a shorter invoice.
  DocumentLines lines(1);
  sum = 0;
  ForEachRecord("Parts.wsd", [&](const std::string& r) {
    if (lines.size() > 200) return false;
    bool labour = lines.size() % 10 == 0;
    std::string price = GetField(r, 4).empty() ? "12.50" : GetField(r, 4);
    std::string qty = labour ? "1.5" : std::to_string(1 + lines.size() % 4);
    double total = LeadingValue(price) * LeadingValue(qty);
    sum += total;
    lines.push_back(Join({labour ? "l" : "p", GetField(r, 2), GetField(r, 3) + " & fittings", price, "ea", qty, "",
                          FormatMoney(total)}));
    return true;
  });
  return lines;
}

// Size in bytes stands in for the number of transactions. Of two equal files the first listed
// wins, and the result is empty when there is no client file with anything in it.
std::string BiggestClient() {
  std::string best;
  std::uintmax_t most = 0;
  for (const std::string& file : plat::ListFiles(".", "*.wsc")) {
    std::uintmax_t size = std::filesystem::file_size(file);
    if (size > most) {
      most = size;
      best = file;
    }
  }
  return best;
}

// 150 invoices and 150 payments in March 2026 appended to the client's file.
bool AddBusyMonth(const std::string& file) {
  // The old records are copied first, so the new ones stand at the end. Both files are closed
  // before the commit puts the scratch file in place of the client's.
  int in = -1, out = -1;
  if (OpenRewrite(file, true, in, out) != 0) return false;
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    WriteRecord(out, record);
  }
  CloseDataFile(in);
  for (int k = 0; k < 150; ++k) {
    char day[12];
    // Days run from 01 to 28 and start over, so each date is a real one: k = 27 gives 20260328 and
    // k = 28 gives 20260301 again.
    std::snprintf(day, sizeof day, "202603%02d", 1 + k % 28);
    // Numbers 800000 to 800149 stay clear of the 800999 that main gives its own invoice. The
    // separator ends the header with no lines after it. Each pair leaves 110.00 - 55.00 = 55.00
    // unpaid, 8,250.00 over the month.
    WriteRecord(out, Join({std::string("i") + day, std::to_string(800000 + k), "BUSY1", "Service", "110.00", "10.00", "",
                           "", "ORD" + std::to_string(k)}) +
                         SegmentSeparator);
    WriteRecord(out, Join({std::string("p") + day, "EFT", "", "", "", "", "55.00", "Part payment"}));
  }
  CloseDataFile(out);
  return CommitTempFile(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-emaildocs-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string dir;
  if (!bench::GeneratedData(root, argc, argv, "200 clients", {"200", "2000"}, dir)) return 1;
  plat::SetCurrentDirectory(dir);
  plat::SetHomeRootForTest(root);
  plat::SetPrivateFolderRootForTest(root);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  if (ReadSetting("cpy").empty())
    WriteSetting("cpy", Join({"Brenvale Motors", "Service & Repairs", "1 Workshop Rd", "Penrith NSW 2750", "",
                              "02 4700 0000", "02 4700 0001", "", "12 345 678 901"}));

  const std::string file = BiggestClient();
  if (file.empty() || !AddBusyMonth(file)) {
    std::fprintf(stderr, "no client file to add the month to\n");
    return 1;
  }
  // This and the aged balance below are read with the added month already in the file.
  const std::string client = ReadClientRecord(file);
  double sum = 0;
  DocumentLines lines = InvoiceLines(sum);
  const double tax = sum / 10;
  const std::string header = Join({"i20260315", "800999", "BUSY1", "Service", FormatMoney(sum + tax), FormatMoney(tax),
                                   "", "120,000", "PO-BENCH"});
  const std::string notes = "Brakes checked & adjusted.\r\nRotate the tyres at the next service, <5 mm tread left.";
  PrintOptions options;
  options.showCodes = true;

  std::vector<double> invoice, statement;
  size_t invoiceBytes = 0, statementRows = 0;
  // Day 99 sorts after every real day of March, so no transaction of the month is later than this
  // date. The value has three segments: the balance, the date, and the message as two fields.
  const std::string values = ClientAgedBalance(file, "20260399") + SegmentSeparator + "20260399" + SegmentSeparator +
                             "Thank you" + FieldSeparator + "Please pay within 14 days";
  // Round 0 warms up both paths and is not recorded, which leaves kRuns samples of each. An empty
  // path means no file was written and ends the program. Deleting the files is not timed.
  for (int i = 0; i <= kRuns; ++i) {
    auto t0 = Clock::now();
    std::string html = DocumentEmailHtml(header, notes, lines, client, "", options);
    std::string path = WriteEmailHtmlFile(html);
    double ms = Ms(Clock::now() - t0);
    invoiceBytes = html.size();
    if (path.empty()) return 1;
    plat::DeleteFile(path);
    if (i > 0) invoice.push_back(ms);

    t0 = Clock::now();
    // The invoice's parts are ready in memory, but the statement gets only a file name and these
    // values, so reading the client's records falls inside the timed part.
    path = WriteStatementHtml(file, values);
    ms = Ms(Clock::now() - t0);
    if (path.empty()) return 1;
    plat::DeleteFile(path);
    if (i > 0) statement.push_back(ms);
  }
  std::vector<std::string> rows;
  BuildStatementLines(file, "202603", rows);
  statementRows = rows.size();

  std::printf("invoice of %zu lines (%zu bytes) as HTML, written: %.3f ms; budget %.0f ms: ratio %.3f (goal < 1)\n",
              lines.size() - 1, invoiceBytes, Median(invoice), kBudgetMs, Median(invoice) / kBudgetMs);
  std::printf("statement of %zu rows (%s) read, built and written: %.3f ms; budget %.0f ms: ratio %.3f (goal < 1)\n",
              statementRows, file.c_str(), Median(statement), kBudgetMs, Median(statement) / kBudgetMs);
  std::fflush(stdout);
  plat::DeleteFile(TempFileName);
  if (argc <= 1) std::filesystem::remove_all(root);
  return 0;
}
