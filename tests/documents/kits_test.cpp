// Kits: the store and its key, the chooser, and the kit dialog with items, quantities, notes and
// its questions.
#include "documents/kits.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {

// Each test queues its clicks, typing and callbacks first, then calls EditKit or SelectKit, which
// works through that queue while its dialogs are open. What the user would have seen is read from
// the captured dialog state and from messages, and the outcome from Kit.wsd.
class KitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // This is a global, so a sort column left by one test could move the rows that another test
    // picks by index.
    PickerSortColumn.clear();
    // GONE is deliberately not among these codes: the loading test needs a kit item that the
    // catalogue cannot complete.
    WriteRecords("Parts.wsd", {"p" + S + "OF1" + S + "Oil filter" + S + "10.00", "l" + S + "LAB" + S + "Tech",
                               "s" + S + "ALIGN" + S + "Wheel alignment", "COROLLA" + S + "AF1" + S + "Air filter"});
  }
  std::vector<std::string> Kits() { return ReadRecords("Kit.wsd"); }
};

struct KitSeen {
  std::string title, model;
  std::vector<std::string> rows;
  bool editQuantity = false, deletePart = false, saveKit = false, deleteKit = false;
};
// Callbacks run in the middle of EditKit and cannot return a value, so they leave the dialog's
// state here for the checks that follow.
KitSeen g_kit;
// Reads the innermost dialog, which must be the kit dialog, because the controls are used without
// a null check. Control 142 is the exception: whether it exists at all is the thing recorded. Each
// call starts from a fresh KitSeen and so discards the previous snapshot.
void SeeKit() {
  const ut::DialogInfo d = ut::OpenDialogs().back();
  g_kit = KitSeen();
  g_kit.title = d.title;
  g_kit.model = ut::FindControl(d, 101)->text;
  g_kit.rows = ut::FindControl(d, 112)->items;
  g_kit.editQuantity = ut::FindControl(d, 123)->enabled;
  g_kit.deletePart = ut::FindControl(d, 124)->enabled;
  g_kit.saveKit = ut::FindControl(d, 141)->enabled;
  g_kit.deleteKit = ut::FindControl(d, 142) != nullptr;
}
// At takes the address of a callable, so SeeKit is wrapped in a named object that several tests
// can pass.
auto g_seeKit = [] { SeeKit(); };

}  // namespace

// The key ignores case and spaces, so "corolla" with "k 1" replaces COROLLA K1 and the count stays
// at two. A second argument of 1 writes the record in front of OTHER, while 0 removes the kit, for
// which the two key fields are enough.
TEST_F(KitTest, SavingTwiceLeavesOneRecordAtTheTop) {
  WriteRecords("Kit.wsd", {"" + S + "OTHER" + S + "Other kit"});
  std::string kit = "COROLLA" + S + "K1" + S + "Service kit" + G + "Notes" + G + "p" + S + "OF1" + S + "1";
  EXPECT_EQ(SaveKit(kit, 1), KitWritten);
  EXPECT_EQ(SaveKit("corolla" + S + "k 1" + S + "Again", 1), KitWritten);
  std::vector<std::string> kits = Kits();
  ASSERT_EQ(kits.size(), 2u);
  EXPECT_EQ(kits[0], "corolla" + S + "k 1" + S + "Again");
  EXPECT_EQ(KitExists("COROLLA", "K1"), 1);
  EXPECT_EQ(KitExists("", "OTHER"), 1);
  EXPECT_EQ(KitExists("p", "OTHER"), 1);  // a stored or passed "p" is every vehicle
  EXPECT_EQ(KitExists("CAMRY", "K1"), 0);
  EXPECT_EQ(SaveKit("COROLLA" + S + "K1", 0), KitWritten);
  EXPECT_EQ(Kits(), std::vector<std::string>{"" + S + "OTHER" + S + "Other kit"});
}

