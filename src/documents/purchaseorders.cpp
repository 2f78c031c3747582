/*
 * Numbers, loads, saves, deletes and re-references purchase orders in a data file they share with
 * supplier records. Both writers work inside a RewriteDataFile callback: it copies records from in
 * to out, and its result says whether the copy replaces the file. Records of other kinds must
 * therefore be written through unchanged, or they would be lost. The number from
 * NextPurchaseOrderNumber is only a proposal, as WritePurchaseOrder settles the final one while it
 * holds the file's records.
 */
#include "documents/purchaseorders.h"

#include <cmath>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/docrecords.h"
#include "documents/suppliers.h"

namespace {

const std::string F(1, FieldSeparator);
const std::string G(1, SegmentSeparator);

bool IsOrderRecord(const std::string& r) {
  return !r.empty() && (r[0] == OpenOrderKind || r[0] == CompleteOrderKind || r[0] == DeletedOrderKind);
}

// The order number of a record as numbering counts it: 0 when it is not a number or lies
// beyond the orders' range (above it the work orders' numbers).
long long CountedNumber(const std::string& r) {
  double v = LeadingValue(GetField(r, OrderNumber));
  // Tested before rounding, since llround has no defined result for a value that is not finite or
  // does not fit. 899999 still counts; 900000 gives 0 and so cannot push the numbering out of its
  // range.
  if (!std::isfinite(v) || v < 0 || v > LastPurchaseOrderNumber) return 0;
  return static_cast<long long>(std::llround(v));
}

// One above the highest order on file, or 0 when the range is used up.
long long NextNumberAfter(long long highest) {
  // With no order on file, 0 is raised to 100000 and the result is 100001. A highest of 899998
  // gives 899999, and 899999 gives 0.
  if (highest < FirstPurchaseOrderNumber - 1) highest = FirstPurchaseOrderNumber - 1;
  return highest >= LastPurchaseOrderNumber ? 0 : highest + 1;
}

void TellNumbersUsedUp() {
  ShowMessage("No more Purchase Order numbers are available" + F + "(the last number is " +
                  std::to_string(LastPurchaseOrderNumber) + ")",
              "", "Error");
}

std::string OrderRecordText(const PurchaseOrder& order) {
  bool open = false;
  for (size_t i = 1; i < order.lines.size(); ++i)
    if (GetField(order.lines[i], OrderLineMark).empty()) open = true;
  // No separator stands between kind and date: together they are field 1, and ReadPurchaseOrder
  // takes the date from the eight bytes after the kind. The separator before the notes is written
  // even when they are empty, so the lines start at the third segment.
  std::string r = std::string(1, open ? OpenOrderKind : CompleteOrderKind) + order.date + F + FieldText(order.number) +
                  F + FieldText(order.supplierId) + G + NotesForStorage(order.notes);
  for (size_t i = 1; i < order.lines.size(); ++i) r += G + FieldsText(order.lines[i]);
  return r;
}

}  // namespace

std::string NextPurchaseOrderNumber() {
  long long highest = 0;
  ReadEveryRecord(OrdersFileName, [&](const std::string& r) {
    if (!IsOrderRecord(r)) return;
    long long v = CountedNumber(r);
    if (v > highest) highest = v;
  });
  long long next = NextNumberAfter(highest);
  if (next == 0) {
    TellNumbersUsedUp();
    return "";
  }
  return std::to_string(next);
}

bool ReadPurchaseOrder(const std::string& number, PurchaseOrder& order) {
  std::string found;
  ForEachRecord(OrdersFileName, [&](const std::string& r) {
    if ((r[0] != OpenOrderKind && r[0] != CompleteOrderKind) || GetField(r, OrderNumber) != number) return true;
    found = r;
    return false;
  });
  // A match is never empty, its first byte having been compared, so empty text means no match.
  // order is first touched below this point.
  if (found.empty()) return false;
  std::vector<std::string> segments;
  SplitOn(found, SegmentSeparator, segments);
  order.number = number;
  order.supplierId = GetField(found, OrderSupplier);
  order.date = found.substr(1, 8);
  std::string notes;
  if (segments.size() >= 2)
    for (char c : segments[1]) {
      if (c == FieldSeparator) notes += "\r\n";
      else notes += c;
    }
  order.notes = notes;
  order.lines.assign(1, std::string());
  for (size_t k = 2; k < segments.size(); ++k) order.lines.push_back(segments[k]);
  return true;
}

