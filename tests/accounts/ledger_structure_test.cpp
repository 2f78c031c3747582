// The ledger's structure: category and column records, IDs, the look-ups, the pickers, and the
// category, column and credit-card commands through their dialogs.
#include <gtest/gtest.h>

#include "accounts/ledger_categories.h"
#include "accounts/ledger_columns.h"
#include "accounts/ledger_pickers.h"
#include "accounts/ledger_store.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

// A category record from its name and segments written as "name,id,exempt,deleted".
std::string Cat(const std::string& name, std::initializer_list<const char*> columns, char kind = 'z') {
  // kind is z for an active category and Z for a deleted one; the rest of the record is built the
  // same way.
  std::string r(1, kind);
  r += name;
  for (const char* c : columns) {
    std::vector<std::string> f;
    SplitOn(c, ',', f);
    while (f.size() < 4) f.push_back("");
    r += G + MakeColumnSegment(f[0], f[1], f[2], f[3]);
  }
  return r;
}

// The opening balance line of a column, tied to it by ID and not by name; B is the ID of BANK.
std::string Initial(const std::string& date, const std::string& amount, const std::string& notes,
                    const std::string& id) {
  return "a" + date + S + amount + S + notes + S + id;
}

class LedgerStructureTest : public LedgerTest {};

TEST_F(LedgerStructureTest, CategoryNamesCompareWithoutBlanks) {
  Ledger({Cat("FUELCOSTS", {}), Cat("OLD STOCK", {}, 'Z'), Cat("Parts", {})});
  struct {
    const char* name;
    // 1 stands for an active category, 2 for a deleted one and 0 for no match. Blanks are ignored
    // on both sides, so OLDSTOCK finds OLD STOCK, but case counts: PARTS does not find Parts. BANK
    // and CASH count as existing though the ledger has no such record.
    int result;
  } table[] = {{"FUEL COSTS", 1}, {"FUELCOSTS", 1}, {"OLDSTOCK", 2}, {" OLD  STOCK ", 2}, {"B A N K", 1},
               {"CASH", 1},       {"", 0},          {"   ", 0},      {"PARTS", 0},        {"Parts", 1}};
  for (const auto& c : table) EXPECT_EQ(LedgerCategoryExists(c.name), c.result) << c.name;
}

TEST_F(LedgerStructureTest, ColumnIdsAreNeverGivenTwice) {
  EXPECT_EQ(NextFreeColumnId(), "1");  // no file at all
  EXPECT_EQ(HighestColumnId(), 0);
  // The deleted B keeps ID 2 in use, so the next free one is 4. Otherwise old entries with that ID
  // would belong to two columns.
  Ledger({Cat("PARTS", {"A,1", "B,2,,x", "C,3"})});
  EXPECT_EQ(NextFreeColumnId(), "4");
  // IDs 1 to 6 are spread over active, deleted and credit card columns, two of them in a deleted
  // category. One that was missed would be given out again, so the answer has to be 7.
  Ledger({Cat("PARTS", {"A,1", "C,3"}), Cat("GONE", {"E,5,,x", "F,6,x,x"}, 'Z'), Cat("TYRES", {"D,2"}),
          Cat("CREDIT CARD", {"VISA,4"})});
  EXPECT_EQ(NextFreeColumnId(), "7");
  EXPECT_EQ(HighestColumnId(), 6);
  Ledger({Cat("PARTS", {"A,2"})});
  EXPECT_EQ(NextFreeColumnId(), "1");  // a gap is used
}

