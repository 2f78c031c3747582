/*
 * Builds the pieces of a print line as strings: the directive byte, a letter and, where there is
 * one, an argument forced to its width, ready to be joined with text and stored by WritePrintLine.
 * CountPrintPages reads a file back and knows a page end by the two bytes that PdPageEnd starts
 * with.
 */
#include "core/printfile.h"

#include <cstdio>

#include "core/datafile.h"

namespace {
// Clamped so the argument is always two digits: -3 gives "00", 7 gives "07", 120 gives "99".
std::string TwoDigits(int n) {
  if (n < 0) n = 0;
  if (n > 99) n = 99;
  char buf[4];
  snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
std::string D(char letter) { return std::string(1, PrintDirective) + letter; }
}  // namespace

std::string PdNewLine() { return D('/'); }
std::string PdLetterhead() { return D('H'); }
std::string PdFont(int points) { return D('F') + TwoDigits(points); }
std::string PdFillIn(int columns) { return D('U') + TwoDigits(columns); }
std::string PdRule() { return D('-'); }
std::string PdDoubleRule() { return D('='); }
std::string PdHairline() { return D('.'); }
std::string PdLeft(int column) { return D('L') + TwoDigits(column); }
std::string PdCentre(int column) { return D('C') + TwoDigits(column); }
std::string PdRight(int column) { return D('R') + TwoDigits(column); }
std::string PdFromBottom(int lines) { return D('B') + TwoDigits(lines); }
std::string PdJustified(const std::string& text) { return D('J') + text; }
std::string PdStep(int sixths) {
  if (sixths < 0) sixths = 0;
  if (sixths > 9) sixths = 9;
  return D('S') + std::string(1, char('0' + sixths));
}
std::string PdShade() { return D('D'); }
std::string PdPageEnd(int flags) {
  // Flags out of range fall back to 0; they are not clamped to 9 as PdStep does.
  if (flags < 0 || flags > 9) flags = 0;
  return D('P') + std::string(1, char('0' + flags));
}

void WritePrintLine(int file, const std::string& line) { WriteRecord(file, line.empty() ? std::string(" ") : line); }

int CountPrintPages(const std::string& fileName) {
  int pages = 0;
  const std::string pageEnd = D('P');
  ReadEveryRecord(fileName, [&](const std::string& record) {
    // A record counts once, however many page ends it holds.
    if (record.find(pageEnd) != std::string::npos) ++pages;
  });
  return pages;
}
