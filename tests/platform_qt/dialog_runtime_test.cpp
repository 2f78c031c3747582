// Dialogs, controls and their notifications through real window-system events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "support/uitest_fixture.h"

namespace ut = plat::uitest;

namespace {

// One WM_COMMAND as the dialog procedure got it: the control id from the low word of w and the
// notification code from the high word.
struct Seen {
  unsigned msg;
  int id;
  unsigned code;
};
// Shared by the tests in this file. The fixture empties it before each of its tests, and a test
// empties it again to look at a single step.
std::vector<Seen> g_seen;

// Records every WM_COMMAND, but stores only clicks as dialog commands, which WaitDialogStep then
// hands to the loop. Changes, focus and selection notes therefore never end a dialog. A timer
// message is stored as 1001, an id no control here uses.
std::intptr_t RecordingProc(plat::Hwnd dlg, unsigned msg, plat::WParam w, plat::LParam) {
  if (msg == plat::WM_COMMAND) {
    g_seen.push_back({msg, static_cast<int>(plat::LoWord(w)), plat::HiWord(w)});
    if (plat::HiWord(w) == plat::BN_CLICKED) plat::StoreDialogCommand(dlg, static_cast<int>(plat::LoWord(w)));
  }
  if (msg == plat::WM_TIMER) plat::StoreDialogCommand(dlg, 1001);
  return 0;
}

// Runs dlg in the hand-made modal pattern until a command in ends arrives; returns it.
int RunUntil(plat::Hwnd dlg, std::vector<int> ends, std::vector<int>* others = nullptr) {
  plat::ShowDialog(dlg);
  for (;;) {
    int cmd = plat::WaitDialogStep(dlg);
    // A step that returns 0 brought no command, so the loop simply waits again.
    if (!cmd) continue;
    for (int e : ends)
      if (cmd == e) return cmd;
    // Commands that do not end the loop are kept in order, if the caller wants them; otherwise
    // they are dropped.
    if (others) others->push_back(cmd);
  }
}

class DialogRuntime : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_seen.clear();
  }
};

}  // namespace

TEST_F(DialogRuntime, BaseUnitsAreThoseOfTheClassicDialogFontOnEveryMachine) {
  // The width unit is in the low word and the height unit in the high word.
  EXPECT_EQ(plat::GetDialogBaseUnits(), 6 | (13 << 16));
  // The dialog font itself must give those units, or captions measured in it would not fit.
  plat::Dc dc = plat::GetWindowDc(0);
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The classic rule for the average width: the 52 letters divided by 26 give twice the average,
  // and adding 1 before halving rounds it. A width of 312 gives 12, then 13 / 2 = 6.
  int avg = (plat::MeasureText(dc, letters).cx / 26 + 1) / 2;
  plat::FontMetrics m = plat::GetFontMetrics(dc);
  plat::ReleaseDc(dc);
  EXPECT_EQ(avg, 6);
  EXPECT_EQ(m.height, 13);
  // Four horizontal units make one base width and eight vertical units one base height: 100 * 6 /
  // 4 = 150 and 80 * 13 / 8 = 130.
  EXPECT_EQ(plat::DuToPixelsX(100), 150);
  EXPECT_EQ(plat::DuToPixelsY(80), 130);
}

TEST_F(DialogRuntime, ControlsKeepTheirDialogUnitGeometryAndTexts) {
  plat::Hwnd dlg = plat::CreateDialog("Layout", 200, 100, RecordingProc);
  // CsNoPrefix keeps the ampersand as text; without it, it would mark an Alt letter, as in "&Yes"
  // further down.
  plat::AddControl(dlg, plat::CtlStatic, -1, "A & B", 10, 12, 80, 9, plat::CsNoPrefix);
  plat::AddControl(dlg, plat::CtlEdit, 101, "text", 95, 10, 90, 12);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 40, 70, 70, 16);
  ut::DialogInfo d = ut::DescribeDialog(dlg);
  EXPECT_EQ(d.title, "Layout");
  // The description gives sizes back in dialog units, the same numbers that went in, not pixels.
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 100);
  ASSERT_EQ(d.controls.size(), 3u);
  EXPECT_EQ(d.controls[0].text, "A & B");
  const ut::ControlInfo* e = ut::FindControl(d, 101);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, "edit");
  EXPECT_EQ(e->x, 95);
  EXPECT_EQ(e->w, 90);
  EXPECT_EQ(e->text, "text");
  EXPECT_TRUE(ut::FindControl(d, 1)->isDefault);
  EXPECT_EQ(plat::GetDefaultButtonId(dlg), 1);
  plat::DestroyWindow(dlg);
  EXPECT_FALSE(plat::IsWindow(dlg));
}

