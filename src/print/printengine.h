// The print engine: interprets a print file (core/printfile.h) on the default printer, and the
// page metrics and text wrapping the report writers paginate with. No state is kept between
// calls; the main thread and the statement worker may print at the same time.
#pragma once
#include <string>

#include "core/record.h"
#include "platform/print.h"

// Set by docket printing around its PrintDocumentFile call: while 1, the printer is "/prd".
// Each thread has its own, so a statement printing on the worker meanwhile keeps "/prn".
extern thread_local int DocketPrinterFlag;

enum PrintDocumentResult {
  PrintDone = 0,       // every page was accepted by the printer
  PrintCancelled = 1,  // the user pressed Cancel; the job was aborted
  PrintNoPrinter = 2,  // no printer, or a missing or empty file; no job was started
  PrintFailed = 3      // the printer refused a step of the job (reported to the user); aborted
};

// Prints the whole file on the default printer (the docket printer while DocketPrinterFlag).
// A non-empty title shows the progress window "Printing " + title with Cancel.
int PrintDocumentFile(const std::string& fileName, const std::string& title);

// Lines a page holds (letterhead lines deducted) and the printable width, on the default printer.
// bodyPoints plays no part. Without a printer linesPerPage = 0 and width is left as it was.
void GetPrintPageMetrics(int bodyPoints, int& linesPerPage, int& width);

// Breaks text into lines no wider than maxWidth device units of the default printer in Times New
// Roman of the given points. lines is filled from index 1 and sized to the lines; unless noPrefix,
// each line starts with "\x86J" (justified) or "\x86L02" (a paragraph's last line). Without a
// printer lines is left unchanged.
void WrapTextForPrinter(const std::string& text, FieldArray& lines, int maxWidth, int points, bool noPrefix);

// Opens the printer: an empty printerName becomes "/prd" (docket printing) or "/prn", choosing one
// in the printer dialog when that setting is empty. A printer that cannot be opened asks Retry or
// Cancel. purpose 1: envelope printing. True with dc set; false with dc null. The name used is
// left in printerName.
bool OpenPrinterDC(plat::PrintDevice*& dc, std::string& printerName, int purpose);

// The company header that "H" prints, from "cpy" and "/lgo".
std::string BuildLetterhead();
// The logo of "/lgo" with its top left corner at (x, y); nothing when none is set or readable.
void PrintLogo(plat::PrintDevice* dc, int x, int y);

// The page geometry of a job, in device units (exposed for the writers' tests).
struct PrintGeometry {
  int lineHeight = 0;  // LH
  int left = 0;        // X0
  int top = 0;         // T
  int width = 0;       // W
  int bottom = 0;      // H
  double column = 0;   // E
};
PrintGeometry ComputePrintGeometry(const plat::PrintCaps& caps);
// nearest(): to the nearest integer, halves to even.
int RoundHalfEven(long double x);
