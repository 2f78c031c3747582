// The reminders due as the shell shows them: at start-up, and after the first command of a new
// day, with the clock set by the test.
#include <gtest/gtest.h>

#include "core/indexfiles.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "shell/dispatch.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

std::vector<std::string> g_rows;
std::string g_title;
int g_shown = 0;

void ReadReminderList() {
  plat::uitest::DialogInfo d = plat::uitest::OpenDialogs().back();
  g_title = d.title;
  const plat::uitest::ControlInfo* list = plat::uitest::FindControl(d, 103);
  g_rows = list ? list->items : std::vector<std::string>();
  ++g_shown;
}

class RemindersDueTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    ResetReminderCheckDateForTest();
    g_rows.clear();
    g_title.clear();
    g_shown = 0;
    WriteRecords("1001.wsc", {"nSMITH" + S + "Ann", "rABC" + S + "Toyota", "s20270302" + S + "ABC" + S + "Oil"});
    WriteRecords("1002.wsc", {"nJONES" + S + "Bob", "rXYZ" + S + "Mazda" + S + "3" + S + S + S + S + S + S + S + S + S +
                                                        S + S + S + S + S + S + S + "0415"});
    RebuildIndexes();
    ASSERT_EQ(CreateMainWindow(), 0);
  }
  void TearDown() override {
    if (plat::IsWindow(plat::MainWindowHandle())) plat::DestroyWindow(plat::MainWindowHandle());
    plat::SetMainWindowHandle(0);
    plat::ResetClockForTest();
    UiTest::TearDown();
  }
};

TEST_F(RemindersDueTest, AtStartUpOnlyWhenSomethingIsDue) {
  plat::SetClockForTest({2027, 2, 20, 8, 0, 0, 0, 6});
  ShowRemindersDue();  // nothing due by the 20th of February, no April rego
  EXPECT_EQ(g_shown, 0);
  EXPECT_TRUE(plat::uitest::OpenDialogs().empty());

  plat::SetClockForTest({2027, 3, 2, 8, 0, 0, 0, 2});
  static auto read = [] { ReadReminderList(); };
  UiTest::At(&read);
  plat::uitest::Click(2);
  ShowRemindersDue();
  EXPECT_EQ(g_title, "Reminders Due for the following Vehicles");
  ASSERT_EQ(g_rows.size(), 2u);  // the April inspection, then the reminder due today
  EXPECT_EQ(g_rows[0], "/" + S + "Bob JONES" + S + "XYZ" + S + "Rego Inspection Due - 15/4" + S + "1002.wsc");
  EXPECT_EQ(g_rows[1], "/20270302" + S + "Ann SMITH" + S + "ABC" + S + "Oil" + S + "1001.wsc");
}

TEST_F(RemindersDueTest, TheFirstCommandOfANewDayShowsThem) {
  constexpr int NoSuchCommand = 9;  // runs nothing but the check after it
  plat::SetClockForTest({2027, 3, 1, 23, 59, 0, 0, 1});
  DispatchMenuCommand(NoSuchCommand);  // notes the date
  DispatchMenuCommand(NoSuchCommand);
  EXPECT_EQ(g_shown, 0);

  static auto read = [] { ReadReminderList(); };
  UiTest::At(&read);
  plat::uitest::Click(2);
  plat::SetClockForTest({2027, 3, 2, 0, 1, 0, 0, 2});
  DispatchMenuCommand(NoSuchCommand);
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(g_rows.size(), 2u);
  DispatchMenuCommand(NoSuchCommand);  // the same day: once only
  EXPECT_EQ(g_shown, 1);
}

}  // namespace
