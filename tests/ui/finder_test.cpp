#include "ui/finder.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "support/testdir.h"

namespace {

const std::string S = "\x86";  // field separator
const std::string G = "\x87";  // segment separator

// "Index" lines as the index files write them: the client number, the client segment, then
// vehicles (with their "v" segment) and documents in the client file's order.
void WriteIndex(const std::vector<std::string>& lines) {
  int f = OpenDataFileForWrite("Index");
  ASSERT_NE(f, 0);
  for (const std::string& line : lines) WriteRecord(f, line);
  CloseDataFile(f);
}

std::vector<std::string> FixtureLines() {
  return {
      "1001" + G + "nSmith" + S + "John" + S + "12 High St" + G + "rABC123" + S + "Corolla" + S + "CH111" + S +
          "20240601" + G + "v1" + G + "i1000" + S + "ABC123" + S + "Service" + S + "1" + S + "55" + G + "o55" + S +
          "ABC123" + S + "Brakes",
      "1002" + G + "NBrown" + S + "Bill" + S + "3 Low Rd" + G + "rXYZ9" + S + "Falcon" + S + "CH222" + S + "" + G +
          "v2" + G + "i999" + S + "XYZ9" + S + "Tyres" + S + "2" + S + "",
      "1003" + G + "nadams" + S + "Mary" + S + "1 Main St" + G + "i1001" + S + "" + S + "Parts" + S + "" + S + "" +
          G + "q7" + S + "" + S + "Refund" + G + "u12" + S + "" + S + "Quote text",
  };
}

class FinderQueryTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    WriteIndex(FixtureLines());
  }
  std::vector<std::string> rows;
  std::string header, widths;
};

}  // namespace

