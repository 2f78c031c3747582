// Creditors: a statement processed and paid at once (the payment preset checked by hand), charges
// and credits with their Ref check, transfers seen from both columns, Edit and Delete Entry on
// settled entries, Find Ref, the password, Creditors Owed with merged columns, both printouts.
#include "accounts/ledger_creditors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "accounts/ledger_columntable.h"
#include "accounts/ledger_creditorsowed.h"
#include "accounts/ledger_entrydialog.h"
#include "accounts/ledger_reconcileheader.h"
#include "core/password.h"
#include "platform/files.h"
#include "platform/print.h"
#include "support/ledger_fixture.h"
#include "support/pdftext.h"

namespace ut = plat::uitest;

namespace {

// PARTS holds NORTH (1) and SOUTH (2, exempt); the card VISA (3); TOOLS another NORTH (4).
const std::string kParts = "zPARTS" + G + "NORTH" + S + "1" + G + "SOUTH" + S + "2" + S + "x";
// VISA is the only column under CREDIT CARD, so its entries exercise a creditor that is neither
// SOUTH nor one of the two NORTH columns.
const std::string kCards = "zCREDIT CARD" + G + "VISA" + S + "3";
// Column 4 is spelled North while column 1 is NORTH. The difference in case is deliberate test
// data: lookups, the shared statement header and the merged row in Creditors Owed must treat both
// spellings as one creditor.
const std::string kTools = "zTOOLS" + G + "North" + S + "4";

// SOUTH's statement to 30 June: opening 0.00, closing 80.00.
const std::string kSouthHeader = LedgerLine({"r20240630", "0.00", "80.00", "SOUTH"});
// The sixth field is the statement date and the seventh the R of a processed entry. This charge
// was settled with the May statement, so it stays out of the list until all entries are shown.
const std::string kOldCharge = LedgerLine({"q20240501", "99.00", "OLD", "", "2", "20240531", "R"});
// Without a sixth field the charge is on no statement yet. Marking it is the one step missing
// before SOUTH's statement balances.
const std::string kCharge1 = LedgerLine({"q20240601", "120.00", "INV1", "brakes", "2"});
// A statement date without R means marked on the 30 June statement but not processed, so this
// entry counts in the cleared totals as soon as the window opens.
const std::string kCharge2 = LedgerLine({"q20240605", "30.00", "INV2", "", "2", "20240630"});
// A credit is a q record with a negative amount; it is totalled apart from the charges.
const std::string kCredit = LedgerLine({"q20240610", "-20.00", "CR1", "", "2", "20240630"});
// In a payment, field 4 is the creditor's column and field 6 the number shown as its Ref. Fields 7
// and 8 carry the bank's reconcile marks, empty here, and fields 9 and 10 the creditor's, so
// either side can be settled without the other.
const std::string kPaid = LedgerLine({"b20240615", "50.00", "", "2", "x", "301", "", "", "20240630"});

// Fixture with a ledger holding one open statement for SOUTH. Tests that drive a window queue
// their clicks first; nothing plays until ProcessCreditor or ShowCreditorsOwed opens the window at
// the end of the script. Snapshots collect in seen in the order taken, and that index is the first
// argument of Text, Rows, Enabled and Editable.
class CreditorTest : public LedgerWindowTest {
 protected:
  void SetUp() override {
    LedgerWindowTest::SetUp();
    // This date is global state that a new payment takes as its own, which is why the payment made
    // in the first test is dated 20240701 and not today.
    LastLedgerEntryDate = "20240701";
    Ledger({kParts, kCards, kTools, kSouthHeader, kOldCharge, kCharge1, kCharge2, kCredit, kPaid});
  }
  void TearDown() override {
    LastLedgerEntryDate.clear();
    // Two tests set the hash cost to (1, 8192). Resetting it after every test keeps that setting
    // from reaching the next one.
    SetPasswordHashCostForTest(0, 0);
    LedgerWindowTest::TearDown();
  }
  // Returns the ledger's records whose first character is the given kind, in ledger order: b for
  // payments, q for charges and credits, r for statement headers, u for transfers. It reads the
  // ledger again on each call, so it shows what was saved and not what a window displays.
  std::vector<std::string> Kind(char kind) {
    std::vector<std::string> out;
    for (const std::string& r : Ledger())
      if (r[0] == kind) out.push_back(r);
    return out;
  }
};

// The title also addresses the queued actions: a step waits for the window with this exact text,
// so it must match what ProcessCreditor puts in the caption.
const std::string kSouth = "Process Creditor - SOUTH";

TEST_F(CreditorTest, AStatementIsProcessedAndPaidWithWhatIsDue) {
  Snap(kSouth);  // 0: as opened
  ut::PickRow(102, 0, kSouth);
  ut::Click(118, kSouth);  // the charge of 120.00 is on the statement
  Snap(kSouth);            // 1: balanced
  // Message boxes take these answers in the order they appear; 6 is Yes.
  messageAnswers = {6};    // Process this account
  ut::Click(119, kSouth);
  ut::Click(1, "Creditor Reconcile");  // pay now, from the bank
  Snap("New BANK -> SOUTH / PARTS");   // 2
  ut::Click(1, "New BANK -> SOUTH / PARTS");
  Snap(kSouth);  // 3: after Process
  ut::Click(2, kSouth);
  // The whole script above runs inside this call, which returns once button 2 has closed the
  // window.
  ProcessCreditor("SOUTH");

  ASSERT_EQ(seen.size(), 4u);
  std::vector<std::string> rows = Rows(0);
  ASSERT_EQ(rows.size(), 4u);  // the processed charge of May is hidden
  EXPECT_EQ(ReconcileRowCells(rows[0]), LedgerLine({"/20240601", "PARTS", "INV1", "brakes", "120.00", "/"}));
  EXPECT_EQ(ReconcileRowCells(rows[2]), LedgerLine({"/20240610", "PARTS", "CR1", "", "-20.00", "/20240630"}));
  EXPECT_EQ(ReconcileRowCells(rows[3]), LedgerLine({"/20240615", "PARTS", "301", "Payment", "-50.00", "/20240630"}));
  // Only marked entries count. On opening that is the charge of 30.00, the credit of 20.00 and the
  // payment of 50.00, so the cleared sum is 30.00 - 20.00 - 50.00 = -40.00.
  EXPECT_EQ(Text(0, 107), "30.00");
  EXPECT_EQ(Text(0, 109), "-40.00");
  // The difference is opening balance plus cleared sum less closing balance: 0.00 - 40.00 - 80.00
  // = -120.00, exactly the unmarked charge. Process stays disabled until this reaches zero.
  EXPECT_EQ(Text(0, 108), "-120.00");
  EXPECT_FALSE(Enabled(0, 119));
  EXPECT_EQ(Text(0, 103), "30/6/2024");
  EXPECT_EQ(Text(0, 104), "0.00");
  EXPECT_EQ(Text(0, 105), "80.00");

  // Charges 150.00, credits 20.00, payments 50.00: 80.00 due, as the statement's closing balance.
  EXPECT_EQ(Text(1, 107), "150.00");
  EXPECT_EQ(Text(1, 110), "20.00");
  EXPECT_EQ(Text(1, 106), "50.00");
  EXPECT_EQ(Text(1, 109), "80.00");
  EXPECT_EQ(Text(1, 108), "Balanced");
  EXPECT_TRUE(Enabled(1, 119));

  // By hand: 120.00 + 30.00 - 20.00 - 50.00 = 80.00 (not the charges alone, 130.00).
  EXPECT_EQ(Text(2, 102), "80.00");

  // The processed entries leave the list; the new payment waits for the next statement.
  rows = Rows(3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ReconcileRowCells(rows[0]), LedgerLine({"/20240701", "PARTS", "", "Payment", "-80.00", "/"}));
  // Processing rolls the statement forward: the old closing balance becomes the opening one and
  // the closing balance is emptied for the next statement.
  EXPECT_EQ(Text(3, 104), "80.00");
  EXPECT_EQ(Text(3, 105), "");
  // The new payment of 80.00 is not marked, so nothing is cleared yet and the difference is the
  // opening balance alone.
  EXPECT_EQ(Text(3, 108), "80.00");

  // The comparison covers every record and its position: marked entries gain their R in place, the
  // old charge keeps its May date, and the new payment is appended at the end.
  std::vector<std::string> want = {
      kParts,
      kCards,
      kTools,
      LedgerLine({"r20240630", "80.00", "", "SOUTH"}),
      kOldCharge,
      LedgerLine({"q20240601", "120.00", "INV1", "brakes", "2", "20240630", "R"}),
      LedgerLine({"q20240605", "30.00", "INV2", "", "2", "20240630", "R"}),
      LedgerLine({"q20240610", "-20.00", "CR1", "", "2", "20240630", "R"}),
      // The bank side of the payment stays as it was.
      LedgerLine({"b20240615", "50.00", "", "2", "x", "301", "", "", "20240630", "R"}),
      LedgerLine({"b20240701", "80.00", "", "2", "x"}),
  };
  EXPECT_EQ(Ledger(), want);
}

TEST_F(CreditorTest, NothingDueAsksBeforeAPaymentAndNoPaysNothing) {
  // The payment of 50.00 is already marked and the closing balance is -50.00, so with a blank
  // opening balance the statement balances at once and Process can be clicked without marking
  // anything.
  Ledger({kParts, kCards, kTools, LedgerLine({"r20240630", "", "-50.00", "SOUTH"}), kPaid});
  messageAnswers = {6, 7};  // Process; no payment after all
  ut::Click(119, kSouth);
  // Choosing to pay leads to the second question, because the balance is below zero. Answering it
  // with 7, No, means no payment dialog opens and the script goes straight back to the main
  // window.
  ut::Click(1, "Creditor Reconcile");
  ut::Click(2, kSouth);
  ProcessCreditor("SOUTH");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                "Are you sure you wish to Process this Account and Reconcile the Cleared Entries?",
                                "There is nothing due in this Account. Continue anyway?"}));
  // Declining the payment does not undo the processing: the old payment has its R and no second
  // payment was written.
  EXPECT_EQ(
      Kind('b'),
      (std::vector<std::string>{LedgerLine({"b20240615", "50.00", "", "2", "x", "301", "", "", "20240630", "R"})}));
  EXPECT_EQ(Kind('r'), (std::vector<std::string>{LedgerLine({"r20240630", "-50.00", "", "SOUTH"})}));
}

