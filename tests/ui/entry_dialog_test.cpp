// Data-entry dialogs driven as a user drives them: keys typed into real fields, buttons clicked.
#include <gtest/gtest.h>

#include "core/record.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/uitest_fixture.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Each test queues its whole script first, because RunEntryDialog returns only when the dialog has
// closed. The queued actions are played while it is up, and the checks follow on what the script
// saved and what the call returned.
class EntryDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
};

// A step of a typing script: text typed into the field, or a key.
struct Step {
  std::string text;
  // 0 marks a text step; with any other value the step is that key and the text is not used.
  unsigned key = 0;
};
Step Key(unsigned vk) { return Step{"", vk}; }

// The text a field shows at that point of the script.
struct Shown {
  int id;
  std::string text;
  bool focused = false;
};
// Played as an action inside the dialog, so the Shown passed in must outlive the RunEntryDialog
// call. A missing control is reported as a text of its own, which makes the comparison fail with a
// readable message instead of reading through a null pointer.
void ReadShown(void* arg) {
  auto* s = static_cast<Shown*>(arg);
  ut::DialogInfo d = ut::DescribeDialog(plat::InnermostDialog());
  const ut::ControlInfo* c = ut::FindControl(d, s->id);
  s->text = c ? c->text : "<no control>";
  s->focused = c && c->focused;
}

// One field typed into and confirmed with OK. The shown and returned texts are kept apart because
// they differ for some kinds: a date shows as "5 / 12 / 2024" but returns as 20241205.
struct KindCase {
  const char* label;
  const char* given;
  std::vector<Step> steps;
  const char* shown;     // what the field shows before OK
  const char* returned;  // the value after OK
};
// Readable case names in test listings (the default prints the bytes, pointers included).
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.label << " given \"" << c.given << "\" shows \"" << c.shown << "\"";
}

class EntryFieldKinds : public EntryDialogTest, public ::testing::WithParamInterface<KindCase> {};

// Element 0 of both lists has no control, and the field at index i has the id 100 + i, so the
// field under test is 101. OK is 1, and the shown text must be read before it is clicked.
TEST_P(EntryFieldKinds, TypedThroughTheDialog) {
  const KindCase& c = GetParam();
  // A second, ordinary field: a dialog of read-only fields alone has no OK.
  std::vector<std::string> labels = {"", c.label, "&Other"};
  std::vector<std::string> values = {"", c.given, ""};
  for (const Step& s : c.steps) {
    if (s.key)
      ut::PressKey(s.key);
    else
      ut::TypeText(101, s.text);
  }
  Shown shown{101, ""};
  ut::Call(ReadShown, &shown);
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "Kinds", 200), 1);
  EXPECT_EQ(shown.text, c.shown);
  EXPECT_EQ(values[1], c.returned);
}

