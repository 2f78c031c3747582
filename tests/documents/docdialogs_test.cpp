// The quantity prompt, the line-type choice, the line dialog, the header dialog and the creation
// of a new document, driven through the real dialogs as a user drives them.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/docdialogs.h"
#include "documents/docstore.h"
#include "platform/uitest.h"
#include "support/documents_kit.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Fixture for the document dialogs. The tax name and currency symbol are set directly, not loaded
// from a setting, and appear in captions such as "GST Exempt" and "Discou&nt $". The tax history
// is stored because discounts are checked against totals with tax.
class DocumentDialogs : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    TempFileName = ChooseTempFileName();
    WriteSetting("gst", kit::TaxHistory);
    TaxName = "GST";
    CurrencySymbol = "$";
  }
};

// What the innermost dialog shows at a point of the script.
struct Seen {
  ut::DialogInfo dialog;
  // A plain function with a void pointer, the form ut::Call takes. It copies the description, so
  // the test can examine the dialog after it has closed.
  static void Take(void* arg) { static_cast<Seen*>(arg)->dialog = ut::DescribeDialog(plat::InnermostDialog()); }
  // Null when the dialog has no such control, which some tests use to prove that a row is absent.
  // The pointer refers to the copy held here.
  const ut::ControlInfo* Control(int id) const { return ut::FindControl(dialog, id); }
};

TEST_F(DocumentDialogs, QuantityTypedAndOk) {
  Seen seen;
  // Queued before the typing, so it sees the starting value "1". The typed text then replaces it:
  // the result is 2.5, not 12.5.
  ut::Call(Seen::Take, &seen);
  ut::TypeText(101, "2.5");
  ut::Click(1);
  std::string value = "1";
  EXPECT_EQ(AskQuantityOrCost(value, "p"), 1);
  EXPECT_EQ(value, "2.5");
  EXPECT_EQ(seen.dialog.title, "Part Quantity");
  ASSERT_NE(seen.Control(101), nullptr);
  EXPECT_EQ(seen.Control(101)->text, "1");
}

TEST_F(DocumentDialogs, SubletAsksTheCost) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  // With the blank at the end 150 is read as whole units and becomes 150.00, whereas bare digits
  // in the part dialog count as cents.
  ut::TypeText(101, "150 ");
  ut::Click(1);
  std::string value;
  EXPECT_EQ(AskQuantityOrCost(value, "s"), 1);
  EXPECT_EQ(seen.dialog.title, "Sublet Cost");
  EXPECT_EQ(value, "150.00");
}

TEST_F(DocumentDialogs, CancelGivesX) {
  ut::Click(2);
  std::string value = "1";
  EXPECT_EQ(AskQuantityOrCost(value, "p"), 2);
  // Cancel overwrites the value with "x", so a caller that still needs the old quantity must keep
  // its own copy.
  EXPECT_EQ(value, "x");
}

TEST_F(DocumentDialogs, ZeroQuantityRetryAsksAgain) {
  messageAnswers = {4};  // Retry
  ut::Click(1);          // OK on the empty field
  // Retry brings the prompt up again, and this step is played in that second prompt.
  ut::TypeText(101, "3");
  ut::Click(1);
  std::string value;
  EXPECT_EQ(AskQuantityOrCost(value, "l"), 1);
  EXPECT_EQ(value, "3");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Zero quantity entered");
  EXPECT_EQ(messages[0].buttons, "or");
  EXPECT_EQ(messages[0].title, "Warning");
}

TEST_F(DocumentDialogs, ZeroQuantityOkKeepsTheEmptyValue) {
  messageAnswers = {1};  // OK
  ut::Click(1);
  std::string value;
  // OK at the warning accepts the empty field. A result of 1 therefore does not promise that the
  // value holds a number.
  EXPECT_EQ(AskQuantityOrCost(value, "p"), 1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DocumentDialogs, LineTypeChoice) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  ut::Click(103);
  ut::Click(1);
  EXPECT_EQ(SelectLineTypeDialog(), "s");
  EXPECT_EQ(seen.dialog.title, "Select Part Type");
  EXPECT_EQ(seen.dialog.width, 175);
  EXPECT_EQ(seen.dialog.height, 130);
  ASSERT_NE(seen.Control(101), nullptr);
  EXPECT_EQ(seen.Control(101)->checked, 1);
  EXPECT_EQ(seen.Control(104)->text, "&Other Revenue");
  EXPECT_EQ(seen.Control(102)->y - seen.Control(101)->y, 15);
  EXPECT_LT(seen.Control(1)->x, seen.Control(2)->x);

  // With no choice clicked, the first button, which starts checked, decides, and the answer is
  // "p".
  ut::Click(1);
  EXPECT_EQ(SelectLineTypeDialog(), "p");
  ut::Click(2);
  EXPECT_EQ(SelectLineTypeDialog(), "");
}

