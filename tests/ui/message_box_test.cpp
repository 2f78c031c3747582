// The message box, the option chooser, the notes editor and the progress window, driven as a
// user drives them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/message.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/thread.h"
#include "support/uitest_fixture.h"
#include "ui/dialogs.h"
#include "ui/message.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace ut = plat::uitest;

namespace {

// Modal boxes block their caller, so these tests queue the clicks, keys and calls first and then
// open the box, which works through them in order while it waits.
class Toolkit : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
};

// The box as it stands while it waits for the user.
ut::DialogInfo g_box;
// Takes the last open dialog, the one opened most recently. ASSERT needs a function returning
// void, so the result goes into g_box instead of being returned.
void Snapshot() {
  std::vector<ut::DialogInfo> open = ut::OpenDialogs();
  ASSERT_FALSE(open.empty());
  g_box = open.back();
}
// Has to be queued before the answer or click that closes the box, or there would be no box left
// to describe.
void QueueSnapshot() {
  ut::Call([](void*) { Snapshot(); }, nullptr);
}

// Keeps the order of the controls, so the result also shows the order of the buttons. The default
// button has a kind of its own and must be accepted as well.
std::vector<int> ButtonIds(const ut::DialogInfo& d) {
  std::vector<int> ids;
  for (const ut::ControlInfo& c : d.controls)
    if (c.kind == "button" || c.kind == "defbutton") ids.push_back(c.id);
  return ids;
}
// Gives 0 when no control is the default.
int DefaultId(const ut::DialogInfo& d) {
  for (const ut::ControlInfo& c : d.controls)
    if (c.isDefault) return c.id;
  return 0;
}

}  // namespace

TEST_F(Toolkit, MetricsAndTheSortTable) {
  // The sizes and positions expected in later tests are built from these values.
  EXPECT_EQ(DialogLineHeight, 9);
  EXPECT_EQ(ButtonWidth, 70);
  EXPECT_EQ(ButtonHeight, 16);
  EXPECT_EQ(ButtonPitch, 75);
  ASSERT_EQ(ProgramCollation.size(), 256u);
  // One below the blank (0x20), so a field that ends sorts before one that goes on with a blank.
  EXPECT_EQ(ProgramCollation[0x86], '\x1F');
  EXPECT_EQ(ProgramCollation['a'], 'A');
  // Accented letters fold to upper case too. The cast is needed where char is signed, since 0xC9
  // would compare as negative.
  EXPECT_EQ(static_cast<unsigned char>(ProgramCollation[0xE9]), 0xC9);
  EXPECT_LT(CollateTexts("smith\x86z", "Smith Bob"), 0);  // the field separator sorts below the blank
  EXPECT_EQ(CollateTexts("abc", "ABC"), 0);
  EXPECT_LT(CollateTexts("ab", "abc"), 0);
}

TEST_F(Toolkit, MessageBoxSizesButtonOrderAndDefault) {
  // A capital letter marks the default button. Cancel stands last wherever it was named, and
  // captions written out get ids from 100. Two buttons need 15 + 70 + 5 + 70 + 15 = 175 and a
  // third adds 75; a single one gets 150. Two more lines add 16 to the height.
  struct Case {
    std::string text, buttons;
    int width, height;
    std::vector<int> ids;
    int def;
  } cases[] = {
      {"Short", "", 150, 56, {1}, 1},
      {"Short", "yn", 175, 56, {6, 7}, 6},
      {"Short", "yN", 175, 56, {6, 7}, 7},
      {"Short", "ync", 250, 56, {6, 7, 2}, 6},
      {"Short", "yNc", 250, 56, {6, 7, 2}, 7},
      {"Short", "c,Edit,Delete", 250, 56, {100, 101, 2}, 2},
      {"Short", "O,&Email", 175, 56, {100, 1}, 1},
      {"One\x86Two\x86Three", "oC", 175, 72, {1, 2}, 2},
  };
  for (const Case& c : cases) {
    // The computed layout is checked first and the real box against the same numbers afterwards,
    // so a fault in either can be told apart.
    MessageLayout m = ComputeMessageLayout(c.text, c.buttons);
    EXPECT_EQ(m.width, c.width) << c.buttons;
    EXPECT_EQ(m.height, c.height) << c.buttons;
    QueueSnapshot();
    ut::AnswerMessage(c.def);
    EXPECT_EQ(ShowMessageBox(c.text, c.buttons, "Question", 0), c.def) << c.buttons;
    EXPECT_EQ(g_box.title, "Question");
    EXPECT_EQ(g_box.width, c.width);
    EXPECT_EQ(g_box.height, c.height);
    EXPECT_EQ(ButtonIds(g_box), c.ids) << c.buttons;
    EXPECT_EQ(DefaultId(g_box), c.def) << c.buttons;
    const ut::ControlInfo* first = ut::FindControl(g_box, c.ids.front());
    // The row of buttons is centred in the text width and then moved in by the margin of 15. One
    // button takes 70, and each further one 75.
    EXPECT_EQ(first->x, (m.textWidth - (static_cast<int>(c.ids.size()) - 1) * 75 - 70) / 2 + 15);
    EXPECT_EQ(first->y, c.height - 16 - 10);
    EXPECT_EQ(first->w, 70);
  }
}