TEST_F(KitTest, ChooserShowsAStoredPAsNoModelAndHandsBackTheWholeKit) {
  std::string all = "p" + S + "K2" + S + "All models" + G + G + "p" + S + "OF1" + S + "2";
  WriteRecords("Kit.wsd", {"COROLLA" + S + "K1" + S + "Corolla kit", all});
  std::vector<std::string> rows;
  auto see = [&] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&see);
  // Rows count from 0, so this picks K2, the second record in the store.
  ut::PickRow(103, 1);
  ut::Click(1);
  std::string kit;
  EXPECT_EQ(SelectKit(kit, "c"), 0);
  EXPECT_EQ(kit, all);
  ASSERT_EQ(rows.size(), 2u);
  // The list puts the code first and the model second, the reverse of the stored record, whose
  // leading "p" is shown as an empty model.
  EXPECT_EQ(GetField(rows[1], 1), "K2");
  EXPECT_EQ(GetField(rows[1], 2), "");
  ut::Click(2);
  EXPECT_EQ(SelectKit(kit, "m"), 1);
  WriteRecords("Kit.wsd", {});
  // No input is queued here: with an empty store the call must return 1, as a cancel does, without
  // waiting for a click.
  EXPECT_EQ(SelectKit(kit, "m"), 1);
}

TEST_F(KitTest, LoadingCompletesItemsFromTheCatalogueAndReportsMissingCodes) {
  std::string kit = "p" + S + "K1" + S + "Kit" + G + "Kit notes" + G + "p" + S + "OF1" + S + "2" + G + "p" + S + "GONE" +
                    S + "1" + G + "s" + S + "ALIGN" + S + "1";
  // Rows 0 to 2 are OF1, GONE and ALIGN, and row 3 is the blank one after them. Both snapshots are
  // taken in one session, since the buttons follow the selection.
  ut::PickRow(112, 2, "Edit Kit");
  KitSeen onSublet;
  auto keep = [&] {
    SeeKit();
    // Copied at once, because the next SeeKit overwrites g_kit.
    onSublet = g_kit;
  };
  At(&keep, "Edit Kit");
  ut::PickRow(112, 3, "Edit Kit");
  KitSeen onBlank;
  auto keepBlank = [&] {
    SeeKit();
    onBlank = g_kit;
  };
  At(&keepBlank, "Edit Kit");
  ut::Click(143, "Edit Kit");
  EditKit(kit, 0);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The following codes were not found" + S + "   GONE");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(onSublet.title, "Edit Kit");
  EXPECT_EQ(onSublet.model, "");
  EXPECT_EQ(onSublet.rows, (std::vector<std::string>{"p" + S + "OF1" + S + "Oil filter" + S + "2",
                                                    "p" + S + "GONE" + S + S + "1",
                                                    "s" + S + "ALIGN" + S + "Wheel alignment" + S + "1", ""}));
  EXPECT_TRUE(onSublet.deleteKit);
  // A sublet item's quantity cannot be edited; the blank row is no item.
  EXPECT_FALSE(onSublet.editQuantity);
  EXPECT_TRUE(onSublet.deletePart);
  EXPECT_FALSE(onBlank.editQuantity);
  EXPECT_FALSE(onBlank.deletePart);
  EXPECT_FALSE(onBlank.saveKit);
  EXPECT_EQ(messages.size(), 1u);  // nothing changed: Quit asks nothing
}

