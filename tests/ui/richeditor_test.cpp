// The rich editor driven as a user drives it: keys, pastes, drops, clicks and its popup menus, in
// the notes dialog (every notes field of the program is this dialog or an editor like it).
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/richedit.h"
#include "support/editor_fixture.h"
#include "ui/dialogs.h"
#include "ui/fasttext.h"
#include "ui/richeditor.h"
#include "ui/spelling.h"

namespace ut = plat::uitest;

namespace {

plat::Hwnd Editor() { return plat::GetDlgItem(plat::InnermostDialog(), 101); }

std::string EditorText() { return plat::GetWindowText(Editor()); }

// The words the editor marks now, as texts.
std::vector<std::string> MarkedWords() {
  std::vector<std::string> out;
  std::string text = EditorText();
  for (auto [s, n] : plat::RichEditMarkedWords(Editor())) out.push_back(text.substr(s, n));
  return out;
}

class RichEditorTest : public EditorTest {
 protected:
  // Runs the notes dialog over text with the script queued before; OK at the end.
  std::string Notes(std::string text) {
    ut::Click(1);
    EXPECT_EQ(EditNotesDialog(text, "", 0), 0);
    return text;
  }
};

}  // namespace

TEST_F(RichEditorTest, TheNotesFieldIsARichEditorOnLightCyan) {
  static ut::DialogInfo seen;
  ut::Call([](void*) { seen = ut::OpenDialogs().back(); }, nullptr);
  Notes("");
  ASSERT_NE(ut::FindControl(seen, 101), nullptr);
  EXPECT_EQ(ut::FindControl(seen, 101)->kind, "richedit");
  EXPECT_TRUE(plat::FileExists("UserDic.tlx"));  // made by the first editable editor
  EXPECT_EQ(ReadWholeFile("UserDic.tlx"), "#LID 25202\r\n");
}

// Codes of 128 and above never get in, typed, pasted, dropped or composed, in the rich editor and
// in the plain one.
TEST_F(RichEditorTest, CharactersOf128AndAboveAreRefusedOnEveryPath) {
  for (bool rich : {true, false}) {
    SCOPED_TRACE(rich ? "rich" : "plain");
    RichEditLibrary = rich;
    ut::TypeText(101, "caf\xE9 cr\xE8me ");
    ut::Call([](void*) { ut::SetClipboardText("A\u2021B\u2020C"); }, nullptr);  // "‡" and "†"
    ut::PressKey('V', false, true);
    ut::Call([](void*) { ut::SetClipboardText(" x\u00E9y"); }, nullptr);
    ut::PressKey(plat::VK_INSERT, true);
    ut::Call([](void*) { ut::DropTextOn(Editor(), " d\u2021rop"); }, nullptr);
    ut::Call([](void*) { ut::CommitInputText(Editor(), " \u00FCim"); }, nullptr);
    // The plain editor takes no drop at all; the rich one types the dropped text in.
    EXPECT_EQ(Notes(""), rich ? "caf crme ABC xy drop im" : "caf crme ABC xy im");
  }
}

TEST_F(RichEditorTest, AMisspeltWordIsMarkedAndCorrectedFromThePopup) {
  static std::vector<std::string> marked;
  static std::vector<std::string> items;
  ut::TypeText(101, "We will recieve the parts");
  ut::Call([](void*) { marked = MarkedWords(); }, nullptr);
  ut::ClickText(101, 9, ut::DoubleClick);  // inside "recieve"
  ut::Call([](void*) {
    plat::MenuHandle m = plat::OpenPopupMenu();
    for (int p = 0; p < plat::MenuItemCount(m); ++p) items.push_back(plat::MenuItemTextAt(m, p));
  }, nullptr);
  ut::ChooseMenuItem(201);
  ut::TypeText(101, "x");  // the caret went past the blank after the word
  EXPECT_EQ(Notes(""), "We will receive xthe parts");
  EXPECT_EQ(marked, std::vector<std::string>{"recieve"});
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "receive");
  EXPECT_EQ(MisspeltWord, "recieve");  // the blank after it is not part of the word
}

