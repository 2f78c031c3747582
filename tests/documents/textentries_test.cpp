// Text entries: the key rule, the chooser's modes, the dialog's save, overwrite and delete, and
// the separators a paste could bring in.
#include "documents/textentries.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Each test starts with the UI metrics set up and a temp file name chosen, on top of what UiTest
// prepares; the tests then work on Txtlib.wsd.
class TextEntryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
  }
  // Reads the records from Txtlib.wsd again at each call, so a result taken before a save is not
  // updated by it.
  std::vector<std::string> Entries() { return ReadRecords("Txtlib.wsd"); }
};

std::vector<std::string> g_rows;
std::string g_title;
// Copies the title and rows of the last dialog in OpenDialogs(). It has to run while the chooser
// is open, because the tests look at the copies after SelectTextEntry has returned and the dialog
// is gone.
void SeeList() {
  const ut::DialogInfo d = ut::OpenDialogs().back();
  g_title = d.title;
  g_rows = ut::FindControl(d, 103)->items;
}
// At() takes the address of a callable, so this one lives at namespace scope and outlasts any
// queued action.
auto g_seeList = [] { SeeList(); };

}  // namespace

TEST_F(TextEntryTest, KeysIgnoreBlanksButNotCase) {
  EXPECT_EQ(SaveTextEntry("COROLLA", "BRAKE 1", "Brakes", "Line one\r\nLine two"), TextEntryWritten);
  // S divides the fields and G stands before the text. The CR LF inside the text is stored as one
  // S, and FindTextEntry turns it back below.
  EXPECT_EQ(Entries(), std::vector<std::string>{"COROLLA" + S + "BRAKE 1" + S + "Brakes" + G + "Line one" + S + "Line two"});
  std::string d, t;
  // Blanks are ignored on both sides: "CORO LLA" finds COROLLA, and "BRAKE1" finds the stored
  // "BRAKE 1".
  EXPECT_EQ(FindTextEntry("CORO LLA", "BRAKE1", d, t), 1);
  EXPECT_EQ(d, "Brakes");
  EXPECT_EQ(t, "Line one\r\nLine two");
  EXPECT_EQ(FindTextEntry("corolla", "BRAKE1", d, t), 0);
  // The same key again replaces it and goes to the end.
  SaveTextEntry("", "WARRANTY", "Warranty", "12 months");
  SaveTextEntry("COROLLA", "BRAKE1", "Brakes again", "");
  std::vector<std::string> e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(GetField(e[0], 2), "WARRANTY");
  // The record takes the spelling of the latest save, BRAKE1 without the blank, and an empty text
  // leaves out G as well.
  EXPECT_EQ(e[1], "COROLLA" + S + "BRAKE1" + S + "Brakes again");
  // Description and text both empty: a delete.
  SaveTextEntry("COROLLA", "BRAKE1", "", "");
  EXPECT_EQ(Entries().size(), 1u);
  // SaveTextEntry replaces and deletes without asking; the questions belong to EditTextEntry.
  EXPECT_TRUE(messages.empty());
}