TEST_F(LedgerStructureTest, LookUps) {
  Ledger({Cat("PARTS", {"NORTH,7", "SOUTH,3,x,x"}), Cat("GONE", {"WEST,9"}, 'Z'),
          Initial("20250101", "12.50", "n", "7"), Initial("20250202", "99", "", "7"), Cat("TYRES", {"north,8"})});
  std::string category, name, exempt, deleted;
  // category is given a value first to show that the call empties it: BANK has a name but no
  // category.
  LookupLedgerColumn("B", category = "x", name, exempt, deleted);
  EXPECT_EQ(category, "");
  EXPECT_EQ(name, "BANK");
  LookupLedgerColumn("C", category, name, exempt, deleted);
  EXPECT_EQ(name, "CASH");
  LookupLedgerColumn("3", category, name, exempt, deleted);
  EXPECT_EQ(category, "PARTS");
  EXPECT_EQ(name, "SOUTH");
  EXPECT_EQ(exempt, "x");
  EXPECT_EQ(deleted, "x");
  // A column of a deleted category and an unknown ID leave everything as it was.
  for (const char* id : {"9", "12", "", "07"}) {
    category = name = exempt = deleted = "?";
    LookupLedgerColumn(id, category, name, exempt, deleted);
    EXPECT_EQ(category + name + exempt + deleted, "????") << id;
  }
  // The result is 1 for an active column, 2 for a deleted one and 0 for no match. Case and blanks
  // are both ignored here, unlike in category names, where case counts. WEST in the deleted GONE
  // gives 0.
  EXPECT_EQ(FindColumnInCategory("PARTS", "North"), 1);
  EXPECT_EQ(FindColumnInCategory("PARTS", "S OUTH"), 2);
  EXPECT_EQ(FindColumnInCategory("PARTS", "WEST"), 0);
  EXPECT_EQ(FindColumnInCategory("GONE", "WEST"), 0);
  std::string list;
  // TYRES is found through its north, as case is ignored. The list is replaced, not extended:
  // WEST, whose category is deleted, leaves it empty.
  ListCategoriesWithColumnName("NORTH", list);
  EXPECT_EQ(list, "PARTS" + S + "TYRES");
  ListCategoriesWithColumnName("WEST", list);
  EXPECT_EQ(list, "");
  std::string amount, notes;
  // ID 7 has two opening lines and the first in the file wins. An ID without one, like 8, leaves
  // both strings untouched.
  ReadColumnInitialBalance("7", amount, notes);
  EXPECT_EQ(amount, "12.50");
  EXPECT_EQ(notes, "n");
  amount = notes = "?";
  ReadColumnInitialBalance("8", amount, notes);
  EXPECT_EQ(amount + notes, "??");
}

TEST_F(LedgerStructureTest, CategoryPickerLeavesOutCardsAndDeleted) {
  Ledger({Cat("TYRES", {}), Cat("CREDIT CARD", {}), Cat("OLD", {}, 'Z'), Cat("PARTS", {})});
  std::vector<std::string> shown;
  auto see = [&] {
    shown = ut::OpenDialogs().back().controls.empty() ? shown : ut::FindControl(ut::OpenDialogs().back(), 103)->items;
  };
  At(&see, "Select Category to Edit");
  // The index is that of the sorted list, PARTS then TYRES, not of the ledger, where TYRES comes
  // first.
  Pick("Select Category to Edit", 1);
  std::string name;
  SelectLedgerCategory("to Edit", name, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"PARTS", "TYRES"}));
  EXPECT_EQ(name, "TYRES");
  At(&see, "Select Category x");
  CancelPicker("Select Category x");
  // With 1 as the last argument the card category is offered as well. Cancel empties the name,
  // which still held TYRES.
  SelectLedgerCategory("x", name, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"CREDIT CARD", "PARTS", "TYRES"}));
  EXPECT_EQ(name, "");
  Ledger({Cat("CREDIT CARD", {})});
  // With the card category left out nothing remains to choose from: a message appears and the name
  // is emptied, not kept.
  SelectLedgerCategory("x", name = "keep", 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No categories found"}));
}