TEST_F(Toolkit, KeysInTheMessageBox) {
  // Enter presses the default button, even when that is No or Cancel.
  struct Case {
    std::string buttons;
    unsigned key;
    int expected;
  } cases[] = {{"yn", plat::VK_ESCAPE, 2},  // no Cancel button, still 2
               {"", plat::VK_ESCAPE, 2},
               {"yN", plat::VK_RETURN, 7},
               {"yn", plat::VK_RETURN, 6},
               {"c,Edit,Delete", plat::VK_RETURN, 2}};
  for (const Case& c : cases) {
    ut::PressKey(c.key);
    EXPECT_EQ(ShowMessageBox("Sure?", c.buttons, "", 0), c.expected) << c.buttons << " " << c.key;
  }
}

TEST_F(Toolkit, LinesRulesCentringAndTheRedForm) {
  QueueSnapshot();
  ut::AnswerMessage(1);
  // A line holding just "-" becomes a rule, a leading "/" centres its line, and the last argument
  // picks the red form.
  ShowMessageBox("Left\x86-\x86/Centred & more\x86-", "o", "", 1);
  // An empty title falls back on the program's own.
  EXPECT_EQ(g_box.title, "Brenvale");
  EXPECT_EQ(g_box.backColor, plat::Rgb(255, 0, 0));
  std::vector<const ut::ControlInfo*> lines;
  // Text lines and rules carry the id -1, which keeps the buttons out of the list.
  for (const ut::ControlInfo& c : g_box.controls)
    if (c.id == -1) lines.push_back(&c);
  ASSERT_EQ(lines.size(), 4u);
  int step = 8;  // 9 x 0.9 rounded
  EXPECT_EQ(lines[0]->kind, "static");
  EXPECT_EQ(lines[0]->y, step);
  EXPECT_EQ(lines[0]->backColor, plat::Rgb(255, 0, 0));
  EXPECT_EQ(lines[1]->kind, "frame");
  EXPECT_EQ(lines[1]->y, 2 * step + 3);  // the gap between its neighbours: + step x 0.4
  EXPECT_EQ(lines[1]->h, 1);
  EXPECT_EQ(lines[2]->kind, "staticcentre");
  EXPECT_EQ(lines[2]->text, "Centred & more");  // "&" shown as it is
  EXPECT_EQ(lines[3]->kind, "frame");
  EXPECT_EQ(lines[3]->y, 4 * step + 6);  // the last line stands lower: + step x 0.8
}

TEST_F(Toolkit, APictureOfAMessageBoxIsNotBlank) {
  // Static because the lambda is passed as a plain function and can't capture a local.
  static std::string path;
  path = dataDir + "/box.png";
  ut::Call([](void*) { ASSERT_TRUE(ut::SaveWindowPng(ut::OpenDialogs().back().hwnd, path)); }, nullptr);
  ut::AnswerMessage(1);
  ShowMessageBox("The backup is complete.\x86/Well done", "o", "Backup", 0);
  plat::BitmapHandle bmp = plat::LoadBitmapFile(path);
  ASSERT_NE(bmp, 0);
  plat::Size s = plat::GetBitmapSize(bmp);
  // Four horizontal dialog units are six pixels here, so a box of 150 units is 225 pixels wide.
  EXPECT_EQ(s.cx, 150 * 6 / 4);
  int dark = 0, light = 0;
  for (int y = 0; y < s.cy; ++y)
    for (int x = 0; x < s.cx; ++x) {
      plat::Color c = plat::GetBitmapPixel(bmp, x, y);
      // Runs from 0 for black to 765 for white; below 200 counts as dark.
      int sum = plat::ColorRed(c) + plat::ColorGreen(c) + plat::ColorBlue(c);
      (sum < 200 ? dark : light)++;
    }
  plat::DeleteBitmap(bmp);
  EXPECT_GT(dark, 50);  // text and the button's frame
  // More than half of the picture must be light, so an all-black image fails as well.
  EXPECT_GT(light, s.cx * s.cy / 2);
}

