/*
 * Checks the list picker on two levels: direct calls to its layout, search and sort functions,
 * then whole runs of PickFromList under a scripted user. The script is queued first, because
 * PickFromList returns only once the dialog has ended; the queued steps play while it is open, and
 * SeeList copies what is on screen into a Seen for the checks after the return. Item lists leave
 * slot 0 empty, so a picked row comes back as its zero-based list position plus one.
 * PickerSortColumn outlives a dialog and links one picker to the next. The last test runs a
 * history list in its own command loop instead.
 */
#include "ui/picklist_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/testdir.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Separates the columns of a row, and likewise the captions of a header.
const std::string S = "\x86";
// Ends the shown part of a row; the text behind it travels with the row but is not displayed or
// searched as a column.
const std::string G = "\x87";

// Builds a list as the picker expects it: the vector starts with one empty slot, so the first text
// lands at index 1 and an index equals the picker's result.
std::vector<std::string> Items(std::initializer_list<const char*> texts) {
  std::vector<std::string> items(1);
  for (const char* t : texts) items.push_back(t);
  return items;
}

// Gives each dialog test a fresh data directory, an empty script queue and no remembered sort
// column.
class PickerTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InitUiMetrics();
    ut::ClearActions();
    // Bounds the wait when a script leaves its dialog open; TearDown then fails the test through
    // the stall count instead of letting it hang.
    ut::SetStallTimeoutMs(3000);
    ut::ResetStallCount();
    // This global survives from test to test, and the PickerSort tests, which run without this
    // fixture, leave a caption in it. Left set, it would change the opening order of the sorting
    // pickers.
    PickerSortColumn.clear();
  }
  void TearDown() override {
    EXPECT_EQ(ut::StallCount(), 0) << "a script did not end its dialog";
    ut::ClearActions();
    DataDirTest::TearDown();
  }
};

// What a check inside a script saw.
struct Seen {
  // Starts at -2 because -1 already means "no row selected"; a -2 in a failure shows that the
  // script step never filled this in.
  int selection = -2;
  int top = -2;
  ut::DialogInfo dialog;
  std::string header;
};

// Runs as a script step while the dialog is open. The window handles are used here, since they are
// of no use once the dialog closes; the copied DialogInfo stays readable afterwards. A failed
// ASSERT leaves only this function, so the test itself goes on.
void SeeList(void* arg) {
  Seen* seen = static_cast<Seen*>(arg);
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  seen->dialog = open.back();
  const ut::ControlInfo* list = ut::FindControl(seen->dialog, 103);
  ASSERT_NE(list, nullptr);
  seen->selection = list->selection;
  seen->top = plat::ListGetTopIndex(list->hwnd);
  const ut::ControlInfo* header = ut::FindControl(seen->dialog, 102);
  // A picker without captions may have no header control; the text then stays empty.
  if (header != nullptr) seen->header = HeaderLabelText(header->hwnd);
}

// Takes the selection away by setting row -1, to reach the state in which OK has nothing to
// return.
void ClearSelection(void*) {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  plat::ListSetCurSel(ut::FindControl(open.back(), 103)->hwnd, -1);
}

}  // namespace

TEST(PickerLayout, SizesFromTheRowsAndColumns) {
  // The widths are 0.65 of the column sum in the simple cases: "100,400" gives 500 * 0.65 = 325.
  // Thirty rows need both the large flag and more than 20 items, hence the pairs at 20 and 21 and
  // with the flag off. With 20 rows, height less listTop stays 250, so a search box moves the list
  // down and lengthens the dialog by the same amount. The caption literal is split after \x86
  // because the D that follows would be read as another hex digit.
  struct Case {
    std::string header;
    int items;
    std::string columns;
    int mode;
    bool large;
    int rows, height, listTop, width;
  } cases[] = {
      {"Code\x86" "Description", 5, "100,400", 0, false, 20, 275, 25, 325},
      {"Code\x86" "Description", 5, "100,400", 1, false, 20, 310, 60, 325},
      {"", 5, "100,400", 2, false, 20, 301, 51, 325},
      {"Code", 21, "100,400", 0, true, 30, 380, 25, 335},
      {"Code", 20, "100,400", 0, true, 20, 275, 25, 335},
      {"Code", 21, "100,400", 0, false, 20, 275, 25, 335},
      {"Date", 11, "65C,60R,250", 1, false, 20, 310, 60, 286},
      {"A", 1, "10", 0, false, 20, 275, 25, 6},    // 6.5 rounds to even
      {"A", 1, "30", 0, false, 20, 275, 25, 20},   // 19.5 rounds to even
      {"A", 1, "80,50R,180,,50R", 0, false, 20, 275, 25, 273},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns + " items " + std::to_string(c.items));
    PickerLayout l = ComputePickerLayout(c.header, c.items, c.columns, c.mode, 9, c.large);
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.listTop, c.listTop);
    EXPECT_EQ(l.width, c.width);
  }
}

