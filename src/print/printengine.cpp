// The print-file interpreter. Rounding follows the printers the files were written for: the
// factors 1.05 and 1.1 are the single-precision values, products are taken in extended precision
// and rounded halves to even, so a 600 dpi line is 105 units and 115 after "F12".
#include "print/printengine.h"

#include <algorithm>
#include <cfenv>
#include <cstdlib>
#include <cmath>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "print/printers.h"
#include "ui/progress.h"

// Turns a print file of records with embedded 0x86 directives into drawing calls on a printer, and
// supplies the measuring and wrapping that callers use to prepare such files. PrintDocumentFile
// reads the file twice, first to count pages, then to pass each record to InterpretRecord, which
// moves the position held in Job and draws through the helpers. The H directive splices in the
// text of BuildLetterhead, so the letterhead runs through the same interpreter as the file.
// OpenPrinterDC settles which printer is used, and the flag below makes it take the "/prd" setting
// instead of "/prn". The flag is thread-local, so setting it on one thread leaves the choice on
// another unchanged.
thread_local int DocketPrinterFlag = 0;

namespace {

// Both are floats widened to long double, and the tiny errors count. At 600 dpi, "F12" gives 100 *
// 1.1f * 1.05f, just under 115.5, which rounds to 115; decimal constants would sit on the half and
// could give 116.
const long double kFactor105 = 1.05f;
const long double kFactor110 = 1.1f;
// The same byte starts a directive, marks a paragraph end while WrapTextForPrinter works, and
// divides the parts of a message text.
const char kDirective = '\x86';
const char* const kFontFace = "Times New Roman";

// The numeric value of a directive's argument, as the language's Val reads it.
int ArgValue(const std::string& s) {
  // Blanks, one sign, then digits up to the first other character: "8 " gives 8, "-3" gives -3,
  // and an empty argument gives 0.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return negative ? -v : v;
}

double SettingValue(const std::string& key) { return LeadingValue(ReadSetting(key)); }

int CountNewLines(const std::string& text) {
  int n = 0;
  // Comparing i + 1 with the size keeps empty text out of the loop; size() - 1 would wrap around,
  // being unsigned.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == kDirective && text[i + 1] == '/') ++n;
  return n;
}

int FontHeight(int points, int dpi) { return -plat::MulDiv(points, dpi, 72); }

// The drawing state of one print job. y and lineHeight are printer units, while column counts
// 99ths of the text width. It lasts over all pages, so a font or line height set on one page still
// holds on the next.
struct Job {
  plat::PrintDevice* dc = nullptr;
  plat::PrintCaps caps;
  PrintGeometry g;
  int lineHeight = 0;
  int y = 0, column = 0;
  plat::PrintAlign align = plat::PrintAlignLeft;
  int font = 0;  // the font the job made, 0 while the printer's default one is selected
  int page = 1, pages = 0;
  bool shadingOff = false;
  bool failed = false;
  bool pageOpen = false;
  std::string letterhead;
  bool letterheadBuilt = false;
};

int ColumnX(const Job& job, int column) { return RoundHalfEven(job.g.left + column * (long double)job.g.column); }

// Selects the new font before deleting the old one, so the device never has a deleted font
// selected. The line height stays as it is; only the F directive changes that.
void UseFont(Job& job, int points) {
  int font = plat::PrintCreateFont(job.dc, kFontFace, FontHeight(points, job.caps.logPixelsY), 100);
  plat::PrintSelectFont(job.dc, font);
  plat::PrintDeleteFont(job.dc, job.font);
  job.font = font;
}

// Neither column nor y moves on here. Two runs in one line without an L, C or R between them start
// from the same point.
void DrawRun(Job& job, const std::string& run) {
  if (!run.empty()) plat::PrintText(job.dc, ColumnX(job, job.column), job.y, run, job.align);
}

// The line reaches one column beyond the text area on both sides and runs through the middle of
// the current line. y stays put, so the caller still has to move to the next line.
void Rule(Job& job, int pen) {
  int x1 = RoundHalfEven(job.g.left - (long double)job.g.column);
  int x2 = RoundHalfEven(job.g.left + job.g.width + (long double)job.g.column);
  plat::PrintLine(job.dc, x1, x2, job.y + job.lineHeight / 2, pen);
}

enum RecordEnd { RecordGoesOn, RecordNewPage, RecordJobEnd };

// "P" n: the footer, the end of the page and, unless it was the last, the start of the next.
RecordEnd EndPage(Job& job, int flags) {
  // The 8-point font stays selected after the footer, so the next page begins with it until an F
  // directive comes.
  if (flags != 0) UseFont(job, 8);
  // The flags are bits: 1 prints the page number, 2 the product name, 3 both, and 0 no footer.
  if (flags & 1) {
    std::string text = "Page " + std::to_string(job.page) + " of " + std::to_string(job.pages);
    plat::PrintText(job.dc, ColumnX(job, 49), job.g.bottom, text, plat::PrintAlignCentre);
  }
  if (flags & 2) plat::PrintText(job.dc, job.g.left, job.g.bottom, ProductName, plat::PrintAlignLeft);
  // Cleared before the call, so that PrintDocumentFile does not end the same page a second time,
  // even when this call fails.
  job.pageOpen = false;
  if (!plat::PrintEndPage(job.dc)) {
    job.failed = true;
    return RecordJobEnd;
  }
  // After the last counted page no new one is started, which avoids a blank sheet at the end;
  // records after it are not read.
  if (job.page >= job.pages) return RecordJobEnd;
  if (!plat::PrintStartPage(job.dc)) {
    job.failed = true;
    return RecordJobEnd;
  }
  job.pageOpen = true;
  job.y = job.g.top;
  ++job.page;
  return RecordNewPage;
}

// Alternates between plain runs and directives, with i at the first character not yet handled. For
// 0x86 "F12" 0x86 "L05Total" it sets the font, sets column 5, then draws "Total" there. The record
// is taken by value because H rewrites it. An index past the end, after a shortened argument, just
// ends the loop.
RecordEnd InterpretRecord(Job& job, std::string rec) {
  size_t i = 0;
  while (i < rec.size()) {
    size_t k = rec.find(kDirective, i);
    if (k == std::string::npos) {
      DrawRun(job, rec.substr(i));
      break;
    }
    DrawRun(job, rec.substr(i, k - i));
    if (k + 1 >= rec.size()) break;
    char letter = rec[k + 1];
    std::string arg2 = rec.substr(k + 2, 2);
    switch (letter) {
      case '/':
        // This is a line break inside a record. PrintDocumentFile adds one more line after the
        // record, so a record with one "/" moves down two lines.
        job.y += job.lineHeight;
        job.column = 0;
        job.align = plat::PrintAlignLeft;
        i = k + 2;
        break;
      case 'H':
        if (job.caps.canStretchDib) PrintLogo(job.dc, job.g.left, job.g.top + 2 * job.lineHeight);
        if (!job.letterheadBuilt) {
          job.letterhead = BuildLetterhead();
          job.letterheadBuilt = true;
        }
        // What stood before H is already drawn, so the record is replaced by the letterhead and
        // the remaining text, and reading restarts at 0. The text is built once per job and
        // interpreted again wherever H occurs.
        rec = job.letterhead + rec.substr(k + 2);
        i = 0;
        break;
      case 'F': {
        int points = ArgValue(arg2);
        UseFont(job, points);
        job.lineHeight = RoundHalfEven(kFactor110 * kFactor105 * plat::MulDiv(points, job.caps.logPixelsY, 72));
        i = k + 4;
        break;
      }
      case 'U': {
        int underscore = plat::PrintTextWidth(job.dc, "_");
        // A font without "_" width must not divide by zero; MulDiv answers -1 then.
        int count = plat::MulDiv(ArgValue(arg2), RoundHalfEven(job.g.column), underscore);
        // The argument is a length in columns, converted to a number of underscores: U20 with
        // 45-unit columns and a 50-unit underscore gives 20 * 45 / 50 = 18.
        if (count > 0 && count <= 10000)
          plat::PrintText(job.dc, ColumnX(job, job.column), job.y + 5, std::string(count, '_'), job.align);
        i = k + 4;
        break;
      }
      case '-':
        Rule(job, 3);
        i = k + 2;
        break;
      case '=':
        Rule(job, 6);
        i = k + 2;
        break;
      case '.':
        Rule(job, 1);
        i = k + 2;
        break;
      case 'L':
      case 'C':
      case 'R':
        job.column = ArgValue(arg2);
        job.align = letter == 'L' ? plat::PrintAlignLeft : letter == 'C' ? plat::PrintAlignCentre : plat::PrintAlignRight;
        i = k + 4;
        break;
      case 'B':
        // Counts lines upwards from the bottom with the line height now in force, so an F must
        // come before it to have effect. With bottom 5970 and line height 105, B03 gives 5655.
        job.y = RoundHalfEven(job.g.bottom - (long double)ArgValue(arg2) * job.lineHeight);
        i = k + 4;
        break;
      case 'J': {
        size_t end = rec.find(kDirective, k + 2);
        std::string text = rec.substr(k + 2, end == std::string::npos ? std::string::npos : end - (k + 2));
        // The text starts two columns in and ends two columns short of the right edge; extra is
        // the room left over to spread. Its left edge equals that of "L02", so justified and plain
        // lines of a paragraph line up. The stored column and alignment are not used.
        int extra = RoundHalfEven(job.g.width - 4 * (long double)job.g.column - plat::PrintTextWidth(job.dc, text));
        plat::PrintJustified(job.dc, RoundHalfEven(job.g.left + 2 * (long double)job.g.column), job.y, text, extra);
        i = end == std::string::npos ? rec.size() : end;
        break;
      }
      case 'S':
        // Moves down by sixths of a line, with a single digit as argument: S3 at line height 105
        // gives 315 / 6 = 52, the fraction dropped.
        job.y += (job.lineHeight * ArgValue(rec.substr(k + 2, 1))) / 6;
        i = k + 3;
        break;
      case 'D':
        // The fill must come before the text of its line in the record, or it would cover that
        // text.
        if (!job.shadingOff)
          plat::PrintFillRect(job.dc, job.g.left, job.y + 1, job.g.left + job.g.width, job.y + job.lineHeight - 1,
                              0xE8E8E8);
        i = k + 2;
        break;
      case 'P':
        // Whatever follows P in the record is dropped. This agrees with the page count, which
        // counts a record once however many P directives it holds.
        return EndPage(job, ArgValue(rec.substr(k + 2, 1)));
      default:
        i = k + 1;  // not a directive: only the 0x86 goes
        break;
    }
  }
  return RecordGoesOn;
}

void ReportFailure(const std::string& printer) {
  ShowMessage("Printer " + printer + " did not accept the print job" + kDirective + "Nothing was printed completely",
              "o", "Error");
}

}  // namespace