// Money digits enter from the right, so "-5" gives -0.05 and a second minus turns it positive. A
// date keeps four year digits, so the last 5 of "5/1220245" is dropped, and a year typed as 24
// returns as 2024. Password and text fields show outer blanks but return without them, while a
// read-only " 12.00" comes back untouched. Some literals are split after a hex escape because a
// following letter such as b would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Dialog, EntryFieldKinds,
    ::testing::Values(
        KindCase{"$&Amount", "", {{"-5"}}, "-0.05", "-0.05"},
        KindCase{"$&Amount", "", {{"-5-"}}, "0.05", "0.05"},
        KindCase{"$&Amount", "", {{"123 "}}, "123.00", "123.00"},
        KindCase{"$&Amount", "", {{"123"}, Key(plat::VK_BACK)}, "0.12", "0.12"},
        KindCase{"$&Amount", "12.50", {{""}, Key(plat::VK_DELETE)}, "", ""},
        KindCase{"$&Amount", "12.50", {}, "12.50", "12.50"},
        KindCase{"#&Qty", "", {{"1.2."}}, "1.2", "1.2"},
        KindCase{"#&Qty", "", {{"."}}, "0.", "0."},
        KindCase{"#&Qty", "", {{"00"}}, "0", "0"},
        KindCase{"/&Date", "", {{"5/1220245"}}, "5 / 12 / 2024", "20241205"},
        KindCase{"/&Date", "", {{"5/122024"}, Key(plat::VK_BACK), Key(plat::VK_BACK), Key(plat::VK_BACK),
                               Key(plat::VK_BACK), {"2025"}},
                 "5 / 12 / 2025", "20251205"},
        KindCase{"/&Date", "20240305", {}, "5 / 3 / 2024", "20240305"},
        KindCase{"/&Date", "", {}, "", ""},
        KindCase{"/&Date", "", {{"5"}, Key(plat::VK_RIGHT), {"3"}, Key(plat::VK_SPACE), {"24"}}, "5 / 3 / 24",
                 "20240305"},
        KindCase{"%&Month", "202403", {}, "3 / 2024", "202403"},
        KindCase{"%&Month", "", {{"3/24"}}, "3 / 24", "202403"},
        KindCase{"^&Code", "", {{"abc-1"}}, "ABC-1", "ABC-1"},
        KindCase{"*&Secret", "", {{" pass word "}}, " pass word ", "pass word"},
        KindCase{"&Name", "  Smith  ", {}, "  Smith  ", "Smith"},
        // Typed "†", "‡", "…", "•" and "é" (cp1252 0x86, 0x87, 0x85, 0x95, 0xE9) do not get in.
        KindCase{"&Name", "", {{"a\x86" "b\x87" "c\x85" "d\x95" "e\xe9"}}, "abcde", "abcde"},
        KindCase{"^&Code", "", {{"x\x86y"}}, "XY", "XY"},
        KindCase{"!/&Visit", "20240305", {}, "5 / 3 / 2024", "20240305"},
        KindCase{"!&Turnover", " 12.00", {}, " 12.00", " 12.00"}));