TEST_F(DialogRuntime, EscapeGivesTwoEnterTheDefaultButtonOrOne) {
  // Neither button has id 1 or 2, so those results come from the dialog itself: Escape gives 2
  // with or without a default button, and Enter gives 1 when there is no default to press.
  struct Case {
    bool withDefault;
    unsigned key;
    int expected;
  } cases[] = {{true, plat::VK_ESCAPE, 2}, {false, plat::VK_ESCAPE, 2}, {true, plat::VK_RETURN, 7},
               {false, plat::VK_RETURN, 1}};
  for (const Case& c : cases) {
    plat::Hwnd dlg = plat::CreateDialog("Keys", 200, 80, RecordingProc);
    plat::Hwnd edit = plat::AddControl(dlg, plat::CtlEdit, 101, "", 10, 10, 100, 12);
    plat::AddControl(dlg, plat::CtlButton, 6, "&Yes", 10, 50, 70, 16);
    plat::AddControl(dlg, c.withDefault ? plat::CtlDefButton : plat::CtlButton, 7, "&No", 90, 50, 70, 16);
    // With the focus in the edit, Enter cannot be taken by a button that happens to hold it.
    plat::SetFocus(edit);
    // The key is only queued here. It is played while RunUntil waits, and so are the other ut::
    // actions in these tests.
    ut::PressKey(c.key);
    EXPECT_EQ(RunUntil(dlg, {1, 2, 6, 7}), c.expected) << c.key << " " << c.withDefault;
    plat::DestroyWindow(dlg);
  }
}

TEST_F(DialogRuntime, ClickTypeAndPickReachTheProcedureAsNotifications) {
  plat::Hwnd dlg = plat::CreateDialog("Mix", 220, 140, RecordingProc);
  plat::AddControl(dlg, plat::CtlEdit, 101, "", 10, 10, 100, 12);
  // CsPlainList lets the list draw its own rows; without it the dialog procedure is asked to, as
  // in the owner-drawn test further down.
  plat::Hwnd list = plat::AddControl(dlg, plat::CtlListBox, 102, "", 10, 30, 150, 60, plat::CsPlainList);
  for (const char* s : {"one", "two", "three"}) plat::ListAddItem(list, s);
  plat::AddControl(dlg, plat::CtlButton, 1, "OK", 10, 110, 70, 16);
  ut::TypeText(101, "Hi5");
  // Row 2 is picked first so that the double click on row 1 has to change the selection again; the
  // list ends on row 1.
  ut::PickRow(102, 2);
  ut::DoubleClickRow(102, 1);
  ut::Click(1);
  EXPECT_EQ(RunUntil(dlg, {1}), 1);
  EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "Hi5");
  EXPECT_EQ(plat::ListGetCurSel(list), 1);
  int changes = 0, selChanges = 0, dbl = 0, focus = 0;
  for (const Seen& s : g_seen) {
    if (s.id == 101 && s.code == plat::EN_CHANGE) ++changes;
    if (s.id == 101 && s.code == plat::EN_SETFOCUS) ++focus;
    if (s.id == 102 && s.code == plat::LBN_SELCHANGE) ++selChanges;
    if (s.id == 102 && s.code == plat::LBN_DBLCLK) ++dbl;
  }
  // One change for each of the three typed characters.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(focus, 1);
  // A lower bound only: the pick and the double click each move the selection, and a further note
  // would do no harm.
  EXPECT_GE(selChanges, 2);
  EXPECT_EQ(dbl, 1);
  // Setting the text from the program reports a change too.
  g_seen.clear();
  plat::SetDlgItemText(dlg, 101, "set");
  // The note has arrived by the time SetDlgItemText returns; no message loop runs in between.
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].code, plat::EN_CHANGE);
  plat::DestroyWindow(dlg);
}