// Halves go to the even neighbour: 52.5 gives 52 and 53.5 gives 54. The caller's rounding mode is
// put back afterwards.
int RoundHalfEven(long double x) {
  // nearbyint follows the rounding mode; make sure it is to nearest, halves to even.
  int saved = std::fegetround();
  if (saved != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  long double r = std::nearbyintl(x);
  if (saved != FE_TONEAREST) std::fesetround(saved);
  return (int)r;
}

// Six lines to the inch, enlarged by 1.05. For 600 dpi, a 5100 by 6600 page and offsets of 100:
// line height 105, left 200, top 210, width 4500, bottom 5970 and column about 45.45. lineHeight
// and left are set first because the other fields are derived from them.
PrintGeometry ComputePrintGeometry(const plat::PrintCaps& caps) {
  PrintGeometry g;
  g.lineHeight = RoundHalfEven((long double)caps.logPixelsY / 6 * kFactor105);
  g.left = 2 * caps.physicalOffsetX;
  g.top = std::max(2 * g.lineHeight, caps.physicalOffsetY);
  g.width = caps.physicalWidth - 3 * g.left;
  g.bottom = caps.physicalHeight - 3 * g.top;
  g.column = g.width / 99.0;
  return g;
}

// A name passed in is used as it is; an empty one is filled from the setting, and after the dialog
// the setting is read again. On false, dc is null.
bool OpenPrinterDC(plat::PrintDevice*& dc, std::string& printerName, int purpose) {
  dc = nullptr;
  if (printerName.empty()) {
    // Copied into a local and captured by value, because the dialog may run on the interface
    // thread, whose own copy of the thread-local flag can differ.
    bool docket = DocketPrinterFlag != 0;
    const char* key = docket ? "/prd" : "/prn";
    printerName = ReadSetting(key);
    if (printerName.empty()) {
      // The statement worker has no windows of its own: the dialog runs on the interface thread.
      plat::RunOnUiThread([docket] { SelectPrinter(docket ? 1 : 0); });
      printerName = ReadSetting(key);
    }
    if (printerName.empty()) return false;
  }
  for (;;) {
    dc = plat::OpenPrinter(printerName);
    if (dc) return true;
    std::string where = purpose == 1 ? "Envelope Setup" : "Select Default Printer";
    int answer = ShowMessage("Printer " + printerName + " not responding" + kDirective +
                                 "To try another Printer go to Utilities -> " + where,
                             "rc", "Error");
    // Answer 4 tries the same printer again; any other answer gives up.
    if (answer != 4) return false;
  }
}

int PrinterTextWidth(plat::PrintDevice* dc, const std::string& text, int n) {
  return plat::PrintTextWidth(dc, text, n);
}

std::string BuildLetterhead() {
  const std::string nl = std::string(1, kDirective) + "/";
  const std::string d(1, kDirective);
  std::string logo = ReadSetting("/lgo");
  if (GetField(logo, 2) == "x") {
    std::string text;
    // Field 2 set to "x" replaces the company text by ten empty lines above the closing rule.
    for (int i = 0; i < 10; ++i) text += nl;
    return text + d + "F10" + d + "S3" + d + "=" + nl;
  }
  FieldArray cpy;
  SplitRecord(ReadSetting("cpy"), cpy);
  // Fields up to index 9 are read below, so a shorter record is filled up with empty ones.
  if (cpy.size() < 10) cpy.resize(10);
  // F11 follows the name but precedes the line breaks, so the name is drawn at 20 points while the
  // lines below advance by the 11-point height.
  std::string text = d + "F20" + d + "C49" + cpy[1] + d + "F11" + nl + nl;
  for (int f = 2; f <= 5; ++f) {
    if (!cpy[f].empty()) text += d + "C49" + cpy[f] + nl;
    // The business number follows field 2 even when that field is empty, with half a line of space
    // on both sides.
    if (f == 2) text += d + "S3" + d + "C49" + BusinessIdCaption + ": " + cpy[9] + d + "S3" + nl;
  }
  if (!cpy[8].empty()) text += d + "C49" + cpy[8] + nl;
  std::string phone;
  if (!cpy[6].empty()) phone = "Phone: " + cpy[6];
  if (!cpy[7].empty()) phone += std::string(10, ' ') + "Fax: " + cpy[7];
  // Trimming removes the ten separating blanks when there is a fax number but no phone number.
  phone = TrimBlanks(phone);
  if (!phone.empty()) text += d + "S3" + d + "C49" + phone + nl;
  if (!GetField(logo, 1).empty())
    while (CountNewLines(text) < 8) text += nl;
  return text + d + "S3" + d + "=" + nl;
}

void PrintLogo(plat::PrintDevice* dc, int x, int y) {
  std::string logo = ReadSetting("/lgo");
  if (logo.empty() || GetField(logo, 2) == "x") return;
  std::string file = GetField(logo, 1);
  if (file.empty()) return;
  file = plat::ResolveName(file);
  int w = 0, h = 0;
  if (!plat::PrintBitmapSize(file, &w, &h) || h <= 0) return;
  double mm = GetFieldValue(logo, 3);
  long double scale = 1;
  // Field 3 is the wanted height in millimetres: 25.4 mm at 600 dpi with a bitmap 300 pixels high
  // gives scale 2. Without it, one pixel takes one printer unit. The width uses the same scale,
  // which keeps the proportions.
  if (mm > 0) scale = ((long double)mm / 25.4L) * plat::GetPrintCaps(dc).logPixelsY / h;
  plat::PrintBitmap(dc, x, y, RoundHalfEven(scale * w), RoundHalfEven(scale * h), file);
}

void GetPrintPageMetrics(int bodyPoints, int& linesPerPage, int& width) {
  plat::PrintDevice* dc = nullptr;
  std::string name;
  if (!OpenPrinterDC(dc, name, 0)) {
    // Zero lines tells the caller that no printer could be opened; width is left untouched.
    linesPerPage = 0;
    return;
  }
  plat::PrintCaps caps = plat::GetPrintCaps(dc);
  plat::ClosePrinter(dc);
  int lh = RoundHalfEven((long double)caps.logPixelsY / 6 * kFactor110);
  int top = std::max(2 * lh, caps.physicalOffsetY);
  // With 600 dpi, height 6600 and offset 100, lh is 110 and top 220, so (6600 - 660) / 110 = 54
  // lines remain before the letterhead's line breaks and one more are taken off.
  linesPerPage = lh > 0 ? (caps.physicalHeight - 3 * top) / lh - CountNewLines(BuildLetterhead()) - 1 : 0;
  width = caps.physicalWidth - 6 * caps.physicalOffsetX;
}

// Breaks text into lines no wider than maxWidth printer units, measured in the given font size on
// the real printer. Results start at lines[1]; element 0 is kept. Without a printer, lines stays
// unchanged. Empty text gives one empty line.
void WrapTextForPrinter(const std::string& text, FieldArray& lines, int maxWidth, int points, bool noPrefix) {
  plat::PrintDevice* dc = nullptr;
  std::string name;
  if (!OpenPrinterDC(dc, name, 0)) return;
  int font = plat::PrintCreateFont(dc, kFontFace, FontHeight(points, plat::GetPrintCaps(dc).logPixelsY), 100);
  plat::PrintSelectFont(dc, font);

  // Paragraph ends become 0x86, tabs eight blanks; one 0x86 closes the text.
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      t += kDirective;
      ++i;
    } else if (text[i] == '\t') {
      t += std::string(8, ' ');
    } else {
      t += text[i];
    }
  }
  size_t a = t.find_first_not_of(kDirective);
  t = a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(kDirective) - a + 1);
  t += kDirective;

  int count = 0;
  lines.resize(1);
  while (!t.empty()) {
    // After a cut the closing 0x86 may be all that is left: it ends the text, not a line.
    if (count > 0 && t.size() == 1 && t[0] == kDirective) break;
    // Positions are 1-based as the rules count them: character k is t[k - 1].
    size_t p = 0;
    long long lineWidth = 0;
    bool paragraphEnd = false;
    // Takes words while they fit; p is the number of characters accepted. With 10 units per
    // character and maxWidth 50, "aa bb cc" accepts "aa " and "bb ", since 30 + 20 = 50 still
    // fits, and stops before "cc".
    for (;;) {
      size_t q = t.find_first_of(std::string(" ") + kDirective, p);  // at or after p + 1
      if (q == std::string::npos) {
        q = t.size() - 1;  // cannot happen: the text ends with 0x86
      }
      ++q;  // 1-based
      // The word must fit without the blank that ends it: that blank is dropped at a line end.
      // Counted with it, a word that fits exactly was cut and its last letters left alone.
      if (lineWidth + plat::PrintTextWidth(dc, t.substr(p, q - 1 - p)) > maxWidth) break;
      lineWidth += plat::PrintTextWidth(dc, t.substr(p, q - p));
      p = q;
      if (t[q - 1] == kDirective) {
        paragraphEnd = true;
        break;
      }
    }
    if (p == 0) {
      // Not even the first word fits: cut it where it reaches the width, one character at least.
      size_t i = 2;
      while (i < t.size() && plat::PrintTextWidth(dc, t, (int)i) < maxWidth) ++i;
      // The added blank stands in for the separator that is dropped below. With 10 units per
      // character and maxWidth 35, "abcdef" stops at i = 4 and becomes "abc def", giving "abc" now
      // and "def" next.
      t.insert(i - 1, " ");
      p = i;
      // Treated like a paragraph end so that the cut piece gets "L02": a single word has no blanks
      // to stretch.
      paragraphEnd = true;
    }
    std::string line = t.substr(0, p - 1);
    size_t e = line.find_last_not_of(' ');
    line = e == std::string::npos ? "" : line.substr(0, e + 1);
    t = t.substr(p);
    // The line break stands for the blanks where the text was wrapped; left at the start of the
    // next line they would print as a line of their own when they fill it.
    if (!paragraphEnd) t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
    // Only lines that were wrapped are justified; the last line of a paragraph and empty lines
    // stay at the left.
    if (!noPrefix) line = (!line.empty() && !paragraphEnd ? std::string(1, kDirective) + "J" : std::string(1, kDirective) + "L02") + line;
    lines.push_back(line);
    ++count;
  }
  lines.resize(count + 1);
  plat::PrintSelectFont(dc, 0);
  plat::PrintDeleteFont(dc, font);
  plat::ClosePrinter(dc);
}