const std::string kNorth = "Process Creditor - NORTH";

TEST_F(CreditorTest, ChargesAskTheirCategoryAndRefsAreUniquePerColumn) {
  // The payment's third field is its notes, here T9, while a charge has its Ref in that place. A
  // Ref check that read the field without looking at the record kind would wrongly refuse the
  // charge T9 entered below.
  Ledger({kParts, kCards, kTools, LedgerLine({"b20240601", "11.00", "T9", "4", "4"}),
          LedgerLine({"q20240602", "8.00", "P1", "", "1"})});
  const std::string category = "Select Category for Charge/Credit";
  ut::Click(114, kNorth);
  Pick(category, 1);  // TOOLS
  Snap("Edit Charge/Credit - North / TOOLS");
  ut::TypeText(102, "45.00", "Edit Charge/Credit - North / TOOLS");
  ut::TypeText(103, "T1", "Edit Charge/Credit - North / TOOLS");
  ut::Click(1, "Edit Charge/Credit - North / TOOLS");
  // The window asks for the next charge at once; this one repeats the Ref in the same column.
  Pick(category, 1);
  ut::TypeText(102, "5.00", "Edit Charge/Credit - North / TOOLS");
  // Case and blanks are ignored when Refs are compared, so this equals the T1 just saved in TOOLS
  // and brings up the message.
  ut::TypeText(103, "t 1", "Edit Charge/Credit - North / TOOLS");
  ut::Click(1, "Edit Charge/Credit - North / TOOLS");
  // Cancelling the repeated Ref ends the round of new charges, so the button has to be clicked
  // again. After a saved charge the category picker returns by itself, and only cancelling the
  // picker ends the round.
  ut::Click(114, kNorth);
  Pick(category, 0);  // PARTS: the same Ref is another creditor invoice there
  ut::TypeText(102, "7.00", "Edit Charge/Credit - NORTH / PARTS");
  ut::TypeText(103, "T1", "Edit Charge/Credit - NORTH / PARTS");
  ut::Click(1, "Edit Charge/Credit - NORTH / PARTS");
  // A payment's notes are no Ref.
  Pick(category, 1);
  ut::TypeText(102, "3.00", "Edit Charge/Credit - North / TOOLS");
  ut::TypeText(103, "T9", "Edit Charge/Credit - North / TOOLS");
  ut::Click(1, "Edit Charge/Credit - North / TOOLS");
  CancelPicker(category);
  Snap(kNorth);
  ut::Click(2, kNorth);
  messageAnswers = {2};  // Cancel the repeated Ref
  ProcessCreditor("North");

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(Editable(0, "Date"));
  EXPECT_TRUE(Editable(0, "Amount"));
  EXPECT_TRUE(ut::FindControl(seen[0], 102)->focused);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"An Entry with this Ref No. already exists"}));
  std::string today = TodayYmd();
  // The refused 5.00 is absent, and the accepted charges follow the existing one in the order they
  // were entered.
  EXPECT_EQ(Kind('q'),
            (std::vector<std::string>{
                LedgerLine({"q20240602", "8.00", "P1", "", "1"}), LedgerLine({"q" + today, "45.00", "T1", "", "4"}),
                LedgerLine({"q" + today, "7.00", "T1", "", "1"}), LedgerLine({"q" + today, "3.00", "T9", "", "4"})}));
  // Both columns of the name are listed; the new rows come last.
  std::vector<std::string> rows = Rows(1);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(GetField(rows[0], 2), "TOOLS");
  // A payment shows its notes behind the word Payment in the description cell, not in the Ref
  // cell.
  EXPECT_EQ(GetField(rows[0], 4), "Payment -- T9");
  EXPECT_EQ(GetField(rows[4], 3), "T9");
  // Every column of the name shares the header, keyed by the name as the picker gives it.
  EXPECT_EQ(Kind('r'), (std::vector<std::string>{"r" + today + S + S + S + "NORTH"}));
}

