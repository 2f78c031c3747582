// The document editor driven as a user drives it: opening documents in their forms, every line
// command from an empty work order to a totalled one, the totals bar, the in-use question and
// the moves.
#include "documents/doceditor.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/inuse.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/docstore.h"
#include "platform/files.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "support/doceditor_actions.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace ut = plat::uitest;

namespace {


// A snapshot of the editor's form, filled by Look inside a queued step and checked after the
// editor has closed. The checks must wait because EditDocument and OpenDocumentInEditor return
// only once the form is gone, and its controls with it. So a test queues its clicks and looks
// first, in the order a user would make them, then makes the opening call, then compares.
struct EditorSeen {
  std::string title, totals;
  std::vector<std::string> rows;
  // Stays -1 when list 112 is missing, so such a form cannot pass for one with its first row
  // selected.
  int selection = -1;
  int width = 0, height = 0;
  bool editCurrent = false, deletePart = false, editHeader = false, specificPart = false, notes = false;
  bool globalText = false, toggleCase = false;
  std::string numberCaption, description;
  int listH = 0, totalsY = 0;
  bool hasRegoCaption = false;
};

// Reads the last entry of OpenDialogs, so it may run only while a dialog is open: back() on an
// empty list is undefined. A control that is absent leaves its default in the snapshot, which lets
// this one function serve the work order's form and the smaller one of invoices.
EditorSeen Look() {
  EditorSeen s;
  const ut::DialogInfo d = ut::OpenDialogs().back();
  s.title = d.title;
  s.width = d.width;
  s.height = d.height;
  const ut::ControlInfo* list = ut::FindControl(d, 112);
  if (list) {
    s.rows = list->items;
    s.selection = list->selection;
    s.listH = list->h;
  }
  if (const ut::ControlInfo* bar = ut::FindControl(d, 113)) {
    // The bar is read through its window handle with HeaderLabelText; that text keeps the S
    // separators, so the tests can check which column an amount stands in.
    s.totals = HeaderLabelText(bar->hwnd);
    s.totalsY = bar->y;
  }
  // Gives false for a greyed control and for an absent one alike. Where presence itself matters,
  // as for 121 and 904, the result of FindControl is compared with nullptr instead.
  auto enabled = [&](int id) {
    const ut::ControlInfo* c = ut::FindControl(d, id);
    return c && c->enabled;
  };
  s.editCurrent = enabled(124);
  s.deletePart = enabled(126);
  s.editHeader = enabled(120);
  s.globalText = enabled(132);
  s.toggleCase = enabled(134);
  s.specificPart = ut::FindControl(d, 121) != nullptr;
  const ut::ControlInfo* notes = ut::FindControl(d, 153);
  s.notes = notes && notes->visible;
  if (const ut::ControlInfo* c = ut::FindControl(d, 901)) s.numberCaption = c->text;
  if (const ut::ControlInfo* c = ut::FindControl(d, 105)) s.description = c->text;
  s.hasRegoCaption = ut::FindControl(d, 904) != nullptr;
  return s;
}

// The five strings and lists at the end are the caller's side of EditDocument: NewWorkOrder fills
// them, Run passes them on, and some tests read back what the editor left in them.
class DocumentEditorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    // The choosers' rows are picked by index. A sort column left over from an earlier test would
    // make the same index select a different part.
    PickerSortColumn.clear();
    kit::WriteStandardData();
    // The catalogue listed by the global chooser in code order.
    WriteRecords("Parts.wsd",
                 {kit::Fields({"p", "A1", "Air filter", "40.00", "ea", "", "20.00"}),
                  kit::Fields({"p", "B2", "Brake pads", "60.00", "set", "", "35.00", "x"}),
                  kit::Fields({"l", "L1", "Tom", "90.00"}), kit::Fields({"s", "S1", "Wheel alignment"})});
    messages.clear();
    messageAnswers.clear();
  }
  // An empty work order of client 1001 without a vehicle, in memory as OpenDocument makes it.
  void NewWorkOrder(const std::string& clientFile = "1001.wsc") {
    // The number 900050 differs from the stored 900001, so the new order can be told apart from it
    // once both are in the client's file.
    header = kit::Fields({"o" + kit::DateAtTen, "900050", "", "Service"});
    notes.clear();
    // The single empty string is the blank row at the foot of the list; new items go in before it.
    lines.assign(1, "");
    client.clear();
    vehicle.clear();
    std::string number = "900001";
    DocumentLines ignored;
    // Called for the client record alone. The stored order 900001 supplies it, that order's lines
    // go into ignored, and its notes and vehicle are wiped straight after. With the vehicle left
    // in, the checks that an order without a vehicle lacks the registration caption and the
    // specific part command would fail.
    OpenDocument(clientFile, number, notes, ignored, client, vehicle);
    notes.clear();
    vehicle.clear();
  }
  // The mode decides the question asked at closing: a new document gets "Save Work Order?", one
  // opened with EditorEdit gets "Save changes to Work Order?". The file is 1001.wsc whatever
  // NewWorkOrder was given, so the two must name the same client.
  void Run(int mode = EditorNewDocument) { EditDocument("1001.wsc", header, notes, lines, client, vehicle, mode); }

  std::string header, notes, client, vehicle;
  DocumentLines lines;
};

}  // namespace