TEST_F(FinderQueryTest, ClientsByLastNameLeaveDeletedClientsOut) {
  ASSERT_EQ(QueryIndex("n", 'n', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "adams" + S + "Mary" + S + "1 Main St" + G + "1003");
  EXPECT_EQ(rows[1], "Smith" + S + "John" + S + "12 High St" + G + "1001");
  EXPECT_EQ(header, "Last Name" + S + "First Name" + S + "Address");
  EXPECT_EQ(widths, "200,150,250");
  // By first name the deleted client is still left out: its line holds no live client segment.
  ASSERT_EQ(QueryIndex("n", 'f', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "John" + S + "Smith" + S + "12 High St" + G + "1001");
}

TEST_F(FinderQueryTest, ClientsByRegoOneRowPerLiveVehicle) {
  ASSERT_EQ(QueryIndex("n", 'r', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "ABC123" + S + "Smith" + S + "John" + S + "12 High St" + G + "1001");
  EXPECT_EQ(header, "Rego" + S + "Last Name" + S + "First Name" + S + "Address");
  EXPECT_EQ(widths, "100,200,150,150");
}

TEST_F(FinderQueryTest, VehiclesByRegoAndDeletedClients) {
  ASSERT_EQ(QueryIndex("r", 'r', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "ABC123" + S + "Corolla" + S + "Smith" + S + "John" + G + "1001" + S + "ABC123");
  // A deleted client's vehicle is listed under that client's name.
  EXPECT_EQ(rows[1], "XYZ9" + S + "Falcon" + S + "Brown" + S + "Bill" + G + "1002" + S + "XYZ9");
  EXPECT_EQ(header, "Rego" + S + "Model" + S + "Last Name" + S + "First Name");
  EXPECT_EQ(widths, "100,150,200,150");
  // ... except when the search is by Last Name.
  ASSERT_EQ(QueryIndex("r", 'n', rows, header, widths), 1);
  // Rows by name keep the rest of the vehicle segment after the shown columns.
  EXPECT_EQ(rows[0], "Smith" + S + "John" + S + "ABC123" + S + "Corolla" + S + "CH111" + S + "20240601" + G +
                         "1001" + S + "ABC123");
  ASSERT_EQ(QueryIndex("r", 'i', rows, header, widths), 2);
  EXPECT_EQ(rows[0], "CH111" + S + "ABC123" + S + "Corolla" + S + "Smith" + G + "1001" + S + "ABC123");
  EXPECT_EQ(header, "Chassis" + S + "Rego" + S + "Model" + S + "Last Name");
}

TEST_F(FinderQueryTest, InvoicesByNumberHighestFirstAsNumbers) {
  ASSERT_EQ(QueryIndex("i", 'i', rows, header, widths), 3);
  EXPECT_EQ(rows[0], "1001" + S + "adams" + S + "Mary" + S + "Parts" + G + "1003" + S + "1001");
  EXPECT_EQ(rows[1].substr(0, 5), "1000" + S);
  EXPECT_EQ(rows[2], "999" + S + "Brown" + S + "Bill" + S + "Tyres" + G + "1002" + S + "999");
  EXPECT_EQ(header, "Invoice" + S + "Last Name" + S + "First Name" + S + "Description");
  EXPECT_EQ(widths, "70,200,150,200");
  // Clients by invoice, highest first too.
  ASSERT_EQ(QueryIndex("n", 'i', rows, header, widths), 2);  // the deleted client's invoice is left out
  EXPECT_EQ(rows[0], "1001" + S + "adams" + S + "Mary" + S + "1 Main St" + G + "1003");
}

TEST_F(FinderQueryTest, InvoicesByWorkOrderListOnlyThoseFromWorkOrders) {
  ASSERT_EQ(QueryIndex("i", 'o', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "55" + S + "1000" + S + "Smith" + S + "John" + S + "Service" + G + "1001" + S + "1000");
  EXPECT_EQ(header, "Work Order" + S + "Invoice" + S + "Last Name" + S + "First Name" + S + "Description");
  EXPECT_EQ(widths, "80,70,200,150,200");
}

TEST_F(FinderQueryTest, OtherDocumentKinds) {
  ASSERT_EQ(QueryIndex("o", 'r', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "ABC123" + S + "55" + S + "Brakes" + S + "Smith" + G + "1001" + S + "55");
  EXPECT_EQ(header, "Rego" + S + "Work Order" + S + "Description" + S + "Last Name");
  ASSERT_EQ(QueryIndex("q", 'n', rows, header, widths), 1);
  EXPECT_EQ(rows[0], "adams" + S + "Mary" + S + "7" + S + "Refund" + G + "1003" + S + "7");
  EXPECT_EQ(header, "Last Name" + S + "First Name" + S + "Return" + S + "Description");
  ASSERT_EQ(QueryIndex("u", 'i', rows, header, widths), 1);
  EXPECT_EQ(widths, "80,200,150,200");
}

TEST_F(FinderQueryTest, DuplicateRowsAppearOnce) {
  WriteIndex({"1001" + G + "nSmith" + S + "John" + S + "" + G + "rA1" + S + "M" + G + "rA1" + S + "M"});
  EXPECT_EQ(QueryIndex("n", 'r', rows, header, widths), 1);
}

TEST_F(FinderQueryTest, MissingIndexGivesNothing) {
  std::remove("Index");
  EXPECT_EQ(QueryIndex("n", 'n', rows, header, widths), 0);
  EXPECT_EQ(IndexKindsPresent(), "");
}

TEST_F(FinderQueryTest, KeyButtonsFollowWhatIndexHolds) {
  EXPECT_EQ(IndexKindsPresent(), "nriouq");
  auto ids = [](const std::vector<FinderKeyButton>& b) {
    std::string s;
    for (auto& k : b) s += std::to_string(k.id) + k.key + " ";
    return s;
  };
  EXPECT_EQ(ids(FinderKeyButtons("n", "nriouq")), "111n 112f 113r 114m 115i ");
  EXPECT_EQ(ids(FinderKeyButtons("i", "nriouq")), "111n 112f 113r 115i 116o ");
  EXPECT_EQ(ids(FinderKeyButtons("q", "nriouq")), "111n 112f 115i ");
  EXPECT_EQ(ids(FinderKeyButtons("r", "n")), "111n 112f ");
  EXPECT_EQ(FinderKeyButtons("r", "nr")[3].caption, "&Chassis No");
  EXPECT_EQ(FinderKeyButtons("o", "nro")[3].caption, "&Work Order");
  // Starting keys.
  EXPECT_EQ(FinderStartKey("n", "", 0, "nr"), 111);
  EXPECT_EQ(FinderStartKey("r", "", 0, "nr"), 113);
  EXPECT_EQ(FinderStartKey("i", "", 0, "nri"), 115);
  EXPECT_EQ(FinderStartKey("i", "n", 0, "nri"), 111);
  EXPECT_EQ(FinderStartKey("o", "", 0, "nro"), 113);
  EXPECT_EQ(FinderStartKey("o", "", 0, "no"), 115);
  EXPECT_EQ(FinderStartKey("q", "", 1, "nq"), 111);
}

TEST(FinderTypeAhead, PrefixIgnoringCaseAndBlanks) {
  std::vector<std::string> folded;
  for (const char* r : {"Adams\x86Mary", "Mac Donald\x86Ian", "Smith\x86John"}) folded.push_back(FinderFoldRow(r));
  EXPECT_EQ(FinderMatchRow(folded, ""), 0);
  EXPECT_EQ(FinderMatchRow(folded, "sm"), 2);
  EXPECT_EQ(FinderMatchRow(folded, "macd"), 1);
  EXPECT_EQ(FinderMatchRow(folded, "m a c d o"), 1);
  EXPECT_EQ(FinderMatchRow(folded, "zz"), -1);
  EXPECT_EQ(FinderMatchRow({}, "a"), -1);
}