TEST_F(DialogRuntime, NestedDialogsKeepTheirOwnCommandsAndTheOuterTimerStaysOutside) {
  plat::Hwnd outer = plat::CreateDialog("Outer", 200, 80, RecordingProc);
  plat::AddControl(outer, plat::CtlButton, 1, "OK", 10, 50, 70, 16);
  // Timer 7 fires every 5 ms, and RecordingProc stores each tick as command 1001 for the outer
  // dialog.
  plat::SetTimer(outer, 7, 5);
  plat::ShowDialog(outer);
  // Let the timer fire a few times before the inner dialog opens.
  while (plat::WaitDialogStep(outer) != 1001) {
  }
  // Done by hand as a modal dialog would: the owner is disabled while the inner dialog is open and
  // enabled again once that is gone.
  plat::EnableWindow(outer, false);
  plat::Hwnd inner = plat::CreateDialog("Inner", 150, 60, RecordingProc);
  EXPECT_EQ(plat::DialogOwner(inner), outer);
  plat::AddControl(inner, plat::CtlButton, 2, "Cancel", 10, 30, 70, 16);
  EXPECT_EQ(plat::InnermostDialog(), inner);
  // Forty milliseconds of message handling leave room for several 5 ms ticks, so the check that
  // the inner dialog got no 1001 means something.
  auto sleepy = [] {  // the outer timer keeps firing meanwhile
    int64_t until = plat::MonotonicMs() + 40;
    while (plat::MonotonicMs() < until) plat::WaitAndProcessMessages(5);
  };
  // The title says which open dialog the action is meant for. The lambda is passed by address and
  // stays alive because RunUntil returns within this scope.
  UiTest::At(&sleepy, "Inner");
  ut::Click(2, "Inner");
  std::vector<int> innerOthers;
  EXPECT_EQ(RunUntil(inner, {2}, &innerOthers), 2);
  EXPECT_TRUE(innerOthers.empty());  // no 1001 from the outer dialog's timer
  plat::DestroyWindow(inner);
  plat::EnableWindow(outer, true);
  ut::Click(1, "Outer");
  std::vector<int> outerOthers;
  EXPECT_EQ(RunUntil(outer, {1}, &outerOthers), 1);
  // The ticks were not lost either: they are delivered once the outer dialog is being waited on
  // again.
  EXPECT_FALSE(outerOthers.empty());
  for (int c : outerOthers) EXPECT_EQ(c, 1001);
  plat::KillTimer(outer, 7);
  plat::DestroyWindow(outer);
}

TEST_F(DialogRuntime, CommandsStoredInOnePassAreAllRead) {
  // Commands form a queue in the order stored. Had only the last one been kept, 5 and 999 would be
  // gone.
  plat::Hwnd dlg = plat::CreateDialog("Queue", 100, 50, RecordingProc);
  plat::StoreDialogCommand(dlg, 5);
  plat::StoreDialogCommand(dlg, 999);
  plat::StoreDialogCommand(dlg, 0);  // nothing
  plat::StoreDialogCommand(dlg, -65);
  EXPECT_EQ(plat::WaitDialogStep(dlg), 5);
  EXPECT_EQ(plat::WaitDialogStep(dlg), 999);
  // The stored 0 took no place in the queue, so -65 follows 999 directly. Negative commands pass
  // through unchanged.
  EXPECT_EQ(plat::WaitDialogStep(dlg), -65);
  // An empty queue gives 0 instead of blocking for good.
  EXPECT_EQ(plat::WaitDialogStep(dlg), 0);
  plat::DestroyWindow(dlg);
}

namespace {
// The procedure the edit had before it was subclassed. UpperFieldProc passes messages on to it, so
// it must be set before characters arrive.
plat::WndProc g_editClass = nullptr;
// A field that takes letters upper-cased and refuses codes 128 and above.
plat::LResult UpperFieldProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_CHAR) {
    // Returning without passing the message on is what refuses the character.
    if (w >= 128) return 0;
    // Only the character code is changed; the message still goes on to the edit, which inserts "A"
    // for "a".
    if (w >= 'a' && w <= 'z') w -= 32;
  }
  return plat::CallWindowProc(g_editClass, h, msg, w, l);
}
}  // namespace

