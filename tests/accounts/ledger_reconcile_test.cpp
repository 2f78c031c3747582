// Reconcile Bank: a statement period reconciled from a small ledger with known figures, with
// reconciled entries hidden and shown; the header and its dialog; every command of the window;
// a rewrite that fails and one that meets another workstation's change; the password.
#include "accounts/ledger_reconcile.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "accounts/ledger_reconcileheader.h"
#include "core/password.h"
#include "platform/files.h"
#include "support/ledger_fixture.h"

namespace ut = plat::uitest;

namespace {

const std::string kTitle = "Bank Reconciliation";
const std::string kCategories = "zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x";

// A statement to 30 June 2024: opening 1000.00, closing 1200.00.
const std::string kHeaderRecord = LedgerLine({"r20240630", "1000.00", "1200.00"});
// Reconciled in May: field 7 has the date of that statement and field 8 the "R". It is already
// inside the opening balance of 1000.00, so it must not be counted again.
const std::string kOld = LedgerLine({"b20240501", "77.00", "", "1", "7.00", "90", "20240531", "R"});
const std::string kDeposit = LedgerLine({"d20240610", "500.00", "takings"});
const std::string kPayment = LedgerLine({"b20240612", "300.00", "", "1", "27.27", "101"});
const std::string kOpen = LedgerLine({"b20240615", "40.00", "", "2", "x", "102"});
// Dated one day after the statement, so it is left out of the list until a test moves the Cleared
// Date past it.
const std::string kLate = LedgerLine({"d20240701", "60.00"});

// Opens the reconciliation window on the small ledger above. Each test queues its clicks and
// pictures first and then calls ReconcileBank(), which plays them in order. The pictures collect
// in `seen`, and the first argument of Rows(), Text() and Enabled() is the number of the picture.
class ReconcileTest : public LedgerWindowTest {
 protected:
  void SetUp() override {
    LedgerWindowTest::SetUp();
    Ledger({kCategories, kHeaderRecord, kOld, kDeposit, kPayment, kOpen, kLate});
  }
  void TearDown() override {
    // Injected file faults and the hash cost outlast a test, so they are put back here, where a
    // failed ASSERT cannot skip them.
    plat::ClearFileFaultsForTest();
    SetPasswordHashCostForTest(0, 0);
    LedgerWindowTest::TearDown();
  }
  void Snap(const std::string& title = kTitle) { LedgerWindowTest::Snap(title); }
  // Clears the listed row (0-based) with the Cleared button.
  static void ClearRow(int row) {
    // The button works on the selected row, so the selection has to come first.
    ut::PickRow(102, row, kTitle);
    ut::Click(116, kTitle);
  }
  // The dialog that opens ahead of the window is titled "Reconcile"; the same header edited later
  // from the window is titled "Header", so the two cannot take each other's clicks.
  static void AcceptHeader() { ut::Click(1, "Reconcile"); }
  // Amounts are compared as text, so "300" would not find "300.00". The first match wins, and an
  // empty string means there is none.
  std::string Find(char kind, const std::string& amount) {
    for (const std::string& r : Ledger())
      if (r[0] == kind && GetField(r, 2) == amount) return r;
    return "";
  }
};

// The balance is opening less closing plus cleared deposits less cleared payments, and Reconcile
// is enabled when it reaches zero. Clearing does not take a row off the list, so rows 0 and 1 are
// still the deposit and the payment for the second click.
TEST_F(ReconcileTest, AStatementBalancesAndReconcilesWithReconciledEntriesShownOrHidden) {
  AcceptHeader();
  Snap();                  // 0: as opened
  ClearRow(0);             // the deposit
  ClearRow(1);             // the payment of 300.00
  Snap();                  // 1: balanced
  ut::Click(118, kTitle);  // all entries, the reconciled one too
  ut::Click(117, kTitle);  // the header again, unchanged: the totals are formed again
  ut::Click(1, "Header");
  Snap();                  // 2: still balanced
  ut::Click(115, kTitle);  // Reconcile
  Snap();                  // 3: the header has rolled
  ut::Click(2, kTitle);
  ReconcileBank();

  // The tests below index the pictures directly, so a missing one has to stop the test here.
  ASSERT_EQ(seen.size(), 4u);
  // Entries after the Cleared Date and reconciled ones are not listed at first.
  std::vector<std::string> rows = Rows(0);
  ASSERT_EQ(rows.size(), 3u);
  // A row has cells for display, then G, then the ledger record behind it. Payments show a
  // negative amount though the record stores 300.00, and the last cell is a bare "/" while the
  // entry is uncleared.
  EXPECT_EQ(ReconcileRowCells(rows[0]), LedgerLine({"/20240610", "", "From CASH", "", "500.00", "/"}));
  EXPECT_EQ(ReconcileRowCells(rows[1]), LedgerLine({"/20240612", "101", "To NORTH", "", "-300.00", "/"}));
  EXPECT_EQ(ReconcileRowRecord(rows[2]), kOpen);
  EXPECT_EQ(Text(0, 103), "30/6/2024");
  EXPECT_EQ(Text(0, 104), "1000.00");
  EXPECT_EQ(Text(0, 105), "1200.00");
  // A total of zero is shown as an empty field.
  EXPECT_EQ(Text(0, 106), "");
  EXPECT_EQ(Text(0, 107), "");
  EXPECT_EQ(Text(0, 109), "500.00");
  // The uncleared payments are 300.00 + 40.00; the late deposit and the reconciled cheque are not
  // in the totals.
  EXPECT_EQ(Text(0, 110), "340.00");
  // With nothing cleared yet, 1000.00 - 1200.00 = -200.00.
  EXPECT_EQ(Text(0, 108), "-200.00");
  EXPECT_FALSE(Enabled(0, 115));

  // 1000 - 1200 + 500 - 300 = 0.
  EXPECT_EQ(Text(1, 106), "500.00");
  EXPECT_EQ(Text(1, 107), "300.00");
  EXPECT_EQ(Text(1, 109), "");
  EXPECT_EQ(Text(1, 110), "40.00");
  EXPECT_EQ(Text(1, 108), "Balanced");
  EXPECT_TRUE(Enabled(1, 115));
  // A cleared entry carries the statement's date, not today's.
  EXPECT_EQ(GetField(Rows(1)[0], 6), "/20240630");

  // The reconciled payment of May is part of the opening balance: shown, it counts nowhere.
  ASSERT_EQ(Rows(2).size(), 4u);
  EXPECT_EQ(GetField(Rows(2)[0], 6), "/R");
  EXPECT_EQ(Text(2, 107), "300.00");
  EXPECT_EQ(Text(2, 108), "Balanced");
  EXPECT_EQ(Text(2, 118), "Hi&de Reconciled");

  // After Reconcile the closing balance opens the next statement.
  EXPECT_EQ(Text(3, 104), "1200.00");
  EXPECT_EQ(Text(3, 105), "");
  EXPECT_EQ(Text(3, 106), "");
  EXPECT_EQ(Text(3, 107), "");
  // The new closing balance is still blank and counts as zero, and the entries just reconciled no
  // longer count, so the whole opening balance is left as the difference.
  EXPECT_EQ(Text(3, 108), "1200.00");
  EXPECT_FALSE(Enabled(3, 115));
  ASSERT_EQ(Rows(3).size(), 4u);
  EXPECT_EQ(GetField(Rows(3)[1], 6), "/R");
  EXPECT_EQ(GetField(Rows(3)[2], 6), "/R");
  EXPECT_EQ(GetField(Rows(3)[3], 6), "/");

  // Only the cleared entries are marked, every other field kept; the header rolled at Quit.
  std::vector<std::string> want = {
      kCategories,
      LedgerLine({"r20240630", "1200.00"}),
      kOld,
      LedgerLine({"d20240610", "500.00", "takings", "", "", "", "20240630", "R"}),
      LedgerLine({"b20240612", "300.00", "", "1", "27.27", "101", "20240630", "R"}),
      kOpen,
      kLate,
  };
  EXPECT_EQ(Ledger(), want);
  EXPECT_TRUE(messages.empty());
}

// With reconciled entries hidden, the two just marked leave the list and the open cheque moves up
// to row 0. Its 40.00 remains as the uncleared total.
TEST_F(ReconcileTest, ReconcileWithReconciledHiddenTakesThemOutOfTheList) {
  AcceptHeader();
  ClearRow(0);
  ClearRow(1);
  ut::Click(115, kTitle);
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(Rows(0).size(), 1u);
  EXPECT_EQ(ReconcileRowRecord(Rows(0)[0]), kOpen);
  EXPECT_EQ(Text(0, 118), "Sho&w All");
  EXPECT_EQ(Text(0, 110), "40.00");
  EXPECT_EQ(Text(0, 108), "1200.00");
}

// With no header record the dialog offers today's date and waits in the opening balance. Quit then
// writes the header, with the closing balance left off because none was given.
TEST_F(ReconcileTest, WithoutAHeaderTodayAndTheOpeningBalanceComeFirstAndQuitAppendsOne) {
  Ledger({kCategories});
  // Queued before the typing, so the picture has the dialog as it opened.
  Snap("Reconcile");
  ut::TypeText(102, "250.00", "Reconcile");
  AcceptHeader();
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 2u);
  const ut::ControlInfo* opening = ut::FindControl(seen[0], 102);
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->focused);
  EXPECT_EQ(Text(0, 103), "");
  std::string today = TodayYmd();
  EXPECT_EQ(Text(0, 101), FormatDate(today, 2));
  // A missing or empty ledger lists nothing: the list's commands are off.
  EXPECT_TRUE(Rows(1).empty());
  // These commands need an entry to work on. Editing the header and Quit do not, and are left out
  // of the list.
  for (int id : {111, 112, 113, 114, 115, 116, 120}) EXPECT_FALSE(Enabled(1, id)) << id;
  EXPECT_EQ(Text(1, 108), "250.00");
  EXPECT_EQ(Ledger(), (std::vector<std::string>{kCategories, "r" + TodayYmd() + S + "250.00"}));
}