TEST(PickerSearch, PrefixStarInnerAndWrapping) {
  std::vector<std::string> rows = {"Brake Parts" + S + "1", "BR Pads parts", "Bristol Parts" + G + "x", "Brown",
                                   "Cable"};
  // The text before the star must begin the row and the text after it may stand anywhere later.
  // The last argument is the first row tried, itself included, so starting at 1 finds row 1 again;
  // a caller looking for the next match must pass the row after the current one.
  EXPECT_EQ(PickerFindRow(rows, "200", "br*parts", 0), 0);
  EXPECT_EQ(PickerFindRow(rows, "200", "br*parts", 1), 1);
  EXPECT_EQ(PickerFindRow(rows, "200", "br*parts", 2), 2);
  EXPECT_EQ(PickerFindRow(rows, "200", "br*parts", 3), 0);  // wraps to the top
  EXPECT_EQ(PickerFindRow(rows, "200", "b r o", 0), 3);     // blanks and case ignored
  EXPECT_EQ(PickerFindRow(rows, "200", "ca", 0), 4);
  EXPECT_EQ(PickerFindRow(rows, "200", "zz", 0), -1);
  // An empty text goes to the top whatever the start row, unlike the lone star below, which
  // accepts the start row.
  EXPECT_EQ(PickerFindRow(rows, "200", "", 3), 0);
  EXPECT_EQ(PickerFindRow(rows, "200", "*", 3), 3);  // empty prefix and inner: the next row
  // The first shown column: in a parts list that is field 2.
  std::vector<std::string> parts = {"p" + S + "ZX9" + S + "Oil", "Acme" + S + "AB1" + S + "Filter"};
  // "ab" matches the second field, "AB1"; the first field of that row, "Acme", would not match.
  EXPECT_EQ(PickerFindRow(parts, "100,100,s", "ab", 0), 1);
  EXPECT_EQ(PickerFindRow(parts, "100,100,s", "glo", 0), -1);
}

TEST(PickerSort, ChosenColumnMovesToTheFrontAndRowsSort) {
  std::string header = "Code" + S + "Description" + S + "Price";
  std::string columns = "100,200,50R";
  std::vector<std::string> rows = {"B1" + S + "Oil" + S + "5" + G + "B1" + S + "Oil" + S + "5" + G + "x",
                                   "A2" + S + "Filter" + S + "9" + G + "A2" + S + "Filter" + S + "9"};
  // The column number counts from 1. Header, widths and the shown fields are rearranged together,
  // so 100,200,50R becomes 200,100,50R. The text behind the first G keeps its field order, which
  // is how the caller's own row can be recovered after a sort.
  PickerSortByColumn(header, columns, rows, 2);
  EXPECT_EQ(header, "Description" + S + "Code" + S + "Price");
  EXPECT_EQ(columns, "200,100,50R");
  EXPECT_EQ(rows[0], "Filter" + S + "A2" + S + "9" + G + "A2" + S + "Filter" + S + "9");
  EXPECT_EQ(rows[1], "Oil" + S + "B1" + S + "5" + G + "B1" + S + "Oil" + S + "5" + G + "x");
  // The caption already in front changes nothing.
  PickerSortByColumn(header, columns, rows, 1);
  EXPECT_EQ(rows[0].substr(0, 6), "Filter");
}

TEST(PickerSort, RememberedColumnAtOpening) {
  std::string header = "Code" + S + "Description";
  std::string columns = "100,200";
  std::vector<std::string> rows = {"B" + S + "a" + G, "A" + S + "b" + G};
  // The three calls work on the same variables, so each starts from what the last one left: B
  // before A at first, then A before B, then the columns swapped and "a" in front.
  PickerSortColumn = "Code";  // the first caption: the caller's order stays
  PickerApplyRememberedSort(header, columns, rows);
  EXPECT_EQ(rows[0], "B" + S + "a" + G);
  PickerSortColumn = "Nothing";  // none of the captions: by the first column, forgotten
  PickerApplyRememberedSort(header, columns, rows);
  EXPECT_EQ(rows[0], "A" + S + "b" + G);
  EXPECT_EQ(PickerSortColumn, "");
  PickerSortColumn = "Description";
  PickerApplyRememberedSort(header, columns, rows);
  EXPECT_EQ(header, "Description" + S + "Code");
  EXPECT_EQ(rows[0], "a" + S + "B" + G);
}

