// Tests that drive windows: a fresh data directory (DataDirTest), an empty action queue, and a
// stall guard that ends a dialog whose script ran out (the test then fails instead of hanging).
#pragma once
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "support/testdir.h"

class UiTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    plat::uitest::ClearActions();
    plat::uitest::ResetStallCount();
    plat::uitest::SetStallTimeoutMs(5000);
  }
  void TearDown() override {
    EXPECT_EQ(plat::uitest::PendingActions(), 0) << "actions left unplayed";
    EXPECT_EQ(plat::uitest::StallCount(), 0) << "a dialog waited for input that the script did not give";
    plat::uitest::ClearActions();
    plat::uitest::SetStallTimeoutMs(0);
    for (const plat::uitest::DialogInfo& d : plat::uitest::OpenDialogs()) plat::DestroyWindow(d.hwnd);
    DataDirTest::TearDown();
  }
  // Runs fn while the dialogs are up, at that point of the script (a lambda without captures
  // or one that the test keeps alive).
  template <typename F>
  static void At(F* fn, const std::string& dialogTitle = "") {
    plat::uitest::Call([](void* p) { (*static_cast<F*>(p))(); }, fn, dialogTitle);
  }
};