TEST_F(DocumentDialogs, PartLineEditedWithItsExemptBox) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  ut::TypeText(102, "Oil filter, long life");
  ut::TypeText(105, "3");
  ut::Click(111);
  ut::Click(1);
  // LineWithTotal fills the last field, here 12.50 x 2 = 25.00. The dialog has to work it out
  // again for the new quantity: 12.50 x 3 = 37.50, without tax.
  std::string line = LineWithTotal(kit::Line("p", "OF1", "12.50", "2", false, "Oil filter"));
  EXPECT_EQ(EditDocumentLineDialog(line), 1);
  EXPECT_EQ(line, kit::Fields({"p", "OF1", "Oil filter, long life", "12.50", "ea", "3", "x", "37.50"}));
  EXPECT_EQ(seen.dialog.title, "Edit Part in Invoice");
  EXPECT_EQ(seen.dialog.width, 275);
  ASSERT_NE(seen.Control(103), nullptr);
  EXPECT_TRUE(seen.Control(103)->focused);  // the price row
  EXPECT_EQ(seen.Control(103)->x, 60);
  EXPECT_EQ(seen.Control(103)->w, 200);
  ASSERT_NE(seen.Control(111), nullptr);
  EXPECT_EQ(seen.Control(111)->text, "GST Exempt");
}

TEST_F(DocumentDialogs, LabourLineHasNoExemptBoxAndKeepsItsMark) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  // The quantity is control 104 here but 105 for a part, so ids cannot be carried over from one
  // line type to another.
  ut::TypeText(104, "2");
  ut::Click(1);
  std::string line = LineWithTotal(kit::Line("l", "L1", "90.00", "1", true, "Labour [Tom]", "hr"));
  EXPECT_EQ(EditDocumentLineDialog(line), 1);
  EXPECT_EQ(seen.Control(111), nullptr);
  EXPECT_EQ(seen.Control(102)->text, "Labour [Tom]");
  // There is no box to show the exempt mark, so the "x" must pass through the dialog untouched.
  // The total is 90.00 x 2 = 180.00.
  EXPECT_EQ(line, kit::Fields({"l", "L1", "Labour [Tom]", "90.00", "hr", "2", "x", "180.00"}));
}

TEST_F(DocumentDialogs, CancelledLineIsEmpty) {
  ut::Click(2);
  std::string line = LineWithTotal(kit::Line("s", "S1", "200.00", "1"));
  EXPECT_EQ(EditDocumentLineDialog(line), 2);
  // Cancel empties the line, unlike the header dialog, which leaves its values alone.
  EXPECT_EQ(line, "");
}

// Positions 4, 5 and 6 hold the discount percent, the odometer and the discount amount. All three
// are filled, so a mode that drops one shows it.
std::vector<std::string> HeaderValues() { return {"", "20240301", "Service", "", "10", "55000", "11.00"}; }