TEST_F(TextEntryTest, ChooserModes) {
  // The first entry has no model and the CAMRY one has no text, so its record has no G part.
  WriteRecords("Txtlib.wsd", {"" + S + "WARR" + S + "Warranty" + G + "Twelve months",
                              "COMMODORE" + S + "BR" + S + "Brakes" + G + "Commodore brakes",
                              "LEXCEN" + S + "AC" + S + "Air" + G + "Lexcen air", "CAMRY" + S + "BR" + S + "Camry brakes"});
  // One line of Match.wst groups models: asking for either of the two lists the entries of both.
  WriteWholeFile("Match.wst", "Commodore, Lexcen\r\n");
  // The mode goes in as SelectTextEntry's first argument. "m" lists the models and leaves out the
  // entry without one, "c" lists the codes of all four entries, "g" just the entry without a
  // model, and other text is taken as a model name in any case.
  struct Case {
    const char* mode;
    std::vector<std::string> first;  // first shown column
    const char* title;
  } cases[] = {
      {"m", {"CAMRY", "COMMODORE", "LEXCEN"}, "Select Text Entry"},
      {"c", {"AC", "BR", "BR", "WARR"}, "Select Text Entry"},
      {"g", {"WARR"}, "Select Text Entry"},
      {"lexcen", {"AC", "BR"}, "Select Text Entry - Commodore /  Lexcen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string m = c.mode, code, d, t = "old";
    // Queued ahead of the click on 2, which closes the chooser; the other way round there would be
    // no list left to read.
    At(&g_seeList);
    ut::Click(2);
    EXPECT_EQ(SelectTextEntry(m, code, d, t), 0);
    // The text went in as "old", so this shows that cancelling clears it rather than leaving it
    // untouched.
    EXPECT_EQ(t, "");
    std::vector<std::string> first;
    for (const std::string& r : g_rows) first.push_back(GetField(r, 1));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(g_title, c.title);
  }
  // Choosing under a model loads the chosen entry's own text and model.
  std::string m = "LEXCEN", code, d, t;
  // Rows count from 0. The list for LEXCEN is AC (Lexcen), BR (Commodore), so row 1 is the
  // Commodore entry and m changes from LEXCEN to COMMODORE.
  ut::PickRow(103, 1);
  ut::Click(1);
  EXPECT_EQ(SelectTextEntry(m, code, d, t), 2);
  EXPECT_EQ(m, "COMMODORE");
  EXPECT_EQ(code, "BR");
  EXPECT_EQ(t, "Commodore brakes");
  // Nothing for the model: told so.
  m = "HILUX";
  // No click is queued here, so the chooser must come back by itself after the message.
  EXPECT_EQ(SelectTextEntry(m, code, d, t), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No Text Entries found");
}

TEST_F(TextEntryTest, NewEntryAndTheOverwriteQuestion) {
  WriteRecords("Txtlib.wsd", {"COROLLA" + S + "B1" + S + "Old" + G + "Old text"});
  // The answers are the usual dialog ids, 6 for Yes and 7 for No. No has to come first: the file
  // is not written afresh between the rounds, and Yes replaces "Old text" for good.
  struct Case {
    int answer;  // to "already exists"
    std::string text;  // B1's text afterwards
  } cases[] = {{7, "Old text"}, {6, "New text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    messages.clear();
    messageAnswers = {c.answer};
    // Keys are case-sensitive in the file, yet "corolla" and "b1" clash with COROLLA and B1: the
    // dialog upper-cases what is typed.
    ut::TypeText(101, "corolla");
    ut::TypeText(102, "b1");
    ut::TypeText(103, "Brakes");
    ut::TypeText(104, "New text");
    ut::Click(1);
    EditTextEntry("", "", "", "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Text Entry already exists. Overwrite?");
    EXPECT_EQ(messages[0].buttons, "ynr");
    std::string d, t;
    ASSERT_EQ(FindTextEntry("COROLLA", "B1", d, t), 1);
    EXPECT_EQ(t, c.text);
    EXPECT_EQ(Entries().size(), 1u);
  }
  // Retry returns to the dialog; an empty code is refused there.
  messages.clear();
  // The answer 4 is Retry. The queue then runs on in the same dialog: the code is emptied and OK
  // refused, then B2 is typed and OK saves it.
  messageAnswers = {4};
  ut::TypeText(101, "COROLLA");
  ut::TypeText(102, "B1");
  // The description stays empty this time. That is still a save, since an entry is deleted only
  // when the text is empty too.
  ut::TypeText(104, "Third");
  ut::Click(1);
  auto clearCode = [] { plat::SetDlgItemText(plat::InnermostDialog(), 102, ""); };
  At(&clearCode);
  ut::Click(1);
  ut::TypeText(102, "B2");
  ut::Click(1);
  EditTextEntry("", "", "", "");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "You must enter a code");
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(GetField(Entries()[1], 2), "B2");
}

TEST_F(TextEntryTest, ChangedCodeKeepsTheOldEntryAndQuitAsks) {
  WriteRecords("Txtlib.wsd", {"" + S + "A1" + S + "Alpha" + G + "Alpha text"});
  // Typing here replaces the code, giving A2 and not A2A1, while typing into field 104 further
  // down goes in front of the text already there.
  ut::TypeText(102, "A2");
  ut::Click(1);
  EditTextEntry("", "A1", "Alpha", "Alpha text");
  std::vector<std::string> e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1], "" + S + "A2" + S + "Alpha" + G + "Alpha text");
  // Looking only: OK writes nothing, Quit asks nothing.
  ut::Click(1);
  EditTextEntry("", "A1", "Alpha", "Alpha text");
  ut::Click(2);
  EditTextEntry("", "A1", "Alpha", "Alpha text");
  EXPECT_EQ(Entries(), e);
  EXPECT_TRUE(messages.empty());
  // A change and Quit: "Save Text Entry?" Yes saves.
  messageAnswers = {6};
  ut::TypeText(104, "Changed");
  ut::Click(2);
  EditTextEntry("", "A1", "Alpha", "Alpha text");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save Text Entry?");
  EXPECT_EQ(messages[0].buttons, "ync");
  std::string d, t;
  FindTextEntry("", "A1", d, t);
  EXPECT_EQ(t, "ChangedAlpha text");  // typed at the caret, which starts at the beginning
}

