/*
 * Converts parts of a document record between their stored and working forms: the odometer text,
 * the lines with or without a total, and the notes.
 */
#include "documents/docrecords.h"

#include <cstdlib>

#include "core/dates.h"
#include "core/record.h"

double DocumentOdometerValue(const std::string& header) {
  // Blanks and commas are removed before the number is read, so "123,456" gives 123456.
  std::string text, f = GetField(header, DocOdometer);
  for (char c : f)
    if (c != ' ' && c != ',') text += c;
  return LeadingValue(text);
}

std::string LineWithTotal(const std::string& storedLine) {
  std::string fields = GetFields(storedLine, LineKind, 7);
  // The total is worked out from quantity and unit price: 2 at 15.00 gives 30.00 as field 8.
  double total = GetFieldValue(storedLine, LineQuantity) * GetFieldValue(storedLine, LineUnitPrice);
  return fields + FieldSeparator + FormatMoney(total);
}

std::string StoredLine(const std::string& line) {
  std::string s = GetFields(line, LineKind, 7);
  while (!s.empty() && s.back() == FieldSeparator) s.pop_back();
  return s;
}

std::string NotesForStorage(const std::string& notes) {
  std::string out;
  out.reserve(notes.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    char c = notes[i];
    // A CR LF pair becomes one separator, not two.
    if (c == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') {
      out += FieldSeparator;
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += FieldSeparator;  // a lone break must not split the record's line
    } else if (c != SegmentSeparator) {
      out += c;
    }
  }
  return out;
}
