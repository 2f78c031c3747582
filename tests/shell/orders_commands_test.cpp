// The Orders menu's commands reach the supplier and purchase-order features through the
// dispatcher, and the menu greys what has nothing to work on.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "shell/menustate.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class OrdersCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
  }
};

}  // namespace

TEST_F(OrdersCommandsTest, EveryCommandHasItsHandler) {
  for (const CommandEntry& e : CommandTable()) {
    if (e.kind != Item || e.id < 651 || e.id > 661) continue;
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(OrdersCommandsTest, ASupplierThenAnOrderThroughTheMenu) {
  EXPECT_EQ(OrdersHaveNoSupplier(), 1);
  // 658: a new supplier.
  ut::TypeText(101, "Acme Parts", "New Supplier");
  ut::Click(1, "New Supplier");
  DispatchMenuCommand(658);
  EXPECT_EQ(OrdersHaveNoSupplier(), 0);
  EXPECT_EQ(OrdersHaveNone(""), 1);
  // 651: a new order for it, saved at Quit; 653 finds it by number.
  ut::Click(1, "Select Supplier");
  ut::Click(2, "New Purchase Order");
  messageAnswers = {6};  // Save Purchase Order?
  DispatchMenuCommand(651);
  EXPECT_EQ(OrdersHaveNone(""), 0);
  EXPECT_EQ(OrdersHaveNone("p"), 1);  // without lines an order is complete
  std::string title;
  auto see = [&] { title = ut::OpenDialogs().back().title; };
  ut::Click(1, "Select Purchase Order");
  At(&see, "Edit Purchase Order");
  ut::Click(2, "Edit Purchase Order");
  DispatchMenuCommand(653);
  EXPECT_EQ(title, "Edit Purchase Order");
  std::vector<std::string> records = ReadRecords("Orders.wsd");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(GetField(records[0], 2), "100001");
  EXPECT_EQ(GetField(records[0], 3), "1");
}