// Cancelling the first dialog ends the command before the window opens, so the ledger keeps its
// seven records and its old header.
TEST_F(ReconcileTest, ClosingBalanceHasTheFocusOnceAnOpeningOneIsKnownAndCancelWritesNothing) {
  Snap("Reconcile");
  ut::Click(2, "Reconcile");
  ReconcileBank();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(ut::FindControl(seen[0], 103)->focused);
  EXPECT_EQ(Text(0, 102), "1000.00");
  EXPECT_EQ(Ledger().size(), 7u);
  EXPECT_EQ(Ledger()[1], kHeaderRecord);
}

TEST_F(ReconcileTest, EditHeaderMovesTheClearedDate) {
  AcceptHeader();
  ut::Click(117, kTitle);
  ut::TypeText(101, "11/6/2024", "Header");
  ut::TypeText(103, "1500.00", "Header");
  ut::Click(1, "Header");
  Snap();
  ut::Click(117, kTitle);
  ut::TypeText(101, "5/7/2024", "Header");
  ut::Click(1, "Header");
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(Rows(0).size(), 1u);
  EXPECT_EQ(ReconcileRowRecord(Rows(0)[0]), kDeposit);
  EXPECT_EQ(Text(0, 103), "11/6/2024");
  EXPECT_EQ(Text(0, 105), "1500.00");
  // The opening balance less the new closing one, 1000.00 - 1500.00, with nothing cleared.
  EXPECT_EQ(Text(0, 108), "-500.00");
  ASSERT_EQ(Rows(1).size(), 4u);
  EXPECT_EQ(ReconcileRowRecord(Rows(1)[3]), kLate);
  EXPECT_EQ(Ledger()[1], LedgerLine({"r20240705", "1000.00", "1500.00"}));
}