int WritePurchaseOrder(PurchaseOrder& order, bool isNew) {
  const bool deleting = order.supplierId.empty();
  std::string number = order.number;
  bool usedUp = false;
  int r = RewriteDataFile(OrdersFileName, false, [&](int in, int out) {
    // All records are held back because the saved order goes out first, and its number can depend
    // on the highest one in the whole file.
    std::vector<std::string> records;
    std::string record;
    long long highest = 0;
    bool taken = false;
    number = order.number;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (IsOrderRecord(record)) {
        long long v = CountedNumber(record);
        if (v > highest) highest = v;
        if (GetField(record, OrderNumber) == number) taken = true;
      }
      records.push_back(record);
    }
    // A new order's number was not reserved when the editor opened: another workstation may have
    // saved an order under it since. It then takes the next free number, drawn from the file as
    // it is rewritten, so the two never replace one another.
    if (isNew && !deleting && (taken || number.empty())) {
      long long next = NextNumberAfter(highest);
      if (next == 0) {
        // The flag tells this case apart from the other results of the rewrite, so the user is
        // told once the callback has ended.
        usedUp = true;
        return NothingToChange;
      }
      number = std::to_string(next);
    }
    if (!deleting) {
      // The number goes into a copy; the caller's order receives it only after the rewrite has
      // succeeded.
      PurchaseOrder saved = order;
      saved.number = number;
      WriteRecord(out, OrderRecordText(saved));
    }
    for (const std::string& rec : records) {
      if (IsOrderRecord(rec) && GetField(rec, OrderNumber) == number) {
        // A deleted order keeps its place and its fields, with only the kind byte changed. When
        // saving, the older records of the number are left out instead, as the new one is already
        // written.
        if (deleting) WriteRecord(out, std::string(1, DeletedOrderKind) + rec.substr(1));
        continue;
      }
      WriteRecord(out, rec);
    }
    return CommitCopy;
  });
  if (usedUp) {
    TellNumbersUsedUp();
    return OrderNumbersUsedUp;
  }
  if (r != RewriteDone) return OrderNotWritten;
  order.number = number;
  return OrderWritten;
}

int MovePurchaseOrderReferences(const std::string& oldReference, const std::string& newReference) {
  // An empty old reference would match every line whose first field is empty.
  if (oldReference.empty() || oldReference == newReference) return 0;
  int r = RewriteDataFile(OrdersFileName, false, [&](int in, int out) {
    std::string record;
    bool changed = false;
    std::vector<std::string> segments;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      char k = record[0];
      if (k != 'p' && k != 'P' && k != 'r' && k != 'R') {
        WriteRecord(out, record);
        continue;
      }
      SplitOn(record, SegmentSeparator, segments);
      std::string rebuilt = segments[0] + G + (segments.size() > 1 ? segments[1] : "");
      for (size_t i = 2; i < segments.size(); ++i) {
        std::string& line = segments[i];
        size_t end = line.find(FieldSeparator);
        // Only the whole first field counts: replacing 1200 leaves 12001 alone. A line without a
        // separator is all reference, and otherwise the rest is kept from its separator on.
        if (line.compare(0, end, oldReference) == 0 &&
            (end == std::string::npos ? line.size() : end) == oldReference.size()) {
          line = newReference + (end == std::string::npos ? "" : line.substr(end));
          changed = true;
        }
        rebuilt += G + line;
      }
      WriteRecord(out, rebuilt);
    }
    return changed ? CommitCopy : NothingToChange;
  });
  return r == RewriteDone || r == RewriteAbandoned ? 0 : 1;
}