TEST(DocumentTotalsBar, CellsInTheListColumns) {
  // Each S moves on one column, which puts the discount in column 3, the tax in column 5 and the
  // total in column 8. A missing discount leaves column 3 empty and does not shift the amounts
  // after it.
  const std::string discount = FormatDocumentTotalsBar("114.70", "7.70", "10", "11.00", false, false);
  EXPECT_EQ(discount, S + S + "Discount  10 % + $ 11.00" + S + S + ":GST   $ 7.70" + S + S + S + ":Total   $ 114.70");
  // Without a percentage the "% +" part goes too, and the exempt flag replaces the tax amount, so
  // the 0.00 passed in is not shown.
  EXPECT_EQ(FormatDocumentTotalsBar("50.00", "0.00", "", "5.00", false, true),
            S + S + "Discount  $ 5.00" + S + S + ":GST Exempt" + S + S + S + ":Total   $ 50.00");
  EXPECT_EQ(FormatDocumentTotalsBar("1.00", "0.10", "", "", false, false),
            S + S + S + S + ":GST   $ 0.10" + S + S + S + ":Total   $ 1.00");
}

// The blinking follows a count kept between calls, so calls made by other tests shift its phase.
// The test therefore checks the shape of the pattern and not which call has the gap.
TEST(DocumentTotalsBar, CostPartsShowsForTwoCallsAndHidesForOne) {
  std::vector<bool> shown;
  for (int i = 0; i < 6; ++i)
    shown.push_back(FormatDocumentTotalsBar("1.00", "0.10", "", "", true, false).find("Cost Parts") !=
                    std::string::npos);
  // Wherever the counter stood, the pattern repeats every three calls with one gap.
  int gaps = 0;
  for (int i = 0; i < 3; ++i) gaps += shown[i] ? 0 : 1;
  EXPECT_EQ(gaps, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i], shown[i + 3]);
  std::string blinking;
  // With one gap in three calls, the second call at the latest shows the text. It stands in column
  // 3, the discount's place.
  for (int i = 0; i < 3 && blinking.empty(); ++i) {
    std::string t = FormatDocumentTotalsBar("1.00", "0.10", "", "", true, false);
    if (t.find("Cost Parts") != std::string::npos) blinking = t;
  }
  EXPECT_EQ(blinking, S + S + "Cost Parts" + S + S + ":GST   $ 0.10" + S + S + S + ":Total   $ 1.00");
}

