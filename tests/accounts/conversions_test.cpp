#include "accounts/conversions.h"

#include <string>
#include <vector>

#include "accounts/payments_store.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/records.h"

namespace {

const std::string L(1, '\x85');

class ConversionsTest : public ScratchFileTest {
 protected:
  static std::string Banked(const std::string& date, const std::string& amount, const std::string& mark) {
    std::string r = "p" + date + S + "Cash" + S + S + S + S + S + amount + S + "n" + S + mark;
    while (r.back() == '\x86') r.pop_back();  // as stored
    return r;
  }
  // The old-style data set: two clients with two and three banked payments, an unbanked one,
  // an already numbered one, and the old unnumbered ledger deposits.
  void OldDataSet() {
    WriteRecords("1001.wsc", {"nA", Banked("20200101", "10.00", "x"), "rABC", Banked("20200102", "20.00", "x"),
                              Banked("20200103", "1.00", "")});
    WriteRecords("1002.wsc", {"nB", Banked("20200201", "30.00", "x"), Banked("20200202", "40.00", "x"),
                              Banked("20200203", "50.00", "x")});
    WriteRecords(LedgerFileName, {"a20200101" + S + "100" + S + S + "B", "p20200101" + S + "10.00" + S + S + "x",
                                  "p20200102" + S + "20.00" + S + S + "x"});
  }
  // Deposit numbers of the ledger's "p" entries, in order.
  std::vector<std::string> LedgerDeposits() {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords(LedgerFileName))
      if (r[0] == 'p') out.push_back(GetField(r, 4));
    return out;
  }
};

