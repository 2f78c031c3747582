// Stock levels: the quantity format, the levels writer's exact key, the movement of each kind of
// document, two workstations moving the same item, and the levels dialog.
#include "documents/stock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class StockTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
  }
  std::string StockOf(const std::string& code) {
    for (const std::string& r : ReadRecords("Parts.wsd"))
      if (GetField(r, 2) == code) return GetSegment(r, 2);
    return "(none)";
  }
};

// A document line: key, three fields the movement ignores, quantity.
std::string Line(const std::string& model, const std::string& code, const std::string& quantity) {
  return model + S + code + S + "desc" + S + "1.00" + S + "ea" + S + quantity;
}

}  // namespace

TEST(StockQuantity, PlainNumbersOfFifteenDigitsAtMost) {
  struct {
    double value;
    const char* text;
  } cases[] = {{1 - 0.9, "0.1"},  {0, "0"},      {-0.0, "0"},       {0.3 - 0.1 - 0.2, "0"}, {5, "5"},
               {-2.5, "-2.5"},    {12.75, "12.75"}, {1e6, "1000000"}, {123456789.125, "123456789.125"},
               {1.0 / 3, "0.333333333333333"}, {2e15, "2000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatStockQuantity(c.value), c.text) << c.value;
}

TEST_F(StockTest, LevelsWriterNeedsTheExactKey) {
  WriteRecords("Parts.wsd", {"p" + S + "A1" + S + "Alpha", "p" + S + "B1" + S + "Beta" + G + "4" + S + "1"});
  EXPECT_EQ(WriteInventoryLevels("p" + S + "a1", "3"), StockItemNotFound);
  EXPECT_EQ(StockOf("A1"), "");
  EXPECT_EQ(WriteInventoryLevels("p" + S + "A1" + S + "ignored", "3" + S + "1" + S + "9"), StockWritten);
  EXPECT_EQ(StockOf("A1"), "3" + S + "1" + S + "9");
  // Empty levels leave the item unstocked.
  EXPECT_EQ(WriteInventoryLevels("p" + S + "B1", ""), StockWritten);
  EXPECT_EQ(ReadRecords("Parts.wsd")[1], "p" + S + "B1" + S + "Beta");
  EXPECT_TRUE(messages.empty());
}

TEST_F(StockTest, MovementByKindOfDocument) {
  struct Case {
    const char* name;
    std::vector<std::string> newItems, oldItems;
    const char* kind;
    std::string expected;  // stock of P1 afterwards, from "10" + S + "2" + S + "20"
  } cases[] = {
      {"invoice saved", {Line("p", "P1", "3")}, {}, "i", "7" + S + "2" + S + "20"},
      {"work order raised from 2 to 5", {Line("p", "P1", "5")}, {Line("p", "P1", "2")}, "o", "7" + S + "2" + S + "20"},
      {"two lines of one item add up", {Line("p", "P1", "1.5"), Line("P", " p 1", "1")}, {}, "i", "7.5" + S + "2" + S + "20"},
      {"unchanged line", {Line("p", "P1", "4")}, {Line("p", "P1", "4")}, "o", "10" + S + "2" + S + "20"},
      {"tax adjustment of 2", {Line("p", "P1", "2")}, {}, "q", "12" + S + "2" + S + "20"},
      {"tax adjustment raised to 3", {Line("p", "P1", "3")}, {Line("p", "P1", "2")}, "q", "11" + S + "2" + S + "20"},
      {"deleted work order", {}, {Line("p", "P1", "4")}, "o", "14" + S + "2" + S + "20"},
      {"quote", {Line("p", "P1", "4")}, {}, "u", "10" + S + "2" + S + "20"},
      {"fractional below zero", {Line("p", "P1", "10.9")}, {}, "i", "-0.9" + S + "2" + S + "20"},
      {"another model's part", {Line("COROLLA", "P1", "4")}, {}, "i", "10" + S + "2" + S + "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecords("Parts.wsd", {"p" + S + "P1" + S + "Stocked" + G + "10" + S + "2" + S + "20",
                               "p" + S + "U1" + S + "Unstocked", "COROLLA" + S + "P1" + S + "Model part" + G + "1.50"});
    // Sold below its minimum: the restocking notice follows the movement.
    bool notice = std::string(c.name) == "fractional below zero" || std::string(c.name) == "another model's part";
    if (notice) ut::Click(2, "Restocking");
    EXPECT_EQ(UpdateStockFromDocument(c.newItems, c.oldItems, c.kind), StockWritten);
    EXPECT_EQ(ut::PendingActions(), 0);
    EXPECT_EQ(StockOf("P1"), c.expected);
    std::vector<std::string> parts = ReadRecords("Parts.wsd");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], "p" + S + "U1" + S + "Unstocked");
    // Records the movement did not touch keep their text.
    if (std::string(c.name) != "another model's part") EXPECT_EQ(GetSegment(parts[2], 2), "1.50");
  }
  // Unstocked items and items not in the catalogue move nothing; a missing file is no error.
  WriteRecords("Parts.wsd", {"p" + S + "U1" + S + "Unstocked"});
  EXPECT_EQ(UpdateStockFromDocument({Line("p", "U1", "1"), Line("p", "ZZ", "1")}, {}, "i"), StockWritten);
  EXPECT_EQ(ReadRecords("Parts.wsd"), std::vector<std::string>{"p" + S + "U1" + S + "Unstocked"});
  plat::DeleteFile("Parts.wsd");
  EXPECT_EQ(UpdateStockFromDocument({Line("p", "U1", "1")}, {}, "i"), StockNotWritten);
  EXPECT_FALSE(plat::FileExists("Parts.wsd"));
  EXPECT_TRUE(messages.empty());
}