// The row is toggled three times, with the picture after the second, so the list shows it
// uncleared while the file ends with it cleared. A cleared entry has the statement's date in field
// 7 and no "R"; that comes with Reconcile.
TEST_F(ReconcileTest, ClearingTwiceEmptiesTheMarkAgain) {
  AcceptHeader();
  ClearRow(2);
  ut::DoubleClickRow(102, 2, kTitle);  // a double click toggles too
  Snap();
  ClearRow(2);
  ut::Click(2, kTitle);
  ReconcileBank();
  EXPECT_EQ(GetField(Rows(0)[2], 6), "/");
  EXPECT_EQ(Text(0, 110), "340.00");
  EXPECT_EQ(Find('b', "40.00"), LedgerLine({"b20240615", "40.00", "", "2", "x", "102", "20240630"}));
}

// By date the rows are the two halves of cheque 501, the 4.00 deposit, the 500.00 deposit and the
// open cheque. A cheque number found on more than one entry is shown with a "+".
TEST_F(ReconcileTest, SharedChequesAreMarkedFoundAndMerged) {
  Ledger({kCategories, kHeaderRecord, kDeposit, LedgerLine({"b20240605", "10.00", "", "1", "0.91", "501"}),
          LedgerLine({"b20240606", "25.50", "", "2", "x", "501"}), LedgerLine({"d20240607", "4.00"}), kOpen});
  AcceptHeader();
  // Starting below the cheque shows that the search also finds entries above the selection. The
  // blanks typed around 501 are ignored.
  ut::PickRow(102, 3, kTitle);
  ut::Click(111, kTitle);
  ut::TypeText(101, " 501 ", "Search for Cheque");
  ut::Click(1, "Search for Cheque");
  Snap();
  ut::Click(111, kTitle);
  ut::TypeText(101, "999", "Search for Cheque");
  ut::Click(1, "Search for Cheque");
  ut::Click(114, kTitle);
  // The merged list opens on top of the reconciliation window, so the innermost dialog is the one
  // to picture. It goes into `seen` between the two window pictures, as number 1.
  std::function<void()> seeMerged = [this] { seen.push_back(ut::DescribeDialog(plat::InnermostDialog())); };
  At(&seeMerged, "Merged Cheques");
  Pick("Merged Cheques", 0);
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 3u);
  std::vector<std::string> rows = Rows(0);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(GetField(rows[0], 2), "501+");
  EXPECT_EQ(GetField(rows[1], 2), "501+");
  EXPECT_EQ(GetField(rows[4], 2), "102");
  EXPECT_EQ(Selection(0), 0);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Cheque 999 not found"}));
  // The deposits, without a cheque, form a merged row of their own.
  std::vector<std::string> merged = Rows(1, 103);
  ASSERT_EQ(merged.size(), 2u);
  // A merged row has the earliest date of its group and the sum of its amounts: 500.00 + 4.00
  // here, and 10.00 + 25.50 = 35.50 for the cheque.
  EXPECT_EQ(merged[0], LedgerLine({"/20240607", "", "504.00"}));
  EXPECT_EQ(merged[1], LedgerLine({"/20240605", "501+", "35.50"}));
  // Choosing a merged row selects the first entry of its group in the main list, here the deposit
  // of 7 June.
  EXPECT_EQ(Selection(2), 2);
}