// Returns PrintNoPrinter also when the file is empty or cannot be opened. Cancelling or a failure
// aborts the whole document, and only a failure shows a message.
int PrintDocumentFile(const std::string& fileName, const std::string& title) {
  Job job;
  std::string printer;
  if (!OpenPrinterDC(job.dc, printer, 0)) return PrintNoPrinter;
  job.caps = plat::GetPrintCaps(job.dc);
  job.g = ComputePrintGeometry(job.caps);
  job.lineHeight = job.g.lineHeight;

  std::string path = plat::ResolveName(fileName);
  long long size = plat::FileSize(path);
  // Requiring a size above zero also protects the progress fraction below from a division by zero.
  int file = size > 0 ? OpenDataFileForRead(fileName) : 0;
  if (!file) {
    plat::ClosePrinter(job.dc);
    return PrintNoPrinter;
  }

  // Pass 1: the page count.
  const std::string pageEnd = std::string(1, kDirective) + "P";
  std::string record;
  while (DataFileHasMore(file)) {
    ReadRecord(file, record);
    if (record.find(pageEnd) != std::string::npos) ++job.pages;
  }
  CloseDataFile(file);
  // Opened again to start the second pass at the first record; the total must be known before the
  // first footer is drawn.
  file = OpenDataFileForRead(fileName);
  if (!file) {
    plat::ClosePrinter(job.dc);
    return PrintNoPrinter;
  }

  bool titled = !title.empty();
  bool cancelled = false;
  if (!plat::PrintStartDoc(job.dc, ProductName) || !plat::PrintStartPage(job.dc)) {
    job.failed = true;
  } else {
    job.pageOpen = true;
    job.y = job.g.top;
    job.shadingOff = SettingValue("/shd") != 0;
    if (titled) ShowProgress(ProgressOpenWithCancel, "Printing " + title);

    // Pass 2: interpret record by record.
    long long done = 0;
    while (DataFileHasMore(file)) {
      job.align = plat::PrintAlignLeft;
      job.column = 0;
      ReadRecord(file, record);
      done += (long long)record.size();
      if (titled) {
        std::string status = "Page " + std::to_string(job.page) + " of " + std::to_string(job.pages);
        if (ShowProgress((double)done / (double)size, status) == 2) {
          cancelled = true;
          break;
        }
      }
      RecordEnd end = InterpretRecord(job, record);
      if (end == RecordJobEnd) break;
      // After a new page y already stands at the top, so a further step would leave an empty first
      // line.
      if (end == RecordGoesOn) job.y += job.lineHeight;
    }
    if (titled) ShowProgress(ProgressClose, "");
    // Closes a page that no P directive ended, as in a file without any.
    if (!cancelled && !job.failed && job.pageOpen && !plat::PrintEndPage(job.dc)) job.failed = true;
  }
  CloseDataFile(file);

  int result = PrintDone;
  if (cancelled || job.failed) {
    plat::PrintAbortDoc(job.dc);
    result = cancelled ? PrintCancelled : PrintFailed;
  } else if (!plat::PrintEndDoc(job.dc)) {
    result = PrintFailed;
  }
  // The job's font is deselected before it is deleted, and both happen while the device is still
  // open.
  plat::PrintSelectFont(job.dc, 0);
  plat::PrintDeleteFont(job.dc, job.font);
  plat::ClosePrinter(job.dc);
  if (result == PrintFailed) ReportFailure(printer);
  return result;
}
