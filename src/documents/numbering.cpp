#include "documents/numbering.h"

#include <cmath>
#include <unordered_set>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"

namespace {

// Calls visit(kind, number text, client number) for every document segment of "Index".
template <typename Visit>
void ForEachIndexedDocument(const std::string& kinds, Visit visit) {
  int in = OpenDataFileForRead(IndexFileName);
  std::string line;
  while (DataFileHasMore(in)) {
    ReadRecord(in, line);
    size_t first = line.find(SegmentSeparator);
    if (first == std::string::npos) continue;
    std::string client = line.substr(0, first);
    size_t p = first;
    while (p != std::string::npos) {
      size_t start = p + 1;
      size_t next = line.find(SegmentSeparator, start);
      if (start < line.size() && kinds.find(line[start]) != std::string::npos) {
        size_t end = line.find(FieldSeparator, start);
        if (end == std::string::npos || (next != std::string::npos && end > next)) end = next;
        std::string number =
            line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        visit(line[start], number, client);
      }
      p = next;
    }
  }
  CloseDataFile(in);
}

long long WholeNumber(const std::string& text) {
  return static_cast<long long>(std::llround(GetFieldValue(text, 1)));
}

}  // namespace

std::string NextWorkOrderNumber() {
  std::string written;
  auto next = [](const std::string& stored) {
    long long n = WholeNumber(stored);
    if (n < FirstWorkOrderNumber - 1 || n >= LastWorkOrderNumber) n = FirstWorkOrderNumber - 1;
    std::unordered_set<long long> held;
    ForEachIndexedDocument("ou", [&](char, const std::string& number, const std::string&) {
      held.insert(WholeNumber(number));
    });
    // Once round the whole range at most: when every number is held the next one is taken anyway.
    for (long long tries = 0; tries < LastWorkOrderNumber - FirstWorkOrderNumber + 1; ++tries) {
      n = n >= LastWorkOrderNumber ? FirstWorkOrderNumber : n + 1;
      if (!held.count(n)) break;
    }
    return std::to_string(n);
  };
  if (UpdateSetting("wrk", next, written) != 0) return "";
  return written;
}

std::string NextInvoiceNumber() {
  long long m = FirstInvoiceNumber - 1;
  ForEachIndexedDocument("iq", [&](char, const std::string& number, const std::string&) {
    long long v = WholeNumber(number);
    if (v > m) m = v;
  });
  long long n = m + 1;
  if (n == FirstWorkOrderNumber - 1) n = 1000001;
  return std::to_string(n);
}

bool IndexHoldsDocumentNumber(const std::string& kinds, const std::string& number,
                              const std::string& exceptClient) {
  bool held = false;
  ForEachIndexedDocument(kinds, [&](char, const std::string& n, const std::string& client) {
    if (n == number && client != exceptClient) held = true;
  });
  return held;
}
