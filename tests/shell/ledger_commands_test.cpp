// The Ledger menu's transfer, category, column and credit-card commands reach their features,
// and a workshop's first day with the ledger runs through the menu.
#include <gtest/gtest.h>

#include "accounts/ledger_entrydialog.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

class LedgerCommandsTest : public LedgerTest {
 protected:
  void TearDown() override {
    LastLedgerEntryDate.clear();
    LedgerTest::TearDown();
  }
};

TEST_F(LedgerCommandsTest, EveryCommandOfTheseFeaturesHasItsHandler) {
  // 525 and 552 view a column, 528 lists them; 547 has no action at all.
  for (const CommandEntry& e : CommandTable()) {
    bool ours =
        (e.id >= 501 && e.id <= 527 && e.id != 525) || (e.id >= 540 && e.id <= 553 && e.id != 547 && e.id != 552);
    if (e.kind != Item || !ours) continue;
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(LedgerCommandsTest, AFirstDayThroughTheMenu) {
  Ledger({"a20260101" + S + S + S + "B", "a20260101" + S + S + S + "C", "zCREDIT CARD"});
  LastLedgerEntryDate = "20260105";
  // 520: a category; 523: a column in it; 541: a card.
  ut::TypeText(101, "PARTS", "New Category Name");
  ut::Click(1, "New Category Name");
  DispatchMenuCommand(520);
  Pick("Select Category for New Column", 0);
  ut::TypeText(101, "REPCO", "New Column in Category PARTS");
  ut::Click(1, "New Column in Category PARTS");
  DispatchMenuCommand(523);
  ut::TypeText(101, "VISA", "New Credit Card ");
  ut::Click(1, "New Credit Card ");
  DispatchMenuCommand(541);
  // 504: pay REPCO from the bank; 550: pay the card from the bank; 540: a card purchase.
  WriteSetting("chq", "500");
  Pick("Select Column to Receive Transfer (from BANK)", 0);
  ut::TypeText(102, "110.00", "New BANK -> REPCO / PARTS");
  ut::Click(1, "New BANK -> REPCO / PARTS");
  CancelPicker("Select Column to Receive Transfer (from BANK)");
  DispatchMenuCommand(504);
  Pick("Select Credit Card to Receive Transfer (from BANK)", 0);
  ut::TypeText(102, "55.00", "New BANK -> VISA / CREDIT CARD");
  ut::Click(1, "New BANK -> VISA / CREDIT CARD");
  CancelPicker("Select Credit Card to Receive Transfer (from BANK)");
  DispatchMenuCommand(550);
  Pick("Select Credit Card to Transfer From", 0);
  Pick("Select Column to Receive Transfer (from VISA)", 0);
  ut::TypeText(102, "22.00", "New VISA -> REPCO");
  ut::Click(1, "New VISA -> REPCO");
  DispatchMenuCommand(540);
  // 513: edit the supplier payment's notes.
  Pick("Select Column ", 0);
  Pick("Select Ledger Entry", 0);
  ut::TypeText(104, "filters", "Edit BANK -> REPCO / PARTS");
  ut::Click(1, "Edit BANK -> REPCO / PARTS");
  DispatchMenuCommand(513);
  std::vector<std::string> l = Ledger();
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[2], "zCREDIT CARD" + G + "VISA" + S + "2");
  EXPECT_EQ(l[3], "zPARTS" + G + "REPCO" + S + "1");
  EXPECT_EQ(l[4], "a" + TodayYmd() + S + S + S + "1");
  EXPECT_EQ(l[5], "a" + TodayYmd() + S + S + S + "2");
  // The edited payment stays where it was; the card repayment stores a tax part: a card is never
  // exempt.
  EXPECT_EQ(l[6], "b20260105" + S + "110.00" + S + "filters" + S + "1" + S + "10.00" + S + "500");
  EXPECT_EQ(l[7], "b20260105" + S + "55.00" + S + S + "2" + S + "5.00" + S + "501");
  EXPECT_EQ(l[8], "u20260105" + S + "22.00" + S + S + "1" + S + S + "2");
  EXPECT_EQ(ReadSetting("chq"), "502");
}

}  // namespace
