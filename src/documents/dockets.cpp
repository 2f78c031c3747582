/*
 * Converts dockets between the lines the window edits and the records kept in the docket file, and
 * computes their totals and numbers. A line carries its own total, while a stored item leaves it
 * out and has it recomputed on reading. Saving runs from the lines through BuildDocketRecord into
 * AppendDocketRecord, and loading runs through ReadDocketRecord back to lines. No state is held
 * between calls: numbers and records come from the file each time.
 */
#include "documents/dockets.h"

#include <algorithm>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/doctotals.h"

namespace {

const std::string kSep(1, FieldSeparator);

}  // namespace

std::string MakeDocketLine(const std::string& kind, const std::string& code, const std::string& description,
                           const std::string& quantity, const std::string& price, const std::string& taxExempt) {
  // The total is fixed as money text here, so 3 at 12.50 stores 37.50. An empty quantity counts as
  // 0.
  std::string total = FormatMoney(LeadingValue(price) * LeadingValue(quantity));
  std::string line = FieldText(kind) + kSep + FieldText(code) + kSep + FieldText(description) + kSep +
                     FieldText(quantity) + kSep + FieldText(price) + kSep + total;
  if (taxExempt == "x") line += kSep + "x";
  return line;
}

std::string DocketLineOfItem(const std::string& item) {
  return MakeDocketLine(GetField(item, DocketItemKind), GetField(item, DocketItemCode),
                        GetField(item, DocketItemDescription), GetField(item, DocketItemQuantity),
                        GetField(item, DocketItemPrice), GetField(item, DocketItemTaxExempt));
}

std::string DocketItemOfLine(const std::string& line) {
  // The four separators always stand: only the record's last segment may lose empty fields.
  std::string item = GetFields(line, DocketLineKind, 5);
  // The mark moves from field 7 of the line to field 6 of the item, because the line total in
  // between is not stored.
  if (GetField(line, DocketLineTaxExempt) == "x") item += kSep + "x";
  return item;
}

// The size check keeps substr from throwing on an empty record.
std::string DocketDateOf(const std::string& record) { return record.size() > 1 ? record.substr(1, 8) : ""; }

// Everything before the first separator is the main part and is skipped; a record without
// separators gives no items.
std::vector<std::string> DocketItemsOf(const std::string& record) {
  std::vector<std::string> items;
  size_t at = record.find(SegmentSeparator);
  while (at != std::string::npos) {
    size_t next = record.find(SegmentSeparator, at + 1);
    items.push_back(record.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
  }
  return items;
}

DocketLines DocketLinesOf(const std::string& record) {
  DocketLines lines;
  for (const std::string& item : DocketItemsOf(record)) lines.push_back(DocketLineOfItem(item));
  return lines;
}

void ForEachDocketRecord(const std::function<bool(const std::string& record)>& visit) {
  ForEachRecord(DocketFileName, visit);
}

void ComputeDocketTotals(const DocketLines& lines, const std::string& date, double& total, double& tax,
                         double& taxFree) {
  const double rate = GetTaxRateForDate(date);
  double sum = 0;
  tax = 0;
  taxFree = 0;
  for (const std::string& line : lines) {
    // Adds up the line totals as already rounded and shown, so the docket's sum matches its
    // printed lines.
    double s = GetFieldValue(line, DocketLineTotal);
    sum += s;
    if (GetField(line, DocketLineTaxExempt) != "x") tax += rate * s;
    else taxFree += s;
  }
  // The small addition lifts sums that floating point leaves just below half a cent, so that they
  // round up.
  total = RoundToCents(sum + tax + 0.0001);
}

double DocketTaxInCents(double tax) { return LeadingValue(FormatMoney(tax)); }

// For example, 19.98 taxed at 10% gives tax 1.998 and total 21.98; the tax prints as 2.00 and the
// subtotal as 19.98.
double DocketSubtotal(double total, double tax) { return RoundToCents(total - DocketTaxInCents(tax)); }

long long DocketNumberValue(const std::string& number) {
  if (number.size() < 2) return 0;
  // The upper limit stays below 2^53, where a double still holds every whole number exactly.
  double v = LeadingValue(std::string_view(number).substr(1));
  return v > 0 && v < 9e15 ? static_cast<long long>(v) : 0;
}

std::string NextDocketNumber() {
  long long highest = 0;
  ForEachDocketRecord([&](const std::string& r) {
    highest = std::max(highest, DocketNumberValue(GetField(r, DocketNumberField)));
    return true;
  });
  return "D" + std::to_string(highest + 1);
}

std::string BuildDocketRecord(const DocketLines& lines, const std::string& number, const std::string& tendered,
                              const std::string& date, const std::string& time) {
  double total = 0, tax = 0, taxFree = 0;
  ComputeDocketTotals(lines, date, total, tax, taxFree);
  const bool sale = tendered != DocketReturnTendered;
  // Sized 8 so that the field numbers 1 to 7 index it directly; element 0 is unused.
  FieldArray f(8);
  f[DocketKindDate] = std::string(1, sale ? DocketSaleKind : DocketReturnKind) + date;
  f[DocketTime] = time;
  f[DocketNumberField] = number;
  f[DocketTotal] = FormatMoney(total);
  f[DocketTendered] = tendered;
  f[DocketTax] = FormatMoney(tax);
  if (taxFree > 0) f[DocketTaxFree] = FormatMoney(taxFree);
  // Every field but the last is written: a sale of nothing taxed still stores its empty tax.
  std::string record;
  // The tax-free field is written only when there is such an amount, so the main part ends at
  // field 6 or 7.
  int last = taxFree > 0 ? DocketTaxFree : DocketTax;
  for (int k = 1; k <= last; ++k) record += FieldText(f[k]) + (k < last ? kSep : "");
  for (const std::string& line : lines) record += std::string(1, SegmentSeparator) + DocketItemOfLine(line);
  return record;
}

int AppendDocketRecord(const DocketLines& lines, std::string& number, const std::string& tendered,
                       const std::string& date, const std::string& time) {
  long long highest = 0;
  std::string drawn;
  // The first callback sees the existing records and tracks the highest number; the second then
  // builds the new record from it. With D7 and D12 in the file, an empty number becomes D13.
  int r = AppendRecordDrawnFromFile(
      DocketFileName,
      [&](const std::string& record) {
        highest = std::max(highest, DocketNumberValue(GetField(record, DocketNumberField)));
      },
      [&]() {
        drawn = number.empty() ? "D" + std::to_string(highest + 1) : number;
        return BuildDocketRecord(lines, drawn, tendered, date, time);
      });
  if (r == AppendRefused) return DocketFileBusy;
  if (r != AppendDone) return DocketWriteFailed;
  // Set only after a successful append, so after a failure an empty number stays empty and a retry
  // draws afresh.
  number = drawn;
  return DocketAppended;
}

bool ReadDocketRecord(DocketLines& lines, const std::string& number, std::string& date, std::string& time,
                      std::string& tendered) {
  std::string found;
  ForEachDocketRecord([&](const std::string& r) {
    // Compares the whole text, not its numeric value; returning false ends the search at the first
    // match.
    if (GetField(r, DocketNumberField) != number) return true;
    found = r;
    return false;
  });
  if (found.empty()) return false;
  lines = DocketLinesOf(found);
  date = DocketDateOf(found);
  time = GetField(found, DocketTime);
  tendered = IsDocketSale(found) ? GetField(found, DocketTendered) : DocketReturnTendered;
  return true;
}
