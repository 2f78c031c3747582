// The "Print / Email Dates" box: when a document was printed and when it was e-mailed.
#pragma once
#include <string>

// The two texts of the box and its size (dialog units), from the client record (without its
// kind letter) and the document's header.
struct PrintEmailDatesBox {
  std::string labels, values;  // lines joined by CR LF
  int width = 0, height = 0;
};
PrintEmailDatesBox BuildPrintEmailDates(char kind, const std::string& client, const std::string& header);

// One e-mail stamp (yyyymmddhhmm, more characters ignored) as the box shows it, "Mar 15, 2024
// at 12:05 pm"; "" when its first twelve characters are not all digits.
std::string EmailStampText(const std::string& stamp);

// Invoice Print / Email Dates: the finder of that kind, then the box of the chosen document.
void ShowPrintEmailDates(const std::string& kind);
