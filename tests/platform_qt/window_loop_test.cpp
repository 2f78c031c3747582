// Top-level windows with a procedure, the main loop, timers and painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "support/uitest_fixture.h"

namespace {

// Both procedures write here and the test reads it after the loop has ended. The two flags start
// at the opposite of what the test expects, so a handler that never runs makes it fail.
struct Log {
  std::vector<unsigned> msgs;
  int timers = 0;
  bool mainLoopInTimer = false;
  bool mainLoopInDialog = true;
  int painted = 0;
} g_log;

// Storing command 1 is what ends the WaitDialogStep loop in MainProc; the flag is taken first,
// while that loop is still running.
std::intptr_t InnerProc(plat::Hwnd dlg, unsigned msg, plat::WParam, plat::LParam) {
  if (msg == plat::WM_USER) {
    g_log.mainLoopInDialog = plat::InMainLoop();
    plat::StoreDialogCommand(dlg, 1);
  }
  return 0;
}

// Each message is logged before it is handled, so the log shows the order of arrival, including
// messages passed on to the default procedure.
plat::LResult MainProc(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  g_log.msgs.push_back(msg);
  switch (msg) {
    case plat::WM_TIMER:
      ++g_log.timers;
      g_log.mainLoopInTimer = plat::InMainLoop();
      // The second tick runs the inner dialog; the third stops the timer and posts quit code 5,
      // which RunMessageLoop then returns to the test.
      if (g_log.timers == 2) {
        // A hand-made dialog loop inside a handler of the main loop is not the main loop.
        plat::Hwnd dlg = plat::CreateDialog("Inner", 100, 40, InnerProc, h);
        plat::ShowDialog(dlg);
        // Posted rather than sent, so that InnerProc receives it from inside the dialog loop. Sent
        // directly, it would run before that loop began.
        plat::PostMessage(dlg, plat::WM_USER, 0, 0);
        while (plat::WaitDialogStep(dlg) != 1) {
        }
        plat::DestroyWindow(dlg);
      }
      if (g_log.timers == 3) {
        plat::KillTimer(h, 4);
        plat::PostQuitMessage(5);
      }
      return 0;
    case plat::WM_PAINT: {
      plat::Rect r;
      plat::Dc dc = plat::BeginPaint(h, &r);
      // Without a context nothing is filled or counted, but EndPaint still follows to pair with
      // BeginPaint.
      if (dc) {
        plat::FillRect(dc, r, plat::kBlack);
        ++g_log.painted;
      }
      plat::EndPaint(h, dc);
      return 0;
    }
    case plat::WM_ERASEBKGND:
      // A nonzero answer says the background is dealt with; WM_PAINT fills the rectangle itself.
      return 1;
  }
  return plat::DefWindowProc(h, msg, w, l);
}

class WindowLoop : public UiTest {};

}  // namespace

TEST_F(WindowLoop, TimersPaintingQuitAndClose) {
  // The log is global, so it is reset before the window exists and can receive its first message.
  g_log = Log{};
  plat::WindowLayout layout;
  layout.title = "Brenvale";
  layout.proc = MainProc;
  layout.width = 400;
  layout.height = 300;
  plat::Hwnd h = plat::CreateProcWindow(layout);
  ASSERT_NE(h, 0);
  // WM_CREATE is delivered while CreateProcWindow is still running, so the log already has an
  // entry here.
  ASSERT_FALSE(g_log.msgs.empty());
  EXPECT_EQ(g_log.msgs.front(), plat::WM_CREATE);
  plat::ShowWindow(h, true);
  EXPECT_GT(plat::ClientWidth(h), 0);
  ASSERT_TRUE(plat::SetTimer(h, 4, 5));
  EXPECT_EQ(plat::RunMessageLoop(), 5);
  EXPECT_EQ(g_log.timers, 3);
  EXPECT_GE(g_log.painted, 1);
  EXPECT_TRUE(g_log.mainLoopInTimer);
  EXPECT_FALSE(g_log.mainLoopInDialog);
  EXPECT_FALSE(plat::InMainLoop());
  // WM_CLOSE goes to the procedure; the default destroys the window after WM_DESTROY.
  g_log.msgs.clear();
  plat::SendMessage(h, plat::WM_CLOSE, 0, 0);
  EXPECT_FALSE(plat::IsWindow(h));
  // Exactly WM_CLOSE and then WM_DESTROY are expected; the size is asserted first because index 1
  // is read next.
  ASSERT_EQ(g_log.msgs.size(), 2u);
  EXPECT_EQ(g_log.msgs[1], plat::WM_DESTROY);
}

TEST_F(WindowLoop, TheHandMadeModalPatternDisablesAndRestoresTheOwner) {
  plat::Hwnd owner = plat::CreateDialog("Owner", 200, 100, nullptr);
  plat::ShowDialog(owner);
  plat::WaitAndProcessMessages(5);
  // A modal dialog is imitated by hand: the owner is disabled before the child is created, and
  // enabled and focused again after the child is gone.
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Child", 100, 50, nullptr, owner);
  plat::ShowDialog(dlg);
  EXPECT_FALSE(plat::IsWindowEnabled(owner));
  EXPECT_TRUE(plat::IsWindowEnabled(dlg));  // an owned dialog is not disabled with its owner
  EXPECT_EQ(plat::GetActiveWindow(), dlg);
  plat::DestroyWindow(dlg);
  plat::EnableWindow(owner, true);
  plat::SetFocus(owner);
  EXPECT_TRUE(plat::IsWindowEnabled(owner));
  plat::DestroyWindow(owner);
}