TEST_F(ConversionsTest, AnotherWorkstationConvertingAtTheSameTimeKeepsItsScratchFile) {
  OldDataSet();
  // The other workstation is writing its converted client file into the old fixed scratch name.
  int other = OpenDataFileForWrite("fptb.tmp");
  ASSERT_NE(other, 0);
  WriteRecord(other, "nOTHER");
  EXPECT_EQ(UpgradePayments(), 0);
  CloseDataFile(other);
  EXPECT_TRUE(messages.empty()) << messages[0].text;
  EXPECT_EQ(ReadSetting("pay"), "x");
  EXPECT_EQ(LedgerDeposits(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(ReadRecords("fptb.tmp"), std::vector<std::string>{"nOTHER"});
}

TEST_F(ConversionsTest, PartsLocationGetsItsOwnSeparator) {
  std::string stock = "3" + S + "1";
  WriteRecords("Parts.wsd", {"pOF1" + S + "X" + S + "Oil filter" + S + "9.00" + S + "ea" + S + "notes|shelf 2|b" + S +
                                 "4.00" + S + "x" + S + "extra" + G + stock + G + "third",
                             "pAB" + S + "Y" + S + "d" + S + S + S + "plain notes", "pCD" + S + "Z" + G + stock});
  UpgradePartsFile();
  std::vector<std::string> expected = {
      "pOF1" + S + "X" + S + "Oil filter" + S + "9.00" + S + "ea" + S + "notes" + L + "shelf 2|b" + S + "4.00" + S + "x" +
          G + stock,
      "pAB" + S + "Y" + S + "d" + S + S + S + "plain notes", "pCD" + S + "Z" + G + stock};
  EXPECT_EQ(ReadRecords("Parts.wsd"), expected);
  // Converting again changes nothing: the second "|" of the first part stays.
  UpgradePartsFile();
  EXPECT_EQ(ReadRecords("Parts.wsd"), expected);
}

TEST_F(ConversionsTest, MissingPartsFileGivesAnEmptyOne) {
  UpgradePartsFile();
  EXPECT_TRUE(plat::FileExists("Parts.wsd"));
  EXPECT_EQ(plat::FileSize("Parts.wsd"), 0);
}

TEST_F(ConversionsTest, BankedPaymentsAreNumberedAcrossFilesAndEnteredOnce) {
  OldDataSet();
  EXPECT_EQ(UpgradePayments(), 0);
  std::vector<std::string> a = ReadRecords("1001.wsc"), b = ReadRecords("1002.wsc");
  EXPECT_EQ(a, (std::vector<std::string>{"nA", Banked("20200101", "10.00", "1"), "rABC", Banked("20200102", "20.00", "2"),
                                         Banked("20200103", "1.00", "")}));
  EXPECT_EQ(GetField(b[1], 9) + GetField(b[2], 9) + GetField(b[3], 9), "345");
  EXPECT_EQ(LedgerDeposits(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(ReadRecords(LedgerFileName)[0], "a20200101" + S + "100" + S + S + "B");
  EXPECT_EQ(ReadSetting("pay"), "x");
  for (const std::string& t : plat::ListFiles(".", "*.tmp")) EXPECT_EQ(t, TempFileName);
  // Started again: "pay" guards it.
  EXPECT_EQ(UpgradePayments(), 0);
  EXPECT_EQ(LedgerDeposits().size(), 5u);
}

TEST_F(ConversionsTest, AClientFileThatCannotBeReplacedKeepsLedgerAndPaymentsInStep) {
  OldDataSet();
  int holder = 0;
  // Another workstation reads 1002.wsc throughout: it cannot be replaced.
  ASSERT_EQ(plat::OpenShared("1002.wsc", &holder), plat::OpenOk);
  EXPECT_EQ(UpgradePayments(), 1);
  plat::CloseFile(holder);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().text.find("1002.wsc"), std::string::npos);
  // The first file is converted; the second keeps its marks and the ledger has none of its entries.
  EXPECT_EQ(LedgerDeposits(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(GetField(ReadRecords("1002.wsc")[1], 9), "x");
  EXPECT_EQ(ReadSetting("pay"), "");
  // The next start finishes the job: numbers go on above those given, nothing is entered twice.
  messages.clear();
  EXPECT_EQ(UpgradePayments(), 0);
  EXPECT_TRUE(messages.empty());
  std::vector<std::string> deps = LedgerDeposits();
  ASSERT_EQ(deps.size(), 5u);
  EXPECT_EQ(deps[0], "1");
  EXPECT_EQ(deps[1], "2");
  std::vector<std::string> b = ReadRecords("1002.wsc");
  EXPECT_EQ(GetField(b[1], 9), deps[2]);
  EXPECT_EQ(GetField(b[2], 9), deps[3]);
  EXPECT_EQ(GetField(b[3], 9), deps[4]);
  EXPECT_GT(std::stoi(deps[2]), 2);
  EXPECT_EQ(GetField(ReadRecords("1001.wsc")[1], 9), "1");
  EXPECT_EQ(ReadSetting("pay"), "x");
}

TEST_F(ConversionsTest, ALedgerThatCannotBeWrittenLeavesTheClientFileUnconverted) {
  WriteRecords("1001.wsc", {"nA", Banked("20200101", "10.00", "x")});
  WriteRecords(LedgerFileName, {"p20200101" + S + "10.00" + S + S + "x"});
  int holder = 0;
  ASSERT_EQ(plat::OpenShared(LedgerFileName, &holder), plat::OpenOk);
  EXPECT_EQ(UpgradePayments(), 1);
  plat::CloseFile(holder);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].text.find(LedgerFileName), std::string::npos);
  EXPECT_EQ(GetField(ReadRecords("1001.wsc")[1], 9), "x");
  EXPECT_EQ(LedgerDeposits(), (std::vector<std::string>{"x"}));
  EXPECT_EQ(ReadSetting("pay"), "");
}

}  // namespace

namespace {

// A payment numbered already whose deposit the ledger lacks still holds its number.
TEST_F(ConversionsTest, NumbersStartAboveThoseOfTheIndexToo) {
  WriteRecords("1001.wsc", {"nA", Banked("20200101", "10.00", "9")});
  WriteRecords("1002.wsc", {"nB", Banked("20200201", "30.00", "x")});
  UpdateClientIndexes("1001.wsc");
  UpdateClientIndexes("1002.wsc");
  EXPECT_EQ(UpgradePayments(), 0);
  std::vector<std::string> b = ReadRecords("1002.wsc");
  EXPECT_EQ(b[1], Banked("20200201", "30.00", "10"));
}

}  // namespace