TEST_F(LedgerStructureTest, ColumnPickerOrder) {
  Ledger(
      {Cat("PARTS", {"ZED,1", "ACME,2,x", "OLD,3,,x"}), Cat("CREDIT CARD", {"VISA,4"}), Cat("GONE", {"ABLE,5"}, 'Z')});
  std::vector<std::string> shown;
  std::string header;
  auto see = [&] { shown = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&see, "Select Column to Edit");
  Pick("Select Column to Edit", 3);
  std::string id;
  // With bc, BANK and CASH stand in front and the other columns follow sorted by name, so index 3
  // is ZED. The deleted OLD, the card VISA and ABLE of a deleted category are left out.
  SelectLedgerColumn("to Edit", "bc", id, 0);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(GetField(shown[0], 1), "BANK");
  EXPECT_EQ(GetField(shown[1], 1), "CASH");
  EXPECT_EQ(GetField(shown[2], 1), "ACME");
  EXPECT_EQ(GetField(shown[2], 3), "x");
  EXPECT_EQ(GetField(shown[3], 1), "ZED");
  EXPECT_EQ(id, "1");
  At(&see, "Select Credit Card to Delete");
  Pick("Select Credit Card to Delete", 0);
  SelectLedgerColumn("to Delete", "bc", id, 1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(id, "4");
  // With BANK, CASH and one column nothing is sorted; Cancel empties the ID.
  Ledger({Cat("PARTS", {"ZED,1"})});
  At(&see, "Select Column ");
  CancelPicker("Select Column ");
  SelectLedgerColumn("", "bc", id, 0);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(id, "");
  Ledger({Cat("CREDIT CARD", {"VISA,4,,x"})});
  // When nothing can be offered the ID stays as it was, whereas Cancel empties it. A caller must
  // clear the ID beforehand if it is to tell this case from a choice.
  SelectLedgerColumn("", "", id = "keep", 1);
  EXPECT_EQ(id, "keep");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No active Columns found"}));
}

TEST_F(LedgerStructureTest, PickByNameMergesCategories) {
  Ledger({Cat("PARTS", {"SMITH,3", "JONES,4"}), Cat("TYRES", {"Smith,8", "OLD,9,,x"}), Cat("GONE", {"SMITH,11"}, 'Z')});
  // A name given in advance is looked up without a dialog. Here smith matches SMITH and Smith in
  // two active categories, the spelling of the first is returned, and ID 11 in the deleted GONE is
  // left out.
  std::string name = "smith", ids, pairs;
  SelectColumnByName(name, ids, pairs);
  EXPECT_EQ(name, "SMITH");
  EXPECT_EQ(ids, "3,8");
  EXPECT_EQ(pairs, "3,PARTS" + S + "8,TYRES");
  std::vector<std::string> shown;
  auto see = [&] { shown = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&see, "Select Column Name");
  // Columns of the same name share one row, so there are two: JONES, then SMITH with both its
  // categories. OLD is deleted and gets no row.
  Pick("Select Column Name", 1);
  name.clear();
  SelectColumnByName(name, ids, pairs);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(GetField(shown[1], 2), "PARTS,  TYRES");
  EXPECT_EQ(name, "SMITH");
  // A name that matches no column comes back empty.
  name = "nobody";
  SelectColumnByName(name, ids, pairs);
  EXPECT_EQ(name, "");
}

TEST_F(LedgerStructureTest, NewCategoryRefusedRestoredOrAdded) {
  Ledger({Cat("FUELCOSTS", {}), Cat("OLD STOCK", {"X,1,,x"}, 'Z')});
  // Existing without blanks: Retry shows the dialog again, Cancel ends.
  ut::TypeText(101, "fuel costs", "New Category Name");
  ut::Click(1, "New Category Name");
  ut::TypeText(101, "OLDSTOCK", "New Category Name");
  ut::Click(1, "New Category Name");
  // Answers to the message boxes in order, as Windows button numbers: 4 is Retry, 6 is Yes. Retry
  // keeps NewLedgerCategory running, so one call uses up both typed names.
  messageAnswers = {4, 6};
  NewLedgerCategory();
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Category Name already exists", "Name matches deleted category. Restore?",
                                      "Category OLDSTOCK restored"}));
  // Restoring changes Z back to z and keeps the old spelling OLD STOCK, while the message shows
  // the typed OLDSTOCK. The deleted column X stays deleted.
  EXPECT_EQ(Ledger(), (std::vector<std::string>{Cat("FUELCOSTS", {}), Cat("OLD STOCK", {"X,1,,x"})}));
  messages.clear();
  ut::TypeText(101, "WAGES", "New Category Name");
  ut::Click(1, "New Category Name");
  NewLedgerCategory();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"New Category WAGES added"}));
  EXPECT_EQ(Ledger().back(), "zWAGES");
}

