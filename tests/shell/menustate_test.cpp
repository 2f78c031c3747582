// The menu state on fixture data directories: what is greyed, checked, inserted and removed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/paths.h"
#include "shell/mainwindow.h"
#include "shell/menustate.h"
#include "support/standin.h"
#include "support/testdir.h"

namespace {

using Files = std::map<std::string, std::vector<std::string>>;

// What the first-run set-up leaves in the ledger: two opening balances and the credit-card category.
const std::vector<std::string> kFreshLedger = {"a20260101\x86\x86\x86" "B", "a20260101\x86\x86\x86" "C",
                                               "zCREDIT CARD"};

// Each test gets its own loaded menu and its own data directory. Nothing is refreshed here, so a
// test writes its files first and then calls RefreshMenuState, which brings the menu in line with
// them.
class MenuStateTest : public DataDirTest {
 protected:
  // Both probes are replaced by ones that answer true, so a machine without a calculator or a
  // picture does not lose items 713 and 714 and the results depend on the fixture files alone. The
  // assertion ends only this function when the menu fails to load, and the probes are then left as
  // they were.
  void SetUp() override {
    DataDirTest::SetUp();
    menu = LoadMainMenu();
    ASSERT_NE(menu, 0);
    SetCalculatorProbe([] { return true; });
    SetGraphicsProbe([] { return true; });
  }
  // The probes outlive the fixture object, so they are put back here; null selects the real checks
  // again. Without this a later test in the same process would run with the forced answers.
  void TearDown() override {
    plat::DestroyMenu(menu);
    SetCalculatorProbe(nullptr);
    SetGraphicsProbe(nullptr);
    DataDirTest::TearDown();
  }
  // Replaces only the files named in the map. Others already in the directory stay, so a caller
  // that needs a known state has to empty it first.
  void WriteFixture(const Files& files) {
    for (const auto& [name, records] : files) WriteRecords(name, records);
  }
  bool On(int id) { return plat::MenuItemEnabled(menu, id); }
  plat::MenuHandle menu = 0;
};

// One data directory and what the menu must show for it. An id in neither list is not checked, so
// an empty list claims nothing about the rest of the menu.
struct FixtureCase {
  const char* name;
  Files files;
  std::vector<int> enabled;
  std::vector<int> greyed;
};

// In these records \x86 parts the fields and \x87 the groups. A hex escape takes in every hex
// digit that follows it, so a literal is split wherever the next character is 0-9 or A-F: "\x86"
// "COROLLA" is needed because C is a hex digit, while "\x86John" can stay whole. Joining such a
// pair would change the byte or fail to compile.
const std::vector<FixtureCase> kCases = {
    {"fresh directory after the first-run set-up",
     {{"Ledger.wsd", kFreshLedger}},
     {101, 520, 521, 522, 523, 541, 601, 602, 658, 701, 702, 703, 704, 721, 802, 901, 999},
     {102, 103, 104, 105, 106, 107, 201, 202, 206, 207, 208, 301, 302, 303, 305, 309, 310, 311, 312, 313, 314, 401,
      402, 403, 410, 504, 651, 524, 528, 540, 542, 543, 547, 548, 553, 605, 606, 705, 706, 722, 723, 812, 902}},
    {"a client with a vehicle whose rego inspection is set",
     {{"Index", {"1001\x87nSMITH\x86John\x86" "1 Main St\x87rABC123\x86" "COROLLA\x86" "CH1\x86" "20270101\x87v1"}}},
     {102, 103, 107, 201, 202, 203, 205, 206, 207, 208, 301, 302, 311, 312, 401, 403},
     {303, 305, 313, 310}},
    {"only the second vehicle has a rego inspection",
     {{"Index", {"1001\x87nA\x86\x86\x87rAAA\x86M\x86" "C\x86\x87v1\x87rBBB\x86M\x86" "C\x86" "20270101\x87v2"}}},
     {202},
     {207, 208}},
    {"a reminder",
     {{"Index", {"1001\x87nA\x86\x86\x87s20270101\x86" "ABC"}}},
     {207, 208},
     {202}},
    {"each kind of document",
     {{"Index", {"1001\x87nA\x86\x86\x87o12\x86R\x86" "D", "1002\x87u13\x86R\x86" "D\x87i14\x86R\x86" "D\x86" "1\x86" "12",
                 "1003\x87q15\x86R\x86" "D"}},
      {"Payment", {"1002\x86" "A\x87" "20260105\x86" "10.00\x86" "Cash\x86"}}},
     {303, 305, 306, 307, 308, 310, 313, 314, 315, 316, 402},
     {}},
    {"an empty Payment, as the index rebuild of a fresh directory leaves it",
     {{"Payment", {}}},
     {},
     {402}},
    {"a Payment of blank lines",
     {{"Payment", {"", ""}}},
     {},
     {402}},
    {"kits for all models, stored with an empty model and the older \"p\"",
     {{"Kit.wsd", {"\x86KIT1\x86" "All", "\x86KIT3\x87\x87p\x86P1\x86" "1"}}},
     {722},
     {723}},
    {"a kit for all models only",
     {{"Kit.wsd", {"p\x86KIT1\x86Service kit"}}},
     {722},
     {723}},
    {"a kit for a model",
     {{"Kit.wsd", {"COROLLA\x86KIT2"}}},
     {722, 723},
     {}},
    {"a catalogue of global parts only",
     {{"Parts.wsd", {"p\x86P1\x86Oil filter", "l\x86L1\x86Labour"}}},
     {605, 607, 609, 610, 805, 808, 809},
     {606, 608}},
    {"widgets and an item without a model: nothing the model chooser lists",
     {{"Parts.wsd", {"w\x86W1\x86Widget", "\x86X1\x86No model"}}},
     {605, 607},
     {606, 608}},
    {"a part for a model whose name is part of plso",
     {{"Parts.wsd", {"so\x86P1\x86" "Filter"}}},
     {605, 606, 608},
     {}},
    {"text entries for all models",
     {{"Txtlib.wsd", {"\x86" "CODE\x86Text"}}},
     {705},
     {706}},
    {"a text entry for a model",
     {{"Txtlib.wsd", {"COROLLA\x86" "CODE\x86Text"}}},
     {705, 706},
     {}},
    {"an open credit-card column",
     {{"Ledger.wsd", {"zCREDIT CARD\x87VISA\x86V\x86\x86"}}},
     {504, 524, 528, 540, 542, 543, 546, 548, 553},
     {547}},
    {"a deleted credit-card column and an open column elsewhere",
     {{"Ledger.wsd", {"zCREDIT CARD\x87VISA\x86V\x86\x86x", "zPARTS\x87SUPPLIER\x86S1\x86\x86"}}},
     {504, 524, 537, 538},
     {540, 542, 553}},
    {"no ledger entries of the supplier side",
     {{"Ledger.wsd", {"d20260105\x86" "10.00", "i20260105\x86" "1.00", "o20260105\x86" "2.00", "e20260105\x86" "3.00"}}},
     {510, 511, 512, 514},
     {513, 515, 516, 517, 518, 519}},
    {"one kind of supplier-side entry",
     {{"Ledger.wsd", {"b20260105\x86" "10.00"}}},
     {513, 518},
     {510, 515, 516, 517, 519}},
    {"a supplier and a purchase order with every line marked",
     {{"Orders.wsd", {"nACME PARTS", "r1\x86" "20260101"}}},
     {651, 652, 653, 654, 655, 659, 660, 661, 662},
     {656, 657}},
    {"a purchase order with an open line",
     {{"Orders.wsd", {"p1\x86" "20260101"}}},
     {652, 656, 657},
     {651, 659}},
    {"a cash return but no sale",
     {{"Docket.wsd", {"q1\x86" "5.00"}}},
     {},
     {902}},
    {"a sale and a letter",
     {{"Docket.wsd", {"p1\x86" "5.00"}}, {"Letter.wsd", {"Reminder letter\x86Text"}}},
     {902, 812},
     {}},
};

// All cases share one menu, so a refresh must undo the state of the case before as well as set its
// own. Command 402, for example, is enabled by the case with each kind of document and must be
// grey again in the next one, where Payment is empty.
TEST_F(MenuStateTest, GreysWhatHasNoDataYet) {
  for (const FixtureCase& c : kCases) {
    // The checks below do not stop at a failure, so one run reports every wrong id, each with the
    // name of its case.
    SCOPED_TRACE(c.name);
    // Files of the previous case would otherwise still count: the Ledger.wsd of the first case is
    // not overwritten by the second, which writes only Index.
    for (const std::string& f : plat::ListFiles(dataDir, "*")) plat::DeleteFile(plat::JoinPath(dataDir, f));
    WriteFixture(c.files);
    RefreshMenuState(menu);
    for (int id : c.enabled) EXPECT_TRUE(On(id)) << id;
    for (int id : c.greyed) EXPECT_FALSE(On(id)) << id;
  }
  // Checked once after the loop, so it covers every case. Most cases leave out most of the data
  // files, and a missing file must not raise a message.
  EXPECT_TRUE(messages.empty());
}

// No fixture is written here, so these commands must not depend on any record being there.
TEST_F(MenuStateTest, CommandsWithoutProbeStayEnabled) {
  RefreshMenuState(menu);
  for (int id : {101, 541, 601, 701, 702, 703, 709, 712, 802, 810, 999}) EXPECT_TRUE(On(id)) << id;
}

TEST_F(MenuStateTest, AFileBeingWrittenElsewhereCountsAsEmptyWithoutAMessage) {
  WriteFixture({{"Index", {"1001\x87nSMITH\x86John\x86St"}}});
  // This first refresh shows that the record does enable 102. Without it the grey state further
  // down could come from a bad fixture instead of the held file.
  RefreshMenuState(menu);
  EXPECT_TRUE(On(102));
  int fd = -1;
  // The descriptor stays open across the next refresh, which is what makes Index count as being
  // written elsewhere.
  ASSERT_EQ(plat::OpenExclusiveWrite(plat::JoinPath(dataDir, "Index"), &fd), plat::OpenOk);
  // The limit of 500 ms lies under a single one-second wait, so even one retry on the held file
  // fails the test.
  int64_t start = plat::MonotonicMs();
  RefreshMenuState(menu);
  int64_t took = plat::MonotonicMs() - start;
  plat::CloseFile(fd);
  EXPECT_FALSE(On(102));
  EXPECT_TRUE(messages.empty());
  EXPECT_LT(took, 500);  // no one-second waits while a menu opens
}

TEST_F(MenuStateTest, TaxReportFollowsTheTaxName) {
  // The tax name is global, so it is saved here and restored at the end. The checks between do not
  // return early, so a failed one still reaches the restore.
  std::string saved = TaxName;
  TaxName = "GST";
  RefreshMenuState(menu);
  // Positions count from 0, so this is the fifth menu of the bar. The handle is used again after
  // the second refresh, which must therefore change this menu in place.
  plat::MenuHandle ledger = plat::GetSubMenu(menu, 4);
  int last = plat::MenuItemCount(ledger) - 1;
  EXPECT_EQ(plat::MenuItemIdAt(ledger, last), 535);
  EXPECT_EQ(plat::MenuItemTextById(menu, 535), "GST &Report");
  TaxName = "VAT";
  RefreshMenuState(menu);
  EXPECT_EQ(plat::MenuItemTextById(menu, 535), "VAT &Report");
  // The same count after the name change shows that the report item was renamed and not added a
  // second time.
  EXPECT_EQ(plat::MenuItemCount(ledger) - 1, last);
  TaxName = saved;
}

TEST_F(MenuStateTest, DistributorDetailsInsertedOnceBeforeAbout) {
  RefreshMenuState(menu);
  EXPECT_FALSE(plat::MenuHasItem(menu, 811));
  WriteWholeFile("Distrib.txt", "Brenvale Distribution\r\n");
  RefreshMenuState(menu);
  // The second refresh finds the item already there and must not insert another; the count of 1
  // below depends on it.
  RefreshMenuState(menu);
  plat::MenuHandle workshop = plat::GetSubMenu(menu, 9);
  // The positions start at -1 so that two missing items cannot pass as neighbours: -1 + 1 is 0,
  // not -1.
  int count811 = 0, pos811 = -1, pos810 = -1;
  for (int p = 0; p < plat::MenuItemCount(workshop); ++p) {
    if (plat::MenuItemIdAt(workshop, p) == 811) ++count811, pos811 = p;
    if (plat::MenuItemIdAt(workshop, p) == 810) pos810 = p;
  }
  EXPECT_EQ(count811, 1);
  EXPECT_EQ(pos811 + 1, pos810);
  EXPECT_EQ(plat::MenuItemTextById(menu, 811), "&Distributor Details");
  plat::DeleteFile("Distrib.txt");
  RefreshMenuState(menu);
  EXPECT_TRUE(plat::MenuHasItem(menu, 811));
}

TEST_F(MenuStateTest, LargeDialogsCheckedForAnyValue) {
  // The empty value stands between two others so that the one menu has to lose its check mark and
  // then get it back. "x" is there to show that the setting is tested for being non-empty, not for
  // being "1".
  for (auto [value, checked] : std::vector<std::pair<std::string, bool>>{{"x", true}, {"", false}, {"1", true}}) {
    WriteSetting("/scr", value);
    RefreshMenuState(menu);
    EXPECT_EQ(plat::MenuItemChecked(menu, 715), checked) << value;
  }
}

TEST_F(MenuStateTest, CalculatorAndGraphicsRemovedWhenTheyCannotWork) {
  SetCalculatorProbe(nullptr);  // the real checks: a calculator installed, a picture on file
  SetGraphicsProbe(nullptr);
  StandInPrograms tools(homeDir + "/bin");
  tools.Add("kcalc");
  // Two bytes are enough here: 714 must stay for a file that holds no complete picture.
  WriteWholeFile("diagram.bmp", "BM");
  RefreshMenuState(menu);
  EXPECT_TRUE(plat::MenuHasItem(menu, 713));
  EXPECT_TRUE(plat::MenuHasItem(menu, 714));
  // With both files gone the next refresh must take the items out of the menu, not just grey them,
  // hence the checks with MenuHasItem.
  std::remove((homeDir + "/bin/kcalc").c_str());
  std::remove((dataDir + "/diagram.bmp").c_str());
  RefreshMenuState(menu);
  EXPECT_FALSE(plat::MenuHasItem(menu, 713));
  EXPECT_FALSE(plat::MenuHasItem(menu, 714));
  tools.Add("kcalc");
  RefreshMenuState(menu);
  EXPECT_FALSE(plat::MenuHasItem(menu, 713));  // gone for the rest of the run
}

}  // namespace