TEST_F(PickerTest, NoItemsShowsNothing) {
  std::vector<std::string> none(1);
  // A vector holding only slot 0 counts as empty. So does a list whose first item is an empty
  // text, checked next. Both give 0, the same as Cancel, and no script is queued because no dialog
  // may open.
  EXPECT_EQ(PickFromList("Pick", "Code", none, "100", 1, 0), 0);
  std::vector<std::string> emptyFirst = Items({""});
  EXPECT_EQ(PickFromList("Pick", "Code", emptyFirst, "100", 1, 0), 0);
  EXPECT_TRUE(ut::OpenDialogs().empty());
}

TEST_F(PickerTest, SearchWithStarAndF12ThenOk) {
  std::vector<std::string> items =
      Items({"Alpha\x86one", "Brake Parts", "BR Pads parts", "Bristol Parts\x87hidden", "Brown", "Cable"});
  Seen first, second, third, fourth;
  // The rows count from 0 in the list: Brake Parts is 1, BR Pads parts 2 and Bristol Parts 3.
  // Typing selects row 1, the first F12 goes to 2, and the next two go to 3 and then round to 1.
  // OK on row 1 returns 2.
  ut::TypeText(101, "br*parts", "Parts");
  // The script holds plain pointers to these locals, which is fine as long as the dialog runs
  // within this function.
  ut::Call(SeeList, &first);
  ut::PressKey(plat::VK_F12);
  ut::Call(SeeList, &second);
  ut::PressKey(plat::VK_F12);
  ut::PressKey(plat::VK_F12);
  ut::Call(SeeList, &third);
  ut::TypeText(101, "x");  // "br*partsx" matches nothing: the selection stays
  ut::Call(SeeList, &fourth);
  ut::Click(1);
  int r = PickFromList("Parts", "Name" + S + "Note", items, "150,100", 1, 0);
  EXPECT_EQ(first.selection, 1);
  EXPECT_EQ(second.selection, 2);
  EXPECT_EQ(third.selection, 1);  // wrapped around to the top
  EXPECT_EQ(fourth.selection, 1);
  EXPECT_EQ(r, 2);
  // The order and texts of the caller's items are untouched.
  EXPECT_EQ(items[4], "Bristol Parts\x87hidden");
  EXPECT_EQ(items[1], "Alpha\x86one");
}

TEST_F(PickerTest, DialogLayoutAndControls) {
  std::vector<std::string> items = Items({"A1\x86One", "B2\x86Two"});
  Seen seen;
  ut::Call(SeeList, &seen, "Pick One");
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(PickFromList("Pick One", "Code" + S + "Name", items, "100,400", 3, 0), 0);
  const ut::DialogInfo& d = seen.dialog;
  EXPECT_EQ(d.title, "Pick One");
  // The list is 325 wide with a margin of 15 on either side.
  EXPECT_EQ(d.width, 325 + 30);
  EXPECT_EQ(d.height, 310);
  const ut::ControlInfo* list = ut::FindControl(d, 103);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->x, 15);
  EXPECT_EQ(list->y, 60);
  EXPECT_EQ(list->w, 325);
  EXPECT_EQ(list->h, 224);
  EXPECT_EQ(list->items.size(), 2u);
  const ut::ControlInfo* header = ut::FindControl(d, 102);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->y, 60 + 1 - DialogLineHeight);
  const ut::ControlInfo* box = ut::FindControl(d, 101);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->focused);
  EXPECT_EQ(box->x, 15);
  EXPECT_EQ(box->y, 25);
  // The buttons share one line, 10 above the bottom edge; OK and Cancel are placed from the right,
  // one ButtonPitch apart.
  int by = 310 - 10 - ButtonHeight;
  struct Button {
    int id;
    std::string text;
    int x;
  } buttons[] = {{110, "&New Part", 15}, {111, "&Show All", ButtonWidth + 20},
                 {1, "OK", 325 - 2 * ButtonPitch + 20}, {2, "Cancel", 325 - ButtonPitch + 20}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.text);
    const ut::ControlInfo* c = ut::FindControl(d, b.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text, b.text);
    EXPECT_EQ(c->x, b.x);
    EXPECT_EQ(c->y, by);
  }
  EXPECT_TRUE(ut::FindControl(d, 1)->isDefault);
  // The last argument of PickFromList was 0, so there is no sort combo; the sorting test passes 1
  // and finds it.
  EXPECT_EQ(ut::FindControl(d, 104), nullptr);
}

