/*
 * Draws document numbers and looks them up by walking the segments of "Index" through one shared
 * helper. Quotes and work orders go on from the stored setting and skip numbers still held, inside
 * that setting's update. Invoices and adjustments take one more than the highest number found and
 * store nothing. The lookup compares numbers as text, while both draws compare them as whole
 * numbers.
 */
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
  ForEachIndexLine([&](const std::string& line) {
    std::string client = IndexLineClientNumber(line);
    ForEachIndexSegment(line, [&](const std::string& segment) {
      // The number field loses its first character before visit sees it. Both callbacks return
      // true, so visit has no way to end the walk early.
      if (!segment.empty() && kinds.find(segment[0]) != std::string::npos)
        visit(segment[0], GetField(segment, IndexDocNumber).substr(1), client);
      return true;
    });
    return true;
  });
}

long long WholeNumber(const std::string& text) {
  return static_cast<long long>(std::llround(GetFieldValue(text, 1)));
}

}  // namespace

std::string NextWorkOrderNumber() {
  std::string written;
  auto next = [](const std::string& stored) {
    long long n = WholeNumber(stored);
    // A stored 999999 or a value outside the range restarts at 900000, so the loop's first step
    // gives 900001; a stored 999998 still gives 999999.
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
  // A highest number of 899999 gives 900000, which becomes 1000001; the next draw then finds
  // 1000001 and gives 1000002.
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
