// The Client and Vehicle menu commands reach their dialogs through the dispatcher, and the
// finder's Add Client button reaches the client editor through the hook the shell installs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "platform/uitest.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/finder.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;

// Starts with one client file, 1001.wsc, holding a name and a vehicle, and with indexes built from
// it, so that the dialogs have data to open on. Each test queues its dialog steps first and then
// makes the call that uses them up, since that call does not return until its dialog is closed.
class ClientMenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    InstallFeatureHooks();
    WriteRecords("1001.wsc", {"nBrown" + S + "Ann", "rABC" + S + "Mazda" + S + "3"});
    RebuildIndexes();
  }
};

std::string g_title;
void ReadTitle(void*) { g_title = ut::OpenDialogs().back().title; }

TEST_F(ClientMenuTest, EveryCommandOpensItsFirstDialog) {
  struct Case {
    int command;
    const char* title;
  } cases[] = {
      {101, "New Client"},          {102, "Load Client"},          {107, "Print Clients"},
      {201, "Select Client for New Vehicle"}, {202, "Load Vehicle"}, {203, "Change Rego for Vehicle"},
      {204, "Change Owner for Vehicle"}, {205, "Vehicle History"}, {209, "Vehicle Invoice History"},
      {211, "Match Models"},
  };
  for (const Case& c : cases) {
    // Emptied so that the title left by the case before cannot pass for this one.
    g_title.clear();
    ut::Call(ReadTitle, nullptr, c.title);
    ut::Click(2, c.title);
    DispatchMenuCommand(c.command);
    EXPECT_EQ(g_title, c.title) << c.command;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(ClientMenuTest, FinderAddClientOpensTheClientEditor) {
  ut::Click(120, "Select Client");
  ut::TypeText(101, "Green", "New Client");
  ut::Click(1, "New Client");
  std::string files, keys;
  // The number of the pressed button comes back, while files already names the new client: 1001 is
  // taken, so it becomes 1002.
  EXPECT_EQ(FindRecord("n", files, keys, "Select Client", 0, 0), 120);
  EXPECT_EQ(files, "1002.wsc");
}

}  // namespace