TEST_F(DialogRuntime, ASubclassedEditSeesTypedAndPastedCharactersFirst) {
  plat::Hwnd dlg = plat::CreateDialog("Field", 200, 60, RecordingProc);
  plat::Hwnd edit = plat::AddControl(dlg, plat::CtlEdit, 101, "", 10, 10, 150, 12);
  plat::AddControl(dlg, plat::CtlButton, 1, "OK", 10, 30, 70, 16);
  g_editClass = plat::SetWindowProc(edit, UpperFieldProc);
  EXPECT_EQ(g_editClass, plat::EditClassProc());
  // 0x86 and 0xE9 are both above 127, so the field's procedure drops them. It can only do so
  // because a paste reaches it as single WM_CHAR messages.
  plat::SetClipboardText("x\x86y\xE9");
  // The typed 0xE9 is dropped, which leaves ABC. The literal is split because c is a hex digit.
  ut::TypeText(101, "ab\xE9" "c");
  ut::PressKey('V', false, true);  // Ctrl+V
  ut::PressKey(plat::VK_BACK);
  ut::Click(1);
  RunUntil(dlg, {1});
  EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "ABCX");  // the paste typed X and Y; Backspace took Y
  plat::DestroyWindow(dlg);
}

// An Alt+letter that no caption marks does nothing: it neither types into a plain field nor
// into a field with rules of its own; a marked letter still presses its button.
TEST_F(DialogRuntime, AnAltLetterWithoutACaptionDoesNothing) {
  // Run once with the plain edit and once with the subclassed one, since a character could slip in
  // through either procedure.
  for (bool subclassed : {false, true}) {
    plat::Hwnd dlg = plat::CreateDialog("Alt", 200, 60, RecordingProc);
    plat::Hwnd edit = plat::AddControl(dlg, plat::CtlEdit, 101, "Smith", 10, 10, 150, 12);
    plat::AddControl(dlg, plat::CtlButton, 1, "&OK", 10, 30, 70, 16);
    if (subclassed) g_editClass = plat::SetWindowProc(edit, UpperFieldProc);
    ut::Focus(101);
    ut::PressKey(plat::VK_END);
    // No caption marks A, Q or 5, so these must leave "Smith" alone. Alt+O then presses &OK and
    // ends the loop.
    ut::PressAltKey('A');
    ut::PressAltKey('Q');
    ut::PressAltKey('5');
    ut::PressAltKey('O');
    EXPECT_EQ(RunUntil(dlg, {1, 2}), 1);
    EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "Smith") << subclassed;
    plat::DestroyWindow(dlg);
  }
}

TEST_F(DialogRuntime, ADialogGrowsToANewSizeCentredAndAButtonOfNoSizeKeepsItsAltLetter) {
  plat::Hwnd dlg = plat::CreateDialog("Grow", 200, 100, RecordingProc);
  plat::AddControl(dlg, plat::CtlButton, 1, "&OK", 10, 70, 70, 16);
  // Nothing to see or to tab to, but Alt+E presses it.
  plat::AddControl(dlg, plat::CtlButton, 149, "&E", 90, 70, 0, 0, plat::CsNoTabStop);
  plat::SetDialogSize(dlg, 300, 120);
  ut::DialogInfo d = ut::DescribeDialog(dlg);
  EXPECT_EQ(d.width, 300);
  EXPECT_EQ(d.height, 120);
  // The new size applies to the client area: 300 units are 450 pixels and 120 units are 195.
  EXPECT_EQ(plat::ClientWidth(dlg), plat::DuToPixelsX(300));
  EXPECT_EQ(plat::ClientHeight(dlg), plat::DuToPixelsY(120));
  plat::Rect wa = plat::DesktopWorkArea(), r = plat::GetWindowRect(dlg);
  // Compares the two centres across the screen; up to two pixels are allowed for rounding.
  EXPECT_LE(std::abs((r.left + r.right) / 2 - (wa.left + wa.right) / 2), 2);
  EXPECT_EQ(ut::FindControl(d, 149)->w, 0);
  ut::PressAltKey('E');
  EXPECT_EQ(RunUntil(dlg, {1, 2, 149}), 149);
  plat::DestroyWindow(dlg);
}

namespace {
// Counts WM_DRAWITEM messages, one for each row painted.
int g_drawn = 0;
// Paints a row itself and returns 1 to say so; everything else goes to RecordingProc, so commands
// still work in such a dialog.
std::intptr_t OwnerDrawProc(plat::Hwnd dlg, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_DRAWITEM) {
    // For WM_DRAWITEM, l carries a pointer to the row's drawing data, including the context, the
    // rectangle and the item's text.
    auto* info = reinterpret_cast<plat::DrawItemInfo*>(l);
    ++g_drawn;
    plat::FillRect(info->dc, info->rect, info->selected ? plat::Rgb(96, 192, 192) : plat::kWhite);
    plat::TextOut(info->dc, info->rect.left + 2, info->rect.top + 2, info->itemText);
    return 1;
  }
  return RecordingProc(dlg, msg, w, l);
}
}  // namespace

