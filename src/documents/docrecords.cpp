#include "documents/docrecords.h"

#include <cstdlib>

#include "core/dates.h"
#include "core/record.h"

bool IsDocumentKind(char kind) {
  return kind == QuoteKind || kind == WorkOrderKind || kind == InvoiceKind || kind == TaxAdjustmentKind;
}

std::string DocumentKindName(char kind) {
  switch (kind) {
    case QuoteKind: return "Quote";
    case WorkOrderKind: return "Work Order";
    case InvoiceKind: return "Invoice";
    case TaxAdjustmentKind: return "Tax Adjustment";
  }
  return "";
}

std::string DocumentHeaderOf(const std::string& record) { return MainPart(record); }

std::string DocumentNotesOf(const std::string& record) {
  std::string notes = GetSegment(record, 2), out;
  for (char c : notes) {
    if (c == FieldSeparator) out += "\r\n";
    else out += c;
  }
  return out;
}

std::vector<std::string> DocumentLinesOf(const std::string& record) {
  std::vector<std::string> lines;
  size_t p = record.find(SegmentSeparator);
  if (p == std::string::npos) return lines;
  p = record.find(SegmentSeparator, p + 1);  // skip the notes
  while (p != std::string::npos) {
    size_t q = record.find(SegmentSeparator, p + 1);
    lines.push_back(record.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
    p = q;
  }
  return lines;
}

std::string DocumentDate(const std::string& record) {
  return record.size() > 1 ? record.substr(1, 8) : "";
}

double DocumentOdometerValue(const std::string& header) {
  std::string text, f = GetField(header, DocOdometer);
  for (char c : f)
    if (c != ' ' && c != ',') text += c;
  return LeadingValue(text);
}

std::string LineWithTotal(const std::string& storedLine) {
  std::string fields = GetFields(storedLine, LineKind, 7);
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