TEST_F(CreditorTest, ATransferShowsOnBothSidesAndEachSideKeepsItsOwnMarks) {
  // Field 4 is the receiving column, SOUTH, and field 6 the source, VISA. The transfer lowers what
  // is owed to SOUTH and raises what is owed to VISA.
  std::string transfer = LedgerLine({"u20240620", "40.00", "", "2", "x", "3"});
  Ledger({kParts, kCards, kTools, transfer});
  std::vector<std::string> rows;
  int count = 0;
  LoadCreditorEntries("2", rows, count, 0);
  ASSERT_EQ(count, 1);
  // The seventh cell tells which ledger field matched the column, 4 for SOUTH and 6 for VISA, so
  // the two rows of one transfer stay distinguishable. The untouched record follows after G.
  EXPECT_EQ(rows[0], LedgerLine({"/20240620", "PARTS", "", "To VISA", "-40.00", "/", "4"}) + G + transfer);
  LoadCreditorEntries("3", rows, count, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rows[0], LedgerLine({"/20240620", "CREDIT CARD", "", "From SOUTH", "40.00", "/", "6"}) + G + transfer);
  // Both columns of one creditor: the transfer is listed once for each side.
  LoadCreditorEntries("3,2", rows, count, 0);
  EXPECT_EQ(count, 2);
  // Column numbers are compared whole: column 2 must not match inside 22 or 12.
  LoadCreditorEntries("22,12", rows, count, 0);
  EXPECT_EQ(count, 0);

  const std::string visa = "Process Creditor - VISA";
  ut::Click(118, visa);
  messageAnswers = {6};
  ut::Click(119, visa);
  ut::Click(2, "Creditor Reconcile");
  ut::Click(2, visa);
  // The ledger may be replaced after the clicks are queued, since none has played yet. The closing
  // balance of 40.00 equals the transfer, so marking it balances the statement.
  Ledger({kParts, kCards, kTools, LedgerLine({"r20240630", "", "40.00", "VISA"}), transfer});
  ProcessCreditor("VISA");
  // The source side's fields 9 and 10 only.
  EXPECT_EQ(Kind('u'),
            (std::vector<std::string>{LedgerLine({"u20240620", "40.00", "", "2", "x", "3", "", "", "20240630", "R"})}));
  LoadCreditorEntries("2", rows, count, 0);
  EXPECT_EQ(count, 1);  // still open on SOUTH's side
  double total = 0;
  ComputeCreditorsOwed("20241231", rows, total);
  // Owed amounts ignore the processed mark, so VISA still owes its 40.00. SOUTH stands at -40.00
  // and gets no row.
  EXPECT_EQ(rows, (std::vector<std::string>{"VISA" + S + "CREDIT CARD" + S + "40.00"}));
}

