// The Docket menu's commands reach the docket window and Load Docket through the dispatcher, the
// Ledger menu's tax report and the Workshop menu's reports their features.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/print.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// Sends menu commands by id through DispatchMenuCommand, after queuing the input their dialogs
// will need in the order they open. Set-up names the PDF printer and writes a single part at 5.00,
// which the sale and the return both pick. The docket test depends on its order: 901 and 903 write
// the two dockets that 902 then lists. The PDF directory is global and is cleared again in
// tear-down.
class DocketCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prd", plat::PdfPrinterName);
    WriteRecords("Parts.wsd", {"p" + S + "OF1" + S + "Oil filter" + S + "5.00"});
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }
};

}  // namespace

TEST_F(DocketCommandsTest, EveryCommandHasItsHandler) {
  for (const CommandEntry& e : CommandTable()) {
    bool ours = (e.id >= 901 && e.id <= 904) || e.id == 804 || e.id == 805 || e.id == 814;
    if (e.kind != Item || !ours) continue;
    // This stops the test on a null handler before it is looked up or printed as text.
    ASSERT_NE(e.handler, nullptr) << e.id;
    EXPECT_NE(FindCommandHandler(e.handler), nullptr) << e.id << " " << e.handler;
  }
}

TEST_F(DocketCommandsTest, ASaleAndAReturnThroughTheMenuThenLoadDocket) {
  // 901: a sale of one filter paid with a ten; 903: the same filter brought back.
  ut::PickRow(103, 0, "Select Part");
  ut::Click(1, "Select Part");
  ut::Click(1, "Part Quantity");
  // The part list is still to be closed after a quantity is accepted, so 2 ends the picking.
  ut::Click(2, "Select Part");
  // The amount is typed in cents: "1000" is stored as 10.00.
  ut::TypeText(114, "1000", "New Docket");
  ut::Click(125, "New Docket");
  DispatchMenuCommand(901);
  ut::PickRow(103, 0, "Select Part");
  ut::Click(1, "Select Part");
  ut::Click(1, "Part Quantity");
  ut::Click(2, "Select Part");
  ut::Click(125, "Cash Return");
  DispatchMenuCommand(903);
  std::vector<std::string> dockets = ReadRecords("Docket.wsd");
  ASSERT_EQ(dockets.size(), 2u);
  // Two fields are joined to check them together: "D1" with "10.00" for the sale, and "D2" with
  // "q" for the return.
  EXPECT_EQ(GetField(dockets[0], 3) + GetField(dockets[0], 5), "D110.00");
  EXPECT_EQ(GetField(dockets[1], 3) + GetField(dockets[1], 5), "D2q");

  // 902: the list, then the view of the return.
  std::string title;
  // Runs while the dialog is open. It holds title by reference and is queued by address, so both
  // must live until the dispatch returns.
  auto see = [&] { title = ut::OpenDialogs().back().title; };
  // Row 1, counted from 0, is the second docket, the return.
  ut::PickRow(103, 1, "Select Docket");
  ut::Click(1, "Select Docket");
  At(&see, "View Cash Return");
  ut::Click(143, "View Cash Return");
  DispatchMenuCommand(902);
  EXPECT_EQ(title, "View Cash Return");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DocketCommandsTest, TheLedgerMenusTaxReportOpensTheSummary) {
  const CommandEntry* e = FindCommand(535);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(FindCommandHandler(e->handler), nullptr);
  WriteSetting("/prn", plat::PdfPrinterName);
  std::string title;
  auto see = [&] { title = ut::OpenDialogs().back().title; };
  ut::Click(1, "Date Range - GST Report");
  At(&see, "GST Report");
  // Closes the report; without it the dispatch below would not come back.
  ut::Click(2, "GST Report");
  DispatchMenuCommand(535);
  EXPECT_EQ(title, "GST Report");
}
