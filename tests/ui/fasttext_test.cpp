// FastText snippets: saved with F1, listed with F2, expanded from "+" code and a blank, in the
// notes editor as a user types.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "platform/files.h"
#include "support/editor_fixture.h"
#include "ui/dialogs.h"
#include "ui/fasttext.h"
#include "ui/richeditor.h"
#include "ui/spelling.h"

namespace ut = plat::uitest;

namespace {

class FastTextTest : public EditorTest {
 protected:
  std::string Notes(std::string text = "") {
    ut::Click(1, "Notes");
    EXPECT_EQ(EditNotesDialog(text, "", 0), 0);
    return text;
  }
};

}  // namespace

TEST_F(FastTextTest, F1SavesTheSelectionUnderAnUpperCaseCode) {
  ut::TypeText(101, "Check the oil");
  ut::PressKey('A', false, true);  // select all
  ut::PressKey(plat::VK_F1);
  ut::TypeText(101, "oil", "FastText Save");
  ut::Click(1, "FastText Save");
  EXPECT_EQ(Notes(), "Check the oil");
  EXPECT_EQ(ReadRecords("Macro.wsd"), std::vector<std::string>{"OIL\x87" "Check the oil"});

  // Saving "oil change" and then "OILCHANGE" keeps one of them: blanks and case do not count.
  EXPECT_EQ(SaveFastText("oil change", "one\r\ntwo"), 0);
  EXPECT_EQ(SaveFastText("OILCHANGE", "three"), 0);
  EXPECT_EQ(ReadRecords("Macro.wsd"), (std::vector<std::string>{"OIL\x87" "Check the oil", "OILCHANGE\x87" "three"}));
  EXPECT_EQ(SaveFastText("oil change", "x\r\ny"), 0);
  EXPECT_EQ(ReadRecords("Macro.wsd"), (std::vector<std::string>{"OIL\x87" "Check the oil", "OIL CHANGE\x87" "x\x86y"}));
  // Looking up, the typed start is compared as it is, blanks included.
  std::vector<std::string> items;
  LoadFastTextMatches(items, "oil c");
  EXPECT_EQ(items, (std::vector<std::string>{"", "OIL CHANGE\x86x\x86y"}));
  LoadFastTextMatches(items, "oilc");
  EXPECT_EQ(items, std::vector<std::string>{""});
  // The last one deleted takes the file with it.
  EXPECT_EQ(SaveFastText("oil", ""), 0);
  EXPECT_EQ(SaveFastText("OIL CHANGE", ""), 0);
  EXPECT_FALSE(plat::FileExists("Macro.wsd"));
}

TEST_F(FastTextTest, OkWaitsForACodeAndSomeText) {
  static bool okEnabled[2];
  ut::Call([](void*) { okEnabled[0] = ut::FindControl(ut::OpenDialogs().back(), 1)->enabled; }, nullptr, "FastText Save");
  ut::TypeText(101, "x", "FastText Save");
  ut::Call([](void*) { okEnabled[1] = ut::FindControl(ut::OpenDialogs().back(), 1)->enabled; }, nullptr, "FastText Save");
  ut::PressKey(plat::VK_RETURN, false, false, "FastText Save");  // the default button is grey: nothing
  ut::Click(2, "FastText Save");
  std::string code;
  EXPECT_EQ(FastTextSaveDialog(code, "  \r\n \r\n"), 1);
  EXPECT_FALSE(okEnabled[0]);
  EXPECT_FALSE(okEnabled[1]);
  EXPECT_FALSE(plat::FileExists("Macro.wsd"));
}

TEST_F(FastTextTest, PlusCodeAndABlankBecomeTheSnippet) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil\x86level", "BRAKES\x87" "Pads worn"});
  ut::TypeText(101, "Note +oil done");
  EXPECT_EQ(Notes(), "Note Check the oil\x86leveldone");
  EXPECT_TRUE(messages.empty());

  // 2+2 and a blank looks up the code 2; +OI, a backspace, L and a blank the code OL.
  ut::TypeText(101, "2+2 +OI\bL +\bx ");
  EXPECT_EQ(Notes(), "2+2 +OL x");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "No FastText matches Code: 2");
  EXPECT_EQ(messages[1].text, "No FastText matches Code: OL");
}

TEST_F(FastTextTest, OrdinaryTextWithAPlusLooksNothingUp) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil"});
  ut::TypeText(101, "1 + 2 is 3, call +61 2 9999");
  EXPECT_EQ(Notes(), "1 + 2 is 3, call +61 2 9999");
  ASSERT_EQ(messages.size(), 1u);  // "+61" is a code, as typed
  EXPECT_EQ(messages[0].text, "No FastText matches Code: 61");
}