TEST_F(CreditorTest, SettledEntriesKeepTheirAmountAndABankReconciledOneStays) {
  // Here fields 7 and 8 are filled, the bank's own marks, which lock the date and the amount and
  // block deletion.
  std::string banked = LedgerLine({"b20240616", "60.00", "", "2", "x", "302", "20240630", "R"});
  Ledger({kParts, kCards, kTools, kSouthHeader, kCharge1, banked});
  SetPasswordHashCostForTest(1, 8192);
  ASSERT_EQ(StorePassword("pw"), 0);
  // Rows: the charge (0), the banked payment (1).
  ut::PickRow(102, 1, kSouth);
  ut::Click(115, kSouth);
  Snap("Edit BANK -> SOUTH / PARTS");
  ut::Click(2, "Edit BANK -> SOUTH / PARTS");
  // The refusal comes before any password prompt, so no Password step is queued for it. Deleting
  // the open charge below does ask for the password first and then for confirmation.
  ut::Click(116, kSouth);  // refused
  ut::PickRow(102, 0, kSouth);
  ut::Click(115, kSouth);
  Snap("Edit Charge/Credit - SOUTH / PARTS");
  ut::TypeText(104, "front brakes", "Edit Charge/Credit - SOUTH / PARTS");
  ut::Click(1, "Edit Charge/Credit - SOUTH / PARTS");
  ut::Click(116, kSouth);
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  Snap(kSouth);
  ut::Click(2, kSouth);
  messageAnswers = {1, 6};
  ProcessCreditor("SOUTH");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(Editable(0, "Date"));
  EXPECT_FALSE(Editable(0, "Amount"));
  EXPECT_TRUE(Editable(1, "Amount"));
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"This Ledger Entry has been reconciled in the bank and cannot be deleted",
                                      "Delete current entry?"}));
  ASSERT_EQ(Rows(2).size(), 1u);
  EXPECT_EQ(ReconcileRowRecord(Rows(2)[0]), banked);
  EXPECT_TRUE(Kind('q').empty());
  EXPECT_EQ(Kind('b'), (std::vector<std::string>{banked}));
}

