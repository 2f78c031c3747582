// The Ledger menu's transfer, category, column and credit-card commands in each data state.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/menu.h"
#include "platform/paths.h"
#include "shell/mainwindow.h"
#include "shell/menustate.h"
#include "support/records.h"

namespace {

// Gives ids 501 to 527 and 540 to 553, both ends included, 41 in all. An id outside these ranges
// is never checked, even if a state lists it as greyed.
std::vector<int> LedgerCommands() {
  std::vector<int> ids;
  for (int id = 501; id <= 527; ++id) ids.push_back(id);
  for (int id = 540; id <= 553; ++id) ids.push_back(id);
  return ids;
}

struct State {
  const char* name;
  std::vector<std::string> ledger;  // empty: no file at all
  std::set<int> greyed;             // every other ledger command is enabled
};

// Leaves 501 to 503, 505, 520 to 523, 525 and 541 enabled.
const std::set<int> kNoColumnsNoEntries = {504, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515,
                                           516, 517, 518, 519, 524, 526, 527, 540, 542, 543, 544,
                                           545, 546, 547, 548, 549, 550, 551, 552, 553};
// Also holds 510 to 519, which act on entries, because the state that uses it has a column but no
// entries.
const std::set<int> kNoCards = {510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 540, 542,
                                543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553};

// Takes the first set by value, so the shared constant stays unchanged for the other rows.
std::set<int> Plus(std::set<int> a, std::initializer_list<int> b) {
  a.insert(b);
  return a;
}

// A category deleted by its capital Z greys the same ids as no file, while a deleted column keeps
// its category, so 521 to 523 stay enabled. 547 is greyed in every state.
const std::vector<State> kStates = {
    {"no ledger at all", {}, Plus(kNoColumnsNoEntries, {521, 522, 523})},
    {"after the first-run set-up",
     {"a20260101" + S + S + S + "B", "a20260101" + S + S + S + "C", "zCREDIT CARD"},
     kNoColumnsNoEntries},
    {"a category whose only column is deleted", {"zPARTS" + G + "NORTH" + S + "1" + S + S + "x"}, kNoColumnsNoEntries},
    {"a deleted category", {"ZPARTS" + G + "NORTH" + S + "1"}, Plus(kNoColumnsNoEntries, {521, 522, 523})},
    {"an open column", {"zCREDIT CARD", "zPARTS" + G + "NORTH" + S + "1"}, kNoCards},
    {"an open credit card",
     {"zCREDIT CARD" + G + "VISA" + S + "3"},
     {510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 547}},
    {"one entry of every kind",
     {"zPARTS" + G + "NORTH" + S + "1", "d20260105" + S + "1", "i20260105" + S + "1", "o20260105" + S + "1",
      "e20260105" + S + "1", "b20260105" + S + "1" + S + S + "1", "c20260105" + S + "1" + S + S + "1",
      "t20260105" + S + "1" + S + S + "1", "s20260105" + S + "1" + S + S + "1",
      "u20260105" + S + "1" + S + S + "1" + S + S + "1"},
     {540, 542, 543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553}},
    {"cash payments only: nothing to move",
     {"zPARTS" + G + "NORTH" + S + "1", "c20260105" + S + "1" + S + S + "1"},
     {510, 511, 512, 513, 514, 516, 517, 518, 519, 540, 542, 543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553}},
};

class LedgerMenuStateTest : public ScratchFileTest {};

TEST_F(LedgerMenuStateTest, EachDataState) {
  plat::MenuHandle menu = LoadMainMenu();
  ASSERT_NE(menu, 0);
  for (const State& s : kStates) {
    SCOPED_TRACE(s.name);
    // Removes the previous state's ledger, since a state with no records writes nothing and would
    // otherwise be tested against old data.
    plat::DeleteFile(plat::JoinPath(dataDir, "Ledger.wsd"));
    if (!s.ledger.empty()) WriteRecords("Ledger.wsd", s.ledger);
    // One menu serves all states, so each refresh must also enable again what an earlier one
    // greyed: 504 is greyed in the fourth state and enabled in the fifth.
    RefreshMenuState(menu);
    for (int id : LedgerCommands()) EXPECT_EQ(plat::MenuItemEnabled(menu, id), s.greyed.count(id) == 0) << id;
  }
  plat::DestroyMenu(menu);
  // No refresh may raise a message, even when the ledger file is absent.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