TEST_F(LedgerStructureTest, EditCategoryKeepsColumns) {
  // The payment refers to the column by ID 1, so renaming the category need not touch it.
  Ledger({Cat("PARTS", {"NORTH,1"}), "b20250101" + S + "5.00" + S + S + "1"});
  Pick("Select Category to Edit", 0);
  ut::TypeText(101, "SPARE PARTS", "Edit Category Name");
  ut::Click(1, "Edit Category Name");
  EditLedgerCategory();
  EXPECT_EQ(Ledger()[0], Cat("SPARE PARTS", {"NORTH,1"}));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Category Name changed to SPARE PARTS"}));
  // Only blanks changed: saved at once, although the name "exists".
  messages.clear();
  Pick("Select Category to Edit", 0);
  ut::TypeText(101, "SPAREPARTS", "Edit Category Name");
  ut::Click(1, "Edit Category Name");
  EditLedgerCategory();
  EXPECT_EQ(Ledger()[0], Cat("SPAREPARTS", {"NORTH,1"}));
}

TEST_F(LedgerStructureTest, DeleteCategoryOnlyWithoutActiveColumns) {
  Ledger({Cat("PARTS", {"NORTH,1"}), Cat("TYRES", {"SOUTH,2,,x"})});
  Pick("Select Category to Delete", 0);
  DeleteLedgerCategory();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Category contains active columns and cannot be deleted");
  EXPECT_EQ(messages[0].title, "Error");
  messages.clear();
  Pick("Select Category to Delete", 1);
  messageAnswers = {6};
  DeleteLedgerCategory();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Delete Category TYRES?", "Category TYRES deleted"}));
  // The letter changes to Z but the column record stays, so ID 2 is still taken and the next free
  // one is 3.
  EXPECT_EQ(Ledger()[1], Cat("TYRES", {"SOUTH,2,,x"}, 'Z'));
  EXPECT_EQ(NextFreeColumnId(), "3");
}

TEST_F(LedgerStructureTest, NewColumnGetsIdAndInitialBalance) {
  Ledger({Cat("PARTS", {"A,1", "B,2,,x", "C,3"}), Cat("TYRES", {"ACME,4"})});
  std::vector<ut::DialogInfo> seen;
  auto see = [&] { seen = ut::OpenDialogs(); };
  Pick("Select Category for New Column", 0);
  At(&see, "New Column in Category PARTS");
  ut::TypeText(101, " Acme ", "New Column in Category PARTS");
  ut::TypeText(102, "100.50", "New Column in Category PARTS");
  ut::TypeText(103, "opening", "New Column in Category PARTS");
  ut::Click(104, "New Column in Category PARTS");
  ut::Click(1, "New Column in Category PARTS");
  messageAnswers = {1};  // OK to the name used in TYRES
  NewLedgerColumn(0);
  const ut::ControlInfo* box = ut::FindControl(seen.back(), 104);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "GST Exempt");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Column Acme already exists in Category" + S + "   TYRES" + S + S +
                                  "Press OK to add Column or Retry to edit Column name");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(messages[1].text, "New Column Acme added to Category PARTS");
  std::vector<std::string> l = Ledger();
  // IDs 1 to 4 are taken, so the column gets 5 and is added behind the last one of PARTS, its name
  // stored without the blanks typed around it. The opening line goes to the end of the file with
  // today's date.
  EXPECT_EQ(l[0], Cat("PARTS", {"A,1", "B,2,,x", "C,3", "Acme,5,x"}));
  EXPECT_EQ(l.back(), Initial(TodayYmd(), "100.50", "opening", "5"));
}