TEST_F(CreditorTest, FindRefOffersToShowAProcessedCharge) {
  ut::Click(112, kSouth);
  ut::TypeText(101, "old", "Find Reference");
  ut::Click(1, "Find Reference");
  ut::Click(112, kSouth);
  ut::TypeText(101, "NONE", "Find Reference");
  ut::Click(1, "Find Reference");
  ut::Click(112, kSouth);
  ut::TypeText(101, "i n v2", "Find Reference");
  ut::Click(1, "Find Reference");
  Snap(kSouth);
  ut::Click(2, kSouth);
  messageAnswers = {6};
  ProcessCreditor("SOUTH");
  ASSERT_EQ(seen.size(), 1u);
  // The second message has no queued answer; only the first needs a Yes, which switches the list
  // to all entries.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Ref # oldhas been Reconciled. Would you like to Show All now?",
                                                      "No matching entries found"}));
  // All entries shown: the processed charge of May leads and the second search finds INV2 below it.
  EXPECT_EQ(Text(0, 120), "Hi&de Reconciled");
  ASSERT_EQ(Rows(0).size(), 5u);
  EXPECT_EQ(ReconcileRowRecord(Rows(0)[0]), kOldCharge);
  // With the May charge shown at row 0 and INV1 at row 1, INV2 is row 2; blanks and case in the
  // search text do not matter.
  EXPECT_EQ(ut::FindControl(seen[0], 102)->selection, 2);
}

