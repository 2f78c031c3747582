// The Accounts menu's payment commands reach their features, and the client's record list opens
// payments and reverse credits in their own dialogs through the hook installed at start-up.
#include <gtest/gtest.h>

#include "accounts/payments_store.h"
#include "clients/clienthooks.h"
#include "core/indexfiles.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

// Runs the payment commands through the menu dispatcher, and the client record list's payment hook
// directly, against one client with a payment of 40.00 and a reverse credit of -5.00. Dialog input
// is queued first, then the command runs, and the client file, ledger and settings are read back.
// SetUp installs the feature hooks and indexes the client; TearDown replaces the hooks with empty
// ones, since they are shared by the whole process.
class PaymentCommandsTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    InstallFeatureHooks();
    WriteRecords("1001.wsc", {"nSmith" + S + "Jo", "p20240110" + S + "Cash" + S + S + S + S + S + "40.00",
                              "p20240111" + S + S + S + S + S + S + "-5.00" + S + "Reverse Credit"});
    UpdateClientIndexes("1001.wsc");
  }
  void TearDown() override {
    SetClientFeatureHooks(ClientFeatureHooks());
    LedgerTest::TearDown();
  }
  std::vector<std::string> Payments() {
    std::vector<std::string> out;
    for (const std::string& r : ReadRecords("1001.wsc"))
      if (r[0] == 'p') out.push_back(r);
    return out;
  }
};

TEST_F(PaymentCommandsTest, EveryPaymentCommandHasItsHandler) {
  for (const CommandEntry& e : CommandTable()) {
    if (e.kind != Item || (e.id != 401 && e.id != 402 && e.id != 406 && e.id != 410)) continue;
    // This stops the test on a null name, so the lookup below never receives one.
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(PaymentCommandsTest, TheMenuTakesBanksAndLoadsPayments) {
  // 401: a banked payment; the finder then cancelled.
  ut::TypeText(101, "Smith", "Select Client for New Payment");
  ut::Click(1, "Select Client for New Payment");
  ut::TypeText(108, "12.00", "New Payment");
  ut::Click(120, "New Payment");
  ut::Click(121, "New Payment");  // no receipt
  ut::Click(1, "New Payment");
  ut::Click(2, "Select Client for New Payment");
  // The setting is filled beforehand so that the empty value checked afterwards must come from the
  // command, run here with the receipt option clicked.
  WriteSetting("/rec", "x");
  DispatchMenuCommand(401);
  EXPECT_TRUE(messages.empty());
  std::vector<std::string> deposits;
  for (const std::string& r : Ledger())
    if (r[0] == 'p') deposits.push_back(r);
  ASSERT_EQ(deposits.size(), 1u);
  EXPECT_EQ(GetField(deposits[0], DepNumber), "1");
  EXPECT_EQ(GetField(deposits[0], DepAmount), "12.00");
  // The two payment records from SetUp and the new 12.00 make three. Deleting the reverse credit
  // below brings them back to two, both with positive totals.
  EXPECT_EQ(Payments().size(), 3u);
  EXPECT_EQ(ReadSetting("/rec"), "");

  // 410: the reverse credit (the only record of that kind), deleted.
  ut::TypeText(101, "Smith", "Reverse Credit");
  ut::Click(1, "Reverse Credit");
  Pick("Select Payment", 0);
  ut::Click(199, "Reverse Credit");
  messageAnswers = {6};
  DispatchMenuCommand(410);
  EXPECT_EQ(Payments().size(), 2u);
  for (const std::string& p : Payments()) EXPECT_GT(PaymentTotal(p), 0) << p;
}

TEST_F(PaymentCommandsTest, TheClientRecordListOpensEachKindInItsDialog) {
  ASSERT_NE(ClientHooks().editPayment, nullptr);
  std::string seen;
  // The queued call takes a plain function and a pointer, so the target string travels in this
  // struct. It must outlive both dialogs.
  struct Title {
    std::string* out;
    static void Take(void* p) {
      std::vector<ut::DialogInfo> open = ut::OpenDialogs();
      *static_cast<Title*>(p)->out += (open.empty() ? "<none>" : open.back().title) + ";";
    }
  } title{&seen};
  // The title is read before the click on Cancel, while the dialog is still open. Each reading
  // adds a semicolon, so the final string shows both the order and the number of dialogs.
  ut::Call(Title::Take, &title);
  ut::Click(2);
  // The hook is given the record without its leading 'p'.
  ClientHooks().editPayment("1001.wsc", "20240110" + S + "Cash" + S + S + S + S + S + "40.00");
  ut::Call(Title::Take, &title);
  ut::Click(2);
  ClientHooks().editPayment("1001.wsc", "20240111" + S + S + S + S + S + S + "-5.00" + S + "Reverse Credit");
  EXPECT_EQ(seen, "Edit Payment;Reverse Credit;");
}

}  // namespace