TEST_F(LedgerStructureTest, ColumnNameChecks) {
  Ledger({Cat("PARTS", {"NORTH,1", "SOUTH,2,x,x"}), Initial("20240101", "7.00", "old", "2")});
  // Existing name: Retry comes back to the name; a deleted one restored on Yes with its old details.
  Pick("Select Category for New Column", 0);
  ut::TypeText(101, "north", "New Column in Category PARTS");
  ut::Click(1, "New Column in Category PARTS");
  ut::TypeText(101, "So uth", "New Column in Category PARTS");
  ut::TypeText(102, "55", "New Column in Category PARTS");
  ut::Click(1, "New Column in Category PARTS");
  messageAnswers = {4, 6};
  NewLedgerColumn(0);
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Column name already exists", "Name matches deleted column. Restore?",
                                      "Column So uth restored" + S + S + "Column information not updated"}));
  // A restored column keeps its old name, exempt mark and balance: the typed So uth and 55 are
  // dropped, and SOUTH with 7.00 stays.
  EXPECT_EQ(Ledger(), (std::vector<std::string>{Cat("PARTS", {"NORTH,1", "SOUTH,2,x"}),
                                                Initial("20240101", "7.00", "old", "2")}));
}

TEST_F(LedgerStructureTest, EditBankAndColumnsWithPayments) {
  Ledger({Initial("20240101", "", "", "B"), Cat("PARTS", {"NORTH,1,x"}), Initial("20240301", "1", "", "1"),
          "b20250101" + S + "5.00" + S + S + "1" + S + "x"});
  std::vector<ut::DialogInfo> seen;
  auto see = [&] { seen = ut::OpenDialogs(); };
  // Index 0 is BANK. It has no category, so the dialog title ends after the blank, and the exempt
  // box 104 is missing.
  Pick("Select Column to Edit", 0);
  At(&see, "Edit Column in Category ");
  ut::TypeText(102, "250.00", "Edit Column in Category ");
  ut::Click(1, "Edit Column in Category ");
  EditLedgerColumn(0);
  const ut::ControlInfo* name = ut::FindControl(seen.back(), 101);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "BANK");
  EXPECT_EQ(ut::FindControl(seen.back(), 104), nullptr);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Column BANK updated"}));
  std::vector<std::string> l = Ledger();
  // The old opening line is removed and the new one appended, so the count stays at 4. The date
  // 20240101 is kept, not replaced by today's.
  EXPECT_EQ(l.size(), 4u);
  EXPECT_EQ(l.back(), Initial("20240101", "250.00", "", "B"));

  // A column with a pay-from-bank entry: no exempt box, the mark stays; the first date stays.
  messages.clear();
  Pick("Select Column to Edit", 2);
  At(&see, "Edit Column in Category PARTS");
  ut::TypeText(101, "NORTHERN", "Edit Column in Category PARTS");
  ut::Click(1, "Edit Column in Category PARTS");
  EditLedgerColumn(0);
  EXPECT_EQ(ut::FindControl(seen.back(), 104), nullptr);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Column NORTHERN updated"}));
  l = Ledger();
  EXPECT_EQ(l[0], Cat("PARTS", {"NORTHERN,1,x"}));
  // A change of name rewrites the opening line too, which moves it behind the one of BANK with its
  // contents unchanged.
  EXPECT_EQ(l.back(), Initial("20240301", "1", "", "1"));
}