TEST_F(PickerTest, ResultsOfTheButtons) {
  // The extra buttons return negative codes, which cannot be mistaken for a row number. Mode 3
  // adds a second button with its own code. Mode -2 returns the same code as mode 2 but has no
  // search box and another button text. OK straight after opening gives 1, since the first row is
  // already selected.
  struct Case {
    int mode;
    int button;
    int result;
  } cases[] = {{2, 110, -1}, {3, 111, -2}, {-2, 110, -1}, {0, 2, 0}, {0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> items = Items({"One", "Two"});
    Seen seen;
    ut::Call(SeeList, &seen);
    ut::Click(c.button);
    EXPECT_EQ(PickFromList("Pick", "", items, "100", c.mode, 0), c.result);
    if (c.mode == -2) {
      EXPECT_EQ(ut::FindControl(seen.dialog, 101), nullptr);
      EXPECT_EQ(ut::FindControl(seen.dialog, 110)->text, "&New Letter");
    }
  }
}

TEST_F(PickerTest, ModeFourSearchesWithoutExtraButton) {
  std::vector<std::string> items = Items({"Alpha", "Brake", "Bristol"});
  Seen seen;
  // "bri" passes over Brake and selects row 2, so OK returns 3.
  ut::TypeText(101, "bri", "Pick");
  ut::Call(SeeList, &seen);
  ut::Click(1);
  EXPECT_EQ(PickFromList("Pick", "Name", items, "150", PickerSearchOnly, 0), 3);
  EXPECT_EQ(seen.selection, 2);
  EXPECT_NE(ut::FindControl(seen.dialog, 101), nullptr);
  EXPECT_EQ(ut::FindControl(seen.dialog, 110), nullptr);
  EXPECT_EQ(ut::FindControl(seen.dialog, 111), nullptr);
}

TEST_F(PickerTest, OkWithoutSelectionAndDoubleClick) {
  std::vector<std::string> items = Items({"One", "Two", "Three"});
  // With row -1 selected, OK gives 0, so a caller cannot tell it from Cancel. The double click
  // that follows ends the second dialog by itself: row 2 counted from 0 returns 3.
  ut::Call(ClearSelection, nullptr);
  ut::Click(1);
  EXPECT_EQ(PickFromList("Pick", "", items, "100", 1, 0), 0);
  ut::DoubleClickRow(103, 2);
  EXPECT_EQ(PickFromList("Pick", "", items, "100", 1, 0), 3);
}

TEST_F(PickerTest, LargeDialogsSettingMakesTallLists) {
  // Here the large flag comes from the stored setting instead of an argument. A failed write would
  // leave the dialogs at normal size, so the test stops at once.
  ASSERT_EQ(WriteSetting("/scr", "x"), 0);
  // Sits on both sides of the limit: 20 rows keep the 224 list, and 21 get the 320 one.
  for (int n : {20, 21}) {
    SCOPED_TRACE(n);
    std::vector<std::string> items(1);
    for (int i = 0; i < n; i++) items.push_back("Row " + std::to_string(i));
    Seen seen;
    ut::Call(SeeList, &seen);
    ut::PressKey(plat::VK_ESCAPE);
    EXPECT_EQ(PickFromList("Pick", "Name", items, "200", 0, 0), 0);
    EXPECT_EQ(ut::FindControl(seen.dialog, 103)->h, n == 21 ? 320 : 224);
    EXPECT_EQ(seen.dialog.height, n == 21 ? 380 : 275);
  }
}

TEST_F(PickerTest, SortByChoiceIsRememberedAndItemsComeBackSorted) {
  // The sort orders differ on purpose: by Code the rows run A1, B2, C3, by Description Axle, Bolt,
  // Washer, so the top row tells which column was used. The literals are split so that the B and A
  // after \x86 do not join the hex escape.
  std::vector<std::string> items = Items({"C3\x86" "Bolt\x87" "k3", "A1\x86" "Washer\x87" "k1", "B2\x86" "Axle\x87" "k2"});
  const std::string header = "Code" + S + "Description";
  // No column remembered: the rows are sorted by the first column at opening.
  Seen opened, resorted;
  ut::Call(SeeList, &opened);
  // Rows of the combo count from 0 in the caller's caption order, so 1 is Description.
  ut::PickRow(104, 1);  // "Description"
  ut::Call(SeeList, &resorted);
  ut::PickRow(103, 0);
  ut::Click(1);
  int r = PickFromList("Catalogue", header, items, "100,200", 1, 1);
  ASSERT_EQ(opened.dialog.controls.empty(), false);
  const ut::ControlInfo* list = ut::FindControl(opened.dialog, 103);
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_EQ(list->items[0].substr(0, 2), "A1");
  const ut::ControlInfo* combo = ut::FindControl(opened.dialog, 104);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->items, (std::vector<std::string>{"Code", "Description"}));
  list = ut::FindControl(resorted.dialog, 103);
  EXPECT_EQ(list->items[0].substr(0, 4), "Axle");
  EXPECT_EQ(resorted.header, "Description" + S + "Code");
  EXPECT_EQ(PickerSortColumn, "Description");
  // The items keep the sorted order, each as the caller gave it; the result counts in it.
  EXPECT_EQ(r, 1);
  EXPECT_EQ(items[1], "B2\x86" "Axle\x87" "k2");
  EXPECT_EQ(items[2], "C3\x86" "Bolt\x87" "k3");
  EXPECT_EQ(items[3], "A1\x86" "Washer\x87" "k1");
  // The next picker starts sorted by Description.
  Seen again;
  ut::Call(SeeList, &again);
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(PickFromList("Catalogue", header, items, "100,200", 1, 1), 0);
  EXPECT_EQ(ut::FindControl(again.dialog, 103)->items[0].substr(0, 4), "Axle");
  // The combo still lists the captions in the caller's order, although the remembered column now
  // stands first in the list itself.
  EXPECT_EQ(ut::FindControl(again.dialog, 104)->selection, 1);
}