// April has 30 days, so the first OK brings the error and the dialog stays open with the focus
// back in the date field and its text kept. The second OK, after 30/4/24 is typed, closes it. Only
// one message may appear in the whole run.
TEST_F(EntryDialogTest, InvalidDateKeepsTheDialogOpenUntilCorrected) {
  std::vector<std::string> labels = {"", "&Name", "/&Start"};
  std::vector<std::string> values = {"", "", ""};
  ut::TypeText(102, "31/4/24");
  ut::Click(1);
  Shown afterError{102, ""};
  ut::Call(ReadShown, &afterError);
  ut::TypeText(102, "30/4/24");
  ut::Click(1);
  // Answers the error message. It must be queued before the dialog runs, because CaptureMessage
  // takes its answers while RunEntryDialog is still busy.
  messageAnswers = {1};
  int r = RunEntryDialog(labels, values, "", 200);
  ASSERT_EQ(r, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invalid date");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_TRUE(afterError.focused);
  EXPECT_EQ(afterError.text, "31 / 4 / 24");
  EXPECT_EQ(values[2], "20240430");
}

// Both fields end in a fifth year digit, so two beeps are expected, one from each. The beep count
// runs on across dialogs, which is why the test compares the difference. The dropped digit leaves
// valid values, so OK still succeeds.
TEST_F(EntryDialogTest, AFifthYearDigitBeepsAndIsDropped) {
  std::vector<std::string> labels = {"", "/&Date", "%&Month"};
  std::vector<std::string> values(3);
  ut::TypeText(101, "1/2/20245");
  ut::TypeText(102, "3/20245");
  ut::Click(1);
  int before = plat::BeepCount();
  ASSERT_EQ(RunEntryDialog(labels, values, "", 0), 1);
  EXPECT_EQ(plat::BeepCount() - before, 2);
  EXPECT_EQ(values[1], "20240201");
  EXPECT_EQ(values[2], "202403");
}

// The extra button has the id 199 and returns -1. The impossible date 31/4/24 comes back as the
// text shown, without a message, while 1/5/24 is still converted to 20240501. A caller therefore
// has to be ready for either form.
TEST_F(EntryDialogTest, ExtraButtonGivesTheTypedTextWithoutChecking) {
  std::vector<std::string> labels = {"", "/&Start", "/&End"};
  std::vector<std::string> values = {"", "", ""};
  ut::TypeText(101, "31/4/24");
  ut::TypeText(102, "1/5/24");
  ut::Click(199);
  ASSERT_EQ(RunEntryDialog(labels, values, "", 200, "&Print"), -1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(values[1], "31 / 4 / 24");
  EXPECT_EQ(values[2], "20240501");
}

// Escape and the Cancel button (id 2) both return 2 and leave the caller's list as it was,
// although Jones had been typed. The second run reuses the same list.
TEST_F(EntryDialogTest, EscapeAndCancelLeaveTheValues) {
  std::vector<std::string> labels = {"", "&Name"};
  std::vector<std::string> values = {"", "Smith"};
  ut::TypeText(101, "Jones");
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(RunEntryDialog(labels, values, "", 0), 2);
  EXPECT_EQ(values[1], "Smith");
  ut::TypeText(101, "Jones");
  ut::Click(2);
  EXPECT_EQ(RunEntryDialog(labels, values, "", 0), 2);
  EXPECT_EQ(values[1], "Smith");
}

// The layout: rows, ids, captions, buttons and the field that starts with the focus.
struct Layout {
  ut::DialogInfo d;
};
// Stores the whole description by value, so the tests can examine the controls after the dialog
// has closed.
void ReadLayout(void* arg) { static_cast<Layout*>(arg)->d = ut::DescribeDialog(plat::InnermostDialog()); }

// Rows start at y 15 and are DialogLineHeight apart, so field 102 sits at 15 + DialogLineHeight.
// The ">" gives the third field the focus in place of the first, an empty title becomes the
// program's name, and a date caption gains its format hint.
TEST_F(EntryDialogTest, LayoutFromTheLabels) {
  std::vector<std::string> labels = {"", "&Name", "/&Start", ">#&Qty"};
  std::vector<std::string> values(4);
  Layout l;
  ut::Call(ReadLayout, &l);
  ut::Click(2);
  RunEntryDialog(labels, values, "", 0, "E&xtra");
  EXPECT_EQ(l.d.title, "Brenvale");
  EXPECT_EQ(l.d.width, 175);
  EXPECT_EQ(l.d.height, 3 * DialogLineHeight + ButtonHeight + 40);
  const ut::ControlInfo* qty = ut::FindControl(l.d, 103);
  ASSERT_NE(qty, nullptr);
  EXPECT_TRUE(qty->focused);
  EXPECT_EQ(ut::FindControl(l.d, 100), nullptr);
  ASSERT_NE(ut::FindControl(l.d, 101), nullptr);
  EXPECT_EQ(ut::FindControl(l.d, 102)->y, 15 + DialogLineHeight);
  EXPECT_EQ(ut::FindControl(l.d, 101)->y, 15);
  ASSERT_NE(ut::FindControl(l.d, 1), nullptr);
  EXPECT_TRUE(ut::FindControl(l.d, 1)->isDefault);
  ASSERT_NE(ut::FindControl(l.d, 199), nullptr);
  EXPECT_EQ(ut::FindControl(l.d, 199)->x, 15);
  bool dateCaption = false;
  for (const ut::ControlInfo& c : l.d.controls)
    if (c.kind == "staticright" && c.text == "&Start (d/m/y)") dateCaption = true;
  EXPECT_TRUE(dateCaption);
}

// With nothing to edit there is no OK, and Cancel holds the focus. The last loop goes over the
// text of each control, so no "&" may remain in the captions either.
TEST_F(EntryDialogTest, ViewOnlyDialogHasOnlyCancelAndReadOnlyFieldsAreSkipped) {
  std::vector<std::string> labels = {"", "!Current &Turnover", "!/&Last Visit"};
  std::vector<std::string> values = {"", "10.00", "20240305"};
  Layout l;
  ut::Call(ReadLayout, &l);
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(RunEntryDialog(labels, values, "View", 0), 2);
  EXPECT_EQ(ut::FindControl(l.d, 1), nullptr);
  ASSERT_NE(ut::FindControl(l.d, 2), nullptr);
  EXPECT_TRUE(ut::FindControl(l.d, 2)->focused);
  for (const ut::ControlInfo& c : l.d.controls) EXPECT_EQ(c.text.find('&'), std::string::npos) << c.text;
}

// Tab from field 101 lands on 103, past the read-only 102. The script saves the focus before
// typing into 103, since typing there could move it and hide a wrong Tab order.
TEST_F(EntryDialogTest, TabPassesOverAReadOnlyField) {
  std::vector<std::string> labels = {"", "&Name", "!Turnover", "&Phone"};
  std::vector<std::string> values = {"", "", "5.00", ""};
  ut::Focus(101);
  ut::PressKey(plat::VK_TAB);
  Shown phone{103, ""};
  ut::Call(ReadShown, &phone);
  ut::TypeText(103, "555");
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "", 0), 1);
  EXPECT_TRUE(phone.focused);
  EXPECT_EQ(values[2], "5.00");
  EXPECT_EQ(values[3], "555");
}