TEST_F(ReconcileTest, NoDuplicateChequesSaysSo) {
  Ledger({kHeaderRecord, kPayment});
  AcceptHeader();
  ut::Click(114, kTitle);
  ut::Click(2, kTitle);
  ReconcileBank();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No duplicate cheque numbers found"}));
}

// Control 101 takes one exact amount, 102 and 103 a range. The sign is ignored: 300.00 finds the
// payment shown as -300.00. The range 41.00 to 1000.00 takes in 500.00 and 300.00 but not the
// cheque of 40.00, so two rows are offered.
TEST_F(ReconcileTest, FindAmountSelectsOneOrOffersSeveral) {
  AcceptHeader();
  ut::Click(112, kTitle);
  ut::TypeText(101, "300.00", "Search for Amount");
  ut::Click(1, "Search for Amount");
  Snap();
  ut::Click(112, kTitle);
  ut::TypeText(102, "41.00", "Search for Amount");
  ut::TypeText(103, "1000.00", "Search for Amount");
  ut::Click(1, "Search for Amount");
  std::function<void()> seePicker = [this] { seen.push_back(ut::DescribeDialog(plat::InnermostDialog())); };
  At(&seePicker, "Select Entry");
  Pick("Select Entry", 1);
  Snap();
  ut::Click(112, kTitle);
  ut::TypeText(101, "1.23", "Search for Amount");
  ut::Click(1, "Search for Amount");
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(Selection(0), 1);
  std::vector<std::string> offered = Rows(1, 103);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(ReconcileRowCells(offered[0]), LedgerLine({"/20240610", "", "From CASH", "", "500.00", "/"}));
  // Behind its cells an offered row has its place in the main list, counted from 1 and padded with
  // a blank, instead of the ledger record. That is how the choice finds its way back to the list.
  EXPECT_EQ(ReconcileRowRecord(offered[0]), " 1");
  EXPECT_EQ(Selection(2), 1);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No matching entries found"}));
}