TEST_F(DocumentEditorTest, OpensAWorkOrderWithItsHeadingLinesAndStoredTotals) {
  EditorSeen seen;
  // At takes the address of the lambda and runs it later, from inside the editor. It has to be a
  // named variable that lives until the opening call returns; a temporary would be gone by then.
  auto look = [&] { seen = Look(); };
  At(&look, "Work Order");
  // Button 2 closes the form. It must be the last step queued, after the look, since the opening
  // call returns only when the form has closed.
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_EQ(seen.title, "Work Order");
  EXPECT_EQ(seen.width, 525);
  EXPECT_EQ(seen.height, 345);
  EXPECT_EQ(seen.numberCaption, "Job #");
  EXPECT_EQ(seen.description, ":  Service");
  EXPECT_TRUE(seen.hasRegoCaption);
  EXPECT_TRUE(seen.specificPart);
  EXPECT_TRUE(seen.notes);
  // Two stored lines and the blank row for adding more.
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(GetField(seen.rows[0], 2), "OF1");
  EXPECT_EQ(GetField(seen.rows[1], 8), "135.00");
  EXPECT_EQ(seen.rows[2], "");
  EXPECT_EQ(seen.selection, 0);
  EXPECT_TRUE(seen.editCurrent);
  // Nothing is recomputed at opening: the stored (empty) totals show.
  EXPECT_EQ(seen.totals, S + S + S + S + ":GST   $ " + S + S + S + ":Total   $ ");
  EXPECT_TRUE(messages.empty());  // no change, no question
  EXPECT_TRUE(RemoveNetworkLock("900001"));
}

TEST_F(DocumentEditorTest, AnInvoiceAndATaxAdjustmentFromTheClientListOpenReadOnly) {
  struct Case {
    std::string file, number, title;
  };
  // Both kinds use the narrower form, 445 wide against the work order's 525, with the header and
  // line commands off. Each pass queues its own look and close, and the trace names the kind that
  // failed.
  for (const Case& c : {Case{"1001.wsc", "100001", "Invoice"}, Case{"1002.wsc", "100002", "Tax Adjustment"}}) {
    SCOPED_TRACE(c.title);
    EditorSeen seen;
    auto look = [&] { seen = Look(); };
    At(&look, c.title);
    ut::Click(2, c.title);
    OpenDocumentInEditor(c.file, c.number, EditorEdit);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.width, 445);
    EXPECT_EQ(seen.numberCaption, "Invoice");
    EXPECT_FALSE(seen.editHeader);
    EXPECT_FALSE(seen.editCurrent);
    EXPECT_FALSE(seen.notes);
    ASSERT_EQ(seen.rows.size(), 1u);  // no blank row
    EXPECT_TRUE(messages.empty());
  }
}