TEST_F(Toolkit, AMessageBoxAskedOnAWorkerRunsOnTheInterfaceThread) {
  // Static for the captureless lambda and atomic because two threads use it. -1 means not answered
  // yet.
  static std::atomic<int> answer{-1};
  // Set again because a static keeps its value if the test is repeated in one process.
  answer = -1;
  ut::AnswerMessage(7);
  plat::ThreadHandle t = plat::StartThread(
      [](void*) {
        bool onUi = plat::IsUiThread();
        int a = ShowMessageBox("Print the statements now?", "yN", "Statements", 0);
        // -2 marks a run in which the worker was on the interface thread after all, which would
        // prove nothing.
        answer = onUi ? -2 : a;
      },
      nullptr);
  ASSERT_NE(t, 0);
  // The box runs on this thread while the worker waits for its answer, so the loop has to process
  // messages; merely sleeping would leave both waiting. After five seconds the test gives up and
  // fails.
  int64_t until = plat::MonotonicMs() + 5000;
  while (answer == -1 && plat::MonotonicMs() < until) plat::WaitAndProcessMessages(5);
  EXPECT_EQ(answer, 7);
  plat::ReleaseThread(t);
}

TEST_F(Toolkit, ChooseOptionLayoutAndChoices) {
  std::string options = "Daily\x86Weekly\x86Monthly";
  QueueSnapshot();
  ut::Click(1);
  // The result is the option's number counted from 1, and 0 stands for Cancel.
  EXPECT_EQ(ChooseOption("Backup", options, 0), 1);  // default 0 selects the first
  plat::Dc dc = plat::GetWindowDc(0);
  // The longest option sets the width. This dialog converts pixels by 5/8, not by the 4/6 of
  // TextWidthInDialogUnits.
  int w = plat::MeasureText(dc, "Monthly").cx * 5 / 8;
  plat::ReleaseDc(dc);
  EXPECT_EQ(g_box.width, 70 + w + 55);
  // Each option takes 15 units and the rest 30, so three options give 75.
  EXPECT_EQ(g_box.height, 3 * 15 + 30);
  // Option n has the id 100 + n.
  const ut::ControlInfo* r3 = ut::FindControl(g_box, 103);
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->kind, "radio");
  EXPECT_EQ(r3->y, 15 * 3 + 3);
  EXPECT_EQ(ut::FindControl(g_box, 1)->x, w + 45);
  EXPECT_EQ(ut::FindControl(g_box, 2)->y, g_box.height - 16 - 10);

  // Choosing an option does not close the dialog; OK has to follow.
  ut::Click(103);
  ut::Click(1);
  EXPECT_EQ(ChooseOption("Backup", options, 1), 3);
  ut::PressKey(plat::VK_RETURN);
  EXPECT_EQ(ChooseOption("Backup", options, 2), 2);
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(ChooseOption("Backup", options, 2), 0);
  ut::Click(2);
  // 9 is outside the three options, but the dialog still opens and can be cancelled.
  EXPECT_EQ(ChooseOption("Backup", options, 9), 0);
}

