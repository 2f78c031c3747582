// What the lower libraries reach only through the shell: the status strip repainted after the
// printer dialog, and View Text measured on the printer through the wrapper installed at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "print/printengine.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "shell/mainwindow.h"
#include "support/uitest_fixture.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/textviewer.h"

namespace {

namespace ut = plat::uitest;

plat::PrintCaps Caps(int dpi) {
  plat::PrintCaps c;
  c.logPixelsX = c.logPixelsY = dpi;
  c.physicalWidth = dpi * 8;
  c.physicalHeight = dpi * 11;
  return c;
}

class HooksTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    plat::InstallRecordingPrinter("Alpha", Caps(600));
    plat::InstallRecordingPrinter("Beta", Caps(150));
  }
  void TearDown() override {
    plat::DestroyWindow(front);
    if (hwnd && plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::SetMainWindowHandle(0);
    plat::RemoveRecordingPrinters();
    SetViewTextWrapper(nullptr);
    UiTest::TearDown();  // gives ShowMessage back to the handler before the test
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) plat::WaitAndProcessMessages(10);
  }
  plat::Hwnd hwnd = 0, front = 0;
};

int g_paints = 0;
plat::WndProc g_mainProc = nullptr;
plat::LResult CountPaints(plat::Hwnd h, unsigned msg, plat::WParam w, plat::LParam l) {
  if (msg == plat::WM_PAINT) ++g_paints;
  return plat::CallWindowProc(g_mainProc, h, msg, w, l);
}

// The option id of a printer in the dialog: 101 for the first name in collating order.
int OptionId(const std::string& name) {
  std::vector<std::string> names = plat::ListPrinters();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return 101 + int(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(HooksTest, ThePrinterChoiceRepaintsTheStatusStrip) {
  WriteWholeFile("Help.txt", "");
  WriteSetting("/prn", "Alpha");
  ASSERT_EQ(CreateMainWindow(), 0);
  hwnd = plat::MainWindowHandle();
  ShowMainWindow();
  Settle();
  g_mainProc = plat::SetWindowProc(hwnd, CountPaints);
  // The dialog is run from another window in front: when it closes, that window becomes active
  // again and the main window, not reactivated, is painted only when someone asks for it.
  plat::WindowLayout other;
  other.title = "Other";
  other.proc = plat::DefWindowProc;
  front = plat::CreateProcWindow(other);
  plat::ShowWindow(front, true);
  plat::BringWindowToFront(front);

  struct Case {
    const char* printer;  // chosen in the dialog; "" cancels it
    const char* stored;
    bool repainted;
  };
  for (Case c : {Case{"", "Alpha", false}, Case{"Alpha", "Alpha", false}, Case{"Beta", "Beta", true}}) {
    SCOPED_TRACE(c.printer);
    Settle();
    g_paints = 0;
    if (*c.printer) {
      ut::Focus(OptionId(c.printer), "Select Default Printer");
      ut::PressKey(plat::VK_SPACE, false, false, "Select Default Printer");
      ut::Click(1, "Select Default Printer");
    } else {
      ut::Click(2, "Select Default Printer");
    }
    CallCommandHandler("SelectPrinter", {"0"});
    Settle();
    EXPECT_EQ(ReadSetting("/prn"), c.stored);
    EXPECT_EQ(g_paints > 0, c.repainted) << g_paints << " paints";
  }
}

// The lines a message box shows, in order.
std::vector<std::string> g_shown;
void ReadBox(void*) {
  g_shown.clear();
  ut::DialogInfo box = ut::OpenDialogs().back();
  for (const ut::ControlInfo& c : box.controls)
    if (c.id == -1) g_shown.push_back(c.text);
}
void RightClickNotes(void*) {
  plat::PostMessage(plat::GetDlgItem(plat::InnermostDialog(), 101), plat::WM_RBUTTONDOWN, 0, 0);
}

TEST_F(HooksTest, ViewTextWrapsAtThePrintersWidth) {
  InstallHooks();
  std::string text =
      "The customer reports a rattle from the front left wheel at low speed, worse over speed humps "
      "and when turning right into the driveway; the noise stopped for a week after the last service "
      "and came back after the long trip to the coast";
  size_t previous = 0;
  for (const char* printer : {"Alpha", "Beta"}) {
    SCOPED_TRACE(printer);
    WriteSetting("/prn", printer);
    FieldArray expected;
    WrapTextForPrinter(text, expected, 1500, 12, true);
    ASSERT_GT(expected.size(), 2u);
    expected.erase(expected.begin());

    std::vector<std::string> labels = {"", "&Notes"};
    std::vector<std::string> values = {"", text};
    ut::Call(RightClickNotes, nullptr);
    ut::Call(ReadBox, nullptr, "View Text");
    ut::AnswerMessage(1);
    ut::Click(1);
    ASSERT_EQ(RunEntryDialog(labels, values, "", 200), 1);
    EXPECT_EQ(g_shown, expected);
    if (previous) EXPECT_LT(g_shown.size(), previous) << "the wider page holds longer lines";
    previous = g_shown.size();
  }
  EXPECT_TRUE(messages.empty()) << "the box of the toolkit showed the text, not the test's handler";
}

}  // namespace
