// The device-context functions of the layer, and the printer list, over the backends.
#include <cups/cups.h>

#include <cstdlib>

#include "platform/print.h"
#include "platform/qt/print_backend.h"

// Guards and routes each printing call made on a PrintDevice. OpenPrinter asks the recording
// printers for the name first and the Qt side second; ClosePrinter frees what it returned. In
// between, inDoc is set by a successful PrintStartDoc and cleared by PrintEndDoc or PrintAbortDoc,
// and the page calls fail while it is false. Font and drawing calls check the device and some of
// their arguments here, but leave the question of an open document to the backend.
struct plat::PrintDevice {
  std::string name;
  std::unique_ptr<PrintBackend> backend;
  bool inDoc = false;
};

namespace plat {

std::vector<std::string> ListQtPrinterNames();  // print_qt.cpp
std::string QtDefaultPrinterName();

// The PDF printer comes last and is listed even when no other printer exists.
std::vector<std::string> ListPrinters() {
  std::vector<std::string> names = RecordingPrinterNames();
  for (const std::string& n : ListQtPrinterNames()) names.push_back(n);
  names.push_back(PdfPrinterName);
  return names;
}

std::string SystemDefaultPrinter() {
  std::string name;
  // A recording printer set as the default wins over the system's own.
  if (!RecordingDefaultPrinter(&name)) name = QtDefaultPrinterName();
  // The profile entry this stands for held at most 100 characters.
  if (name.size() > 100) name.resize(100);
  return name;
}

int PrinterJobCount(const std::string& name) {
  bool known = false;
  // The flag tells an unknown name from a known printer with no jobs, since both could give 0.
  int jobs = RecordingPrinterJobs(name, &known);
  if (known) return jobs;
  if (name.empty() || name == PdfPrinterName) return 0;
  // An instance ("queue/instance") prints through its queue.
  std::string queue = name.substr(0, name.find('/'));
  cups_job_t* list = nullptr;
  // The 0 asks for the jobs of all users, not just the caller's. A failed query gives -1, which
  // the return turns into 0.
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  if (list) cupsFreeJobs(n, list);
  return n > 0 ? n : 0;
}

PrintDevice* OpenPrinter(const std::string& name) {
  if (name.empty()) return nullptr;
  bool known = false;
  std::unique_ptr<PrintBackend> backend = OpenRecordingBackend(name, &known);
  // A name the recording side knows stays there: if its backend came back null, the open fails and
  // Qt is not tried.
  if (!known) backend = OpenQtBackend(name);
  if (!backend) return nullptr;
  PrintDevice* dev = new PrintDevice;
  dev->name = name;
  dev->backend = std::move(backend);
  return dev;
}

void ClosePrinter(PrintDevice* dev) {
  if (!dev) return;
  // A document still open is dropped, not finished.
  if (dev->inDoc) dev->backend->AbortDoc();
  delete dev;
}

std::string PrinterName(PrintDevice* dev) { return dev ? dev->name : std::string(); }
PrintCaps GetPrintCaps(PrintDevice* dev) { return dev ? dev->backend->Caps() : PrintCaps{}; }

bool PrintStartDoc(PrintDevice* dev, const std::string& docName) {
  if (!dev || dev->inDoc) return false;
  dev->inDoc = dev->backend->StartDoc(docName);
  return dev->inDoc;
}
bool PrintStartPage(PrintDevice* dev) { return dev && dev->inDoc && dev->backend->StartPage(); }
bool PrintEndPage(PrintDevice* dev) { return dev && dev->inDoc && dev->backend->EndPage(); }
bool PrintEndDoc(PrintDevice* dev) {
  if (!dev || !dev->inDoc) return false;
  // Cleared before the call, so a new document can be started even when EndDoc reports failure.
  dev->inDoc = false;
  return dev->backend->EndDoc();
}
void PrintAbortDoc(PrintDevice* dev) {
  if (!dev || !dev->inDoc) return;
  dev->inDoc = false;
  dev->backend->AbortDoc();
}

int PrintCreateFont(PrintDevice* dev, const std::string& face, int height, int weight) {
  return dev ? dev->backend->CreateFont(face, height, weight) : 0;
}
void PrintSelectFont(PrintDevice* dev, int font) {
  if (dev) dev->backend->SelectFont(font);
}
void PrintDeleteFont(PrintDevice* dev, int font) {
  if (dev && font > 0) dev->backend->DeleteFont(font);
}

int PrintTextWidth(PrintDevice* dev, const std::string& text, int n) {
  if (!dev) return 0;
  // A negative n, or one past the end, means the whole text.
  if (n < 0 || n > (int)text.size()) n = (int)text.size();
  if (n == 0) return 0;
  return dev->backend->TextWidth(text.substr(0, n));
}
void PrintText(PrintDevice* dev, int x, int y, const std::string& text, PrintAlign align) {
  if (dev && !text.empty()) dev->backend->Text(x, y, text, align);
}
void PrintJustified(PrintDevice* dev, int x, int y, const std::string& text, int extra) {
  if (dev && !text.empty()) dev->backend->Justified(x, y, text, extra);
}
void PrintLine(PrintDevice* dev, int x1, int x2, int y, int penWidth) {
  if (dev) dev->backend->Line(x1, x2, y, penWidth);
}
void PrintFillRect(PrintDevice* dev, int left, int top, int right, int bottom, unsigned rgb) {
  if (dev && right > left && bottom > top) dev->backend->FillRect(left, top, right, bottom, rgb);
}
bool PrintBitmap(PrintDevice* dev, int x, int y, int w, int h, const std::string& path) {
  return dev && w > 0 && h > 0 && dev->backend->Bitmap(x, y, w, h, path);
}

int PrintPageDc(PrintDevice* dev) { return dev && dev->inDoc ? dev->backend->PageDc() : 0; }

// Multiplies in 64 bits and rounds halves away from zero: MulDiv(5, 1, 2) is 3 and MulDiv(-5, 1,
// 2) is -3. The division runs on unsigned magnitudes and the sign is put back last.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * b;
  bool negative = (p < 0) != (c < 0);
  unsigned long long up = p < 0 ? -(unsigned long long)p : (unsigned long long)p;
  unsigned long long uc = c < 0 ? -(unsigned long long)(long long)c : (unsigned long long)c;
  unsigned long long q = (up + uc / 2) / uc;
  if (q > 0x7fffffffULL) return -1;  // overflow, as Windows reports it
  return negative ? -(int)q : (int)q;
}

// The first blanks take one unit more until the remainder is used up, so the shares add up to
// extra exactly: 7 over 3 blanks gives 3, 2, 2, and -7 gives -3, -2, -2.
int JustifyShare(int extra, int blanks, int index) {
  if (blanks <= 0) return 0;
  int each = extra / blanks;
  int rest = extra - each * blanks;  // same sign as extra
  if (rest > 0 && index < rest) return each + 1;
  if (rest < 0 && index < -rest) return each - 1;
  return each;
}

}  // namespace plat