TEST_F(Toolkit, NotesDialog) {
  std::string notes = "A\x86" "B";
  // Static so that the captureless lambda can fill it.
  static ut::DialogInfo seen;
  ut::Call([](void*) { seen = ut::OpenDialogs().back(); }, nullptr);
  ut::Click(1);
  // 0 means OK and 2 Cancel, unlike the message box, where OK gives 1.
  EXPECT_EQ(EditNotesDialog(notes, "Smith", 0), 0);
  EXPECT_EQ(notes, "A\x86" "B");
  EXPECT_EQ(seen.title, "Notes - Smith");
  EXPECT_EQ(seen.width, 310);
  // Lines are parted by 0x86 in the stored text and by a carriage return and line feed in the edit
  // control; they are converted both ways.
  EXPECT_EQ(ut::FindControl(seen, 101)->text, "A\r\nB");
  EXPECT_TRUE(ut::FindControl(seen, 101)->focused);
  EXPECT_EQ(ut::FindControl(seen, 1)->x, 150);
  EXPECT_EQ(ut::FindControl(seen, 2)->x, 225);
  EXPECT_EQ(ut::FindControl(seen, 2)->y, 134);

  // Typing: Enter makes a new line; the result is trimmed of blanks.
  ut::PressKey(plat::VK_END, false, true);
  // Ctrl+End has put the caret behind the last line, so this text is added to the end of the
  // notes.
  ut::TypeText(101, "\rC  ");
  ut::Click(1);
  EXPECT_EQ(EditNotesDialog(notes, "", 0), 0);
  EXPECT_EQ(notes, "A\x86" "B\x86" "C");

  // Cancel and Escape keep the text.
  ut::TypeText(101, "zzz");
  ut::Click(2);
  EXPECT_EQ(EditNotesDialog(notes, "", 0), 2);
  ut::PressKey(plat::VK_ESCAPE);
  EXPECT_EQ(EditNotesDialog(notes, "", 0), 2);
  EXPECT_EQ(notes, "A\x86" "B\x86" "C");

  // Read-only: no OK button.
  ut::Call([](void*) { seen = ut::OpenDialogs().back(); }, nullptr);
  ut::Click(2);
  // The last argument makes the notes read-only, which leaves Cancel as the button to close with.
  EXPECT_EQ(EditNotesDialog(notes, "", 1), 2);
  EXPECT_EQ(seen.title, "Notes");
  EXPECT_EQ(ut::FindControl(seen, 1), nullptr);
}

TEST_F(Toolkit, NotesNeverTakeRecordSeparators) {
  std::string notes;
  // 0x87 ends the visible part of a list row, so such codes inside a note could be taken for
  // separators once it is stored.
  plat::SetClipboardText("one\x87two\x85three");
  ut::PressKey('V', false, true);
  ut::Click(1);
  EXPECT_EQ(EditNotesDialog(notes, "", 0), 0);
  EXPECT_EQ(notes, "onetwothree");  // the notes editor refuses every code of 128 and above
}

TEST_F(Toolkit, ProgressWindowPercentageAndStatus) {
  // Updating or closing without a window gives 0, so a job need not check first whether one is
  // open.
  EXPECT_EQ(ShowProgress(0.5, "nothing open"), 0);
  EXPECT_EQ(ShowProgress(ProgressClose, ""), 0);
  ShowProgress(ProgressOpen, "");
  plat::Hwnd w = ProgressWindowHandle();
  ASSERT_NE(w, 0);
  ut::DialogInfo d = ut::DescribeDialog(w);
  EXPECT_EQ(d.title, "Brenvale");
  EXPECT_EQ(d.height, 60);
  EXPECT_EQ(ut::FindControl(d, 2), nullptr);
  // 0.504 and 0.496 both round to 50, so the second update changes the status text but leaves the
  // bar alone. That is why the 7 planted below is still there.
  EXPECT_EQ(ShowProgress(0.504, "Client 1"), 0);
  EXPECT_EQ(plat::GetDlgItemText(w, 102), "50%");
  EXPECT_EQ(plat::ProgressGetPos(plat::GetDlgItem(w, 103)), 50);
  plat::ProgressSetPos(plat::GetDlgItem(w, 103), 7);  // to see whether the next update touches the bar
  ShowProgress(0.496, "Client 2");
  EXPECT_EQ(plat::GetDlgItemText(w, 102), "50%");
  EXPECT_EQ(plat::ProgressGetPos(plat::GetDlgItem(w, 103)), 7);
  EXPECT_EQ(plat::GetDlgItemText(w, 101), "Client 2");
  ShowProgress(0.125, "Client 3");
  EXPECT_EQ(plat::GetDlgItemText(w, 102), "12%");  // 12.5 rounds to even
  ShowProgress(ProgressClose, "");
  EXPECT_EQ(ProgressWindowHandle(), 0);
  EXPECT_FALSE(plat::IsWindow(w));
}

