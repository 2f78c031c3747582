/*
 * Takes client file names and document records apart purely by position and separator, without
 * checking the record's kind; a part that is absent comes back empty.
 */
#include "core/layouts.h"

#include "core/record.h"

std::string ClientNumberOfFile(const std::string& clientFile) {
  // Without a "." the whole name is returned, since find then gives npos.
  return clientFile.substr(0, clientFile.find('.'));
}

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
  // p stands on the separator before a line, so adjacent separators give an empty line and later
  // lines keep their positions.
  while (p != std::string::npos) {
    size_t q = record.find(SegmentSeparator, p + 1);
    lines.push_back(record.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
    p = q;
  }
  return lines;
}

std::string DocumentDate(const std::string& record) {
  // The size test matters because substr(1) throws on an empty record; a short record gives fewer
  // than eight characters.
  return record.size() > 1 ? record.substr(1, 8) : "";
}
