// The calculator item and the graphics viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/pageview.h"
#include "platform/uitest.h"
#include "shell/calculator.h"
#include "support/standin.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// A 2 x 2 picture in the plain 24-bit form.
std::string TinyBmp() {
  // The file comes to 70 bytes: 14 of file header and 40 of picture header, so the pixels start at
  // 54, then 16 of pixels.
  std::string b = "BM";
  auto u32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 255);
  };
  auto u16 = [&](unsigned v) {
    b += char(v & 255);
    b += char(v >> 8);
  };
  u32(70), u32(0), u32(54), u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0),
      u32(0);
  // Two pixels of three bytes make 6, padded to 8 because a row must fill a multiple of four. The
  // length is given since the literal holds zero bytes; without it the string would stop at the
  // first one and be empty.
  for (int row = 0; row < 2; ++row) b += std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8);
  return b;
}

class GraphicsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
  }
  void TearDown() override {
    TempFileName.clear();
    UiTest::TearDown();
  }
};

TEST_F(GraphicsTest, ThePicturesListedLeaveOutTheLogoAndOtherFiles) {
  // The setting has a folder and capital letters, yet logo.bmp is still left out, so the match
  // goes by the bare name without regard to case.
  WriteSetting("/lgo", "C:\\pictures\\Logo.BMP");
  WriteWholeFile("logo.bmp", TinyBmp());
  EXPECT_EQ(ShowGraphics(1), 0);  // the logo alone is no picture to show
  for (const char* name : {"Diagram One.JPG", "notes.txt", "b.gif", "Brake.bmp", "x.png", "bmp"})
    WriteWholeFile(name, TinyBmp());
  // The files hold the same bytes, so the list is made from the names alone: lower-cased and
  // sorted, with .bmp, .gif and .jpg kept. The name bmp has no extension and drops out.
  EXPECT_EQ(GraphicsPictureNames(), (std::vector<std::string>{"b.gif", "brake.bmp", "diagram one.jpg"}));
  EXPECT_EQ(ShowGraphics(1), 1);
  EXPECT_EQ(GraphicsDisplayName("diagram one.jpg"), "Diagram One");
  EXPECT_EQ(GraphicsDisplayName("brake.pads.bmp"), "Brake");
}

TEST_F(GraphicsTest, ThePageNamesThePictureSafely) {
  // The second argument brings in the width and the third the height; with both false the tag has
  // neither.
  EXPECT_EQ(GraphicsPageText("brake.bmp", false, false),
            "<HTML>\r\n<BODY>\r\n<CENTER>\r\n<IMG SRC=\"brake.bmp\">\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_NE(GraphicsPageText("a.jpg", true, true).find("<IMG SRC=\"a.jpg\" WIDTH=\"760\" HEIGHT=\"500\">"),
            std::string::npos);
  EXPECT_NE(GraphicsPageText("a.jpg", false, true).find("<IMG SRC=\"a.jpg\" HEIGHT=\"500\">"), std::string::npos);
  // A quote in the name would close the SRC attribute early and let the rest be read as markup, so
  // the name must come out percent-encoded: a quote as %22, a space as %20.
  std::string hostile = GraphicsPageText("x.jpg\" onerror=\"alert(1)<b>", false, false);
  EXPECT_EQ(hostile.find("onerror=\""), std::string::npos);
  EXPECT_EQ(hostile.find("<b>"), std::string::npos);
  EXPECT_NE(hostile.find("x.jpg%22%20onerror%3D%22alert%281%29%3Cb%3E"), std::string::npos);
}

struct ViewerSeen {
  std::string source, page;
  bool pageExists = false;
};
void SeeViewer(void* p) {
  auto* seen = static_cast<ViewerSeen*>(p);
  plat::Hwnd dlg = ut::OpenDialogs().back().hwnd;
  seen->source = plat::PageViewSource(plat::GetDlgItem(dlg, 100));
  seen->pageExists = plat::FileExists(seen->source);
  // The text has to be read while the viewer is open, because the page is deleted on closing.
  if (seen->pageExists) {
    int f = OpenDataFileForRead(seen->source);
    std::string line;
    seen->page.clear();
    while (DataFileHasMore(f)) {
      ReadTextLine(f, line);
      seen->page += line + "\n";
    }
    CloseDataFile(f);
  }
}