// The whole script is queued before Run opens the editor. Row numbers mean the list as it stands
// when that step is reached, so adding, removing or moving a step changes which line the later
// rows refer to.
TEST_F(DocumentEditorTest, EveryLineCommandFromAnEmptyWorkOrderToATotalledOne) {
  NewWorkOrder();
  EditorSeen empty, afterInserts, afterHeader, afterEdit, end;
  auto lookEmpty = [&] { empty = Look(); };
  At(&lookEmpty, "Work Order");
  // The first argument is the chooser's row in code order: A1 is 0, B2 is 1, L1 is 2 and S1 is 3.
  // The blank row stays selected after an insert, so the items come out in the order they were
  // added.
  kit::InsertGlobalPart(0, "2");  // A1, two
  kit::InsertGlobalPart(2, "1");  // L1, labour, empty preset
  kit::InsertGlobalPart(3, "30 "); // S1, sublet cost
  auto lookInserts = [&] { afterInserts = Look(); };
  At(&lookInserts, "Work Order");
  // A part before the labour: line 2 selected.
  ut::PickRow(112, 1, "Work Order");
  kit::InsertGlobalPart(1, "1");  // B2, exempt
  // Discount 10 % and 11.00.
  ut::Click(120, "Work Order");
  ut::TypeText(104, "10");
  // The amount includes tax. Ten percent turns 200.00 taxed into 180.00 and 60.00 exempt into
  // 54.00; the 11.00 then takes 10.00 from the taxed part and 1.00 from its tax. That leaves
  // 170.00 + 17.00 tax + 54.00 = 241.00.
  ut::TypeText(105, "11 ");
  ut::Click(1);
  auto lookHeader = [&] { afterHeader = Look(); };
  At(&lookHeader, "Work Order");
  // Edit Current Part: the air filter's quantity to 3.
  ut::PickRow(112, 0, "Work Order");
  ut::Click(124, "Work Order");
  // Control 105 is the quantity here, but the discount amount in the header dialog above: an id
  // has its meaning only within its own dialog.
  ut::TypeText(105, "3");
  ut::Click(1);
  auto lookEdit = [&] { afterEdit = Look(); };
  At(&lookEdit, "Work Order");
  // Delete the labour.
  ut::PickRow(112, 2, "Work Order");
  ut::Click(126, "Work Order");
  auto lookEnd = [&] { end = Look(); };
  At(&lookEnd, "Work Order");
  ut::Click(2, "Work Order");
  // Answers are used up in the order the questions appear. The numbers are those of a Windows
  // message box: 1 OK, 2 Cancel, 6 Yes, 7 No.
  messageAnswers = {6, 6};  // Delete Part L1? Yes; Save Work Order? Yes
  Run();

  EXPECT_EQ(empty.rows, std::vector<std::string>{""});
  EXPECT_EQ(empty.selection, 0);
  EXPECT_FALSE(empty.editCurrent);
  EXPECT_FALSE(empty.specificPart);  // no vehicle
  EXPECT_FALSE(empty.hasRegoCaption);
  ASSERT_EQ(afterInserts.rows.size(), 4u);
  EXPECT_EQ(afterInserts.rows[0], kit::Fields({"p", "A1", "Air filter", "40.00", "ea", "2", "", "80.00"}));
  EXPECT_EQ(afterInserts.rows[1], kit::Fields({"l", "L1", "Labour [Tom]", "90.00", "hr", "1", "", "90.00"}));
  EXPECT_EQ(afterInserts.rows[2], kit::Fields({"s", "S1", "Wheel alignment", "30.00", "", "1", "", "30.00"}));
  // The blank row, pushed down from 0 to 3 by the three inserts.
  EXPECT_EQ(afterInserts.selection, 3);
  // 80.00 + 90.00 + 30.00 = 200.00, and 10 % tax on it is 20.00.
  EXPECT_EQ(afterInserts.totals, S + S + S + S + ":GST   $ 20.00" + S + S + S + ":Total   $ 220.00");
  ASSERT_EQ(afterHeader.rows.size(), 5u);
  EXPECT_EQ(GetField(afterHeader.rows[1], 2), "B2");
  EXPECT_EQ(GetField(afterHeader.rows[1], 7), "x");
  EXPECT_EQ(GetField(afterHeader.rows[2], 2), "L1");
  // 200.00 taxed and 60.00 exempt; 10 % off both, then 11.00 off the taxed part with its tax.
  EXPECT_EQ(afterHeader.totals,
            S + S + "Discount  10 % + $ 11.00" + S + S + ":GST   $ 17.00" + S + S + S + ":Total   $ 241.00");
  EXPECT_EQ(GetField(afterEdit.rows[0], 8), "120.00");
  ASSERT_EQ(end.rows.size(), 4u);
  EXPECT_EQ(GetField(end.rows[2], 2), "S1");
  // The selection keeps its index after the delete, so the sublet line that moved up into row 2 is
  // now selected.
  EXPECT_EQ(end.selection, 2);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Delete Part L1?");
  EXPECT_EQ(messages.back().text, "Save Work Order?");
  // Saved with its totals.
  std::string stored;
  // The client's file holds its other documents too, so the record is found by its kind letter and
  // its number.
  for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
    if (r[0] == 'o' && GetField(r, 2) == "900050") stored = r;
  ASSERT_FALSE(stored.empty());
  // EditDocument changes the caller's header as well; the stored record and that header must agree
  // in this field.
  EXPECT_EQ(GetField(stored, 5), GetField(header, 5));
  // Four rows were on show, but the blank one is not stored.
  EXPECT_EQ(DocumentLinesOf(stored).size(), 3u);
  EXPECT_FALSE(RemoveNetworkLock("900050") == false);
}

