// Totals and tax of documents, and lines made from catalogue records.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/settings.h"
#include "documents/doctotals.h"
#include "support/documents_kit.h"
#include "support/records.h"

namespace {

// Checks document totals and the making of lines from catalogue records, mostly through tables of
// named cases. SetUp writes the tax history first, because the rate depends on the document's
// date. Stored lines pass through LineWithTotal before ComputeDocumentTotals adds them up. Amounts
// are compared as text with two decimals, so the rounding is tested along with the sums.
class DocumentTotals : public ScratchFileTest {
 protected:
  void SetUp() override {
    ScratchFileTest::SetUp();
    WriteSetting("gst", kit::TaxHistory);
  }
};

// An expected "" stands for zero, since FormatNumber gives an empty text for it. The amount is a
// sum of money taken off the document, the percent a rate taken off its lines.
struct TotalsCase {
  const char* name;
  std::string date;
  bool noTax;
  std::vector<std::string> lines;  // stored lines
  double percent, amount;
  const char* net;
  const char* tax;
  const char* taxFree;
};
// GoogleTest finds this overload by argument and prints the case name on a failure, not the bytes
// of the struct.
void PrintTo(const TotalsCase& c, std::ostream* os) { *os << c.name; }

class TotalsTable : public DocumentTotals, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(TotalsTable, NetTaxAndTaxFree) {
  const TotalsCase& c = GetParam();
  // Slot 0 is left blank, as in a loaded document; real lines begin at 1.
  DocumentLines lines(1);
  for (const std::string& l : c.lines) lines.push_back(LineWithTotal(l));
  // Seeded with -1 so that an output left unset shows up, even where zero is expected.
  double tax = -1, net = -1, taxFree = -1;
  ComputeDocumentTotals(c.date, c.noTax, lines, tax, net, taxFree, c.percent, c.amount);
  EXPECT_EQ(FormatNumber(net, 2), c.net);
  EXPECT_EQ(FormatNumber(tax, 2), c.tax);
  EXPECT_EQ(FormatNumber(taxFree, 2), c.taxFree);
}

using kit::Line;
// Ten dates a document when the rate is 10 percent, Fifteen when it is 15.
const std::string Ten = kit::DateAtTen, Fifteen = kit::DateAtFifteen;

// The tax-free figure is the exempt sum before any discount: at 50 percent off, 100 taxed and 100
// exempt give net 100 and tax 5, yet tax-free stays 100. A discount amount is split by the rate of
// the date: 23 at 15 percent is 20 net, leaving 80 and tax 12. A 22 discount takes 20 off a taxed
// part of 10, so net is 110 - 20 = 90 and tax stops at zero. For a tax-exempt client 11 comes off
// whole, giving 89. Halves go up: 0.125 becomes 0.13.
INSTANTIATE_TEST_SUITE_P(
    Documents, TotalsTable,
    ::testing::Values(
        TotalsCase{"plain", Ten, false, {Line("p", "A", "50.00", "2")}, 0, 0, "100.00", "10.00", ""},
        // The discount amount includes tax and comes off the taxed part; the percent comes off
        // every line: taxed 90 - 10, exempt 27, tax 8.
        TotalsCase{"percent and amount with an exempt line", Ten, false,
                   {Line("p", "A", "50.00", "2"), Line("p", "B", "30.00", "1", true)}, 10, 11, "107.00", "8.00",
                   "30.00"},
        TotalsCase{"percent over taxed and exempt alike", Ten, false,
                   {Line("p", "A", "100.00", "1"), Line("p", "B", "100.00", "1", true)}, 50, 0, "100.00", "5.00",
                   "100.00"},
        TotalsCase{"wholly exempt", Ten, false, {Line("p", "B", "100.00", "1", true)}, 0, 0, "100.00", "", "100.00"},
        TotalsCase{"amount beyond the taxed part gives no negative tax", Ten, false,
                   {Line("p", "A", "10.00", "1"), Line("p", "B", "100.00", "1", true)}, 0, 22, "90.00", "", "100.00"},
        TotalsCase{"tax-exempt client: amount as typed", Ten, true, {Line("p", "A", "100.00", "1")}, 0, 11, "89.00",
                   "", ""},
        TotalsCase{"tax-exempt client with percent", Ten, true, {Line("p", "A", "100.00", "1")}, 10, 0, "90.00", "",
                   ""},
        TotalsCase{"rate before the change", "20250630", false, {Line("p", "A", "100.00", "1")}, 0, 0, "100.00",
                   "10.00", ""},
        TotalsCase{"rate on the day of the change", "20250701", false, {Line("p", "A", "100.00", "1")}, 0, 0,
                   "100.00", "15.00", ""},
        TotalsCase{"amount at the later rate", Fifteen, false, {Line("p", "A", "100.00", "1")}, 0, 23, "80.00",
                   "12.00", ""},
        TotalsCase{"half a cent of net goes up", Ten, false, {Line("p", "A", "0.25", "1")}, 50, 0, "0.13", "0.01",
                   ""},
        TotalsCase{"half a cent of tax goes up", Ten, false, {Line("p", "A", "0.05", "1")}, 0, 0, "0.05", "0.01",
                   ""},
        TotalsCase{"labour and sublet lines", Ten, false,
                   {Line("l", "L1", "90.00", "1.5"), Line("s", "S1", "200.00", "1")}, 0, 0, "335.00", "33.50", ""},
        TotalsCase{"a bare kit line counts nothing", Ten, false, {"p" + S + "GONE"}, 0, 0, "", "", ""},
        TotalsCase{"no lines", Ten, false, {}, 0, 0, "", "", ""}));

TEST_F(DocumentTotals, LineTotalRoundsHalfCentUpAndIsNeverStored) {
  std::string line = LineWithTotal(Line("p", "A", "10.25", "1.5"));
  // 10.25 times 1.5 is 15.375, which rounds to 15.38.
  EXPECT_EQ(GetField(line, LineTotal), "15.38");
  // StoredLine takes the total off again, giving back exactly the text that went in.
  EXPECT_EQ(StoredLine(line), Line("p", "A", "10.25", "1.5"));
}

struct MakeCase {
  const char* name;
  std::string record, quantity, line;
};
void PrintTo(const MakeCase& c, std::ostream* os) { *os << c.name; }
class MakeLineTable : public DocumentTotals, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(MakeLineTable, FromCatalogueRecord) {
  // MakeDocumentLine turns the record into the line in place, so it needs a copy of the constant
  // parameter.
  std::string record = GetParam().record;
  MakeDocumentLine(record, GetParam().quantity);
  EXPECT_EQ(record, GetParam().line);
}

// The quantity takes the place of the stock, and the cost is dropped so that it does not reach the
// document. The exempt mark moves from field 8 of the catalogue record to field 7 of the line.
// Labour gets its own description and the unit "hr", and 90.00 times 1.5 gives 135.00. A quantity
// is cut at its first separator, so "3" and junk counts as 3. An empty quantity leaves neither
// quantity nor total, and the line ends at its price.
INSTANTIATE_TEST_SUITE_P(
    Documents, MakeLineTable,
    ::testing::Values(
        // Catalogue part: kind, code, description, price, unit, stock, cost, exempt mark.
        MakeCase{"part", kit::Fields({"p", "OF1", "Oil filter", "12.50", "ea", "4", "7.00"}), "2",
                 kit::Fields({"p", "OF1", "Oil filter", "12.50", "ea", "2", "", "25.00"})},
        MakeCase{"exempt part keeps its mark", kit::Fields({"p", "X", "Exempt", "10.00", "ea", "", "6", "x"}), "1",
                 kit::Fields({"p", "X", "Exempt", "10.00", "ea", "1", "x", "10.00"})},
        MakeCase{"labour", kit::Fields({"l", "L1", "Tom", "90.00", "notes"}), "1.5",
                 kit::Fields({"l", "L1", "Labour [Tom]", "90.00", "hr", "1.5", "", "135.00"})},
        MakeCase{"quantity before its separator", kit::Fields({"o", "TOW", "Towing", "50.00"}), "3" + S + "junk",
                 kit::Fields({"o", "TOW", "Towing", "50.00", "", "3", "", "150.00"})},
        MakeCase{"empty quantity", kit::Fields({"p", "A", "Thing", "5.00"}), "",
                 kit::Fields({"p", "A", "Thing", "5.00"})}));

}  // namespace
