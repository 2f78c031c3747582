// The date-range question: its title, the open end and swapped dates.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/uitest_fixture.h"
#include "ui/daterange.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class DateRangeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
};

std::string g_title;
// Played while the dialog is up; the title is kept in a global because the test compares it after
// AskDateRange has returned.
void ReadTitle(void*) { g_title = ut::DescribeDialog(plat::InnermostDialog()).title; }

// Dates are typed day first, so 1/7/2024 is 1 July and comes back as the end, 20240701. The
// initial x and y show that both strings are overwritten.
TEST_F(DateRangeTest, LaterStartIsSwapped) {
  std::string start = "x", end = "y";
  ut::Call(ReadTitle, nullptr);
  ut::TypeText(101, "1/7/2024");
  ut::TypeText(102, "1/1/2024");
  ut::Click(1);
  AskDateRange(start, end, "Sales");
  EXPECT_EQ(g_title, "Date Range - Sales");
  EXPECT_EQ(start, "20240101");
  EXPECT_EQ(end, "20240701");
}

TEST_F(DateRangeTest, EmptyEndIsOpen) {
  std::string start, end;
  ut::Call(ReadTitle, nullptr);
  ut::TypeText(101, "1/7/2024");
  ut::Click(1);
  AskDateRange(start, end, "");
  EXPECT_EQ(g_title, "Date Range ");
  EXPECT_EQ(start, "20240701");
  // The open end sorts after every real date written as yyyymmdd.
  EXPECT_EQ(end, "99999999");
}

// The dates passed in do not survive an untouched OK: the start becomes empty and the end open.
TEST_F(DateRangeTest, BothEmptyMeansEverything) {
  std::string start = "20240101", end = "20241231";
  ut::Click(1);
  AskDateRange(start, end, "");
  EXPECT_EQ(start, "");
  EXPECT_EQ(end, "99999999");
}

// The start typed before Escape is discarded.
TEST_F(DateRangeTest, CancelKeepsBoth) {
  std::string start = "20240101", end = "20241231";
  ut::TypeText(101, "1/7/2024");
  ut::PressKey(plat::VK_ESCAPE);
  AskDateRange(start, end, "Sales");
  EXPECT_EQ(start, "20240101");
  EXPECT_EQ(end, "20241231");
}

}  // namespace