// The rows by date are the deposit, the payment to NORTH, the client deposit and the processed
// payment. An edit here fixes the date, and the amount as well once the entry is settled.
TEST_F(ReconcileTest, EditEntryKeepsTheDateAndASettledAmount) {
  // The date and "R" of the creditor side are in fields 9 and 10. Fields 7 and 8 are empty, so for
  // the bank this payment is still open.
  std::string processed = LedgerLine({"b20240614", "80.00", "", "1", "7.27", "103", "", "", "20240620", "R"});
  std::string deposit = LedgerLine({"p20240613", "15.00", "", "9", "", "Cash"});
  Ledger({kCategories, kHeaderRecord, kDeposit, kPayment, deposit, processed});
  AcceptHeader();
  // The payment to NORTH: its amount changes, its date cannot.
  ut::PickRow(102, 1, kTitle);
  ut::Click(113, kTitle);
  Snap("Edit BANK -> NORTH / PARTS");
  ut::TypeText(102, "330.00", "Edit BANK -> NORTH / PARTS");
  ut::Click(1, "Edit BANK -> NORTH / PARTS");
  Snap();
  // A client deposit is not edited here.
  ut::PickRow(102, 2, kTitle);
  ut::Click(116, kTitle);
  Snap();
  // A payment the creditor side has processed keeps its amount too.
  ut::PickRow(102, 3, kTitle);
  ut::Click(113, kTitle);
  Snap("Edit BANK -> NORTH / PARTS");
  ut::Click(2, "Edit BANK -> NORTH / PARTS");
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FALSE(Editable(0, "Date"));
  EXPECT_TRUE(Editable(0, "Amount"));
  EXPECT_EQ(Selection(1), 1);
  EXPECT_EQ(GetField(Rows(1)[1], 5), "-330.00");
  // The changed payment and the processed one: 330.00 + 80.00.
  EXPECT_EQ(Text(1, 110), "410.00");
  EXPECT_FALSE(Enabled(2, 113));
  EXPECT_TRUE(Enabled(2, 116));
  EXPECT_FALSE(Editable(3, "Date"));
  EXPECT_FALSE(Editable(3, "Amount"));
  // The tax part follows the new amount, 330.00 / 11 = 30.00.
  EXPECT_EQ(Find('b', "330.00"), LedgerLine({"b20240612", "330.00", "", "1", "30.00", "101"}));
  EXPECT_EQ(Find('p', "15.00"), LedgerLine({"p20240613", "15.00", "", "9", "", "Cash", "20240630"}));
}

// The password is asked once for the command and again for each column viewed. After the cancelled
// one no Date Range dialog may open, so exactly two pictures are expected.
TEST_F(ReconcileTest, ViewColumnOpensTheEntrysColumnBehindThePassword) {
  SetPasswordHashCostForTest(1, 8192);
  ASSERT_EQ(StorePassword("pw"), 0);
  std::string deposit = LedgerLine({"p20240613", "15.00", "", "2", "", "Cash"});
  Ledger({kCategories, kHeaderRecord, kPayment, deposit});
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  AcceptHeader();
  // The deposit's field 4 is its deposit number (2, like SOUTH's ID): it belongs to BANK.
  ut::PickRow(102, 1, kTitle);
  ut::Click(120, kTitle);
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  Snap("Date Range - Column BANK");
  ut::Click(2, "Date Range - Column BANK");
  ut::PickRow(102, 0, kTitle);
  ut::Click(120, kTitle);
  ut::Click(2, "Password");  // no password, no column
  ut::PickRow(102, 0, kTitle);
  ut::Click(120, kTitle);
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  Snap("Date Range - Column NORTH");
  ut::Click(2, "Date Range - Column NORTH");
  ut::Click(2, kTitle);
  ReconcileBank();
  EXPECT_EQ(seen.size(), 2u);
}

// The queue holds nothing beyond the cancelled password, so neither the header dialog nor the
// window may appear.
TEST_F(ReconcileTest, ThePasswordGuardsTheCommand) {
  SetPasswordHashCostForTest(1, 8192);
  ASSERT_EQ(StorePassword("pw"), 0);
  ut::Click(2, "Password");
  ReconcileBank();
  EXPECT_TRUE(plat::uitest::OpenDialogs().empty());
  EXPECT_EQ(Ledger()[1], kHeaderRecord);
}

// The ledger is replaced by renaming a finished temporary file over it. Failing the rename is
// therefore a failure at the last step, with the old file still whole.
void FailNextRename() { plat::InjectFileFaultForTest(plat::CallRename, EIO); }