TEST_F(DocumentDialogs, HeaderRowsByMode) {
  struct Case {
    int mode;
    std::vector<std::string> captions;
  };
  for (const Case& c : std::vector<Case>{
           {HeaderNoRego, {"&Date (d/m/y)", "De&scription", "&Order #", "Dis&count %", "Discou&nt $"}},
           {HeaderWithRego, {"&Date (d/m/y)", "De&scription", "Odo / &Hrs", "&Order #", "Dis&count %", "Discou&nt $"}},
           {HeaderTaxAdjustment, {"&Date (d/m/y)", "De&scription", "&Order #"}}}) {
    Seen seen;
    ut::Call(Seen::Take, &seen);
    ut::Click(1);
    std::vector<std::string> values = HeaderValues();
    ASSERT_EQ(EditDocumentHeaderDialog(values, "Work Order", c.mode), 1);
    std::vector<std::string> captions;
    // Captions are picked out by their control kind and come in the order of the rows, so this
    // checks the order as well as the set.
    for (const ut::ControlInfo& k : seen.dialog.controls)
      if (k.kind == "staticright") captions.push_back(k.text);
    EXPECT_EQ(captions, c.captions) << "mode " << c.mode;
    EXPECT_EQ(seen.dialog.title, "Work Order");
    // A value whose row the mode does not show comes back empty, even though it was passed in:
    // 55000 survives just in the mode with a rego.
    EXPECT_EQ(values[HeaderOdometer], c.mode == HeaderWithRego ? "55000" : "") << "mode " << c.mode;
    EXPECT_EQ(values[HeaderDiscountPercent], c.mode == HeaderTaxAdjustment ? "" : "10") << "mode " << c.mode;
    EXPECT_EQ(values[HeaderDiscountAmount], c.mode == HeaderTaxAdjustment ? "" : "11.00") << "mode " << c.mode;
  }
}