TEST_F(RichEditorTest, TheSuggestionCutOffKeepsTwoEditsAtMost) {
  const struct {
    const char *word, *suggestion;
    int score;
  } cases[] = {{"recieve", "receive", 90},  // two letters swapped: one edit
               {"teh", "the", 90},          {"Teh", "the", 90},  // case is no edit
               {"engnie", "genie", 70},     {"recieve", "reverie", 60},
               {"colour", "colour", 100},   {"abc", "xyzabc", 70}};
  for (const auto& c : cases) EXPECT_EQ(SuggestionScore(c.word, c.suggestion), c.score) << c.word << " " << c.suggestion;
  // Only the close ones make the popup: "recieve" gives receive and relieve (two edits), not reverie.
  static std::vector<std::string> items;
  ut::TypeText(101, "Please recieve it");
  ut::ClickText(101, 9, ut::DoubleClick);
  ut::Call([](void*) {
    plat::MenuHandle m = plat::OpenPopupMenu();
    for (int p = 0; p < plat::MenuItemCount(m) && !plat::MenuItemIsSeparator(m, p); ++p)
      items.push_back(plat::MenuItemTextAt(m, p));
  }, nullptr);
  ut::ChooseMenuItem(0);
  Notes("");
  EXPECT_EQ(items, (std::vector<std::string>{"receive", "relieve"}));
  EXPECT_EQ(SpellSuggestions, "receive\x86relieve");
}

TEST_F(RichEditorTest, ShortSelectionsAndCorrectWordsShowNoPopup) {
  // "teh" with no blank after it is three characters: no popup; "tyre " is spelt right.
  ut::TypeText(101, "tyre teh");
  ut::ClickText(101, 6, ut::DoubleClick);
  ut::ClickText(101, 1, ut::DoubleClick);
  ut::TypeText(101, "s");  // the word is selected: typing replaces it
  EXPECT_EQ(Notes(""), "s teh");
  EXPECT_TRUE(messages.empty());
}

TEST_F(RichEditorTest, AWordAddedToTheUserDictionaryStaysAcceptedAfterARestart) {
  messageAnswers = {6};
  ut::TypeText(101, "Ask Qzxqwv today");
  ut::ClickText(101, 6, ut::DoubleClick);
  Notes("");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No alternative spellings found for Qzxqwv.\x86 Add to Dictionary?");
  EXPECT_EQ(messages[0].title, "Spell Checker");
  EXPECT_EQ(ReadWholeFile("UserDic.tlx"), "#LID 25202\r\nQzxqwv\r\n");

  ResetSpellingEngine();  // as the next run of the program starts
  static std::vector<std::string> marked;
  ut::Call([](void*) { marked = MarkedWords(); }, nullptr);
  std::string notes = "Ask Qzxqwv and Zqxwvq";
  ut::Click(1);
  EditNotesDialog(notes, "", 0);
  EXPECT_EQ(marked, std::vector<std::string>{"Zqxwvq"});
}

TEST_F(RichEditorTest, AutocorrectFromThePopupCorrectsTheWordNowAndAsItIsTyped) {
  ut::TypeText(101, "Fit a new carbie");
  ut::ClickText(101, 12, ut::DoubleClick);
  ut::ChooseMenuItem(400);  // "&Edit": the correction is typed in
  ut::PressKey(plat::VK_END, false, false, "AutoCorrect - carbie");
  ut::TypeText(101, "\b\burettor", "AutoCorrect - carbie");
  ut::Click(1, "AutoCorrect - carbie");
  ut::PressKey(plat::VK_END, false, true);
  ut::TypeText(101, " and a carbie. Done");
  EXPECT_EQ(Notes(""), "Fit a new carburettor and a carburettor. Done");
  EXPECT_EQ(ReadWholeFile("Correct.tlx"), "#LID 25202\r\ncarbie\tcarburettor\r\n");
}

