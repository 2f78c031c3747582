/*
 * Works out a document's money: MakeDocumentLine turns a catalogue record into a line with its
 * total in field 8, and ComputeDocumentTotals adds those stored totals up into net, tax and
 * tax-free sums. Quantity and price are not multiplied again when summing, so a line must carry a
 * current field 8 first. No state is kept between calls.
 */
#include "documents/doctotals.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/record.h"
#include "core/tax.h"

double RoundToCents(double value) { return std::nearbyint(value * 100) / 100; }

void ComputeDocumentTotals(const std::string& date, bool noTax, const DocumentLines& lines, double& tax,
                           double& net, double& taxFree, double discountPercent, double discountAmount) {
  double rate = GetTaxRateForDate(date);
  double sum = 0;
  taxFree = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    double total = GetFieldValue(lines[i], LineTotal);
    sum += total;
    if (GetField(lines[i], LineTaxExempt) == "x") taxFree += total;
  }
  double kept = 1 - discountPercent / 100;
  net = sum * kept;
  // The amount includes tax, except on a client who pays none.
  net -= noTax ? discountAmount : discountAmount / (1 + rate);
  // The small addend takes an exact half cent of a positive amount up.
  net = RoundToCents(net + 0.000001);
  if (noTax) {
    tax = 0;
    return;
  }
  // With a rate of 0.1, lines of 110 and 20 (exempt), 10 percent and 11.00 off: net 117 - 10 =
  // 107, taxed 107 - 18 = 89, tax 8.90.
  double taxed = net - taxFree * kept;
  tax = std::max(0.0, RoundToCents(taxed * rate + 0.000001));
}

void MakeDocumentLine(std::string& record, const std::string& quantity) {
  std::string qty = quantity.substr(0, quantity.find(FieldSeparator));
  FieldArray f;
  SplitRecord(record, f);
  FieldArray line(LineTotal + 1);
  for (int k = LineKind; k <= LineUnit; ++k) line[k] = k < static_cast<int>(f.size()) ? f[k] : "";
  line[LineQuantity] = qty;
  line[LineTaxExempt] = f.size() > 8 ? f[8] : "";
  line[LineTotal] = FormatMoney(GetFieldValue(qty, 1) * GetFieldValue(line[LineUnitPrice], 1));
  if (line[LineKind] == "l") {
    line[LineDescription] = "Labour [" + line[LineDescription] + "]";
    line[LineUnit] = "hr";
  }
  record = JoinRecord(line);
}