TEST_F(DocumentEditorTest, AClientChargedAtCostGetsCostPricesAndABlinkingBar) {
  std::vector<kit::ClientFile> clients = kit::StandardClients();
  // The flag has to be on file before NewWorkOrder runs, because that is where the client record
  // handed to the editor is read.
  clients[0].client.costParts = true;
  kit::WriteClientFile(clients[0]);
  NewWorkOrder();
  EditorSeen seen;
  kit::InsertGlobalPart(0, "1");  // A1 at cost 20.00
  kit::InsertGlobalPart(2, "1");  // labour keeps its rate
  auto look = [&] { seen = Look(); };
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {7};
  Run();
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(GetField(seen.rows[0], 4), "20.00");
  EXPECT_EQ(GetField(seen.rows[1], 4), "90.00");
  // 20.00 + 90.00 = 110.00, plus 11.00 tax. Only the total is searched for, since the "Cost Parts"
  // cell comes and goes between calls and would make a comparison of the whole bar depend on its
  // phase.
  EXPECT_NE(seen.totals.find(":Total   $ 121.00"), std::string::npos);
  EXPECT_EQ(messages.back().text, "Save Work Order?");
}

TEST_F(DocumentEditorTest, InUseQuestionNoLeavesItUnopened) {
  // The mark is set by this same process, which is enough for the editor to treat the order as
  // open elsewhere.
  ASSERT_TRUE(AddNetworkLock("900001"));  // another workstation has it open
  messageAnswers = {7};
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Work Order 900001 is currently in use. Continue anyway?");
  EXPECT_TRUE(ut::OpenDialogs().empty());
  // Yes takes the mark over and opens it.
  messages.clear();
  messageAnswers = {6};
  // Queued only now. The first opening shows no form, so a click queued before it would have found
  // nothing to close.
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  // The question comes up a second time, which shows that answering No left the mark in place.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(RemoveNetworkLock("900001"));
}

TEST_F(DocumentEditorTest, TallFormHasALongerListAndLowerTotals) {
  // Must be written before the editor opens, as it decides which height the form gets: 450 here
  // against 345 without it.
  WriteSetting("/scr", "x");
  EditorSeen seen;
  auto look = [&] { seen = Look(); };
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  EXPECT_EQ(seen.height, 450);
  EXPECT_EQ(seen.totalsY, 282);
  EXPECT_EQ(seen.listH, OwnerDrawListHeight(20));
}

namespace {
// A work order of client 1001 with the vehicle and n lines, stored, opened in the editor.
void StoreWorkOrder(int n) {
  std::vector<kit::ClientFile> clients = kit::StandardClients();
  kit::Document wo = clients[0].documents[0];
  wo.number = "900060";
  wo.lines.clear();
  const char* names[] = {"Oil filter", "Engine oil 5W-30", "Air filter", "Spark plug", "Wiper blade",
                         "Brake fluid", "Coolant", "Cabin filter", "Drive belt", "Globe H4"};
  // Line i gets the code C(i+1), the price 10.50 plus i and quantity 1, so C3 costs 12.50. The
  // names start again after ten lines.
  for (int i = 0; i < n; ++i)
    wo.lines.push_back(kit::Line("p", "C" + std::to_string(i + 1), std::to_string(10 + i) + ".50", "1", i == 6,
                                 names[i % 10]));
  clients[0].documents.push_back(wo);
  kit::WriteClientFile(clients[0]);
}

// The blank row gives an empty code, which is why the expected lists end in "".
std::vector<std::string> Codes(const std::vector<std::string>& rows) {
  std::vector<std::string> codes;
  for (const std::string& r : rows) codes.push_back(GetField(r, 2));
  return codes;
}
}  // namespace

