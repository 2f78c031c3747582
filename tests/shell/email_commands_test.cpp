// The e-mail commands of the Invoice, Accounts and Orders menus reach the e-mail sender through
// the dispatcher, each opening its own picker first.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Dispatches each e-mail command with a Cancel already queued for the picker it should open, then
// checks that nothing stalled and no message appeared. Set-up adds a purchase order to the kit's
// standard data for command 662, and clears the messages last so that earlier ones are not
// counted.
class EmailCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    kit::WriteStandardData();
    WriteRecords("Orders.wsd", {"p20240301" + S + "100001" + S + "1" + G, "n1" + S + "Acme Parts"});
    messages.clear();
  }
};

}  // namespace

TEST_F(EmailCommandsTest, EachCommandOpensItsPickerAndCancelSendsNothing) {
  struct Case {
    int command;
    const char* picker;
  } cases[] = {{314, "Email Invoice"},   {315, "Email Quote"},     {316, "Email Tax Adjustment"},
               {407, "Email Payment"},   {408, "Email Statement"}, {662, "Select Purchase Order"}};
  for (const Case& c : cases) {
    bool bound = false;
    // The flag stays false for an id missing from the table, and a null handler is never looked
    // up.
    for (const CommandEntry& e : CommandTable())
      if (e.kind == Item && e.id == c.command) bound = e.handler && FindCommandHandler(e.handler) != nullptr;
    EXPECT_TRUE(bound) << c.command;
    ut::Click(2, c.picker);
    DispatchMenuCommand(c.command);
    // The Cancel is addressed by title, so a picker with another title would not receive it.
    EXPECT_EQ(ut::StallCount(), 0) << c.command << " " << c.picker;
  }
  EXPECT_TRUE(messages.empty());
}
