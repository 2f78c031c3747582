// Text that enters an entry field other than by typing (paste by Ctrl+V or Shift+Insert, an input
// method) meets the same rules as typed text, and a drop is refused: nothing of code 128 and above
// gets in, so "…", "†", "‡" and "•" (the bytes 0x85, 0x86, 0x87, 0x95) cannot forge fields or
// records.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/uitest_fixture.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class EntryPasteTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
};

enum Route { CtrlV, ShiftInsert, Drop, InputMethod };

// Passed to OfferText as a bare pointer, so the object has to live in the test body until
// RunEntryDialog has returned.
struct Offer {
  Route route;
  std::string utf8;
};
// Runs as a queued step while the dialog is open, because the field has no window before that.
// Drop and InputMethod deliver their text right here. The two clipboard routes merely fill the
// clipboard, and the key press queued after this call does the paste.
void OfferText(void* arg) {
  auto* o = static_cast<Offer*>(arg);
  plat::Hwnd field = plat::GetDlgItem(plat::InnermostDialog(), 101);
  if (o->route == Drop) ut::DropTextOn(field, o->utf8);
  if (o->route == InputMethod) ut::CommitInputText(field, o->utf8);
  if (o->route == CtrlV || o->route == ShiftInsert) ut::SetClipboardText(o->utf8);
}

// One row of the table: `label` carries the prefix that sets the kind of field, and `returned` is
// what values[1] must hold after OK. With "^&Code", for example, pasting "ab†c" loses the dagger
// and comes back in capitals as "ABC".
struct PasteCase {
  const char* label;
  Route route;
  const char* utf8;
  const char* returned;
};
// Readable case names in test listings (the default prints the bytes, pointers included).
void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.label << " route " << static_cast<int>(c.route) << " gives \"" << c.returned << "\"";
}

class EntryPasteRoutes : public EntryPasteTest, public ::testing::WithParamInterface<PasteCase> {};

// The steps are queued first and carried out in that order once RunEntryDialog opens the dialog.
// Click(1) has to be the last, since it ends the dialog and makes the call return 1.
TEST_P(EntryPasteRoutes, OnlyWhatTypingWouldGiveGetsIn) {
  const PasteCase& c = GetParam();
  // Slot 0 stays empty in both lists. The field under test is slot 1, which the dialog shows as
  // control 101.
  std::vector<std::string> labels = {"", c.label};
  std::vector<std::string> values = {"", ""};
  Offer offer{c.route, c.utf8};
  ut::Focus(101);
  ut::Call(OfferText, &offer);
  // Drop and InputMethod press no key, because OfferText has already handed over their text.
  if (c.route == CtrlV) ut::PressKey('V', false, true);
  if (c.route == ShiftInsert) ut::PressKey(plat::VK_INSERT, true, false);
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "Paste", 200), 1);
  EXPECT_EQ(values[1], c.returned);
  // The loop variable is unsigned on purpose: where plain char is signed, the byte 0x86 would be
  // negative and would pass as less than 128.
  for (unsigned char b : values[1]) EXPECT_LT(b, 128);
}

// U+2026 "…", U+2020 "†", U+2021 "‡" and U+2022 "•" are cp1252 0x85, 0x86, 0x87 and 0x95.
INSTANTIATE_TEST_SUITE_P(
    Dialog, EntryPasteRoutes,
    ::testing::Values(
        PasteCase{"&Name", CtrlV, "Smith\u2020Jones\u2021s\u2026x\u2022y", "SmithJonessxy"},
        PasteCase{"&Name", ShiftInsert, "A\u2021B\u2020C", "ABC"},
        PasteCase{"&Name", Drop, "Drop\u2020ped\u2021", ""},
        PasteCase{"&Name", InputMethod, "caf\u00e9\u2020\u4e2d!", "caf!"},
        PasteCase{"&Name", CtrlV, "first line\nsecond line", "first linesecond line"},
        PasteCase{"^&Code", CtrlV, "ab\u2020c", "ABC"},
        PasteCase{"*&Password", CtrlV, "pa\u2021ss", "pass"},
        PasteCase{"$&Amount", CtrlV, "12.50", "12.50"},
        PasteCase{"$&Amount", Drop, "1\u20202", ""},
        PasteCase{"#&Qty", InputMethod, "1.5\u2020", "1.5"},
        PasteCase{"/&Date", ShiftInsert, "5/3/2024", "20240305"},
        PasteCase{"/&Date", Drop, "5/3/24", ""}));

