// A mailing of one letter to 1,000 generated clients on the PDF printer, against printing the
// same merged letters as one print file, in one run:
//   bench_letters [data directory written by gen_data]
// The goal is a ratio of at most 2. Run it under QT_QPA_PLATFORM=offscreen or on a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clients/letters.h"
#include "core/datafile.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "print/printengine.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Ms;

int Quiet(const std::string& text, const std::string& buttons, const std::string&, int) {
  std::fprintf(stderr, "message: %s\n", text.c_str());
  return buttons.find('y') != std::string::npos ? 6 : 1;
}

const char* const kLetter =
    "Dear %f,\r\n\r\nOur records show that your vehicle is due for its next service. Please call the "
    "workshop to make a booking at a time that suits you.\r\n\r\nYours faithfully,\r\n\r\nThe Service Manager";

}  // namespace

int main(int argc, char** argv) {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-letters-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string data = argc > 1 ? argv[1] : root + "/clients";
  if (argc <= 1) {
    if (bench::RunGenerator({data, "1000"}) != 0) return 1;
  }
  plat::SetCurrentDirectory(data);
  plat::SetHomeRootForTest(root);
  plat::SetPdfOutputDirectory(root + "/pdf");
  WriteSetting("/prn", plat::PdfPrinterName);
  TempFileName = ChooseTempFileName();
  LoadTaxLabels();
  InitUiMetrics();
  SetShowMessageHandler(Quiet);
  std::vector<std::string> files;
  for (int n = FirstClientNumber; n < FirstClientNumber + 1000; ++n)
    files.push_back(std::to_string(n) + ClientFileExtension);

  // The mailing: a later letter of a batch each (the first asks only the date).
  LetterBatchDate = "26 / 12 / 2026";
  auto t0 = Clock::now();
  for (std::string& f : files) SubstituteLetterFields(f, "", kLetter, 2);
  double mailing = Ms(Clock::now() - t0);

  // The same letters merged, wrapped and written into one print file, printed as one job.
  int lines = 0, width = 0;
  GetPrintPageMetrics(12, lines, width);
  t0 = Clock::now();
  int out = OpenDataFileForWrite(TempFileName);
  for (const std::string& f : files) {
    std::vector<std::string> v(10);
    v[1] = LetterBatchDate;
    FillLetterFields(v, f, "");
    FieldArray wrapped;
    WrapTextForPrinter(MergeLetterText(std::string(kLetter), v), wrapped, width, 12, false);
    WritePrintLine(out, PdLetterhead() + PdFont(11));
    for (size_t i = 1; i < wrapped.size(); ++i)
      WritePrintLine(out, (i == 1 ? PdRight(97) + v[1] + PdNewLine() + PdNewLine() : std::string()) + wrapped[i]);
    WritePrintLine(out, PdPageEnd(0));
  }
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, "");
  double single = Ms(Clock::now() - t0);
  std::printf("Mailing of 1,000 letters %.0f ms, the same letters as one print file %.0f ms: ratio %.2f (goal <= 2)\n",
              mailing, single, mailing / single);
  std::filesystem::remove_all(root);
  return 0;
}