TEST_F(FastTextTest, UndoAfterAnExpansionGivesBackWhatWasTyped) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil"});
  ut::TypeText(101, "Note +oil ");
  ut::PressKey('Z', false, true);
  EXPECT_EQ(Notes(), "Note +oil");
}

// Moving the caret ends the code: a blank typed elsewhere never deletes text before it.
TEST_F(FastTextTest, AClickOrAnArrowEmptiesTheCode) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil", "OI\x87" "x"});
  ut::TypeText(101, "ab +oil");
  ut::ClickText(101, 2, ut::LeftClick);
  ut::TypeText(101, " ");
  EXPECT_EQ(Notes(), "ab  +oil");
  ut::TypeText(101, "cd +oi");
  ut::PressKey(plat::VK_LEFT);
  ut::PressKey(plat::VK_RIGHT);
  ut::TypeText(101, " ");
  EXPECT_EQ(Notes(), "cd +oi");
  EXPECT_TRUE(messages.empty());
}

TEST_F(FastTextTest, F2ListsEverySnippetAndInsertsTheChosenOne) {
  WriteRecords("Macro.wsd", {"TYRES\x87" "Rotate tyres", "OIL\x87" "Check the oil\x86level"});
  static ut::DialogInfo list;
  ut::TypeText(101, "Start ");
  ut::PressKey(plat::VK_F2);
  ut::Call([](void*) { list = ut::OpenDialogs().back(); }, nullptr, "FastText View");
  ut::DoubleClickRow(102, 0, "FastText View");  // OIL sorts first
  ut::TypeText(101, " end");
  EXPECT_EQ(Notes(), "Start Check the oil\x86level end");
  EXPECT_EQ(list.width, 310);
  EXPECT_EQ(list.height, 290);
  ASSERT_NE(ut::FindControl(list, 102), nullptr);
  EXPECT_EQ(ut::FindControl(list, 102)->items,
            (std::vector<std::string>{"OIL\x86" "Check the oil\x86level", "TYRES\x86Rotate tyres"}));
  EXPECT_TRUE(ut::FindControl(list, 102)->focused);

  // With one snippet and no code F2 still shows the list; Insert Text puts it in.
  EXPECT_EQ(SaveFastText("TYRES", ""), 0);
  ut::PressKey(plat::VK_F2);
  ut::Click(113, "FastText View");
  EXPECT_EQ(Notes(), "Check the oil\x86level");
}

TEST_F(FastTextTest, TheListEditsAndDeletesSnippets) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil"});
  static ut::DialogInfo after;
  messageAnswers = {6};
  ut::PressKey(plat::VK_F2);
  ut::Click(111, "FastText View");  // Edit: the code and the text come in
  ut::Focus(102, "FastText Save");
  ut::PressKey(plat::VK_END, false, true, "FastText Save");
  ut::TypeText(102, " level", "FastText Save");
  ut::Click(1, "FastText Save");
  ut::Click(112, "FastText View");  // Delete, Yes
  ut::Call([](void*) { after = ut::OpenDialogs().back(); }, nullptr, "FastText View");
  ut::Click(2, "FastText View");
  Notes();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Delete FastText OIL?");
  EXPECT_FALSE(plat::FileExists("Macro.wsd"));
  EXPECT_TRUE(ut::FindControl(after, 102)->items.empty());
  EXPECT_FALSE(ut::FindControl(after, 111)->enabled);
  EXPECT_FALSE(ut::FindControl(after, 112)->enabled);
  EXPECT_FALSE(ut::FindControl(after, 113)->enabled);
  EXPECT_TRUE(ut::FindControl(after, 114)->enabled);
}

TEST_F(FastTextTest, NoSnippetsAtAll) {
  ut::PressKey(plat::VK_F2);
  EXPECT_EQ(Notes(), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No FastText matches Code: ");
}

// A code typed in one editor is not finished by a blank in another.
TEST_F(FastTextTest, AnotherEditorGettingTheFocusEmptiesTheCode) {
  WriteRecords("Macro.wsd", {"OIL\x87" "Check the oil"});
  plat::Hwnd dlg = plat::CreateDialog("Two", 300, 200, EntryDialogCallback);
  AddRichEditor(dlg, 101, "", 10, 10, 280, 80, RichEditorStyle);
  AddRichEditor(dlg, 102, "", 10, 100, 280, 80, RichEditorStyle);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 200, 185, 40, 12);
  plat::ShowDialog(dlg);
  ut::TypeText(101, "a +oil");
  ut::TypeText(102, " b");
  ut::TypeText(101, " c");
  ut::Click(1);
  for (int cmd = 0; cmd != 1;) WaitDialogCommand(dlg, cmd);
  EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "a +oil c");
  EXPECT_EQ(plat::GetDlgItemText(dlg, 102), " b");
  EXPECT_TRUE(messages.empty());
  plat::DestroyWindow(dlg);
}