TEST_F(CreditorTest, TheMenuCommandsAskForThePassword) {
  SetPasswordHashCostForTest(1, 8192);
  // A stored password is what brings up the prompt: other tests open Creditors Owed without one
  // and are not asked.
  ASSERT_EQ(StorePassword("pw"), 0);
  ut::Click(2, "Password");
  // An empty name is the menu's way in and asks for the password, then for the creditor. A call
  // that names the creditor opens its window directly, even with a password stored.
  ProcessCreditor("");
  ut::Click(2, "Password");
  ShowCreditorsOwed();
  // With it, the creditor is picked by name.
  ut::TypeText(101, "pw", "Password");
  ut::Click(1, "Password");
  Pick("Select Column Name", 1);
  ut::Click(2, kSouth);
  ProcessCreditor("");
  // SOUTH already has a header, so opening its window must not add another.
  EXPECT_EQ(Kind('r').size(), 1u);
  EXPECT_TRUE(ut::OpenDialogs().empty());
}

TEST_F(CreditorTest, CreditorsOwedMergesANameInSeveralCategories) {
  Ledger({kParts, kCards, kTools, "zOLD" + G + "GONE" + S + "5" + S + "" + S + "x", kCharge1, kPaid,
          LedgerLine({"q20240601", "10.00", "A", "", "1"}), LedgerLine({"q20240603", "15.50", "B", "", "4"}),
          LedgerLine({"c20240604", "2.50", "", "4", ""}), LedgerLine({"q20240601", "5.00", "C", "", "5"}),
          LedgerLine({"q20240601", "9.00", "D", "", "3"}), LedgerLine({"b20240602", "9.00", "", "3", ""}),
          LedgerLine({"q20240801", "1.00", "E", "", "3"})});
  double total = 0;
  std::vector<std::string> rows;
  // The charge of 1 August lies after the date and is left out. TOOLS owes 15.50 - 2.50 = 13.00,
  // PARTS 10.00, together 23.00 for NORTH, and SOUTH owes 120.00 - 50.00 = 70.00. The merged row
  // carries its single categories behind it, separated by G.
  ComputeCreditorsOwed("20240630", rows, total);
  // VISA's charge and payment cancel out; the deleted column keeps its amount without a name.
  std::vector<std::string> want = {
      S + S + "5.00",
      "NORTH" + S + "Multiple Categories" + S + "23.00" + G + "NORTH" + S + "PARTS" + S + "10.00" + G + "North" + S +
          "TOOLS" + S + "13.00",
      "SOUTH" + S + "PARTS" + S + "70.00",
  };
  EXPECT_EQ(rows, want);
  // The total counts merged rows once: 5.00 + 23.00 + 70.00 = 98.00.
  EXPECT_DOUBLE_EQ(total, 98.0);
  ComputeCreditorsOwed("20240101", rows, total);
  EXPECT_TRUE(rows.empty());

  // The step is queued by address, so this object must live until ShowCreditorsOwed returns.
  std::function<void()> seeCategories = [this] { seen.push_back(ut::DescribeDialog(plat::InnermostDialog())); };
  // Row 1 is NORTH, as the nameless row sorts first.
  ut::PickRow(102, 1, "Creditors Owed");
  Snap("Creditors Owed");
  ut::Click(112, "Creditors Owed");
  At(&seeCategories, "NORTH");
  ut::Click(2, "NORTH");
  ut::Click(114, "Creditors Owed");
  ut::TypeText(101, "1/1/2024");
  ut::Click(1);
  Snap("Creditors Owed");
  ut::Click(2, "Creditors Owed");
  ShowCreditorsOwed();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(Enabled(0, 112));
  EXPECT_EQ(
      Text(0, 110), "As of " + [] {
        std::string t = TodayYmd();
        return FormatDate(t, 6);
      }());
  std::vector<std::string> texts;
  for (const ut::ControlInfo& c : seen[1].controls) texts.push_back(c.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TOOLS"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "13.00"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Total    $ 23.00"), texts.end());
  EXPECT_EQ(seen[1].height, 12 * 3 + 80);
  EXPECT_TRUE(Rows(2).empty());
  EXPECT_EQ(Text(2, 110), "As of January 1, 2024");
  EXPECT_FALSE(Enabled(2, 112));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"There are no Creditors Owed as of January 1, 2024"}));
}

