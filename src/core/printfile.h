// Writing print files: the page-description records the print engine interprets. Each record is
// one printed line of text runs and directives (0x86, a letter and a fixed-width argument).
#pragma once
#include <string>

constexpr char PrintDirective = '\x86';

// The directives, with their arguments written at the width the engine consumes.
std::string PdNewLine();                  // "/": next line, column 0, left
std::string PdLetterhead();               // "H": logo and company header
std::string PdFont(int points);           // "F" nn
std::string PdFillIn(int columns);        // "U" nn: a "_" line nn columns long
std::string PdRule();                     // "-": 3-unit rule across the page
std::string PdDoubleRule();               // "=": 6-unit rule
std::string PdHairline();                 // ".": 1-unit rule
std::string PdLeft(int column);           // "L" nn
std::string PdCentre(int column);         // "C" nn
std::string PdRight(int column);          // "R" nn
std::string PdFromBottom(int lines);      // "B" nn: nn lines above the footer line
std::string PdJustified(const std::string& text);  // "J" + the text
std::string PdStep(int sixths);           // "S" n: n sixths of a line down
std::string PdShade();                    // "D": shaded band behind the line
// "P" n: page end; flags 1 page numbers, 2 product name (any non-zero flag selects 8 points).
std::string PdPageEnd(int flags);

// Writes one printed line; an empty line is written as one blank, since an empty record is
// never stored. file is a data file opened for writing (core/datafile.h).
void WritePrintLine(int file, const std::string& line);
// The number of pages of a print file: its records holding a page end.
int CountPrintPages(const std::string& fileName);
