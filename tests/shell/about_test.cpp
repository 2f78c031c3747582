// The About box and the distributor details.
#include <gtest/gtest.h>

#include <string>

#include "platform/uitest.h"
#include "shell/about.h"
#include "support/standin.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Checks the About box as it appears on screen, and the rule that turns a line of its text into
// the address a click opens. The dialog tests queue See and then their clicks or keys, call
// ShowAboutBox, which returns once the box has closed, and examine the copied controls afterwards.
// ShowAboutBox(0) takes its lines from About.txt and ShowAboutBox(1) from Distrib.txt; text line n
// becomes control 100 + n.
class AboutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
};

TEST(AboutLinks, WhatALineOpens) {
  struct Case {
    const char* line;
    const char* target;
  } cases[] = {
      {"Support: Jo.Smith@Example.COM", "jo.smith@example.com"},
      {"Email:info@x.com", "info@x.com"},
      {"Web: https://www.brenvale.example/distributors", "https://www.brenvale.example"},
      {"Web: http://www.brenvale.example", "http://www.brenvale.example"},
      {"www.example.com.au", "http://www.example.com.au"},
      {"Visit www.example.com.au today", "http://www.example.com.au"},
      // Prefixes that would name a local program still open only a web page.
      {"file:/c:/tools/www.exe", "http://www.exe"},
      {"c:/x/www.bat", "http://www.bat"},
      {"Phone: 1800 000 000", ""},
      {"WWW.EXAMPLE.COM", "http://www.example.com"},
  };
  // A link comes back in lower case, and a web link is cut after its host, dropping any path. A
  // www name without a web scheme in front gets http. A mail address is returned bare, and a line
  // with no link gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(AboutLinkTarget(c.line), c.target) << c.line;
}

struct Seen {
  ut::DialogInfo d;
};
// p must point to a Seen that is still alive when the queued call runs inside ShowAboutBox.
void See(void* p) {
  auto dialogs = ut::OpenDialogs();
  static_cast<Seen*>(p)->d = dialogs.back();
}

TEST_F(AboutTest, TheFirstTwentyLinesAreShownAndTheBoxGrowsWithThem) {
  std::string text;
  for (int i = 1; i <= 25; ++i) text += "Line " + std::to_string(i) + (i == 3 ? " sales@example.com" : "") + "\r\n";
  WriteWholeFile("About.txt", text);
  Seen seen;
  ut::Call(See, &seen, "Brenvale");
  ut::Click(2);
  ShowAboutBox(0);
  // The height counts the 20 lines shown, not the 25 in the file: 380, where 25 would give 430.
  EXPECT_EQ(seen.d.height, 10 * 20 + 170 + 10);
  const ut::ControlInfo* first = ut::FindControl(seen.d, 101);
  const ut::ControlInfo* last = ut::FindControl(seen.d, 120);
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->text, "Line 1");
  EXPECT_EQ(last->text, "Line 20");
  EXPECT_EQ(last->y, 129 + 11 * 19);
  EXPECT_EQ(ut::FindControl(seen.d, 121), nullptr);
  EXPECT_EQ(ut::FindControl(seen.d, 103)->textColor, 0x0000FFu);
  EXPECT_NE(ut::FindControl(seen.d, 102)->textColor, 0x0000FFu);
  const ut::ControlInfo* ok = ut::FindControl(seen.d, 2);
  EXPECT_EQ(ok->text, "OK");
  EXPECT_EQ(ok->y, 370 - ButtonHeight - 5);
}

TEST_F(AboutTest, WithoutItsFileTheBoxShowsTheBuiltInLines) {
  Seen seen;
  ut::Call(See, &seen, "Brenvale");
  ut::PressKey(plat::VK_ESCAPE);
  ShowAboutBox(0);
  EXPECT_EQ(seen.d.height, 10 * 3 + 180);
  EXPECT_EQ(ut::FindControl(seen.d, 101)->text, "Brenvale");
  EXPECT_EQ(ut::FindControl(seen.d, 102)->text.rfind("Phone: ", 0), 0u);
  EXPECT_EQ(ut::FindControl(seen.d, 103)->text.rfind("Email: ", 0), 0u);
}

TEST_F(AboutTest, DistributorDetailsShowTheirLinesAndALinkOpensItsAddress) {
  StandInPrograms tools(homeDir + "/bin");
  tools.Add("xdg-open");
  WriteWholeFile("Distrib.txt", "Brenvale Distribution\r\nPhone: 1800 000 000\r\nEmail: Sales@Example.com\r\n");
  Seen seen;
  ut::Call(See, &seen, "Brenvale");
  ut::Click(102);  // a plain line does nothing
  ut::Click(103);
  ut::Click(2);
  ShowAboutBox(1);
  EXPECT_EQ(seen.d.height, 10 * 3 + 180);
  EXPECT_EQ(ut::FindControl(seen.d, 101)->text, "Brenvale Distribution");
  auto runs = tools.Runs("xdg-open", 1);
  ASSERT_EQ(runs.size(), 1u);
  // The mailto: prefix is added on opening, since AboutLinkTarget returns the bare address.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"mailto:sales@example.com"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(AboutTest, NoDistributorFileGivesOnlyTheHead) {
  Seen seen;
  ut::Call(See, &seen, "Brenvale");
  ut::Click(2);
  ShowAboutBox(1);
  EXPECT_EQ(seen.d.height, 180);
  EXPECT_EQ(ut::FindControl(seen.d, 101), nullptr);
}

}  // namespace