TEST_F(PickerTest, ArrowKeysInTheSearchBoxMoveTheList) {
  std::vector<std::string> items = Items({"One", "Two", "Three"});
  Seen seen;
  ut::TypeText(101, "");
  // The first row is selected at opening, so two steps down reach row 2 and Enter returns 3. The
  // focus has to stay in the search box, so that typing can go on after the arrows.
  ut::PressKey(plat::VK_DOWN);
  ut::PressKey(plat::VK_DOWN);
  ut::Call(SeeList, &seen);
  ut::PressKey(plat::VK_RETURN);  // Enter is OK
  EXPECT_EQ(PickFromList("Pick", "", items, "100", 1, 0), 3);
  EXPECT_EQ(seen.selection, 2);
  EXPECT_TRUE(ut::FindControl(seen.dialog, 101)->focused);
}

namespace {
// The command codes in the order the dialog reported them.
struct HistoryRun {
  std::vector<int> codes;
};
// Runs a history dialog without PickFromList: it collects non-zero commands until the expected
// number has arrived. The title "History" is what the queued steps use to find it. As in the
// picker, the list's first entry is an empty slot, so two rows are shown.
void RunHistoryDialog(HistoryRun& run, int expected) {
  plat::Hwnd dlg = plat::CreateDialog("History", 300, 200, HistoryListDialogProc);
  AddOwnerDrawList(dlg, 103, {"", "/20240101\x86" "A", "/20240202\x86" "B"}, 15, 15, 200, 5);
  plat::AddControl(dlg, plat::CtlButton, 105, "&View Invoice", 15, 170, 70, 16);
  plat::AddControl(dlg, plat::CtlButton, 106, "&Print", 90, 170, 70, 16);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 165, 170, 70, 16);
  SetListColumns(dlg, "65C,100");
  plat::ShowDialog(dlg);
  // The pass limit makes a command that never comes end in a failed comparison and not in an
  // endless loop.
  for (int i = 0; i < 5000 && static_cast<int>(run.codes.size()) < expected; i++) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd != 0) run.codes.push_back(cmd);
  }
  // Undoes SetListColumns while the dialog handle is still valid, so it comes before the window is
  // destroyed.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
}
}  // namespace

TEST_F(PickerTest, HistoryListsReportViewInvoice) {
  HistoryRun run;
  // OK, a double click on a row and Enter in the list each report 105, the code of the View
  // Invoice button; Print keeps its own 106. The typed k arrives as the negative of its character
  // code, which keeps it apart from the control numbers.
  ut::Click(1, "History");
  ut::DoubleClickRow(103, 1, "History");
  ut::Focus(103, "History");
  ut::PressKey(plat::VK_RETURN, false, false, "History");
  ut::Click(106, "History");
  ut::Click(105, "History");
  ut::Focus(103, "History");
  ut::TypeText(103, "k", "History");  // a typed character in the list is reported, not handled
  // Must equal the number of codes in the comparison below: the Focus steps report nothing, so
  // eight steps give six codes.
  RunHistoryDialog(run, 6);
  EXPECT_EQ(run.codes, (std::vector<int>{105, 105, 105, 106, 105, -'k'}));
}