// Two workstations saving documents that use the same item: every movement reaches the file.
TEST_F(StockTest, TwoProcessesLoseNoMovement) {
  WriteRecords("Parts.wsd", {"p" + S + "P1" + S + "Stocked" + G + "1000", "p" + S + "P2" + S + "Other" + G + "0"});
  const int kids = 2, each = 40;
  pid_t pid[kids];
  for (int k = 0; k < kids; ++k) {
    pid[k] = fork();
    if (pid[k] == 0) {
      TempFileName = ChooseTempFileName();
      messageAnswers.assign(100, 1);
      for (int i = 0; i < each; ++i)
        if (UpdateStockFromDocument({Line("p", "P1", "1"), Line("p", "P2", "-1")}, {}, "i") != StockWritten) _exit(2);
      _exit(messages.empty() ? 0 : 3);
    }
  }
  for (int k = 0; k < kids; ++k) {
    int status = 0;
    waitpid(pid[k], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(StockOf("P1"), "920");
  EXPECT_EQ(StockOf("P2"), "80");
}

namespace {
struct LevelsSeen {
  std::string title;
  int width = 0;
  std::vector<std::string> captions;
  std::vector<int> buttons;
};
LevelsSeen g_levels;
void SeeLevels() {
  g_levels = LevelsSeen();
  const ut::DialogInfo d = ut::OpenDialogs().back();
  g_levels.title = d.title;
  g_levels.width = d.width;
  for (const ut::ControlInfo& c : d.controls) {
    if (c.kind == "staticright") g_levels.captions.push_back(c.text);
    if (c.kind == "button" || c.kind == "defbutton") g_levels.buttons.push_back(c.id);
  }
}
auto g_seeLevels = [] { SeeLevels(); };
}  // namespace

TEST_F(StockTest, LevelsDialog) {
  // A plain item: clearing minimum and maximum leaves the quantity.
  std::string levels = "4" + S + "1" + S + "8";
  At(&g_seeLevels);
  ut::TypeText(101, "6");
  auto clear = [] {
    plat::SetDlgItemText(plat::InnermostDialog(), 103, "");
    plat::SetDlgItemText(plat::InnermostDialog(), 104, "");
  };
  At(&clear);
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "", "p"), 1);
  EXPECT_EQ(levels, "6");
  EXPECT_EQ(g_levels.title, "Inventory Levels - OF1");
  EXPECT_LT(g_levels.width, 260);
  EXPECT_EQ(g_levels.captions,
            (std::vector<std::string>{"Set &Quantity", "&Add to Quantity", "Mi&nimum", "Ma&ximum"}));

  // Without a receipt the Add row takes a typed number that OK adds to the quantity.
  levels = "4" + S + "1";
  ut::TypeText(102, "3");
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "", "p"), 1);
  EXPECT_EQ(levels, "7" + S + "1");

  // Maximum not above minimum: the error, and the dialog again.
  levels = "4" + S + "5" + S + "3";
  ut::Click(1);
  At(&g_seeLevels);
  ut::TypeText(104, "9");
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "", "p"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Maximum must exceed Minimum");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(levels, "4" + S + "5" + S + "9");

  // A widget has no maximum and no check.
  levels = "2" + S + "5";
  At(&g_seeLevels);
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "W1", "", "w"), 1);
  EXPECT_EQ(levels, "2" + S + "5");
  EXPECT_EQ(g_levels.captions, (std::vector<std::string>{"Set &Quantity", "&Add to Quantity", "Mi&nimum"}));

  // A receipt: OK adds the received quantity; Update Inventory adds it once and drops the row.
  levels = "4" + S + "1";
  At(&g_seeLevels);
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "2.5", "p"), 1);
  EXPECT_EQ(levels, "6.5" + S + "1");
  EXPECT_EQ(g_levels.width, 260);
  EXPECT_EQ(g_levels.buttons, (std::vector<int>{199, 1, 2}));
  EXPECT_EQ(g_levels.captions,
            (std::vector<std::string>{"Set &Quantity", "Add to Quantity", "Mi&nimum", "Ma&ximum"}));
  levels = "4";
  ut::Click(199);
  At(&g_seeLevels);
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "-1", "p"), 1);
  EXPECT_EQ(levels, "3");
  EXPECT_EQ(g_levels.captions, (std::vector<std::string>{"Set &Quantity", "Mi&nimum", "Ma&ximum"}));

  // Cancel hands back nothing; an empty quantity is 0.
  levels = "4";
  ut::Click(2);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "", "p"), 2);
  EXPECT_EQ(levels, "");
  auto empty = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, ""); };
  At(&empty);
  ut::Click(1);
  EXPECT_EQ(EditInventoryLevels(levels, "OF1", "", "p"), 1);
  EXPECT_EQ(levels, "0");
}