TEST_F(DialogRuntime, OwnerDrawnRowsArePaintedByTheProcedureAtSeventeenPixels) {
  plat::Hwnd dlg = plat::CreateDialog("Rows", 200, 120, OwnerDrawProc);
  plat::Hwnd list = plat::AddControl(dlg, plat::CtlListBox, 102, "", 10, 10, 150, 80);
  plat::ListAddItem(list, "first\x87hidden");
  plat::ListAddItem(list, "second");
  // The part after 0x87 is kept in the item and comes back whole; the list itself does not cut it.
  EXPECT_EQ(plat::ListItemText(list, 0), "first\x87hidden");
  EXPECT_EQ(plat::ListItemHeight(list), 17);
  plat::ShowDialog(dlg);
  std::string png = dataDir + "/rows.png";
  // Set back after ShowDialog, so the count covers only the painting done for the picture.
  g_drawn = 0;
  ASSERT_TRUE(ut::SaveWindowPng(dlg, png));
  // At least one call for each row; painting a row twice is allowed.
  EXPECT_GE(g_drawn, 2);
  plat::DestroyWindow(dlg);
}

TEST_F(DialogRuntime, TheRecordingContextLogsWhatWasDrawn) {
  plat::Dc dc = plat::CreateRecordingDc();
  plat::FillRect(dc, {0, 0, 10, 17}, plat::kLightGrey);
  plat::SetTextColor(dc, plat::Rgb(0, 0, 255));
  plat::SetTextAlign(dc, plat::AlignRight);
  plat::TextOut(dc, 100, 2, "Total");
  std::vector<std::string> ops = plat::RecordedOperations(dc);
  plat::ReleaseDc(dc);
  // Four calls give three operations: setting the alignment adds no line of its own.
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0], "fill 0,0,10,17 C0C0C0");
  EXPECT_EQ(ops[1], "textcolor 0000FF");
  // Only the start of the line and the quoted text are checked; the rest of the entry is left
  // open.
  EXPECT_EQ(ops[2].rfind("text ", 0), 0u);
  EXPECT_NE(ops[2].find("\"Total\""), std::string::npos);
}

TEST_F(DialogRuntime, PostedMessagesArriveInOrderAndSentOnesAtOnce) {
  plat::Hwnd dlg = plat::CreateDialog("Post", 100, 50, RecordingProc);
  // MakeWParam takes the low word first, so this is control 0 with code 111, and the next line is
  // control 4 with code 0.
  plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(0, 111), 0);
  plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(4, 0), 0);
  EXPECT_TRUE(g_seen.empty());
  // Sent after the two posted ones, yet recorded first: the procedure runs before SendMessage
  // returns, while posted messages wait for the message loop.
  plat::SendMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(9, 0), 0);
  ASSERT_EQ(g_seen.size(), 1u);
  while (g_seen.size() < 3) plat::WaitDialogStep(dlg);
  EXPECT_EQ(g_seen[1].code, 111u);
  EXPECT_EQ(g_seen[2].id, 4);
  plat::DestroyWindow(dlg);
}

namespace {
// The list's former procedure, which TypeAheadListProc calls for whatever it does not take itself.
plat::WndProc g_listClass = nullptr;
// The type-ahead list: a typed character is the dialog's business, every key the list's.
plat::LResult TypeAheadListProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_CHAR) {
    // The command is stored through the list's own handle and still reaches the dialog's
    // WaitDialogStep. The minus sign keeps characters apart from control ids: "g" is 103 and
    // arrives as -103, while 103 is the combo.
    plat::StoreDialogCommand(h, -static_cast<int>(w));
    return 0;
  }
  return plat::CallWindowProc(g_listClass, h, msg, w, l);
}
}  // namespace