TEST_F(TextEntryTest, DeleteRemovesTheEntryThatWasOpened) {
  WriteRecords("Txtlib.wsd", {"" + S + "A1" + S + "Alpha" + G + "Alpha text", "" + S + "B1" + S + "Beta" + G + "Beta text"});
  messageAnswers = {6};
  ut::TypeText(102, "B1");  // another entry's code typed over the opened one's
  ut::Click(108);
  // The arguments, not the fields, say which entry is deleted: field 102 reads B1 by then, but A1
  // goes and B1 stays.
  EditTextEntry("", "A1", "Alpha", "Alpha text");
  std::vector<std::string> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(GetField(e[0], 2), "B1");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Delete this Text Entry?" + S + "A1");
  EXPECT_EQ(messages[1].text, "Text Entry deleted" + S + "A1");
}

TEST_F(TextEntryTest, SeparatorsThatComeInWithAPasteAreNotStored) {
  // The literal is split because b, c and d are hex digits and would be read as part of the escape
  // before them. Each separator byte becomes a blank, and CR LF and a lone LF both become one S.
  EXPECT_EQ(StoredLibraryText("a\x87" "b\x86" "c\x85" "d\r\ne\nf"), "a b c d" + S + "e" + S + "f");
  EXPECT_EQ(ShownLibraryText("a" + S + "b"), "a\r\nb");
  auto paste = [] {
    plat::Hwnd editor = plat::GetDlgItem(plat::InnermostDialog(), 104);
    plat::SetFocus(editor);
    ut::SetClipboardText("one\xe2\x80\xa1two\xe2\x80\xa0three\xe2\x80\xa6");  // the cp1252 0x87, 0x86, 0x85
  };
  ut::TypeText(102, "P1");
  At(&paste);
  ut::PressKey('V', false, true);
  ut::Click(1);
  EditTextEntry("", "", "", "");
  std::vector<std::string> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  // The one SegmentSeparator is the record's own, so the paste added none.
  EXPECT_EQ(std::count(e[0].begin(), e[0].end(), SegmentSeparator), 1);
  EXPECT_EQ(e[0].find('\x85'), std::string::npos);
  std::string d, t;
  FindTextEntry("", "P1", d, t);
  EXPECT_EQ(t.find_first_of("\x85\x86\x87"), std::string::npos) << t;
  // What stands in place of the pasted characters is left open; that the words arrived is enough.
  EXPECT_NE(t.find("one"), std::string::npos);
}