// The field holds a short value, so a right click brings up no message, in contrast to the long
// text in ViewTextShowsALongFieldWrapped. The clipboard holds text that would show up in the
// result if the click pasted it.
TEST_F(EntryPasteTest, RightButtonOffersNoMenuAndChangesNothing) {
  std::vector<std::string> labels = {"", "&Name"};
  std::vector<std::string> values = {"", "Smith"};
  ut::Focus(101);
  // Static, because a lambda that is passed as a plain function pointer cannot capture a local
  // variable.
  static const char* clip = "\u2020\u2021";
  ut::Call([](void*) { ut::SetClipboardText(clip); }, nullptr);
  ut::Call(
      [](void*) {
        plat::Hwnd f = plat::GetDlgItem(plat::InnermostDialog(), 101);
        plat::SendMessage(f, plat::WM_RBUTTONDOWN, 0, 0);
      },
      nullptr);
  ut::Click(1);
  ASSERT_EQ(RunEntryDialog(labels, values, "Paste", 200), 1);
  EXPECT_EQ(values[1], "Smith");
  EXPECT_TRUE(messages.empty());
}

TEST_F(EntryPasteTest, ViewTextShowsALongFieldWrapped) {
  // Measured on the default printer; the PDF printer is always there.
  WriteSetting("/prn", plat::PdfPrinterName);
  std::string longText = "The customer reports a rattle from the front left wheel at low speed";
  std::vector<std::string> labels = {"", "&Notes"};
  std::vector<std::string> values = {"", longText};
  ut::Call(
      [](void*) {
        plat::Hwnd f = plat::GetDlgItem(plat::InnermostDialog(), 101);
        plat::SendMessage(f, plat::WM_RBUTTONDOWN, 0, 0);
      },
      nullptr);
  // Static for the same reason as `clip`: the lambda below captures nothing and still has to write
  // to them.
  static int selStart, selEnd, focused;
  // Queued after the right click, so it reads the focus and the selection once the message has
  // been answered.
  ut::Call(
      [](void*) {
        plat::Hwnd f = plat::GetDlgItem(plat::InnermostDialog(), 101);
        plat::GetEditSelection(f, &selStart, &selEnd);
        focused = plat::GetFocus() == f;
      },
      nullptr);
  ut::Click(1);
  // The answer has to be in place before the dialog runs, as the message comes up during that
  // call.
  messageAnswers = {1};
  ASSERT_EQ(RunEntryDialog(labels, values, "", 200), 1);
  // An assertion that stops the test, since messages[0] is read straight after it.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "View Text");
  EXPECT_NE(messages[0].text.find('\x86'), std::string::npos);
  std::string rejoined;
  // Each line break stands in the place of one blank. Putting a blank back for each 0x86 must
  // therefore give the original text exactly, with nothing lost or doubled at a break.
  for (char ch : messages[0].text) rejoined += ch == '\x86' ? ' ' : ch;
  EXPECT_EQ(rejoined, longText);
  // Back in the field with the caret at its start.
  EXPECT_TRUE(focused);
  EXPECT_EQ(selStart, 0);
  EXPECT_EQ(selEnd, 0);
  EXPECT_EQ(values[1], longText);
}

TEST_F(EntryPasteTest, PasswordsAreNeverShownByViewText) {
  std::vector<std::string> labels = {"", "*&Password"};
  std::vector<std::string> values = {"", std::string(50, 'x')};
  ut::Call(
      [](void*) {
        plat::Hwnd f = plat::GetDlgItem(plat::InnermostDialog(), 101);
        plat::SendMessage(f, plat::WM_RBUTTONDOWN, 0, 0);
      },
      nullptr);
  // Cancel ends this dialog; what counts is that no message came up before it, so the result of
  // the call is not looked at.
  ut::Click(2);
  RunEntryDialog(labels, values, "", 200);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