TEST_F(DialogRuntime, ASubclassedListSwallowsCharactersAndKeepsItsKeys) {
  plat::Hwnd dlg = plat::CreateDialog("List", 200, 120, RecordingProc);
  plat::Hwnd list = plat::AddControl(dlg, plat::CtlListBox, 102, "", 10, 10, 150, 80, plat::CsPlainList);
  for (const char* s : {"alpha", "beta", "gamma"}) plat::ListAddItem(list, s);
  plat::Hwnd combo = plat::AddControl(dlg, plat::CtlComboList, 103, "", 10, 95, 100, 60);
  for (const char* s : {"NSW", "VIC"}) plat::ComboAddItem(combo, s);
  g_listClass = plat::SetWindowProc(list, TypeAheadListProc);
  EXPECT_EQ(g_listClass, plat::ListBoxClassProc());
  plat::ListSetCurSel(list, 0);
  ut::Focus(102);
  // A list given a "g" would normally jump to "gamma"; here the character must not move the
  // selection.
  ut::TypeText(102, "g");
  ut::PressKey(plat::VK_DOWN);
  ut::PickRow(103, 1);
  plat::ShowDialog(dlg);
  std::vector<int> codes;
  // Stops at the first command, which comes from the typed "g". The loop after it runs until the
  // queued key and pick are done, so that the selections can be checked.
  while (codes.empty()) {
    int c = plat::WaitDialogStep(dlg);
    if (c) codes.push_back(c);
  }
  while (ut::PendingActions() > 0) plat::WaitDialogStep(dlg);
  EXPECT_EQ(codes[0], -'g');
  EXPECT_EQ(plat::ListGetCurSel(list), 1);  // Down moved the selection; "g" did not
  EXPECT_EQ(plat::ComboGetCurSel(combo), 1);
  EXPECT_EQ(plat::GetWindowText(combo), "VIC");
  bool comboChanged = false;
  for (const Seen& s : g_seen) comboChanged |= s.id == 103 && s.code == plat::CBN_SELCHANGE;
  EXPECT_TRUE(comboChanged);
  plat::DestroyWindow(dlg);
}

namespace {
// Messages in the order they reached the field's procedure, noted before it acts on them.
std::vector<unsigned> g_fieldMsgs;
plat::LResult WatchingFieldProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  g_fieldMsgs.push_back(msg);
  if (msg == plat::WM_KEYDOWN && w == plat::VK_DELETE) {
    // The field is emptied here and the message is not passed on, so the edit does not apply its
    // own Delete as well.
    plat::SetWindowText(h, "");  // Delete clears, as the money and date fields do
    return 0;
  }
  // Calls the edit's class procedure directly instead of a saved one, as no other procedure was
  // set on this field before.
  return plat::CallWindowProc(plat::EditClassProc(), h, msg, w, l);
}
bool Saw(unsigned msg) {
  for (unsigned m : g_fieldMsgs)
    if (m == msg) return true;
  return false;
}
}  // namespace

TEST_F(DialogRuntime, ASubclassedEditSeesFocusClicksAndKeysBeforeTheControl) {
  plat::Hwnd dlg = plat::CreateDialog("Watch", 200, 60, RecordingProc);
  plat::AddControl(dlg, plat::CtlButton, 1, "OK", 10, 30, 70, 16);
  plat::Hwnd edit = plat::AddControl(dlg, plat::CtlEdit, 101, "12.50", 10, 10, 150, 12);
  plat::SetWindowProc(edit, WatchingFieldProc);
  // Messages caused by setting the field up are thrown away; what counts comes from the clicks and
  // keys below.
  g_fieldMsgs.clear();
  ut::Click(101);
  ut::PressKey(plat::VK_DELETE);
  ut::TypeText(101, "7");
  ut::Click(1);
  RunUntil(dlg, {1});
  EXPECT_TRUE(Saw(plat::WM_SETFOCUS));
  EXPECT_TRUE(Saw(plat::WM_LBUTTONDOWN));
  EXPECT_TRUE(Saw(plat::WM_KILLFOCUS));  // the click on OK took the focus away
  // Delete cleared all of "12.50", so the 7 stands alone.
  EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "7");
  bool focusNote = false;
  for (const Seen& s : g_seen) focusNote |= s.id == 101 && s.code == plat::EN_SETFOCUS;
  EXPECT_TRUE(focusNote);  // passed on to the class procedure, the focus reaches the dialog too
  plat::DestroyWindow(dlg);
}

