// The printer dialogs, driven through the window system as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "print/printers.h"
#include "support/testdir.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Drives SelectPrinter and InitDefaultPrinter over recording printers and checks the settings they
// leave behind. Look, clicks and key presses are queued first, because SelectPrinter returns after
// its dialog has closed, and the assertions follow it. Look copies the open dialog into the static
// seen, so its controls can be examined once the window has gone. Control 100 is the shading box,
// 1 is OK, 2 is Cancel, and options count up from 101. Settings /prn and /prd hold the default and
// the docket printer, and /shd is 1 when shading is off.
plat::PrintCaps Caps() {
  plat::PrintCaps c;
  c.logPixelsX = c.logPixelsY = 600;
  c.physicalWidth = 4960;
  c.physicalHeight = 7016;
  return c;
}

class PrinterDialogTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InitUiMetrics();
    // beta goes in before Alpha, so the raw printer order differs from the sorted order the dialog
    // must show.
    plat::InstallRecordingPrinter("beta", Caps());
    plat::InstallRecordingPrinter("Alpha", Caps());
    ut::SetStallTimeoutMs(3000);
    ut::ResetStallCount();
  }
  void TearDown() override {
    // A stall fails the test even when its other checks pass. The actions are cleared next, so
    // that none left over can act on a later test's dialog.
    EXPECT_EQ(ut::StallCount(), 0);
    ut::ClearActions();
    plat::RemoveRecordingPrinters();
    DataDirTest::TearDown();
  }
  // The option id of a printer: 101 for the first name in collating order.
  static int OptionId(const std::string& name) {
    std::vector<std::string> names = plat::ListPrinters();
    // With just these two printers, {beta, Alpha} sorts to {Alpha, beta} and beta gets 102. A name
    // that is not installed gives 101 plus the number of printers, one past the last option.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
    return 101 + int(std::find(names.begin(), names.end(), name) - names.begin());
  }
  // A click lands in the middle of the option's box, beyond a short name: choose by keyboard.
  static void Choose(const std::string& name, const std::string& title = "") {
    ut::Focus(OptionId(name), title);
    ut::PressKey(plat::VK_SPACE, false, false, title);
  }
  // Static because Look is passed as a plain function pointer and has no fixture object to write
  // to. It keeps the last dialog copied until Look runs again.
  static ut::DialogInfo seen;
  static void Look(void*) { seen = ut::OpenDialogs().back(); }
};
ut::DialogInfo PrinterDialogTest::seen;

TEST_F(PrinterDialogTest, ListsSortedNamesAndStoresTheChoiceAndShading) {
  int count = 0;
  std::string list;
  ListPrinters(count, list);
  EXPECT_EQ(count, (int)plat::ListPrinters().size());
  // The list holds NUL-ended names in the order they were installed: 5 + 6 = 11 characters.
  // std::string is given the length because it would otherwise stop after beta.
  EXPECT_EQ(list.substr(0, 11), std::string("beta\0Alpha\0", 11));

  ut::Call(Look, nullptr, "Select Default Printer");
  Choose("beta");
  ut::Click(100);
  ut::Click(1);
  SelectPrinter(0);
  EXPECT_EQ(ReadSetting("/prn"), "beta");
  EXPECT_EQ(ReadSetting("/shd"), "1");

  int n = count;
  EXPECT_EQ(seen.width, 220);
  EXPECT_EQ(seen.height, 15 * n + 90);
  const ut::ControlInfo* first = ut::FindControl(seen, 101);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "Alpha");
  EXPECT_EQ(first->checked, 1);  // no printer set and no system default: the first
  const ut::ControlInfo* box = ut::FindControl(seen, 100);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "Turn Line &Shading Off");
  EXPECT_EQ(box->checked, 0);
}

TEST_F(PrinterDialogTest, CancelChangesNothing) {
  WriteSetting("/prn", "Alpha");
  WriteSetting("/prd", "beta");
  WriteSetting("/shd", "0");
  for (int docket : {0, 1}) {
    Choose(plat::PdfPrinterName);
    ut::Click(100);
    ut::Click(2);
    EXPECT_FALSE(SelectPrinter(docket));
  }
  EXPECT_EQ(ReadSetting("/prn"), "Alpha");
  EXPECT_EQ(ReadSetting("/prd"), "beta");
  EXPECT_EQ(ReadSetting("/shd"), "0");
}