TEST_F(CreditorTest, ProcessCreditorPagesShadeFromTheFirstPrintedRow) {
  std::vector<std::string> rows;
  // Single digits only, since the day is appended to a fixed 2024060. Even days carry R in the
  // last cell and odd days a date, so both forms get printed.
  for (int d = 1; d <= 9; ++d)
    rows.push_back(LedgerLine({"/2024060" + std::to_string(d), "PARTS", d == 5 ? std::string(40, 'R') : "X", "notes",
                               "1.00", d % 2 ? "/20240630" : "R"}) +
                   G + "q");
  // The first and the last rows are outside the period; 7 rows on pages of 9 lines (4 rows each).
  std::vector<std::string> out = ProcessCreditorRecords("SOUTH", rows, "20240602", "20240608", 9);
  const std::string brk = S + "=" + S + "P3";
  // One header, four rows, a page break with the header repeated, three rows and the closing
  // break: 11 records.
  ASSERT_EQ(out.size(), 1u + 4 + 2 + 3 + 1);
  EXPECT_EQ(out[0].rfind(S + "H" + S + "F12Process Creditor: SOUTH" + S + "R99Period: ", 0), 0u) << out[0];
  // The D marks a shaded row. Day 2 is the second input row but the first one printed, so shading
  // has to count printed rows.
  EXPECT_EQ(out[1].rfind(S + "D" + S + "L02", 0), 0u);
  EXPECT_EQ(out[2].rfind(S + "L02", 0), 0u);
  EXPECT_NE(out[1].find("  2/  6/2024"), std::string::npos);
  EXPECT_NE(out[1].find(S + "C93" + " R"), std::string::npos);
  EXPECT_NE(out[2].find(S + "C93" + "30/  6/2024"), std::string::npos) << out[2];
  EXPECT_EQ(out[5], brk);
  EXPECT_EQ(out[6], out[0]);
  EXPECT_EQ(out[7].rfind(S + "D", 0), 0u);
  EXPECT_EQ(out.back(), brk);
  // A Ref longer than the category's room leaves the category no room at all.
  EXPECT_NE(out[4].find(S + "L15" + " ..." + S + "R45"), std::string::npos) << out[4];
  // With no lines on a page there is nothing to lay out, and the result is empty even though the
  // period takes in all rows.
  EXPECT_TRUE(ProcessCreditorRecords("SOUTH", rows, "", "99999999", 0).empty());
}

TEST_F(CreditorTest, CreditorsOwedPutsTheTotalOnANewPageNearTheEnd) {
  std::vector<std::string> rows(5, "NORTH" + S + "PARTS" + S + "1.00");
  std::vector<std::string> out = CreditorsOwedRecords(rows, "20240630", 5.0, 14);
  // The five rows fit the page of 14 lines but the total does not: header and rows, then a break
  // with the header again, then the total and the last break, 10 records. With 40 lines the extra
  // break and header disappear, leaving 8.
  ASSERT_EQ(out.size(), 1u + 5 + 2 + 2);
  EXPECT_EQ(out[0].rfind(S + "H" + S + "F12CREDITORS OWED" + S + "R99As of June 30, 2024", 0), 0u) << out[0];
  EXPECT_EQ(out[1], S + "D" + S + "L02NORTH" + S + "L40PARTS" + S + "R971.00");
  EXPECT_EQ(out[2], S + "L02NORTH" + S + "L40PARTS" + S + "R971.00");
  EXPECT_EQ(out[6], S + "=" + S + "P3");
  // The repeated header is the first one without its leading H mark, the two characters cut off
  // here.
  EXPECT_EQ(out[7], out[0].substr(2));
  EXPECT_EQ(out[8], S + "-" + S + "/" + S + "R99Total $ 5.00");
  EXPECT_EQ(CreditorsOwedRecords(rows, "20240630", 5.0, 40).size(), 1u + 5 + 2);
}