// The viewer is wider than the test screen, so its list and check box are worked as the window
// system would report a selection and a click.
void ChooseSecond(void*) {
  plat::Hwnd dlg = ut::OpenDialogs().back().hwnd;
  // Rows count from 0, so in the test below row 1 is wheel.gif, after Brake.bmp.
  plat::ListSetCurSel(plat::GetDlgItem(dlg, 101), 1);
  plat::SendMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(101, plat::LBN_SELCHANGE), plat::GetDlgItem(dlg, 101));
}
void FitHeight(void*) {
  plat::Hwnd dlg = ut::OpenDialogs().back().hwnd;
  plat::SetCheck(plat::GetDlgItem(dlg, 102), 1);
  plat::SendMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(102, plat::BN_CLICKED), plat::GetDlgItem(dlg, 102));
}

TEST_F(GraphicsTest, TheViewerShowsTheChosenPictureAndTidiesItsPageAway) {
  WriteWholeFile("Brake.bmp", TinyBmp());
  WriteWholeFile("wheel.gif", TinyBmp());
  ViewerSeen first, second, fitted;
  ut::Focus(101, "Brenvale - Graphics");  // the first picture is shown once the loop runs
  ut::Call(SeeViewer, &first, "Brenvale - Graphics");
  ut::Call(ChooseSecond, nullptr, "Brenvale - Graphics");
  ut::Focus(101, "Brenvale - Graphics");
  ut::Call(SeeViewer, &second, "Brenvale - Graphics");
  ut::Call(FitHeight, nullptr, "Brenvale - Graphics");
  ut::Focus(101, "Brenvale - Graphics");
  ut::Call(SeeViewer, &fitted, "Brenvale - Graphics");
  // Escape ends the viewer. The steps up to here are only queued; they run inside the ShowGraphics
  // call that follows, which could not return without this one.
  ut::PressKey(plat::VK_ESCAPE, false, false, "Brenvale - Graphics");
  EXPECT_EQ(ShowGraphics(0), 0);
  ASSERT_TRUE(first.pageExists);
  EXPECT_NE(first.page.find("<IMG SRC=\"Brake.bmp\">"), std::string::npos);  // the name as spelt on disk
  EXPECT_NE(second.page.find("<IMG SRC=\"wheel.gif\">"), std::string::npos) << second.page << second.source;
  // Ticking the box keeps the chosen picture and adds the height without a width.
  EXPECT_NE(fitted.page.find("<IMG SRC=\"wheel.gif\" HEIGHT=\"500\">"), std::string::npos);
  // The page is this process's own, not one shared name, and it goes when the viewer closes.
  EXPECT_NE(first.source.substr(first.source.rfind('/') + 1), "Graphics.htm");
  EXPECT_FALSE(plat::FileExists(first.source));
}

TEST_F(GraphicsTest, TheCalculatorIsStartedFromTheSearchPathOnly) {
  StandInPrograms tools(homeDir + "/bin");
  EXPECT_FALSE(CalculatorAvailable());
  RunCalculator();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Calculator executable is corrupted");
  // A program of the name in the data directory is never taken.
  WriteWholeFile("galculator", "#!/bin/sh\n");
  EXPECT_FALSE(CalculatorAvailable());
  tools.Add("galculator");
  // The same question gets a new answer once the program is added, so the result of the first
  // search must not be kept.
  EXPECT_TRUE(CalculatorAvailable());
  // Drops the earlier failure message, so that the last check speaks for this run alone.
  messages.clear();
  RunCalculator();
  EXPECT_EQ(tools.Runs("galculator", 1).size(), 1u);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