TEST_F(Toolkit, ProgressCancelIsSeenUntilTheWindowCloses) {
  ShowProgress(ProgressOpenWithCancel, "Rebuilding");
  ut::DialogInfo d = ut::DescribeDialog(ProgressWindowHandle());
  EXPECT_EQ(d.height, 80);
  const ut::ControlInfo* cancel = ut::FindControl(d, 2);
  ASSERT_TRUE(cancel);
  // The button is centred on 106: half of its width of 70 is 35.
  EXPECT_EQ(cancel->x, 106 - 35);
  EXPECT_EQ(cancel->y, 80 - 10 - 16);
  // The progress window does not block its caller, so the click names the window by its title.
  ut::Click(2, "Rebuilding");
  int result = 0;
  // The queued click is handled during one of these calls, not necessarily the first. The limit
  // keeps a lost click from looping forever.
  for (int i = 0; i < 100 && result == 0; ++i) result = ShowProgress(i / 100.0, "Working");
  EXPECT_EQ(result, 2);
  // Once seen, the cancel is reported again on later updates, so a job that misses it once can
  // still stop.
  EXPECT_EQ(ShowProgress(0.99, "Still"), 2);
  ShowProgress(ProgressClose, "");
  EXPECT_EQ(ShowProgress(0.5, ""), 0);
  ShowProgress(ProgressOpen, "Again");  // a new window starts uncancelled
  EXPECT_EQ(ShowProgress(0.5, ""), 0);
  ShowProgress(ProgressClose, "");
}

TEST_F(Toolkit, AnInnerJobDoesNotCloseTheOuterJobsProgressWindow) {
  ShowProgress(ProgressOpenWithCancel, "Restore");
  plat::Hwnd outer = ProgressWindowHandle();
  // Opening again while a window is up keeps the same window and title. Opens and closes have to
  // be paired, as the window goes with the last close.
  ShowProgress(ProgressOpen, "Rebuilding indexes");  // the inner job
  EXPECT_EQ(ProgressWindowHandle(), outer);
  EXPECT_EQ(ut::DescribeDialog(outer).title, "Restore");
  ShowProgress(0.3, "index");
  ShowProgress(ProgressClose, "");  // the inner job ends
  EXPECT_EQ(ProgressWindowHandle(), outer);
  ut::Click(2, "Restore");
  // The cancel is looked for after the inner job's close, which shows that this close left the
  // outer job's button working.
  int result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) result = ShowProgress(0.5, "files");
  EXPECT_EQ(result, 2);  // the outer job still sees its Cancel
  ShowProgress(ProgressClose, "");
  EXPECT_EQ(ProgressWindowHandle(), 0);
}

TEST_F(Toolkit, TextWidthAndEllipsis) {
  plat::Dc dc = plat::GetWindowDc(0);
  int px = plat::MeasureText(dc, "Registration").cx;
  EXPECT_EQ(TextWidthInDialogUnits("Registration"), px * 4 / 6);
  std::string fits = "Short";
  EXPECT_EQ(FitTextWithEllipsis(fits, 200), "Short");
  std::string text = "Abcdefgh ijklmnopqrstuvwxyz";
  // The width of "Abcdefgh " with its blank. The result is wider than that: here the limit holds
  // for the letters kept and the ellipsis is added beyond it, unlike in the list painter's cut.
  int nine = plat::MeasureText(dc, text.substr(0, 9)).cx;
  plat::ReleaseDc(dc);
  EXPECT_EQ(FitTextWithEllipsis(text, nine), "Abcdefgh ...");
  std::string blanks = "Abcdefg  hijklmnop";
  dc = plat::GetWindowDc(0);
  int nineB = plat::MeasureText(dc, blanks.substr(0, 9)).cx;
  plat::ReleaseDc(dc);
  EXPECT_EQ(FitTextWithEllipsis(blanks, nineB), "Abcdefg ...");  // trailing blanks go
}

TEST_F(Toolkit, CycleSelectionCaseAlternatesOverTheWholeText) {
  // The last two arguments are start and end, the end not included. The cycle goes from lower to
  // upper case and then to capitals after a full stop.
  EXPECT_EQ(CycleCaseOfText("hello. world", 0, 12), "HELLO. WORLD");
  EXPECT_EQ(CycleCaseOfText("HELLO. WORLD", 0, 12), "Hello. World");
  EXPECT_EQ(CycleCaseOfText("end. ABC def", 5, 8), "end. Abc def");  // the flag runs over the text before
  // No full stop comes before the range, so its first letter gets no capital.
  EXPECT_EQ(CycleCaseOfText("x ABC", 2, 5), "x abc");

  plat::Hwnd dlg = plat::CreateDialog("Case", 300, 150, EntryDialogCallback);
  plat::Hwnd edit = plat::AddControl(dlg, plat::CtlMultiEdit, 101, "", 10, 10, 280, 120);
  std::string longText;
  for (int i = 0; i < 700; ++i) longText += "word. more ";  // 7,700 characters
  plat::SetWindowText(edit, longText);
  CycleSelectionCase(edit);  // nothing selected: all of it
  std::string up = plat::GetWindowText(edit);
  // Changing case keeps the length. The check of the last eleven characters shows that the change
  // reached the end of a long text.
  EXPECT_EQ(up.size(), longText.size());
  EXPECT_EQ(up.substr(up.size() - 11), "WORD. MORE ");
  CycleSelectionCase(edit);
  // "more" gets a capital because it follows a full stop, but the next "word" follows none and
  // stays small.
  EXPECT_EQ(plat::GetWindowText(edit).substr(0, 22), "Word. More word. More ");
  plat::DestroyWindow(dlg);
}