TEST_F(DocumentDialogs, PercentOfHundredIsRefusedAndTheDialogComesBack) {
  ut::TypeText(104, "100");
  ut::Click(1);
  Seen again;
  // Taken after the refused OK, so it shows the dialog as it comes back and not the first one.
  ut::Call(Seen::Take, &again);
  // The percent has to stay below 100: 100 itself is refused and 99.99 is accepted.
  ut::TypeText(104, "99.99");
  ut::Click(1);
  std::vector<std::string> values = HeaderValues();
  ASSERT_EQ(EditDocumentHeaderDialog(values, "Quote", HeaderNoRego), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Discount cannot exceed 100%");
  EXPECT_EQ(messages[0].title, "Warning");
  EXPECT_EQ(again.Control(104)->text, "100");  // shown again with what was typed
  EXPECT_EQ(values[HeaderDiscountPercent], "99.99");
}

TEST_F(DocumentDialogs, DiscountAmountAboveTheTotalIsRefused) {
  // Slot 0 is a placeholder and the real lines start at index 1.
  DocumentLines lines(1, "");
  lines.push_back(LineWithTotal(kit::Line("p", "A", "50.00", "1")));  // 55.00 with tax
  // The limit is the total with tax, 50.00 + 10% = 55.00. So 56 is refused, and 55, equal to the
  // total, is accepted.
  ut::TypeText(105, "56 ");
  ut::Click(1);
  ut::TypeText(105, "55 ");
  ut::Click(1);
  std::vector<std::string> values = {"", kit::DateAtTen, "", "", "", "", ""};
  ASSERT_EQ(EditDocumentHeaderDialog(values, "Work Order", HeaderNoRego, &lines, false), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Discount cannot exceed the document total");
  EXPECT_EQ(values[HeaderDiscountAmount], "55.00");
}

TEST_F(DocumentDialogs, ZeroPercentEmptyAndAmountWithoutMinus) {
  ut::TypeText(104, "0");
  ut::TypeText(105, "-5 ");
  ut::Click(1);
  std::vector<std::string> values = HeaderValues();
  ASSERT_EQ(EditDocumentHeaderDialog(values, "Work Order", HeaderNoRego), 1);
  EXPECT_EQ(values[HeaderDiscountPercent], "");
  // The sign is dropped, so a discount typed as -5 is stored as 5.00. A percent of zero is stored
  // as no discount at all.
  EXPECT_EQ(values[HeaderDiscountAmount], "5.00");
}

TEST_F(DocumentDialogs, HeaderCancelLeavesTheValues) {
  ut::TypeText(104, "100");
  ut::Click(1);
  ut::Click(2);
  std::vector<std::string> values = HeaderValues();
  EXPECT_EQ(EditDocumentHeaderDialog(values, "Work Order", HeaderNoRego), 2);
  // The 100 had been typed and confirmed once, yet nothing reaches the caller's values until an OK
  // is accepted.
  EXPECT_EQ(values, HeaderValues());
}

class NewDocument : public DocumentDialogs {
 protected:
  void SetUp() override {
    DocumentDialogs::SetUp();
    std::vector<kit::ClientFile> clients = kit::StandardClients();
    // Changed before the files are written, so that the header dialog can offer it as the default
    // discount.
    clients[0].client.discount = "5";
    for (const kit::ClientFile& c : clients) kit::WriteClientFile(c);
    // The indexes are built from the client files, so these must be written first. Messages from
    // the rebuild are then cleared to keep them out of the tests.
    RebuildIndexes();
    messages.clear();
  }
};

TEST_F(NewDocument, WorkOrderForAVehicle) {
  // The setting holds the last number used: 900010 makes the next document 900011.
  WriteSetting("wrk", "900010");
  std::vector<std::string> before = kit::ReadRecordFile("1001.wsc");
  Seen seen;
  ut::Call(Seen::Take, &seen);
  ut::TypeText(102, "Brake noise");
  ut::TypeText(103, "61000");
  ut::Click(1);
  // Some arguments work both ways. The number goes in as the bare kind "o" and comes out as the
  // header record, and the vehicle goes in as a rego and comes out as its record.
  std::string number = "o", notes = "old", client, vehicle = "ABC123";
  // Old notes and lines go in on purpose, to show that a new document clears them and leaves just
  // the placeholder line.
  DocumentLines lines(3, "old");
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  EXPECT_EQ(seen.dialog.title, "New Work Order - Rego ABC123");
  EXPECT_EQ(seen.Control(105)->text, "5");  // the client's default discount
  EXPECT_EQ(GetField(number, DocKindDate), "o" + TodayYmd());
  EXPECT_EQ(GetField(number, DocNumber), "900011");
  EXPECT_EQ(GetField(number, DocRego), "ABC123");
  EXPECT_EQ(GetField(number, DocDescription), "Brake noise");
  EXPECT_EQ(GetField(number, DocVehicleNumber), "1001");
  EXPECT_EQ(GetField(number, DocOdometer), "61000");
  EXPECT_EQ(GetField(number, DocDiscountPercent), "5");
  EXPECT_EQ(notes, "");
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(GetField(vehicle, 2), "Toyota");
  EXPECT_EQ(GetField(client, 1), "Smith");
  // The counter moves on as soon as the header is accepted, before the document itself is saved.
  EXPECT_EQ(ReadSetting("wrk"), "900011");
  // Nothing is written until it is saved.
  EXPECT_EQ(kit::ReadRecordFile("1001.wsc"), before);
}

TEST_F(NewDocument, QuoteWithoutVehicleIsAnEstimate) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  ut::Click(1);
  std::string number = "u", notes, client, vehicle;
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  // With no vehicle the title names the client instead of a rego.
  EXPECT_EQ(seen.dialog.title, "New Quote - John Smith");
  EXPECT_EQ(GetField(number, DocOrderNumber), "ESTIMATE");
  // An empty "wrk" starts at 900001; 900001 and 900002 are still on file.
  EXPECT_EQ(GetField(number, DocNumber), "900003");
  // An empty vehicle stays empty, where the work order above gets a record back.
  EXPECT_EQ(vehicle, "");
}

TEST_F(NewDocument, TaxAdjustmentTakesTheInvoiceSequence) {
  Seen seen;
  ut::Call(Seen::Take, &seen);
  ut::Click(1);
  std::string number = "q", notes, client, vehicle;
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1002.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  EXPECT_EQ(seen.dialog.title, "New Tax Adjustment - Acme Pty Ltd");
  // Kind "q" is numbered apart from work orders and quotes, which share the sequence that starts
  // at 900001.
  EXPECT_EQ(GetField(number, DocNumber), "100003");
  EXPECT_EQ(seen.Control(104), nullptr);  // no discount rows
}

TEST_F(NewDocument, CancelUsesUpNoNumber) {
  WriteSetting("wrk", "900010");
  ut::Click(2);
  std::string number = "o", notes, client, vehicle = "ABC123";
  DocumentLines lines;
  EXPECT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentCancelled);
  EXPECT_EQ(number, "");
  // The number is taken after the header dialog is accepted, so a cancelled document leaves no gap
  // in the sequence.
  EXPECT_EQ(ReadSetting("wrk"), "900010");
}

}  // namespace
