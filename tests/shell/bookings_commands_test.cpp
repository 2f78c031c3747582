// Bookings (210) and Print Job Sheet (711) reach their features through the menu.
#include <gtest/gtest.h>

#include "clients/bookingswindow.h"
#include "core/datafile.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Looks up the handlers of 210 and 711 by name, then opens the bookings window for real over a
// plain main window. The steps for that window are queued before the dispatch, because
// DispatchMenuCommand returns only once the window has closed.
class BookingsCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
  }
  void TearDown() override {
    if (plat::IsWindow(main)) plat::DestroyWindow(main);
    plat::SetMainWindowHandle(0);
    UiTest::TearDown();
  }
  plat::Hwnd main = 0;
};

TEST_F(BookingsCommandsTest, BothCommandsHaveTheirHandlers) {
  for (const CommandEntry& e : CommandTable()) {
    if (e.kind != Item || (e.id != 210 && e.id != 711)) continue;
    // A null name must end the test here, before it is looked up or streamed into a message.
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(BookingsCommandsTest, TheMenuOpensTheBookingsWindowAndQuitClosesIt) {
  plat::WindowLayout layout;
  layout.title = "Main";
  layout.proc = plat::DefWindowProc;
  main = plat::CreateProcWindow(layout);
  plat::SetMainWindowHandle(main);
  // Static, so that the lambda can set it without a capture.
  static bool open = false;
  auto check = [] { open = BookingsWindowHandle != 0; };
  At(&check, "Bookings");
  ut::Click(2, "Bookings");
  DispatchMenuCommand(210);
  EXPECT_TRUE(open);
  EXPECT_EQ(BookingsWindowHandle, 0);
}

}  // namespace