TEST_F(LedgerStructureTest, CreditCards) {
  // VISA also names a column of PARTS, so creating the card asks first, and the answer 1 accepts
  // the name. ID 1 is taken, hence the card gets 2.
  Ledger({"zCREDIT CARD", Cat("PARTS", {"VISA,1"})});
  std::vector<ut::DialogInfo> seen;
  auto see = [&] { seen = ut::OpenDialogs(); };
  At(&see, "New Credit Card ");
  ut::TypeText(101, "VISA", "New Credit Card ");
  ut::Click(1, "New Credit Card ");
  messageAnswers = {1};
  NewLedgerColumn(1);
  EXPECT_EQ(ut::FindControl(seen.back(), 104), nullptr);  // a card is never exempt
  EXPECT_EQ(MessageTexts().back(), "New Credit Card VISA created");
  EXPECT_EQ(Ledger()[0], Cat("CREDIT CARD", {"VISA,2"}));
  messages.clear();
  Pick("Select Credit Card to Edit", 0);
  At(&see, "Edit Credit Card ");
  ut::TypeText(101, "VISA GOLD", "Edit Credit Card ");
  ut::Click(1, "Edit Credit Card ");
  EditLedgerColumn(1);
  EXPECT_EQ(ut::FindControl(seen.back(), 104), nullptr);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Credit Card VISA GOLD updated"}));
  EXPECT_EQ(Ledger()[0], Cat("CREDIT CARD", {"VISA GOLD,2"}));
  messages.clear();
  Pick("Select Credit Card to Delete", 0);
  messageAnswers = {6};
  DeleteLedgerColumn(1);
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Delete Credit Card VISA GOLD?", "Column VISA GOLD deleted from CREDIT CARD"}));
  // Deleting sets a mark on the record and keeps name and ID, as entries may still refer to them.
  EXPECT_EQ(Ledger()[0], Cat("CREDIT CARD", {"VISA GOLD,2,,x"}));
  messages.clear();
  Pick("Select Column to Delete", 0);
  // 7 is No, so nothing follows the question. BANK and CASH are not offered for deletion, which
  // makes VISA index 0.
  messageAnswers = {7};
  DeleteLedgerColumn(0);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Delete Column VISA in Category PARTS?"}));
}

TEST_F(LedgerStructureTest, MoveColumn) {
  // The pickers sort across the ledger: columns come as EAST, NORTH, SOUTH and categories as OILS,
  // PARTS, TYRES.
  Ledger({Cat("PARTS", {"NORTH,1,x", "EAST,3"}), Cat("TYRES", {"SOUTH,2"}), Cat("OILS", {"north,4,,x"})});
  Pick("Select Column to Move", 0);     // EAST
  Pick("Select Category for EAST", 1);  // PARTS: the same
  Pick("Select Category for EAST", 2);  // TYRES
  // The one answer, Retry, goes to the message about the same category and brings the category
  // picker back for the second choice.
  messageAnswers = {4};
  MoveLedgerColumn();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Same source and destination categories selected",
                                                      "Column EAST moved from PARTS to TYRES"}));
  EXPECT_EQ(Ledger()[0], Cat("PARTS", {"NORTH,1,x"}));
  // The column keeps ID 3 in its new category, so entries that refer to it stay valid.
  EXPECT_EQ(Ledger()[1], Cat("TYRES", {"SOUTH,2", "EAST,3"}));
  messages.clear();
  Pick("Select Column to Move", 1);      // NORTH
  Pick("Select Category for NORTH", 0);  // OILS holds a deleted north
  // A name match stops the move even if the column found is deleted and spelled in another case.
  // NORTH stays in PARTS.
  MoveLedgerColumn();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Category OILS contains previously deleted column NORTH" + S +
                                                      "Transfer aborted"}));
  EXPECT_EQ(Ledger()[0], Cat("PARTS", {"NORTH,1,x"}));
}

}  // namespace
