// Printers and the printer device context. Printers are the CUPS destinations (through Qt's
// print support) plus one PDF printer that writes every job to a file. Coordinates are device
// units with the origin at the top left of the printable area, as a Windows printer DC has it.
// Every step of a job returns whether it worked, so a job that failed is never taken as printed.
// A device belongs to one thread at a time; two threads may each print on their own device.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The PDF printer's name in the printer list.
extern const char* const PdfPrinterName;

// Printer names in the order the system gives them, then the PDF printer.
std::vector<std::string> ListPrinters();
// The system's default printer ("" when none). Never the PDF printer.
std::string SystemDefaultPrinter();
// Jobs waiting or printing in the printer's queue (0 for the PDF printer and unknown names).
int PrinterJobCount(const std::string& name);

// Where the PDF printer writes its jobs: a folder "Brenvale PDF" in the user's home unless set.
// Each job becomes a new file "Brenvale-yyyymmdd-hhmmss[-n].pdf" there.
void SetPdfOutputDirectory(const std::string& dir);
std::string PdfOutputDirectory();
// The PDF printer's paper: "A4" (the default), "Letter", "Legal" or "A3".
void SetPdfPaper(const std::string& name);
// The file the last finished PDF job of this process wrote ("" when none).
std::string LastPdfOutputFile();

struct PrintCaps {
  int logPixelsX = 0, logPixelsY = 0;
  int physicalOffsetX = 0, physicalOffsetY = 0;  // printable area's corner on the paper
  int physicalWidth = 0, physicalHeight = 0;     // the whole paper
  bool canStretchDib = true;
};

enum PrintAlign { PrintAlignLeft = 0, PrintAlignCentre = 1, PrintAlignRight = 2 };

struct PrintDevice;  // opaque; one open printer

// nullptr when the printer is unknown or cannot be opened.
PrintDevice* OpenPrinter(const std::string& name);
void ClosePrinter(PrintDevice* dev);  // aborts a job still running
std::string PrinterName(PrintDevice* dev);
PrintCaps GetPrintCaps(PrintDevice* dev);

bool PrintStartDoc(PrintDevice* dev, const std::string& docName);
bool PrintStartPage(PrintDevice* dev);
bool PrintEndPage(PrintDevice* dev);
bool PrintEndDoc(PrintDevice* dev);
void PrintAbortDoc(PrintDevice* dev);

// A font by face, height and weight with the Windows meaning of the height: negative selects the
// character height, positive the cell height, in device units. Returns a handle (> 0).
// "Times New Roman" is drawn with Liberation Serif, which has the same widths.
int PrintCreateFont(PrintDevice* dev, const std::string& face, int height, int weight);
// Selects a font made above; 0 selects the device's default font.
void PrintSelectFont(PrintDevice* dev, int font);
void PrintDeleteFont(PrintDevice* dev, int font);

// Advance width of the first n characters (all when n < 0) in the selected font.
int PrintTextWidth(PrintDevice* dev, const std::string& text, int n = -1);
// Text with a transparent background, its top at y, starting at, centred on or ending at x.
void PrintText(PrintDevice* dev, int x, int y, const std::string& text, PrintAlign align);
// Text from x with extra device units spread over its blanks (the remainder to the first ones);
// no blank: plain text.
void PrintJustified(PrintDevice* dev, int x, int y, const std::string& text, int extra);
// Horizontal line with a solid black pen of the given width, centred on y.
void PrintLine(PrintDevice* dev, int x1, int x2, int y, int penWidth);
// Rectangle without outline, right and bottom exclusive; rgb as 0xRRGGBB.
void PrintFillRect(PrintDevice* dev, int left, int top, int right, int bottom, unsigned rgb);

// A bitmap file read once per process and path (failed reads too), safe from any thread.
// Its pixel size, false when it cannot be read.
bool PrintBitmapSize(const std::string& path, int* width, int* height);
// Stretches the bitmap onto (x, y, w, h); stored without loss in a PDF. False when unreadable.
bool PrintBitmap(PrintDevice* dev, int x, int y, int w, int h, const std::string& path);

// The page of the running job as a drawing context (draw.h), so the drawing operations of windows
// work on it too, in device units. Valid until the job ends; 0 outside a job and on the
// recording printer. The drawing contexts belong to the interface thread: use it only there.
int PrintPageDc(PrintDevice* dev);

// Windows MulDiv: a × b / c from a 64-bit product, rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// ---- The recording printer, for tests ----------------------------------------------------
// Installs (or replaces) a printer of that name that draws nothing and records every call.
// It measures every character as |height| / 2 device units of the selected font (the default
// font: height 100). It appears first in ListPrinters.
void InstallRecordingPrinter(const std::string& name, const PrintCaps& caps);
void RemoveRecordingPrinters();
// Makes one step fail on that printer whenever it is reached: "open", "startdoc", "startpage",
// "endpage", "enddoc"; "" clears.
void SetRecordingPrinterFailure(const std::string& name, const std::string& step);
// Makes that recording printer the system's default printer ("" gives the real default back).
void SetRecordingPrinterAsDefault(const std::string& name);
// What PrinterJobCount answers for that printer.
void SetRecordingPrinterJobCount(const std::string& name, int jobs);

struct PrintCall {
  std::string op;  // startdoc startpage endpage enddoc abort font text justify line fill bitmap
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int value = 0;  // align (text), extra (justify), pen width (line), rgb (fill)
  std::string text;  // text, document name, bitmap path, font face (font)
  std::string face;  // selected font of text calls
  int height = 0;    // selected font's height (font and text calls)
  int weight = 0;
};
// Every call of the jobs printed on that printer since it was installed, in order; a job
// starts with "startdoc".
std::vector<PrintCall> RecordedPrintCalls(const std::string& name);
void ClearRecordedPrintCalls(const std::string& name);

}  // namespace plat
