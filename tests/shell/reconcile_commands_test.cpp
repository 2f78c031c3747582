// The Ledger menu's Reconcile Bank, Process Creditor and Creditors Owed reach their features: a
// bank statement reconciled, a supplier's invoice entered and what is owed listed, all through
// the menu.
#include <gtest/gtest.h>

#include "accounts/ledger_entrydialog.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

using ReconcileCommandsTest = LedgerWindowTest;

TEST_F(ReconcileCommandsTest, TheCommandsHaveTheirHandlers) {
  for (const CommandEntry& e : CommandTable()) {
    if (e.kind != Item || e.id < 536 || e.id > 538) continue;
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(ReconcileCommandsTest, AMonthEndThroughTheMenu) {
  Ledger({"zPARTS" + G + "REPCO" + S + "1" + S + "x", LedgerLine({"r20260131", "500.00", "390.00"}),
          LedgerLine({"b20260110", "110.00", "", "1", "x", "700"})});
  // 536: the payment to REPCO is on the bank statement.
  ut::Click(1, "Reconcile");
  ut::Click(116, "Bank Reconciliation");
  ut::Click(115, "Bank Reconciliation");
  ut::Click(2, "Bank Reconciliation");
  DispatchMenuCommand(536);
  // 537: REPCO's invoice of 250.00; the window asks for the next one, which is cancelled.
  Pick("Select Column Name", 0);
  ut::Click(114, "Process Creditor - REPCO");
  ut::TypeText(101, "12/1/2026", "Edit Charge/Credit - REPCO / PARTS");
  ut::TypeText(102, "250.00", "Edit Charge/Credit - REPCO / PARTS");
  ut::TypeText(103, "INV 77", "Edit Charge/Credit - REPCO / PARTS");
  ut::Click(1, "Edit Charge/Credit - REPCO / PARTS");
  ut::Click(2, "Edit Charge/Credit - REPCO / PARTS");
  ut::Click(2, "Process Creditor - REPCO");
  DispatchMenuCommand(537);
  // 538: owed to REPCO, the invoice less the payment.
  Snap("Creditors Owed");
  ut::Click(2, "Creditors Owed");
  DispatchMenuCommand(538);

  std::vector<std::string> l = Ledger();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], LedgerLine({"r20260131", "390.00"}));
  EXPECT_EQ(l[2], LedgerLine({"b20260110", "110.00", "", "1", "x", "700", "20260131", "R"}));
  EXPECT_EQ(l[3], LedgerLine({"q20260112", "250.00", "INV 77", "", "1"}));
  EXPECT_EQ(GetField(l[4], 4), "REPCO");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Rows(0), (std::vector<std::string>{"REPCO" + S + "PARTS" + S + "140.00"}));
}

}  // namespace