TEST_F(DocumentEditorTest, CtrlClickMovesTheSelectedLineBeforeTheRowClicked) {
  StoreWorkOrder(4);
  std::vector<std::vector<std::string>> seen;
  auto look = [&] { seen.push_back(Codes(Look().rows)); };
  ut::PickRow(112, 0, "Work Order");
  // Placing C1 before its own neighbour would leave it where it is. The click still selects row 1,
  // and the next step relies on that to move C2.
  ut::CtrlClickRow(112, 1, "Work Order");  // the row just below: nothing moves
  At(&look, "Work Order");
  ut::CtrlClickRow(112, 3, "Work Order");  // C2 (selected now) before C4
  At(&look, "Work Order");
  ut::PickRow(112, 0, "Work Order");
  // The list is C1 C3 C2 C4 at this point. The blank row counts as a target like the others, so C1
  // lands before it and after C4.
  ut::CtrlClickRow(112, 4, "Work Order");  // the blank row: C1 to the end
  At(&look, "Work Order");
  ut::PickRow(112, 2, "Work Order");
  ut::PickRow(112, 0, "Work Order");  // without Ctrl only the selection moves
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  // One answer is enough: the moves together raise a single question at closing.
  messageAnswers = {7};
  OpenDocumentInEditor("1001.wsc", "900060", EditorEdit);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"C1", "C2", "C3", "C4", ""}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"C1", "C3", "C2", "C4", ""}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"C3", "C2", "C4", "C1", ""}));
  EXPECT_EQ(seen[3], seen[2]);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save changes to Work Order?");
}