TEST_F(RichEditorTest, TheEditMenuGreysWhatCannotBeDone) {
  static bool undo, cut, paste, spell, view;
  plat::SetClipboardText("");
  ut::ClickText(101, 0, ut::RightClick);
  ut::Call([](void*) {
    plat::MenuHandle m = plat::OpenPopupMenu();
    undo = plat::MenuItemEnabled(m, 101);
    cut = plat::MenuItemEnabled(m, 102);
    paste = plat::MenuItemEnabled(m, 104);
    spell = plat::MenuItemEnabled(m, 109);
    view = plat::MenuItemEnabled(m, 108);
  }, nullptr);
  ut::ChooseMenuItem(0);
  Notes("");
  EXPECT_FALSE(undo);
  EXPECT_FALSE(cut);
  EXPECT_FALSE(paste);
  EXPECT_FALSE(spell);
  EXPECT_TRUE(view);

  // With text, a selection and something to paste: Cut from the menu, then Paste it back twice.
  ut::TypeText(101, "brake pads");
  ut::ClickText(101, 2, ut::DoubleClick);  // "brake " (the word and its blank)
  ut::ClickText(101, 2, ut::RightClick);
  ut::Call([](void*) {
    plat::MenuHandle m = plat::OpenPopupMenu();
    undo = plat::MenuItemEnabled(m, 101);
    cut = plat::MenuItemEnabled(m, 102);
    spell = plat::MenuItemEnabled(m, 109);
  }, nullptr);
  ut::ChooseMenuItem(102);
  ut::ClickText(101, 0, ut::RightClick);
  ut::ChooseMenuItem(104);
  ut::ClickText(101, 0, ut::RightClick);
  ut::ChooseMenuItem(104);
  EXPECT_EQ(Notes(""), "brakebrake pads");  // the right button leaves the caret where it was
  EXPECT_TRUE(undo);
  EXPECT_TRUE(cut);
  EXPECT_TRUE(spell);
}

TEST_F(RichEditorTest, CtrlSChecksTheWholeNote) {
  // Change the first word, then leave: not completed, no completion message.
  ut::TypeText(101, "The engnie and the recieve");
  ut::PressKey('S', false, true);
  static std::string first;
  ut::Call([](void*) { first = plat::GetDlgItemText(plat::InnermostDialog(), 101); }, nullptr, "Check Spelling");
  ut::Click(112, "Check Spelling");  // Change to "engine"
  ut::Click(2, "Check Spelling");
  EXPECT_EQ(Notes(""), "The engine and the recieve");
  EXPECT_EQ(first, "engnie");
  EXPECT_TRUE(messages.empty());

  // Ignore one, change the other: completed.
  ut::TypeText(101, "engnie and recieve");
  ut::PressKey('S', false, true);
  ut::Click(110, "Check Spelling");
  ut::Click(112, "Check Spelling");
  EXPECT_EQ(Notes(""), "engnie and receive");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Spell Check completed");
}

TEST_F(RichEditorTest, TheOptionsPassOverCapitalsAndDigits) {
  static std::vector<std::string> marked;
  ut::TypeText(101, "XQZT 4WDX Zqxw");
  ut::Call([](void*) { marked = MarkedWords(); }, nullptr);
  Notes("");
  EXPECT_EQ(marked, std::vector<std::string>{"Zqxw"});
  SpellOptions o;
  o.ignoreCapitals = false;
  o.ignoreWithDigits = false;
  SetSpellOptions(o);
  EXPECT_NE(ReadWholeFile("ssce.ini").find("IgnoreCapitals=0"), std::string::npos);
  ResetSpellingEngine();
  SSCE_SetIniFile("ssce.ini");
  EXPECT_FALSE(GetSpellOptions().ignoreCapitals);
  EXPECT_EQ(SSCE_CheckWord(SSCE_GetSid(), "XQZT", 0, 0), 1);
  EXPECT_EQ(SSCE_CheckWord(SSCE_GetSid(), "4WDX", 0, 0), 1);
  EXPECT_EQ(SSCE_CheckWord(SSCE_GetSid(), "1234", 0, 0), 0);
}