TEST_F(ReconcileTest, AReconcileThatCannotBeWrittenChangesNeitherTheFileNorTheScreen) {
  AcceptHeader();
  ClearRow(0);
  ClearRow(1);
  std::function<void()> fail = [] { FailNextRename(); };
  // The fault is set from inside the window, just before the click on Reconcile. Clearing an entry
  // writes the ledger too, so a fault set before the command would have hit the first clearing
  // instead.
  At(&fail, kTitle);
  ut::Click(115, kTitle);
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text.rfind("Error writing file Ledger.wsd", 0), 0u) << messages[0].text;
  // The header has not rolled; the cleared entries are cleared still, not reconciled.
  EXPECT_EQ(Text(0, 104), "1000.00");
  EXPECT_EQ(Text(0, 105), "1200.00");
  EXPECT_EQ(Text(0, 108), "Balanced");
  ASSERT_EQ(Rows(0).size(), 3u);
  EXPECT_EQ(GetField(Rows(0)[0], 6), "/20240630");
  EXPECT_EQ(GetField(Rows(0)[1], 6), "/20240630");
  for (const std::string& r : Ledger())
    if (r != kOld) EXPECT_NE(GetField(r, 8), "R") << r;
  EXPECT_EQ(Ledger()[1], kHeaderRecord);
}

// Reconcile expects every cleared entry to be in the file exactly as listed. One that differs
// stops all of it, so the payment, though unchanged, gets no "R" either.
TEST_F(ReconcileTest, AnEntryChangedAtAnotherWorkstationStopsTheReconcile) {
  AcceptHeader();
  ClearRow(0);
  ClearRow(1);
  std::function<void()> elsewhere = [this] {
    std::vector<std::string> records = Ledger();
    for (std::string& r : records)
      if (r[0] == 'd' && GetField(r, 2) == "500.00") r = LedgerLine({"d20240610", "500.00", "other notes"});
    Ledger(records);
  };
  // Runs after both clearings and before Reconcile, so the list still holds the old deposit when
  // the file already has the new one.
  At(&elsewhere, kTitle);
  ut::Click(115, kTitle);
  Snap();
  ut::Click(2, kTitle);
  ReconcileBank();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Warning");
  // The list shows the file as it is now: the deposit uncleared, nothing reconciled.
  EXPECT_EQ(GetField(Rows(0)[0], 6), "/");
  // The payment's clearing was in the file before Reconcile began, so it survives the list being
  // read again.
  EXPECT_EQ(GetField(Rows(0)[1], 6), "/20240630");
  EXPECT_EQ(Text(0, 104), "1000.00");
  EXPECT_EQ(Find('b', "300.00"), LedgerLine({"b20240612", "300.00", "", "1", "27.27", "101", "20240630"}));
}

// Works on hand-made rows without a window. The reconciled -5.00 counts nowhere, the 9.00 with a
// date is a cleared deposit, and the -2.00 is an uncleared payment, summed as a positive 2.00.
TEST(ReconcileRows, SumsSkipReconciledEntriesAndMergingNeedsTwo) {
  std::vector<std::string> rows = {
      LedgerLine({"/20240601", "7", "", "", "-5.00", "/R"}) + G +
          LedgerLine({"b20240601", "5.00", "", "1", "", "7", "20240531", "R"}),
      LedgerLine({"/20240602", "", "", "", "9.00", "/20240630"}) + G +
          LedgerLine({"i20240602", "9.00", "", "", "", "", "20240630"}),
      LedgerLine({"/20240603", "8", "", "", "-2.00", "/"}) + G + LedgerLine({"e20240603", "2.00", "", "", "", "8"}),
  };
  ReconcileTotals t = SumReconcileRows(rows, true);
  EXPECT_DOUBLE_EQ(t.deposits, 9.0);
  EXPECT_DOUBLE_EQ(t.payments, 0.0);
  EXPECT_DOUBLE_EQ(t.unclearedPayments, 2.0);
  EXPECT_DOUBLE_EQ(t.unclearedDeposits, 0.0);
  EXPECT_DOUBLE_EQ(SumReconcileRows(rows, false).deposits, 0.0);
  // Cheques 7 and 8 and the entry without a cheque are groups of one, so there is nothing to
  // merge.
  EXPECT_TRUE(MergeChequeRows(rows).empty());
}

}  // namespace