TEST_F(DocumentEditorTest, PictureOfTheEditorWithTenLines) {
  StoreWorkOrder(10);
  const std::string png = ::testing::TempDir() + "doceditor_ten_lines.png";
  // A picture left by an earlier run would otherwise satisfy the size check even if nothing was
  // saved now.
  std::remove(png.c_str());
  bool saved = false;
  auto shoot = [&] { saved = ut::SaveWindowPng(ut::OpenDialogs().back().hwnd, png); };
  // A change first, so the totals are recomputed and shown.
  ut::PickRow(112, 9, "Work Order");
  ut::Click(124, "Work Order");
  ut::TypeText(105, "2");
  ut::Click(1);
  At(&shoot, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {7};
  OpenDocumentInEditor("1001.wsc", "900060", EditorEdit);
  EXPECT_TRUE(saved);
  // Shows only that a picture of some substance was written; what it looks like is left to a
  // person.
  EXPECT_GT(plat::FileSize(png), 1000);
}

TEST_F(DocumentEditorTest, AKitGoesInBeforeTheSelectedRowWithItsNotesAndMissingCodes) {
  StoreWorkOrder(2);
  // The first segment holds the kit's code and name, the second its notes with S between the
  // lines, and each further segment one item with kind, code and quantity. GONE is not in the
  // catalogue that SetUp wrote.
  WriteRecords("Kit.wsd", {"" + S + "SVC" + S + "Service kit" + G + "Kit note" + S + "Second line" + G + "p" + S +
                           "A1" + S + "2" + G + "p" + S + "GONE" + S + "1"});
  EditorSeen seen;
  std::string comments;
  auto look = [&] {
    seen = Look();
    comments = ut::FindControl(ut::OpenDialogs().back(), 114)->text;
  };
  // Row 1 is C2. The two kit items go in above it and the selection stays with C2, which therefore
  // ends at index 3.
  ut::PickRow(112, 1, "Work Order");
  ut::Click(127, "Work Order");
  ut::PickRow(103, 0);
  ut::Click(1);
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {1, 7};  // the warning; Save changes? No
  OpenDocumentInEditor("1001.wsc", "900060", EditorEdit);
  EXPECT_EQ(Codes(seen.rows), (std::vector<std::string>{"C1", "A1", "GONE", "C2", ""}));
  EXPECT_EQ(GetField(seen.rows[1], 8), "80.00");
  // A code that is not found still gets a row, with nothing but its kind and code, so the user can
  // see what is missing.
  EXPECT_EQ(seen.rows[2], "p" + S + "GONE");
  EXPECT_EQ(seen.selection, 3);
  EXPECT_NE(comments.find("Kit note\r\nSecond line"), std::string::npos);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The following codes were not found" + S + "   GONE");
  EXPECT_EQ(messages[0].title, "Warning");
}

TEST_F(DocumentEditorTest, EditLibraryPartAsksOnlyWhenTheCatalogueEntryDiffers) {
  std::vector<kit::ClientFile> clients = kit::StandardClients();
  kit::Document wo = clients[0].documents[0];
  wo.number = "900061";
  // Stored lines carry no line total in field 8; the editor works it out. B2 matches its catalogue
  // entry in price and exempt mark, while A1 is stored at 35.00 against 40.00 in the catalogue.
  wo.lines = {kit::Fields({"p", "B2", "Brake pads", "60.00", "set", "1", "x"}),
              kit::Fields({"p", "A1", "Air filter", "35.00", "ea", "2"})};
  clients[0].documents.push_back(wo);
  kit::WriteClientFile(clients[0]);
  EditorSeen seen;
  auto look = [&] { seen = Look(); };
  ut::PickRow(112, 0, "Work Order");
  ut::Click(125, "Work Order");
  ut::Click(1);  // the part dialog's OK: the entry as it is
  ut::PickRow(112, 1, "Work Order");
  ut::Click(125, "Work Order");
  ut::Click(1);
  ut::TypeText(101, "3");  // Update Invoice entry? Yes, then the quantity
  ut::Click(1);
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {6, 7};
  OpenDocumentInEditor("1001.wsc", "900061", EditorEdit);
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(seen.rows[0], kit::Fields({"p", "B2", "Brake pads", "60.00", "set", "1", "x", "60.00"}));
  // Yes brings in the catalogue's price, and the quantity typed afterwards gives 3 x 40.00 =
  // 120.00.
  EXPECT_EQ(seen.rows[1], kit::Fields({"p", "A1", "Air filter", "40.00", "ea", "3", "", "120.00"}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Update Invoice entry?");
  EXPECT_EQ(messages[1].text, "Save changes to Work Order?");
}

TEST_F(DocumentEditorTest, TextEntriesGoIntoTheCommentsOnlyFromTheCommentsBox) {
  WriteRecords("Txtlib.wsd", {"" + S + "T1" + S + "Road test" + G + "Road tested, no faults"});
  NewWorkOrder();
  EditorSeen before;
  bool globalTextInComments = false;
  std::string comments;
  auto lookBefore = [&] { before = Look(); };
  auto lookAfter = [&] {
    const ut::DialogInfo d = ut::OpenDialogs().back();
    comments = ut::FindControl(d, 114)->text;
    globalTextInComments = ut::FindControl(d, 132)->enabled;
  };
  At(&lookBefore, "Work Order");
  // The text commands depend on where the focus is. Without this step 132 would still be greyed,
  // as lookBefore finds it.
  ut::Focus(114, "Work Order");
  ut::Click(132, "Work Order");
  ut::PickRow(103, 0);
  ut::Click(1);
  At(&lookAfter, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {7};
  Run();
  // From the list the text commands are greyed; Toggle Case wants a letter in the comments.
  EXPECT_FALSE(before.globalText);
  EXPECT_FALSE(before.toggleCase);
  EXPECT_EQ(comments, "Road tested, no faults");
  EXPECT_TRUE(globalTextInComments);
  // The comments come back through the caller's string even though the save was answered with No;
  // declining keeps them out of the file, not out of notes.
  EXPECT_EQ(notes, "Road tested, no faults");
  EXPECT_EQ(messages.back().text, "Save Work Order?");
}

TEST_F(DocumentEditorTest, DoubleClicksOnTheHeadingShowTheClientAndTheHeader) {
  std::vector<std::string> titles;
  auto look = [&] { titles.push_back(ut::OpenDialogs().back().title); };
  // The place in the heading decides what opens: the client at the left, the header dialog at the
  // right.
  ut::DoubleClickDialog(100, 30, "Work Order");
  At(&look);
  ut::PressKey(plat::VK_ESCAPE);
  ut::DoubleClickDialog(500, 30, "Work Order");
  At(&look);
  // The header dialog has the same title as the editor, so this click names none. It has to close
  // the header dialog before the next double click can reach the editor.
  ut::Click(2);
  ut::DoubleClickDialog(500, 200, "Work Order");  // below the heading: nothing
  At(&look);
  ut::Click(2, "Work Order");
  OpenDocumentInEditor("1001.wsc", "900001", EditorEdit);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "Client");      // the client, view only
  EXPECT_EQ(titles[1], "Work Order");  // the header dialog is titled by the kind
  EXPECT_EQ(titles[2], "Work Order");
  EXPECT_EQ(ut::OpenDialogs().size(), 0u);
}

TEST_F(DocumentEditorTest, MakeKitOffersTheLinesAndCommentsAndToggleCaseChangesTheComments) {
  StoreWorkOrder(2);
  std::string model;
  std::vector<std::string> rows;
  std::string kitNotes, comments;
  auto lookKit = [&] {
    const ut::DialogInfo d = ut::OpenDialogs().back();
    model = ut::FindControl(d, 101)->text;
    rows = ut::FindControl(d, 112)->items;
    kitNotes = ut::FindControl(d, 113)->text;
  };
  auto lookComments = [&] { comments = ut::FindControl(ut::OpenDialogs().back(), 114)->text; };
  ut::Click(129, "Work Order");
  At(&lookKit, "Edit Kit");
  ut::Click(143, "Edit Kit");
  // Toggle Case needs the focus in the comments, and the Edit Kit dialog must be closed before the
  // editor can take it.
  ut::Focus(114, "Work Order");
  ut::Click(134, "Work Order");
  At(&lookComments, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {7};
  OpenDocumentInEditor("1001.wsc", "900060", EditorEdit);
  EXPECT_EQ(model, "COROLLA");
  ASSERT_EQ(rows.size(), 3u);
  // A kit line keeps kind, code, name and quantity; the price is dropped.
  EXPECT_EQ(rows[0], "p" + S + "C1" + S + "Oil filter" + S + "1");
  EXPECT_EQ(rows[1], "p" + S + "C2" + S + "Engine oil 5W-30" + S + "1");
  EXPECT_EQ(kitNotes, "Check brakes\r\nRotate tyres");
  EXPECT_EQ(comments, "CHECK BRAKES\r\nROTATE TYRES");
  // Leaving Edit Kit through 143 asks nothing. The one question is about the comments changed by
  // Toggle Case.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save changes to Work Order?");
}

TEST_F(DocumentEditorTest, AnInvoiceTakesNoTypingInItsComments) {
  std::string comments;
  auto look = [&] { comments = ut::FindControl(ut::OpenDialogs().back(), 114)->text; };
  ut::TypeText(114, "x", "Invoice");
  At(&look, "Invoice");
  ut::Click(2, "Invoice");
  OpenDocumentInEditor("1001.wsc", "100001", EditorEdit);
  EXPECT_EQ(comments, "");
  // The typed letter is dropped and does not count as a change, so closing asks nothing.
  EXPECT_TRUE(messages.empty());
}
