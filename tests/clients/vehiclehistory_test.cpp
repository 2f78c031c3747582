// Vehicle History and History by Date through the Vehicle menu: every owner's and every rego's
// invoices of one vehicle number, the search marks, the period, the order.
#include "clients/vehiclehistory.h"

#include <string>
#include <vector>

#include "core/indexfiles.h"
#include "support/clientui_fixture.h"

namespace ut = plat::uitest;

namespace {

// The vehicle number in field 7 ties the invoice to a vehicle whatever rego it carries. The notes
// and one part line follow as segments behind G.
std::string Invoice(const std::string& date, const std::string& number, const std::string& rego,
                    const std::string& vn, const std::string& notes, const std::string& line) {
  FieldArray f(8);
  f[1] = "i" + date;
  f[2] = number;
  f[3] = rego;
  f[4] = "Service " + number;
  f[5] = "10.00";
  f[7] = vn;
  return JoinRecord(f) + G + notes + G + "p" + S + "X1" + S + line;
}

// One vehicle number, 1001, is spread over two owners and two regos. Among its invoices lie one of
// another vehicle, one without a vehicle number, and a vehicle without a number.
class VehicleHistoryTest : public ClientUiTest {
 protected:
  void SetUp() override {
    ClientUiTest::SetUp();
    // Vehicle 1001 was OLD1 at Bo Green's, is NEW1 at Ann Brown's now.
    WriteRecords("1001.wsc", {"nBrown" + S + "Ann", "rNEW1" + S + "Mazda" + S + "3" + Fields(12) + "1001",
                              Invoice("20240301", "999", "OLD1", "1001", "rattle", "Brake pads"),
                              Invoice("20240301", "1000", "NEW1", "1001", "", "Oil"),
                              Invoice("20240401", "1001", "NEW1", "1002", "", "Other car"),
                              "rNONUM" + S + "Ford" + S + "Falcon"});
    WriteRecords("1002.wsc", {"nGreen" + S + "Bo", Invoice("20230630", "500", "OLD1", "1001", "first visit", "Tyres"),
                              Invoice("20230701", "501", "OTHER", "", "", "no number")});
    RebuildIndexes();
  }
  // Separators in a row stand for empty fields: twelve after field 3 put "1001" into field 15, the
  // vehicle number.
  static std::string Fields(int n) { return std::string(static_cast<size_t>(n), '\x86'); }
};

TEST_F(VehicleHistoryTest, RowsOfEveryOwnerNewestFirstNumbersAsNumbers) {
  std::vector<VehicleInvoice> invoices = CollectVehicleInvoices("1001");
  // Invoices 999 and 1000 come from Ann's file and 500 from Bo's. The invoice numbered 1001 is
  // left out: its vehicle number is 1002.
  ASSERT_EQ(invoices.size(), 3u);
  std::vector<std::string> rows = VehicleHistoryRows(invoices, "");
  ASSERT_EQ(rows.size(), 3u);
  // Two invoices share 20240301, and the higher number comes first. Compared as text, "999" would
  // come before "1000" here. The file name behind G tells which client file holds the invoice.
  EXPECT_EQ(rows[0], "/20240301" + S + "1000" + S + "10.00" + S + S + S + "Service 1000" + G + "1001.wsc");
  EXPECT_EQ(GetField(rows[1], 2), "999");
  EXPECT_EQ(rows[2], "/20230630" + S + "500" + S + "10.00" + S + S + S + "Service 500" + G + "1002.wsc");
  // An empty number matches nothing, not even invoice 501, whose own number field is empty.
  EXPECT_TRUE(CollectVehicleInvoices("").empty());

  // Field 4 is marked when the notes hold the text and field 5 when a part line does, in either
  // letter case. "i" finds "Oil" in 1000 and "first visit" in 500. Invoice 999 is left out
  // although its description "Service 999" has an "i", so descriptions are not searched.
  struct Case {
    std::string search;
    std::vector<std::string> numbers, comments, parts;
  } cases[] = {
      {"BRAKE", {"999"}, {""}, {" x"}},
      {"rattle", {"999"}, {" x"}, {""}},
      {"i", {"1000", "500"}, {"", " x"}, {" x", ""}},
      {"zzz", {}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = VehicleHistoryRows(invoices, c.search);
    ASSERT_EQ(got.size(), c.numbers.size()) << c.search;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(GetField(got[i], 2), c.numbers[i]) << c.search;
      EXPECT_EQ(GetField(got[i], 4), c.comments[i]) << c.search;
      EXPECT_EQ(GetField(got[i], 5), c.parts[i]) << c.search;
    }
  }
}

TEST_F(VehicleHistoryTest, HistoryFromTheMenuSearchesAndOpensAnInvoice) {
  static std::vector<std::string> shown;
  static std::string label, viewTitle;
  static auto read = [] {
    shown = ut::FindControl(ut::OpenDialogs().back(), 102)->items;
    label = ControlText(100);
  };
  static auto readView = [] { viewTitle = ut::OpenDialogs().back().title; };
  ut::PickRow(103, 0, "Vehicle History");  // NEW1
  ut::Click(1, "Vehicle History");
  ut::Click(106, "Vehicle Service History");
  // A search without a hit gives a message and asks again; "tyres" then narrows the list to
  // invoice 500.
  ut::TypeText(101, "zzz", "Service History for Vehicle NEW1");
  ut::Click(1, "Service History for Vehicle NEW1");
  ut::TypeText(101, "tyres", "Service History for Vehicle NEW1");
  ut::Click(1, "Service History for Vehicle NEW1");
  At(&read, "Vehicle Service History");
  // Row 0 is the narrowed list's row. Its invoice lies in Bo's file, while the vehicle was picked
  // from Ann's.
  ut::DoubleClickRow(102, 0, "Vehicle Service History");
  At(&readView, "Invoice 500");
  ut::Click(2, "Invoice 500");
  ut::Click(2, "Vehicle Service History");
  // With empty arguments the vehicle is asked for first, hence the picks queued above.
  ShowVehicleHistory("", "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Invoices contain the Search Text :  zzz");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(GetField(shown[0], 2), "500");
  EXPECT_EQ(label, "Search Text: tyres");
  EXPECT_EQ(viewTitle, "Invoice 500");
}

TEST_F(VehicleHistoryTest, VehicleWithoutANumberHasNoInvoices) {
  EXPECT_EQ(ShowVehicleHistory("1001.wsc", "NONUM"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Vehicle has no Invoices");
  std::vector<std::string> rows;
  // The bounds take in every date, so it is the empty vehicle number alone that keeps invoice 501
  // out.
  EXPECT_EQ(CollectInvoicesByDate("", "", "99999999", rows), 0);
  EXPECT_TRUE(rows.empty());
}

TEST_F(VehicleHistoryTest, HistoryByDateListsThePeriodOldestFirst) {
  std::vector<std::string> rows;
  // Both ends of the period count: they are the dates of the first and the last invoice.
  EXPECT_EQ(CollectInvoicesByDate("1001", "20230630", "20240301", rows), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "/20230630" + S + "500" + S + "Service 500" + S + "10.00" + G + "1002.wsc");
  // On one date the lower number comes first, the reverse of the order in the vehicle history.
  EXPECT_EQ(GetField(rows[1], 2), "999");
  EXPECT_EQ(GetField(rows[2], 2), "1000");
  // One day less at each end leaves nothing. The three rows of the call before are gone too, so
  // the vector is emptied first.
  EXPECT_EQ(CollectInvoicesByDate("1001", "20230701", "20240229", rows), 0);
  EXPECT_TRUE(rows.empty());

  static std::vector<std::string> shown;
  static auto read = [] { shown = ut::FindControl(ut::OpenDialogs().back(), 102)->items; };
  ut::PickRow(103, 0, "Vehicle Invoice History");
  ut::Click(1, "Vehicle Invoice History");
  ut::TypeText(101, "1/7/2023", "Date Range - Vehicle Invoice History");
  ut::TypeText(102, "30/6/2024", "Date Range - Vehicle Invoice History");
  ut::Click(1, "Date Range - Vehicle Invoice History");
  At(&read, "Vehicle Invoice History");
  ut::Click(2, "Vehicle Invoice History");
  ShowVehicleHistoryByDate();
  // The period starts on 1 July 2023, one day after invoice 500, which leaves 999 and 1000.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(GetField(shown[0], 2), "999");

  // A period without invoices.
  ut::PickRow(103, 0, "Vehicle Invoice History");
  ut::Click(1, "Vehicle Invoice History");
  ut::TypeText(101, "1/1/2020", "Date Range - Vehicle Invoice History");
  ut::TypeText(102, "31/12/2020", "Date Range - Vehicle Invoice History");
  ut::Click(1, "Date Range - Vehicle Invoice History");
  // An empty period ends in a message and no list opens, so no input is queued for one.
  ShowVehicleHistoryByDate();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "No Invoices found in selected period");
}

}  // namespace