// The list grows from OF1 with quantity 3 to ALIGN followed by OF1, and the double click on row 1
// then turns the 3 into 4. An empty kit string is what makes EditKit start a new one.
TEST_F(KitTest, NewKitWithItemsQuantitiesAndNotes) {
  ut::TypeText(101, "corolla");
  ut::TypeText(102, "k1");
  ut::TypeText(103, "Service");
  // A part: chosen by code, quantity asked.
  ut::Click(121);
  ut::PickRow(103, 3, "Select Part");  // rows by code: AF1, ALIGN, LAB, OF1
  ut::Click(1, "Select Part");
  ut::TypeText(101, "3", "Part Quantity");
  ut::Click(1, "Part Quantity");
  // Sublet work: no quantity asked; inserted before the selected row.
  ut::PickRow(112, 0);
  ut::Click(121);
  ut::PickRow(103, 1, "Select Part");
  ut::Click(1, "Select Part");
  // Edit the part's quantity by a double click.
  ut::DoubleClickRow(112, 1);
  ut::TypeText(101, "4", "Part Quantity");
  ut::Click(1, "Part Quantity");
  ut::TypeText(113, "Check oil level");
  ut::Click(141);
  At(&g_seeKit);
  ut::Click(143);
  std::string kit;
  EditKit(kit, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Kit saved");
  EXPECT_FALSE(g_kit.saveKit);  // the changed mark cleared
  std::vector<std::string> kits = Kits();
  ASSERT_EQ(kits.size(), 1u);
  // The typed model and code are stored in capitals, but the description keeps its case. ALIGN
  // comes first because it was inserted before row 0.
  EXPECT_EQ(kits[0], "COROLLA" + S + "K1" + S + "Service" + G + "Check oil level" + G + "s" + S + "ALIGN" + S + "1" + G +
                         "p" + S + "OF1" + S + "4");
  // Saving also hands the record back through the argument, so the caller holds exactly what is on
  // file.
  EXPECT_EQ(kit, kits[0]);
}

// messageAnswers feeds the message boxes in order, using the usual button numbers: 1 is OK, 6 Yes
// and 7 No.
TEST_F(KitTest, QuestionsOfSaveQuitAndDelete) {
  WriteRecords("Kit.wsd", {"" + S + "K2" + S + "Other" + G + G + "p" + S + "OF1" + S + "1"});
  std::string kit = "" + S + "K1" + S + "One" + G + G + "p" + S + "OF1" + S + "2";
  // A key that names another kit: asked, No stays; then Quit without saving.
  messageAnswers = {7, 7};
  ut::TypeText(102, "K2", "Edit Kit");
  ut::Click(141, "Edit Kit");
  ut::Click(143, "Edit Kit");
  EditKit(kit, 0);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "A Kit with this Code already exists. Overwrite?");
  EXPECT_EQ(messages[1].text, "Save this Kit before quitting?");
  EXPECT_EQ(Kits().size(), 1u);

  // An empty code is refused.
  messages.clear();
  // Quit asks to save and gets Yes, the missing code is reported and acknowledged, and the dialog
  // stays open. That is why a second Quit is queued, answered with No.
  messageAnswers = {6, 1, 7};
  auto clearCode = [] { plat::SetDlgItemText(plat::InnermostDialog(), 102, ""); };
  At(&clearCode, "Edit Kit");
  ut::Click(143, "Edit Kit");
  ut::Click(143, "Edit Kit");
  EditKit(kit, 0);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].text, "You must enter a Code for this Kit");

  // Delete Part asks by code; Delete Kit removes the kit as loaded.
  messages.clear();
  WriteRecords("Kit.wsd", {kit, "" + S + "K2" + S + "Other"});
  messageAnswers = {6, 6};
  ut::PickRow(112, 0, "Edit Kit");
  ut::Click(124, "Edit Kit");
  At(&g_seeKit, "Edit Kit");
  ut::Click(142, "Edit Kit");
  EditKit(kit, 0);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Delete Part OF1?");
  EXPECT_EQ(messages[1].text, "Delete this Kit?");
  // Taken between the two deletions: with OF1 gone only the blank row is left. The kit is then
  // deleted without a question about saving that change.
  EXPECT_EQ(g_kit.rows, std::vector<std::string>{""});
  EXPECT_EQ(Kits(), std::vector<std::string>{"" + S + "K2" + S + "Other"});
}

TEST_F(KitTest, NotesKeepNoPastedSeparators) {
  auto paste = [] {
    plat::SetFocus(plat::GetDlgItem(plat::InnermostDialog(), 113));
    // The literal is split after each escape because b and c are hex digits and would otherwise be
    // read as part of it.
    ut::SetClipboardText("a\xe2\x80\xa1" "b\xe2\x80\xa0" "c");
  };
  ut::TypeText(102, "K9");
  At(&paste);
  // The callback before this sets the focus and the clipboard, so it has to be queued ahead of the
  // Ctrl+V.
  ut::PressKey('V', false, true);
  ut::Click(141);
  ut::Click(143);
  std::string kit;
  EditKit(kit, 0);
  std::vector<std::string> kits = Kits();
  ASSERT_EQ(kits.size(), 1u);
  // The editor refuses them; what it holds goes through the store's filter as well.
  EXPECT_EQ(kits[0], "" + S + "K9" + G + "abc");
}
