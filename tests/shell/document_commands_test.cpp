// The Invoice menu's commands that open documents reach the document editor through the
// dispatcher, with the fixed arguments of the command table.
#include <gtest/gtest.h>

#include "clients/clienthooks.h"
#include "core/dates.h"
#include "core/datafile.h"
#include "core/inuse.h"
#include "core/record.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/featurehooks.h"
#include "documents/editorhooks.h"
#include "support/doceditor_actions.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Runs the Invoice menu's commands on the kit's standard client data and checks what opened, what
// was asked and what was written to 1001.wsc. Picks, clicks and message answers are queued first,
// because a dispatch returns after its dialogs have closed; lambdas queued with At copy what the
// editor shows in the meantime. Set-up clears the messages after writing the data, so that a test
// counts just its own. The payment test also installs the feature hooks and must take them out
// again.
class DocumentCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    kit::WriteStandardData();
    messages.clear();
    messageAnswers.clear();
  }
};

// Plain copies of what the editor showed, still valid after its window is gone.
struct Window {
  std::string title;
  int width = 0;
  size_t rows = 0;
};

}  // namespace

TEST_F(DocumentCommandsTest, EveryCommandHasItsHandler) {
  for (int id : {301, 302, 303, 306, 309, 310, 311, 312, 313}) {
    // Without this flag an id absent from the table would pass unnoticed, since the inner loop
    // would skip every entry.
    bool found = false;
    for (const CommandEntry& e : CommandTable()) {
      if (e.kind != Item || e.id != id) continue;
      found = true;
      ASSERT_NE(e.handler, nullptr) << id;
      EXPECT_NE(FindCommandHandler(e.handler), nullptr) << id << " " << e.handler;
    }
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(DocumentCommandsTest, LoadCommandsOpenTheEditorInTheirForms) {
  struct Case {
    int command;
    const char* finder;
    const char* editor;
    int width;
    size_t rows;  // lines, and the blank row while editable
  };
  // The work order has two lines and the blank row, the quote one line and the blank row. The tax
  // adjustment opens view-only, so it is narrower and shows its single line alone.
  const Case cases[] = {{303, "Load Work Order", "Work Order", 525, 3},
                        {313, "Load Quote", "Quote", 525, 2},
                        {310, "Load Tax Adjustment", "Tax Adjustment", 445, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finder);
    Window seen;
    auto look = [&] {
      const ut::DialogInfo d = ut::OpenDialogs().back();
      seen.title = d.title;
      seen.width = d.width;
      seen.rows = ut::FindControl(d, 112)->items.size();
    };
    ut::PickRow(103, 0, c.finder);
    ut::Click(1, c.finder);
    At(&look, c.editor);
    ut::Click(2, c.editor);
    DispatchMenuCommand(c.command);
    EXPECT_EQ(seen.title, c.editor);
    EXPECT_EQ(seen.width, c.width);
    EXPECT_EQ(seen.rows, c.rows);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentCommandsTest, NewWorkOrderForAClientAsksToSaveItAtQuit) {
  std::string editor;
  auto look = [&] { editor = ut::OpenDialogs().back().title; };
  ut::PickRow(103, 1, "Select Client for New Work Order");  // Smith
  ut::Click(1, "Select Client for New Work Order");
  // No title is given here: the text and the click go to the header dialog that follows the client
  // list.
  ut::TypeText(102, "Brake noise");
  ut::Click(1);  // the new work order's header
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  // 6 is Yes to the question asked when the editor is left.
  messageAnswers = {6};
  DispatchMenuCommand(301);
  EXPECT_EQ(editor, "Work Order");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save Work Order?");
  // Counted rather than just found, so that saving the work order twice would fail too.
  int workOrders = 0;
  for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
    if (r[0] == 'o' && GetField(r, 4) == "Brake noise") ++workOrders;
  EXPECT_EQ(workOrders, 1);
}

TEST_F(DocumentCommandsTest, ANewWorkOrderBecomesAPaidInvoiceThroughTheMenus) {
  // Connects the editor to the payment dialog that follows when the finished invoice is closed.
  InstallFeatureHooks();
  // The part sells at 40.00 and has 5 in stock, held in the record's second segment.
  WriteRecords("Parts.wsd", {kit::Fields({"p", "A1", "Air filter", "40.00", "ea", "", "20.00"}) + G + "5"});
  std::string title, balance;
  auto lookPayment = [&] {
    const ut::DialogInfo d = ut::OpenDialogs().back();
    title = d.title;
    // rfind from position 0 tests whether the text starts with these words.
    for (const ut::ControlInfo& c : d.controls)
      if (c.text.rfind("Outstanding Balance", 0) == 0) balance = c.text;
  };
  ut::PickRow(103, 1, "Select Client for New Work Order");  // Smith
  ut::Click(1, "Select Client for New Work Order");
  ut::Click(1);  // the header, dated today
  kit::InsertGlobalPart(0, "1");
  // Finalising turns the window's title from "Work Order" into "Invoice", so the next click must
  // be addressed to the new title.
  ut::Click(150, "Work Order");  // Finalise
  ut::Click(2, "Invoice");       // Quit: the payment for the invoice
  At(&lookPayment, "John Smith");
  ut::TypeText(101, "46.00", "John Smith");
  ut::TypeText(102, "Cash", "John Smith");
  ut::Click(111, "John Smith");  // no receipt
  ut::Click(1, "John Smith");
  messageAnswers = {6, 1};  // Finalise this Invoice? Yes; Invoice Finalised
  DispatchMenuCommand(301);
  // Empty hooks replace the installed ones before the first ASSERT, because a failing ASSERT
  // leaves the test at once and would pass the hooks on to later tests.
  SetDocumentEditorHooks(DocumentEditorHooks());
  SetClientFeatureHooks(ClientFeatureHooks());

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "Invoice Finalised - Number 100003");
  EXPECT_EQ(title, "John Smith");
  // The balance with the new invoice of 46.00 beside the one of 110.00 already owed.
  EXPECT_NE(balance.find("$ 156.00"), std::string::npos) << balance;
  std::string invoice, payment;
  // If several payments are in the file, the last one is kept for the checks.
  for (const std::string& r : kit::ReadRecordFile("1001.wsc")) {
    if (r[0] == 'i' && GetField(r, 2) == "100003") invoice = r;
    if (r[0] == 'p') payment = r;
  }
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(GetField(invoice, 5), "46.00");
  // The record's letter and its date share the first field.
  EXPECT_EQ(GetField(payment, 1), "p" + TodayYmd());
  EXPECT_EQ(GetField(payment, 2), "Cash");
  EXPECT_EQ(GetField(payment, 7), "46.00");
  // One of the 5 filters was sold, which leaves 4.
  for (const std::string& r : ReadRecords("Parts.wsd")) EXPECT_EQ(GetSegment(r, 2), "4");
}