TEST_F(PrinterDialogTest, TheDocketDialogStoresItsPrinterAndTheShading) {
  WriteSetting("/prn", "Alpha");
  WriteSetting("/prd", "beta");
  WriteSetting("/shd", "1");
  ut::Call(Look, nullptr, "Select Docket Printer");
  // Look was queued first, so it sees the box still ticked from "1"; this click then clears it and
  // OK stores "0".
  ut::Click(100);  // shading on again
  Choose("Alpha");
  ut::Click(1);
  EXPECT_TRUE(SelectPrinter(1));  // the printer changed
  EXPECT_EQ(ReadSetting("/prd"), "Alpha");
  EXPECT_EQ(ReadSetting("/prn"), "Alpha");
  EXPECT_EQ(ReadSetting("/shd"), "0");
  const ut::ControlInfo* current = ut::FindControl(seen, OptionId("beta"));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->checked, 1);
  EXPECT_EQ(ut::FindControl(seen, 100)->checked, 1);
}

TEST_F(PrinterDialogTest, OKOnTheStoredPrinterChangesNoPrinter) {
  WriteSetting("/prn", "beta");
  Choose("beta");
  ut::Click(100);
  ut::Click(1);
  EXPECT_FALSE(SelectPrinter(0));  // the shading changed, the printer did not
  EXPECT_EQ(ReadSetting("/prn"), "beta");
  EXPECT_EQ(ReadSetting("/shd"), "1");
}

TEST_F(PrinterDialogTest, AStaleNameChecksTheFirstPrinter) {
  WriteSetting("/prn", "Gone Printer");
  ut::Call(Look, nullptr, "Select Default Printer");
  // No option is picked, so OK stores the one checked on opening, and Alpha replaces the stale
  // name.
  ut::Click(1);
  SelectPrinter(0);
  EXPECT_EQ(ut::FindControl(seen, 101)->checked, 1);
  EXPECT_EQ(ReadSetting("/prn"), "Alpha");
}

TEST_F(PrinterDialogTest, StartUpKeepsAStoredPrinter) {
  WriteSetting("/prn", "beta");
  InitDefaultPrinter();
  EXPECT_EQ(ReadSetting("/prn"), "beta");
  WriteSetting("/prn", "");
  InitDefaultPrinter();
  EXPECT_EQ(ReadSetting("/prn"), plat::SystemDefaultPrinter());
}

TEST_F(PrinterDialogTest, TheSystemDefaultStandsInForAnEmptySetting) {
  plat::InstallRecordingPrinter("Office Laser", Caps());
  plat::SetRecordingPrinterAsDefault("Office Laser");
  ut::Call(Look, nullptr, "Select Default Printer");
  ut::Click(2);
  SelectPrinter(0);
  EXPECT_EQ(ut::FindControl(seen, OptionId("Office Laser"))->checked, 1);
  EXPECT_EQ(ReadSetting("/prn"), "");
  InitDefaultPrinter();
  EXPECT_EQ(ReadSetting("/prn"), "Office Laser");

  // No system default: start-up stores nothing.
  plat::SetRecordingPrinterAsDefault("");
  WriteSetting("/prn", "");
  // The machine running the tests may have a default printer of its own, so the check applies just
  // when there is none.
  if (plat::SystemDefaultPrinter().empty()) {
    InitDefaultPrinter();
    EXPECT_EQ(ReadSetting("/prn"), "");
  }
}

TEST_F(PrinterDialogTest, NamesDifferingInCaseAreBothListedSideBySide) {
  plat::InstallRecordingPrinter("BETA", Caps());
  ut::Call(Look, nullptr, "Select Default Printer");
  ut::Click(2);
  SelectPrinter(0);
  std::vector<std::string> shown;
  // The loop stops at the first id without a control, so it relies on option ids running from 101
  // without gaps.
  for (int id = 101; const ut::ControlInfo* c = ut::FindControl(seen, id); ++id) shown.push_back(c->text);
  auto beta = std::find(shown.begin(), shown.end(), "beta");
  auto upper = std::find(shown.begin(), shown.end(), "BETA");
  ASSERT_NE(beta, shown.end());
  ASSERT_NE(upper, shown.end());
  EXPECT_EQ(std::abs(int(beta - upper)), 1);
  EXPECT_EQ(shown.front(), "Alpha");
}

}  // namespace