namespace {
plat::WndProc g_plainList = nullptr;
// Changes nothing. It makes the list a subclassed one, so the test shows that Ctrl and the
// selection notes survive subclassing.
plat::LResult PassingListProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  return plat::CallWindowProc(g_plainList, h, msg, w, l);
}
// One number for each selection change: 1 if Ctrl was held while the note was being handled,
// otherwise 0.
std::vector<int> g_ctrlAtSelection;
// The x and y of double clicks on the dialog itself, unpacked from the low and high words of l.
std::vector<std::pair<int, int>> g_doubleClicks;
std::intptr_t ModifierProc(plat::Hwnd dlg, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_COMMAND && plat::HiWord(w) == plat::LBN_SELCHANGE)
    g_ctrlAtSelection.push_back(plat::IsKeyHeld(plat::VK_CONTROL) ? 1 : 0);
  if (msg == plat::WM_LBUTTONDBLCLK)
    g_doubleClicks.push_back({static_cast<int>(plat::LoWord(static_cast<std::uintptr_t>(l))),
                              static_cast<int>(plat::HiWord(static_cast<std::uintptr_t>(l)))});
  // Notes what it needs and still passes the message on; without this the click on OK would never
  // be stored and the loop would not end.
  return RecordingProc(dlg, msg, w, l);
}
}  // namespace

TEST_F(DialogRuntime, ASelectionChangeSeesCtrlHeldWithItsClickAndTheDialogSeesDoubleClicksOnItself) {
  g_ctrlAtSelection.clear();
  g_doubleClicks.clear();
  plat::Hwnd dlg = plat::CreateDialog("Rows", 200, 140, ModifierProc);
  plat::Hwnd list = plat::AddControl(dlg, plat::CtlListBox, 102, "", 10, 40, 150, 60, plat::CsPlainList);
  for (const char* s : {"alpha", "beta", "gamma"}) plat::ListAddItem(list, s);
  plat::AddControl(dlg, plat::CtlButton, 1, "OK", 10, 110, 70, 16);
  g_plainList = plat::SetWindowProc(list, PassingListProc);
  ut::PickRow(102, 0);
  ut::CtrlClickRow(102, 2);
  ut::PickRow(102, 1);
  // The point lies above the list and the button, so the double click falls on the dialog and not
  // on a control.
  ut::DoubleClickDialog(120, 20);
  ut::Click(1);
  EXPECT_EQ(RunUntil(dlg, {1}), 1);
  EXPECT_EQ(plat::ListGetCurSel(list), 1);
  // Ctrl counts for the middle click alone. The last 0 shows that it is not left held for the pick
  // that follows.
  EXPECT_EQ(g_ctrlAtSelection, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(g_doubleClicks, (std::vector<std::pair<int, int>>{{120, 20}}));
  plat::DestroyWindow(dlg);
}

// A dialog can grow after it is shown (the tax report's explanation panel): its size stays fixed
// at the new one and it moves by the offset given.
TEST(DialogResize, GrowsAndMovesByDialogUnits) {
  plat::Hwnd dlg = plat::CreateDialog("Resized", 100, 50, RecordingProc, 0);
  plat::ShowDialog(dlg);
  plat::Rect before = plat::GetWindowRect(dlg);
  // The size is the new total, but the last two numbers are an offset from the present position:
  // 20 units left and 8 up, which is 30 and 13 pixels.
  plat::ResizeDialog(dlg, 200, 80, -20, -8);
  ut::DialogInfo d = ut::DescribeDialog(dlg);
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 80);
  plat::Rect after = plat::GetWindowRect(dlg);
  EXPECT_EQ(after.left - before.left, -plat::DuToPixelsX(20));
  EXPECT_EQ(after.top - before.top, -plat::DuToPixelsY(8));
  EXPECT_EQ(after.right - after.left, plat::DuToPixelsX(200));
  plat::DestroyWindow(dlg);
}

// A static's CR LF is one line break, as the classic static shows it: no stray carriage return
// is drawn, when the text is given at creation and when it is set later.
TEST_F(DialogRuntime, AStaticTakesCrLfAsOneLineBreak) {
  plat::Hwnd dlg = plat::CreateDialog("Breaks", 100, 60, RecordingProc, 0);
  plat::Hwnd s = plat::AddControl(dlg, plat::CtlStatic, 101, "Client:\r\n\r\nInvoice:", 5, 5, 80, 40, plat::CsNoPrefix);
  // Two CR LF pairs become two line feeds, so the blank line between the captions is kept.
  EXPECT_EQ(plat::GetWindowText(s), "Client:\n\nInvoice:");
  plat::SetWindowText(s, "a\r\nb");
  EXPECT_EQ(plat::GetWindowText(s), "a\nb");
  plat::DestroyWindow(dlg);
}