TEST_F(RichEditorTest, AReadOnlyEditorMarksNothing) {
  static std::vector<std::string> marked;
  static bool background;
  ut::Call([](void*) {
    marked = MarkedWords();
    background = SpellCheckingInBackground(Editor());
  }, nullptr);
  ut::Click(2);
  std::string notes = "Zqxw engnie";
  EXPECT_EQ(EditNotesDialog(notes, "", 1), 2);
  EXPECT_TRUE(marked.empty());
  EXPECT_FALSE(background);
  EXPECT_FALSE(plat::FileExists("UserDic.tlx"));
}

// The dialog hears of every edit once, the program's own included; the marks are no edit.
TEST_F(RichEditorTest, EveryEditNotifiesTheDialogOnce) {
  plat::Hwnd dlg = plat::CreateDialog("Notes", 300, 150, EntryDialogCallback);
  AddRichEditor(dlg, 101, "Zqxw\r\nline", 10, 10, 280, 120, RichEditorStyle);
  plat::Hwnd editor = plat::GetDlgItem(dlg, 101);
  auto changes = [&] {
    int n = 0;
    for (int cmd; (cmd = plat::TakeDialogCommand(dlg)) != 0;) n += cmd == EntryTextChanged;
    return n;
  };
  plat::ProcessPendingMessages();
  EXPECT_EQ(changes(), 0);
  EXPECT_EQ(plat::RichEditMarkedWords(editor), (std::vector<std::pair<int, int>>{{0, 4}}));
  plat::SetWindowText(editor, "Qzxw more Zqxw");
  EXPECT_EQ(changes(), 1);
  EXPECT_EQ(plat::RichEditMarkedWords(editor), (std::vector<std::pair<int, int>>{{0, 4}, {10, 4}}));
  TypeIntoControl(dlg, 101, "ab");
  EXPECT_EQ(changes(), 2);
  SSCE_AddToLex(SSCE_GetSid(), SSCE_GetLexId(UserDictionaryFile), "Zqxw", SpellActionAccept, "");
  EXPECT_EQ(changes(), 0);
  EXPECT_EQ(plat::RichEditMarkedWords(editor).size(), 1u);
  plat::DestroyWindow(dlg);
}

// Another workstation's added word counts from the next editor opened here.
TEST_F(RichEditorTest, WordsAddedOnAnotherWorkstationCountInTheNextEditor) {
  static std::vector<std::string> marked;
  ut::Call([](void*) { marked = MarkedWords(); }, nullptr);
  Notes("Zqxw Qzxw");
  EXPECT_EQ(marked, (std::vector<std::string>{"Zqxw", "Qzxw"}));
  WriteWholeFile("UserDic.tlx", ReadWholeFile("UserDic.tlx") + "Zqxw\r\n");  // as the other one appends
  ut::Call([](void*) { marked = MarkedWords(); }, nullptr);
  Notes("Zqxw Qzxw");
  EXPECT_EQ(marked, std::vector<std::string>{"Qzxw"});
}

TEST_F(RichEditorTest, TheOptionsDialogFromTheSpellingMenu) {
  ut::TypeText(101, "Fit a new carbie");
  ut::ClickText(101, 12, ut::DoubleClick);
  ut::ChooseMenuItem(300);
  ut::Click(101, "Spelling Options");  // capitals are checked from now on
  ut::Click(1, "Spelling Options");
  Notes("");
  EXPECT_FALSE(GetSpellOptions().ignoreCapitals);
  EXPECT_EQ(ReadWholeFile("ssce.ini"), "[Options]\r\nIgnoreCapitals=0\r\nIgnoreDigits=1\r\nIgnoreMixedCase=0\r\n");
}