// The click on the read-only date must neither change its value nor stop the typing and OK that
// follow.
TEST_F(EntryDialogTest, ClickOnAReadOnlyFieldDoesNothing) {
  std::vector<std::string> labels = {"", "&Name", "!/Visit"};
  std::vector<std::string> values = {"", "", "20240305"};
  ut::Click(102);
  ut::TypeText(101, "x");
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "", 0), 1);
  EXPECT_EQ(values[1], "x");
  EXPECT_EQ(values[2], "20240305");
}

// Text is typed into the other field first, so the click has to bring the focus to the price. With
// all of "12.50" selected, the 7 replaces it and gives 0.07; added at the end it would have given
// 125.07.
TEST_F(EntryDialogTest, ClickOnAMoneyFieldSelectsItsWholeText) {
  std::vector<std::string> labels = {"", "$&Price", "&Name"};
  std::vector<std::string> values = {"", "12.50", ""};
  ut::TypeText(102, "x");
  ut::Click(101);
  ut::PressKey('7');
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "", 0), 1);
  EXPECT_EQ(values[1], "0.07");
  EXPECT_EQ(values[2], "x");
}

// EditRecordInDialog takes whole records joined by FieldSeparator, without the empty first element
// that RunEntryDialog's lists have, yet the ids still start at 101. Emptying the second field
// leaves "one" with no separator behind it.
TEST_F(EntryDialogTest, EditRecordDropsTrailingEmptyFields) {
  std::string labels = std::string("&First") + FieldSeparator + "&Second";
  std::string values = std::string("one") + FieldSeparator + "two";
  ut::TypeText(102, "");
  ut::PressKey(plat::VK_DELETE);
  ut::Click(1);
  ASSERT_EQ(EditRecordInDialog("Edit", labels, values, 0), 1);
  EXPECT_EQ(values, "one");
}

// The read-only date is shown as "5 / 3 / 2024" but must return in its stored form, 20240305, or
// an untouched OK would alter the record. The editable date after it makes the same round trip.
TEST_F(EntryDialogTest, EditRecordKeepsAStoredDateOfAReadOnlyField) {
  std::string labels = std::string("&Name") + FieldSeparator + "!/Last Visit" + FieldSeparator + "/&Next";
  std::string values = std::string("Smith") + FieldSeparator + "20240305" + FieldSeparator + "20240601";
  Shown visit{102, ""};
  ut::Call(ReadShown, &visit);
  ut::Click(1);
  ASSERT_EQ(EditRecordInDialog("Edit", labels, values, 0), 1);
  EXPECT_EQ(visit.text, "5 / 3 / 2024");
  EXPECT_EQ(values, std::string("Smith") + FieldSeparator + "20240305" + FieldSeparator + "20240601");
}

}  // namespace