TEST_F(Toolkit, ControlHelpers) {
  plat::Hwnd dlg = plat::CreateDialog("Helpers", 200, 60, EntryDialogCallback);
  plat::AddControl(dlg, plat::CtlEdit, 101, "", 10, 10, 150, 12);
  plat::SetDlgItemText(dlg, 101, "  two words  ");
  EXPECT_EQ(GetControlTextTrimmed(dlg, 101), "two words");
  plat::SetDlgItemText(dlg, 101, "\tkept \t ");
  // Only blanks are trimmed: both tabs stay, and so does the blank between "kept" and the second
  // one.
  EXPECT_EQ(GetControlTextTrimmed(dlg, 101), "\tkept \t");
  plat::SetDlgItemText(dlg, 101, "");
  // The line feed is dropped and the letters around it are joined.
  TypeIntoControl(dlg, 101, "ab\ncd");
  EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "abcd");
  EXPECT_EQ(GetDialogProc(dlg), &EntryDialogCallback);
  SetDialogProc(dlg, &ListDialogCallback);
  EXPECT_EQ(GetDialogProc(dlg), &ListDialogCallback);
  plat::DestroyWindow(dlg);
}

TEST_F(Toolkit, EntryCallbackQueuesEveryEventOfOnePass) {
  plat::Hwnd dlg = plat::CreateDialog("Entry", 200, 60, EntryDialogCallback);
  plat::AddControl(dlg, plat::CtlEdit, 101, "", 10, 10, 150, 12);
  plat::SetDlgItemText(dlg, 101, "x");  // one change: the id, then 999
  int a = 0, b = 0, c = 0;
  // Each call takes one queued event. The third finds the queue empty and gives 0, so a single
  // change produces exactly two events.
  WaitDialogCommand(dlg, a);
  WaitDialogCommand(dlg, b);
  WaitDialogCommand(dlg, c);
  EXPECT_EQ(a, 101);
  EXPECT_EQ(b, EntryTextChanged);
  EXPECT_EQ(c, 0);
  plat::DestroyWindow(dlg);
}

TEST_F(Toolkit, AltAndTheMarkedLetterPressesTheButton) {
  ut::PressAltKey('N');
  EXPECT_EQ(ShowMessageBox("Delete?", "yn", "", 0), 7);
  ut::PressAltKey('E');
  // Edit gets 100 although Cancel is named first, because the written captions are numbered by
  // themselves.
  EXPECT_EQ(ShowMessageBox("Which?", "c,&Edit,&Delete", "", 0), 100);
  // The box has to stay open after this key, or the Y behind it could not give the 6.
  ut::PressAltKey('Q');  // no such letter: nothing happens
  ut::PressAltKey('Y');
  EXPECT_EQ(ShowMessageBox("Delete?", "yn", "", 0), 6);
}

TEST_F(Toolkit, AMessageDuringProgressBelongsToTheProgressWindow) {
  ShowProgress(ProgressOpenWithCancel, "Backup");
  plat::Hwnd progress = ProgressWindowHandle();
  // Static so that the captureless lambda can record them while the message box is open.
  static plat::Hwnd owner;
  static bool progressEnabled;
  owner = 0;
  ut::Call([](void*) {
    owner = plat::DialogOwner(ut::OpenDialogs().back().hwnd);
    progressEnabled = plat::IsWindowEnabled(ProgressWindowHandle());
  }, nullptr);
  ut::AnswerMessage(1);
  ShowMessageBox("Insert the next disk", "o", "Backup", 0);
  EXPECT_EQ(owner, progress);
  EXPECT_FALSE(progressEnabled);  // its Cancel waits while the question is open
  // Closing the message has to enable the progress window again, or its Cancel could no longer be
  // pressed.
  EXPECT_TRUE(plat::IsWindowEnabled(progress));
  ShowProgress(ProgressClose, "");
}
