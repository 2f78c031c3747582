// The Parts menu's catalogue commands and the Utilities menu's text entries and kits reach their
// features through the dispatcher, with the fixed arguments of the command table.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class CatalogueCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
  }
};

}  // namespace

TEST_F(CatalogueCommandsTest, EveryCommandHasItsHandler) {
  for (const CommandEntry& e : CommandTable()) {
    bool ours = (e.id >= 601 && e.id <= 610) || (e.id >= 704 && e.id <= 706) || (e.id >= 721 && e.id <= 723) ||
                e.id == 808 || e.id == 809;
    if (e.kind != Item || !ours) continue;
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(CatalogueCommandsTest, ADayOfCatalogueTextsAndKitsThroughTheMenu) {
  // 601 a part, 602 labour, 603 sublet work, 604 other revenue.
  ut::TypeText(102, "OF1", "New Part");
  ut::TypeText(103, "Oil filter", "New Part");
  ut::Click(1, "New Part");
  DispatchMenuCommand(601);
  struct {
    int command;
    const char* title;
    const char* code;
  } services[] = {{602, "New Labour", "LAB"}, {603, "New Sublet Work", "ALIGN"}, {604, "New Other Revenue", "DISP"}};
  for (const auto& s : services) {
    ut::TypeText(101, s.code, s.title);
    ut::Click(1, s.title);
    DispatchMenuCommand(s.command);
  }
  std::vector<std::string> parts = ReadRecords("Parts.wsd");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0], "p" + S + "OF1" + S + "Oil filter");
  EXPECT_EQ(GetField(parts[1], 1) + GetField(parts[2], 1) + GetField(parts[3], 1), "lso");

  // 605: the chooser by code, then the part; cancelling the chooser ends the command.
  std::string edited;
  auto see = [&] { edited = ut::OpenDialogs().back().title; };
  ut::PickRow(103, 3, "Select Part");  // ALIGN, DISP, LAB, OF1
  ut::Click(1, "Select Part");
  At(&see, "Edit Part");
  ut::Click(2, "Edit Part");
  ut::Click(2, "Select Part");
  DispatchMenuCommand(605);
  EXPECT_EQ(edited, "Edit Part");

  // 704 a text entry, 721 a kit that uses the part and the text.
  ut::TypeText(102, "T1", "New Text Entry");
  ut::TypeText(104, "Check the level", "New Text Entry");
  ut::Click(1, "New Text Entry");
  DispatchMenuCommand(704);
  EXPECT_EQ(ReadRecords("Txtlib.wsd"), std::vector<std::string>{S + "T1" + G + "Check the level"});
  ut::TypeText(102, "K1", "New Kit");
  ut::Click(121, "New Kit");
  ut::PickRow(103, 3, "Select Part");
  ut::Click(1, "Select Part");
  ut::Click(1, "Part Quantity");
  ut::Focus(113, "New Kit");
  ut::Click(131, "New Kit");
  ut::Click(1, "Select Text Entry");
  ut::Click(143, "New Kit");
  messageAnswers = {6};
  DispatchMenuCommand(721);
  EXPECT_EQ(ReadRecords("Kit.wsd"), std::vector<std::string>{S + "K1" + G + "Check the level" + G + "p" + S + "OF1" + S + "1"});

  // 722 opens the kit chosen by code.
  std::string kitTitle;
  auto seeKit = [&] { kitTitle = ut::OpenDialogs().back().title; };
  ut::Click(1, "Select Kit");
  At(&seeKit, "Edit Kit");
  ut::Click(143, "Edit Kit");
  DispatchMenuCommand(722);
  EXPECT_EQ(kitTitle, "Edit Kit");
}

TEST_F(CatalogueCommandsTest, PartHistoryInventoryAndRestockingThroughTheMenu) {
  WriteRecords("Parts.wsd", {"p" + S + "OF1" + S + "Oil filter" + S + "10.00" + G + "1" + S + "2" + S + "5",
                             "COROLLA" + S + "AF1" + S + "Air filter" + S + "20.00" + G + "9" + S + "1"});
  std::vector<std::string> titles;
  auto see = [&] { titles.push_back(ut::OpenDialogs().back().title); };
  // 607 and 608: the item, then the period; nothing sold gives the message.
  ut::Click(1, "Select Part");
  ut::Click(1, "Date Range - Part History");
  DispatchMenuCommand(607);
  At(&see, "Select Part");
  ut::Click(2, "Select Part");
  DispatchMenuCommand(608);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Part not found in selected period");
  // 808: the inventory of both items; 809: the filter at its minimum.
  At(&see);
  ut::Click(2);
  DispatchMenuCommand(808);
  At(&see, "Restocking");
  ut::Click(2, "Restocking");
  DispatchMenuCommand(809);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "Select Part");
  EXPECT_EQ(titles[1].substr(0, 16), "Inventory as of ");
  EXPECT_EQ(titles[2], "Restocking");
  EXPECT_EQ(messages.size(), 1u);
}