TEST_F(CreditorTest, BothPrintoutsReachThePdfPrinter) {
  plat::SetPdfOutputDirectory(homeDir + "/pdf");
  WriteSetting("/prn", plat::PdfPrinterName);
  ut::Click(121, kSouth);
  ut::Click(1, "Date Range - Process Creditor");
  ut::Click(2, kSouth);
  ProcessCreditor("SOUTH");
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Process Creditor: SOUTH"), std::string::npos) << text;
  EXPECT_NE(text.find("INV1"), std::string::npos) << text;
  EXPECT_NE(text.find("Payment"), std::string::npos) << text;
  EXPECT_NE(text.find("-50.00"), std::string::npos) << text;
  // The printout follows the list on screen, so the hidden charge of May is not printed.
  EXPECT_EQ(text.find("OLD"), std::string::npos) << text;

  ut::Click(113, "Creditors Owed");
  ut::Click(2, "Creditors Owed");
  ShowCreditorsOwed();
  std::string owed = plat::LastPdfOutputFile();
  // The output directory is global, so it is reset before the first assertion that could leave the
  // test early.
  plat::SetPdfOutputDirectory("");
  ASSERT_NE(owed, pdf);
  text = RunTool("pdftotext -layout '" + owed + "' -");
  EXPECT_NE(text.find("CREDITORS OWED"), std::string::npos) << text;
  EXPECT_NE(text.find("SOUTH"), std::string::npos) << text;
  // Processed entries still count in what is owed: 99.00 + 120.00 + 30.00 - 20.00 - 50.00 =
  // 179.00. SOUTH is the only creditor with entries, so the total is the same.
  EXPECT_NE(text.find("179.00"), std::string::npos) << text;
  EXPECT_NE(text.find("Total $ 179.00"), std::string::npos) << text;
  EXPECT_FALSE(plat::FileExists(TempFileName));
}

}  // namespace

namespace {

TEST_F(CreditorTest, AProcessThatCannotBeWrittenLeavesTheAccountAsItWas) {
  ut::PickRow(102, 0, kSouth);
  ut::Click(118, kSouth);
  std::function<void()> fail = [] { plat::InjectFileFaultForTest(plat::CallRename, EIO); };
  // The fault is set after the charge has been marked, so that mark is saved normally and only the
  // write made by Process fails at its rename.
  At(&fail, kSouth);
  messageAnswers = {6};
  ut::Click(119, kSouth);
  Snap(kSouth);
  ut::Click(2, kSouth);
  ProcessCreditor("SOUTH");
  // Cleared before the assertions, as a failing ASSERT leaves the test at once and the fault would
  // stay active.
  plat::ClearFileFaultsForTest();
  // No payment is offered for an account that was not processed.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text.rfind("Error writing file Ledger.wsd", 0), 0u) << messages[1].text;
  EXPECT_EQ(Text(0, 104), "0.00");
  EXPECT_EQ(Text(0, 105), "80.00");
  EXPECT_EQ(Text(0, 108), "Balanced");
  // The charge keeps the statement date from the successful mark but gets no R, and the other
  // entries are unchanged, so Process can simply be tried again.
  EXPECT_EQ(Kind('q'), (std::vector<std::string>{kOldCharge,
                                                 LedgerLine({"q20240601", "120.00", "INV1", "brakes", "2", "20240630"}),
                                                 kCharge2, kCredit}));
  EXPECT_EQ(Kind('r'), (std::vector<std::string>{kSouthHeader}));
}

}  // namespace
