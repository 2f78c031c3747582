// The inventory window (its price modes, search, edits), the stock report, and restocking: the
// menu's list, its window and print, and the notice after a document's stock movement.
#include "documents/inventory.h"

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/restocking.h"
#include "documents/stock.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "platform/window.h"
#include "support/pdftext.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

// A part with its stock segment ("" for none).
std::string Part(const std::string& model, const std::string& code, const std::string& price, const std::string& cost,
                 const std::string& stock, bool exempt = false, const std::string& location = "") {
  // The location has no field of its own: it sits in the notes field behind a 0x85 character.
  std::string notes = location.empty() ? "" : "notes" + std::string(1, '\x85') + location;
  std::string r = model + S + code + S + "Desc " + code + S + price + S + "ea" + S + notes + S + cost +
                  (exempt ? S + "x" : "");
  // Stock is a second segment of the record. Without it the item is in the catalogue but not
  // stocked, which differs from a stock of "0".
  return stock.empty() ? r : r + G + stock;
}

// Fixture for windows that hold the caller until they are closed. A test therefore queues its
// clicks, typing and snapshots first and then calls the function that opens the window; the steps
// run in the order they were queued.
class InventoryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    // The tax settings are written before LoadTaxLabels runs. One rate of 10 percent applies from
    // the given date, so a list price of 10.00 is 11.00 retail throughout these tests.
    WriteSetting("gst", "20000701,10");
    LoadTaxLabels();
  }
  void TearDown() override {
    // The output directory outlives a test, so it is reset here and the next test does not print
    // into this one's folder.
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }
  // Needed before anything is printed in a test, so that the output becomes a PDF whose text can
  // be read back.
  void UsePdfPrinter() {
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
  }
  // Reads the parts file and not the window, so it shows what was really saved. "" means the item
  // exists without stock, "(none)" that the item itself is missing.
  std::string StockOf(const std::string& code) {
    for (const std::string& r : ReadRecords("Parts.wsd"))
      if (GetField(r, 2) == code) return GetSegment(r, 2);
    return "(none)";
  }
};

// Separator rows are kept: a bare separator gives "" and the widget heading gives its text.
std::vector<std::string> Codes(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& r : rows) out.push_back(GetField(r, 2));
  return out;
}

// A copy of what the window showed, since the window is gone by the time the test compares.
struct WindowSeen {
  std::string title, header, totals;
  std::vector<std::string> rows;
  int selection = -1, top = -1;
  // A control that the window lacks adds no entry, so positions match the list of ids only where
  // all of those controls exist.
  std::vector<int> enabled;  // of 124, 126, 127, 148
  int focus = 0;
};
// Global because the queued steps capture nothing and have no other way to hand back a result.
WindowSeen g_seen;
void SeeWindow() {
  // The last open dialog is the innermost, which matters when the inventory is opened from the
  // restocking window.
  const ut::DialogInfo d = ut::OpenDialogs().back();
  g_seen = WindowSeen();
  g_seen.title = d.title;
  // The two windows number their controls differently: 103 is the list in the inventory but the
  // totals line in restocking, so the title decides which ids are read.
  int listId = d.title == "Restocking" ? 102 : 103;
  const ut::ControlInfo* list = ut::FindControl(d, listId);
  g_seen.rows = list->items;
  g_seen.selection = list->selection;
  g_seen.top = plat::ListGetTopIndex(list->hwnd);
  int headerId = listId == 103 ? 111 : 101, totalsId = listId == 103 ? 113 : 103;
  g_seen.header = HeaderLabelText(ut::FindControl(d, headerId)->hwnd);
  g_seen.totals = HeaderLabelText(ut::FindControl(d, totalsId)->hwnd);
  for (int id : {124, 126, 127, 148, 112})
    if (const ut::ControlInfo* c = ut::FindControl(d, id)) g_seen.enabled.push_back(c->enabled ? 1 : 0);
  for (const ut::ControlInfo& c : d.controls)
    if (c.focused) g_seen.focus = c.id;
}
// A named object with static lifetime, because At is given its address and uses it later, when the
// queue runs.
auto g_see = [] { SeeWindow(); };
// Grows with each g_keep step, so a test that counts snapshots must clear it first.
std::vector<WindowSeen> g_seens;
auto g_keep = [] {
  SeeWindow();
  g_seens.push_back(g_seen);
};

}  // namespace

TEST_F(InventoryTest, RowsPricesAndTheSort) {
  // The stock segment holds quantity, minimum and maximum, so B2 has 3 on hand, a minimum of 1 and
  // a maximum of 9.
  WriteRecords("Parts.wsd", {Part("p", "B2", "10.00", "6.00", "3" + S + "1" + S + "9", false, "Bay 4"),
                             Part("COROLLA", "A1", "20.00", "12.00", "2"), Part("p", "NS", "5.00", "1.00", ""),
                             Part("p", "X9", "10.00", "5.00", "1.5", true), Part("w", "A0", "1.00", "0.50", "4")});
  std::vector<std::string> rows;
  LoadInventoryList(rows, InventoryRetail);
  // The unstocked item is not listed; without widget separation a widget sorts by its code.
  EXPECT_EQ(Codes(rows), (std::vector<std::string>{"A0", "A1", "B2", "X9"}));
  // 10.00 plus 10 percent is 11.00, and three of them make 33.00. The second segment keeps the
  // retail, list and cost prices, so the price column can be switched without reading the parts
  // file again.
  EXPECT_EQ(rows[2], "p" + S + "B2" + S + "Desc B2" + S + "Bay 4" + S + "11.00" + S + "ea" + S + "3" + S + "1" + S +
                         "9" + S + "33.00" + G + "11.00" + S + "10.00" + S + "6.00");
  // An exempt item's retail price is its list price.
  EXPECT_EQ(GetField(rows[3], InvPrice), "10.00");
  // 1.5 on hand at 10.00, with no tax added.
  EXPECT_EQ(GetField(rows[3], InvTotal), "15.00");
  // Loading replaces the rows already in the list, so B2 is still at index 2; its total is now 3
  // times 6.00.
  LoadInventoryList(rows, InventoryCost);
  EXPECT_EQ(GetField(rows[2], InvPrice), "6.00");
  EXPECT_EQ(GetField(rows[2], InvTotal), "18.00");
  // Back to retail: the tax-inclusive price fixed at loading.
  SetInventoryPriceColumn(rows[2], InventoryRetail);
  EXPECT_EQ(GetField(rows[2], InvTotal), "33.00");
  SetInventoryPriceColumn(rows[2], InventoryList);
  EXPECT_EQ(GetField(rows[2], InvPrice), "10.00");

  // The result counts from 1, and 0 means not found. Case and blanks are ignored, but the model
  // must match as well: A1 exists under COROLLA only, so the next search finds nothing.
  EXPECT_EQ(FindInventoryItem(rows, "corolla" + S + " a 1"), 2);
  EXPECT_EQ(FindInventoryItem(rows, "p" + S + "A1"), 0);

  // Widgets last behind the separator, unless the list begins with one.
  SortInventoryList(rows, true);
  // Four items plus three separator rows. A0, first in the plain sort, now comes last.
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[3], S);
  EXPECT_EQ(rows[4], S + " -----  WIDGETS  -----");
  EXPECT_EQ(rows[5], S);
  EXPECT_EQ(GetField(rows[6], 2), "A0");
  std::vector<std::string> widgets = {"w" + S + "W2", "w" + S + "W1"};
  SortInventoryList(widgets, true);
  EXPECT_EQ(widgets, (std::vector<std::string>{"w" + S + "W1", "w" + S + "W2"}));
}

TEST_F(InventoryTest, RestockingListsWhatIsAtOrBelowItsMinimum) {
  // An item is due when its quantity is at or below its minimum, and a missing minimum counts as
  // 0. So ZERO is due and ONE is not, FULL is due with -1 against 0, and NS is left out because it
  // has no stock segment.
  WriteRecords("Parts.wsd",
               {Part("p", "ZERO", "1.00", "2.00", "0"), Part("p", "ONE", "1.00", "2.00", "1"),
                Part("p", "ATMIN", "1.00", "2.50", "3" + S + "3" + S + "10"), Part("p", "NOMAX", "1.00", "2.00", "1" + S + "2"),
                Part("p", "ABOVE", "1.00", "2.00", "5" + S + "2" + S + "9"), Part("w", "WID", "1.00", "1.00", "0"),
                Part("p", "FULL", "1.00", "2.00", "-1" + S + "0" + S + "-1"), Part("p", "NS", "1.00", "1.00", "")});
  std::vector<std::string> list;
  BuildRestockingList("", list);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"ATMIN", "FULL", "NOMAX", "ZERO", "", " -----  WIDGETS  -----", "", "WID"}));
  // The order fills up to the maximum: 10 - 3 = 7, and 7 times the cost of 2.50 is 17.50. The
  // order text starts with a blank.
  EXPECT_EQ(list[0], "p" + S + "ATMIN" + S + "Desc ATMIN" + S + S + "2.50" + S + "ea" + S + "3" + S + " 7" + S + "17.50");
  // A maximum equal to the quantity orders nothing; without a maximum nothing is proposed.
  EXPECT_EQ(GetField(list[1], RestockOrder), "");
  EXPECT_EQ(GetField(list[1], RestockTotal), "");
  EXPECT_EQ(GetField(list[2], RestockOrder), "");

  // The filter holds whole keys: "p" 0x86 "ATMI" is not "p" 0x86 "ATMIN".
  struct Case {
    // Each key is model, S and code, led by G. The filter only narrows the list: ABOVE is named in
    // the first case but still left out, as it is not due. Case counts, so "atmin" finds nothing.
    // A list that starts with a widget gets no separator rows.
    std::string filter;
    std::vector<std::string> codes;
  } cases[] = {
      {G + "p" + S + "ATMINX" + G + "p" + S + "ABOVE", {}},
      {G + "p" + S + "ATMI" + G + "p" + S + "ZERO", {"ZERO"}},
      {G + "p" + S + "ATMIN", {"ATMIN"}},
      {G + "p" + S + "atmin", {}},
      {G + "w" + S + "WID" + G + "p" + S + "ONE", {"WID"}},
  };
  for (const Case& c : cases) {
    BuildRestockingList(c.filter, list);
    EXPECT_EQ(Codes(list), c.codes) << c.filter;
  }
  // A key must end at the next G or at the end of the filter; otherwise AB would be found inside
  // ABC, as the next check guards against.
  EXPECT_TRUE(RestockingFilterHolds(G + "p" + S + "AB" + G + "p" + S + "C", "p" + S + "AB"));
  EXPECT_FALSE(RestockingFilterHolds(G + "p" + S + "ABC", "p" + S + "AB"));
  // Empty lines are skipped, and only model and code are taken from a longer line.
  EXPECT_EQ(RestockingFilterOf({"", "p" + S + "A" + S + "x", "M" + S + "B"}), G + "p" + S + "A" + G + "M" + S + "B");
}

TEST_F(InventoryTest, RestockingFromTheMenuPrintsAndSaysWhenNothingIsDue) {
  WriteRecords("Parts.wsd", {Part("p", "ABOVE", "1.00", "2.00", "5" + S + "2" + S + "9")});
  // An empty filter looks at the whole parts file.
  ShowRestocking("");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "No restocking required");

  UsePdfPrinter();
  WriteRecords("Parts.wsd", {Part("p", "ATMIN", "1.00", "2.50", "3" + S + "3" + S + "10"),
                             Part("p", "ZERO", "1.00", "2.00", "0" + S + S + "4"),
                             Part("p", "ABOVE", "1.00", "2.00", "5" + S + "2" + S + "9")});
  // Queued before ShowRestocking is called: take the snapshot, print with 111, close with 2.
  // Without the closing step the call would not return.
  At(&g_see, "Restocking");
  ut::Click(111, "Restocking");
  ut::Click(2, "Restocking");
  ShowRestocking("");
  EXPECT_EQ(Codes(g_seen.rows), (std::vector<std::string>{"ATMIN", "ZERO"}));
  // ATMIN orders 7 for 17.50 and ZERO orders 4 for 8.00, together 25.50. The eight separators move
  // the text to the ninth column, under the totals.
  EXPECT_EQ(g_seen.totals, std::string(8, '\x86') + ":Total   $ 25.50");
  EXPECT_EQ(g_seen.header,
            "Model" + S + "Code" + S + "Description" + S + S + "Cost" + S + "Per" + S + "Qty" + S + "Order" + S + "Total");
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = PageText(pdf, 1);
  for (const char* expected : {"RESTOCKING", "Code", "Description", "Order", "ATMIN", "Desc ZERO", "17.50", "8.00",
                               "Total $ 25.50"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // Still the one message from the first call, so listing and printing told the user nothing.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(InventoryTest, TheNoticeAfterADocumentListsJustItsItems) {
  WriteRecords("Parts.wsd", {Part("p", "AB", "1.00", "2.00", "3" + S + "2" + S + "10"),
                             Part("p", "ABC", "1.00", "2.00", "1" + S + "2" + S + "10"),
                             Part("p", "LOW", "1.00", "2.00", "0" + S + "2" + S + "10")});
  // Builds a document line with the quantity in its sixth field; the calls below put an empty slot
  // 0 before it.
  auto line = [](const std::string& code, const std::string& qty) {
    return "p" + S + code + S + "d" + S + "1.00" + S + "ea" + S + qty;
  };
  // Nothing sold reaches its minimum: no window.
  EXPECT_EQ(UpdateStockFromDocument({"", line("ABC", "-5")}, {}, "i"), StockWritten);
  // Selling -5 is a return: 1 - (-5) = 6. Minimum and maximum stay as they were.
  EXPECT_EQ(StockOf("ABC"), "6" + S + "2" + S + "10");
  // AB falls to its minimum; ABC and LOW, low as they are, were not on the document.
  At(&g_see, "Restocking");
  ut::Click(2, "Restocking");
  // 3 - 1 = 2, which equals the minimum and so is already due.
  EXPECT_EQ(UpdateStockFromDocument({"", line("AB", "1")}, {}, "i"), StockWritten);
  EXPECT_EQ(Codes(g_seen.rows), std::vector<std::string>{"AB"});
  EXPECT_EQ(g_seen.title, "Restocking");
  // A line under a key that differs in case moves the stock but is not named.
  EXPECT_EQ(UpdateStockFromDocument({"", line("ab", "1")}, {}, "i"), StockWritten);
  // Stock is found without regard to case, so AB drops from 2 to 1. The restocking filter does
  // compare case, which is why no notice appears.
  EXPECT_EQ(StockOf("AB"), "1" + S + "2" + S + "10");
  // A document without lines shows nothing.
  EXPECT_EQ(UpdateStockFromDocument({""}, {}, "i"), StockWritten);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InventoryTest, TheWindowSearchesSwitchesPricesAndPrints) {
  UsePdfPrinter();
  // Quantities and prices are chosen so that the retail and cost totals differ, which shows the
  // mode in use.
  WriteRecords("Parts.wsd", {Part("p", "OF 12", "10.00", "6.00", "2" + S + "1" + S + "9"),
                             Part("p", "AF1", "20.00", "12.00", "1"), Part("p", "OG5", "5.00", "2.00", "4"),
                             Part("COROLLA", "of3", "1.00", "0.50", "10")});
  g_seens.clear();
  At(&g_keep);  // at opening
  // The first letter must begin the code, and the part behind the star may stand anywhere in it.
  ut::TypeText(101, "o*2");
  At(&g_keep);  // OF 12: begins with O and holds 2 (blanks and case do not count)
  ut::PressKey(plat::VK_F12);
  At(&g_keep);  // wraps round to OF 12 again: no other row matches
  // Replaces the whole search text, where typing would add to what is there. It is static because
  // At keeps its address until the queue runs.
  static auto typeO = [] { plat::SetDlgItemText(plat::InnermostDialog(), 101, "o"); };
  At(&typeO);
  At(&g_keep);  // "o": the first O row
  ut::PressKey(plat::VK_F12);
  At(&g_keep);  // the next O row
  ut::Focus(103);
  ut::PressKey(plat::VK_F12);
  At(&g_keep);  // F12 in the list goes on to the next
  ut::Click(133);
  At(&g_keep);  // cost
  // Printed while the cost prices are shown, so the PDF must carry the cost total and not the
  // retail one.
  ut::Click(148);
  ut::Click(131);
  At(&g_keep);  // retail again
  ut::Click(2);
  // Runs the queued steps and returns once the last one has closed the window.
  ShowInventory("");
  // Stops the test here if a snapshot is missing, before the indexes below run past the end.
  ASSERT_EQ(g_seens.size(), 8u);
  EXPECT_EQ(g_seens[0].title.substr(0, 16), "Inventory as of ");
  EXPECT_EQ(Codes(g_seens[0].rows), (std::vector<std::string>{"AF1", "OF 12", "of3", "OG5"}));
  EXPECT_EQ(g_seens[0].focus, 101);
  // With tax: 22.00 for AF1, 22.00 for OF 12, 11.00 for of3 and 22.00 for OG5.
  EXPECT_EQ(g_seens[0].totals, std::string(9, '\x86') + ":Total   $ 77.00");
  EXPECT_EQ(g_seens[1].selection, 1);
  EXPECT_EQ(g_seens[2].selection, 1);
  EXPECT_EQ(g_seens[3].selection, 1);
  // The shorter search keeps OF 12, the first row beginning with O; each F12 after that moves one
  // row on, to of3 and then OG5.
  EXPECT_EQ(g_seens[4].selection, 2);
  EXPECT_EQ(g_seens[5].selection, 3);
  EXPECT_EQ(GetField(g_seens[6].header, 5), "Cost");
  // At cost: 12.00 + 12.00 + 5.00 + 8.00.
  EXPECT_EQ(g_seens[6].totals, std::string(9, '\x86') + ":Total   $ 37.00");
  // Switching the price mode keeps the selected row.
  EXPECT_EQ(g_seens[6].selection, 3);
  EXPECT_EQ(GetField(g_seens[7].header, 5), "Retail");
  EXPECT_EQ(g_seens[7].totals, g_seens[0].totals);

  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = PageText(pdf, 1);
  for (const char* expected : {"INVENTORY", "Location", "Cost", "Global", "COROLLA", "OF 12", "12.00", "Total $ 37.00"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_TRUE(messages.empty());
}

TEST_F(InventoryTest, InsertEditAndRemoveThroughTheWindow) {
  WriteRecords("Parts.wsd", {Part("p", "AF1", "20.00", "12.00", "1"), Part("p", "NEW", "5.00", "2.00", ""),
                             Part("w", "WID", "1.00", "1.00", "3")});
  g_seens.clear();
  // Insert the stocked AF1 again under another spelling: told, and selected.
  ut::Click(122);
  ut::TypeText(101, "af1", "Select Part");
  ut::Click(1, "Select Part");
  // Insert NEW with 5 on hand, minimum 2.
  ut::Click(122);
  ut::TypeText(101, "NEW", "Select Part");
  ut::Click(1, "Select Part");
  // Control 101 holds the quantity and 103 the minimum; the maximum is left empty.
  ut::TypeText(101, "5", "Inventory Levels - NEW");
  ut::TypeText(103, "2", "Inventory Levels - NEW");
  ut::Click(1, "Inventory Levels - NEW");
  At(&g_keep);
  // Edit the selected row's quantity (NEW) by a double click.
  ut::DoubleClickRow(103, 1);
  ut::TypeText(101, "7", "Inventory Levels - NEW");
  ut::Click(1, "Inventory Levels - NEW");
  At(&g_keep);
  // Remove every row.
  for (int i = 0; i < 3; ++i) {
    // Row 0 is picked each time because the remaining rows move up after a removal.
    ut::PickRow(103, 0);
    ut::Click(126);
  }
  At(&g_keep);
  ut::Click(2);
  // 1 is the answer OK to the notice about AF1, and each 6 is a Yes to one of the three removals.
  // They are used in this order.
  messageAnswers = {1, 6, 6, 6};
  ShowInventory("p" + S + "AF1");
  // Only the first message is checked, because the removals may add questions of their own.
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Part AF1 already listed in Inventory");
  ASSERT_EQ(g_seens.size(), 3u);
  EXPECT_EQ(Codes(g_seens[0].rows), (std::vector<std::string>{"AF1", "NEW", "WID"}));
  EXPECT_EQ(g_seens[0].selection, 1);
  EXPECT_EQ(GetField(g_seens[1].rows[1], InvQuantity), "7");
  EXPECT_EQ(g_seens[1].selection, 1);
  EXPECT_TRUE(g_seens[2].rows.empty());
  // With no rows left, the four buttons that need an item are disabled.
  EXPECT_EQ(g_seens[2].enabled, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(g_seens[2].totals, std::string(9, '\x86') + ":Total   ");
  // Removing takes off the stock segment alone. The part stays in the catalogue, or the result
  // would be "(none)".
  EXPECT_EQ(StockOf("AF1"), "");
  EXPECT_EQ(StockOf("NEW"), "");
}

TEST_F(InventoryTest, RaisedInTheInventoryAnItemLeavesTheRestockingWindow) {
  WriteRecords("Parts.wsd", {Part("p", "AB", "1.00", "2.00", "1" + S + "2" + S + "10"),
                             Part("p", "CD", "1.00", "2.00", "0" + S + "1" + S + "5")});
  g_seens.clear();
  At(&g_keep, "Restocking");
  // Row 1 is CD. In this window 113 is a button that opens the inventory at the picked item.
  ut::PickRow(102, 1, "Restocking");
  ut::Click(113, "Restocking");
  At(&g_keep);  // the inventory, CD selected
  ut::Click(124);
  // Only the quantity is typed, so the minimum of 1 and the maximum of 5 must come through
  // unchanged.
  ut::TypeText(101, "8", "Inventory Levels - CD");
  ut::Click(1, "Inventory Levels - CD");
  // Closes the inventory, which brings the restocking window back to the front for the next
  // snapshot.
  ut::Click(2);
  At(&g_keep, "Restocking");
  ut::Click(2, "Restocking");
  ShowRestocking("");
  ASSERT_EQ(g_seens.size(), 3u);
  EXPECT_EQ(Codes(g_seens[0].rows), (std::vector<std::string>{"AB", "CD"}));
  EXPECT_EQ(g_seens[1].selection, 1);
  EXPECT_EQ(g_seens[1].focus, 103);
  // CD now has 8 against a minimum of 1 and is no longer due, so the list was built again on
  // return.
  EXPECT_EQ(Codes(g_seens[2].rows), std::vector<std::string>{"AB"});
  // Row 1 no longer exists, so the selection falls back to the row that is left.
  EXPECT_EQ(g_seens[2].selection, 0);
  EXPECT_EQ(g_seens[2].focus, 112);
  EXPECT_EQ(StockOf("CD"), "8" + S + "1" + S + "5");
}

TEST_F(InventoryTest, ALongStockReportRepeatsItsHeadings) {
  UsePdfPrinter();
  std::vector<std::string> parts;
  // Numbers from 1000 to 1149 give codes of equal length, so no code can be found inside another
  // one.
  for (int i = 0; i < 150; ++i) parts.push_back(Part("p", "P" + std::to_string(1000 + i), "1.00", "1.00", "1"));
  WriteRecords("Parts.wsd", parts);
  std::vector<std::string> rows;
  LoadInventoryList(rows, InventoryList);
  PrintStockReport(rows, StockReportInventory, InventoryList);
  std::string pdf = plat::LastPdfOutputFile();
  ASSERT_FALSE(pdf.empty());
  int pages = PageCount(pdf);
  // With a single page the repeated headings would not be tested at all.
  ASSERT_GE(pages, 2);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    std::string text = PageText(pdf, p);
    EXPECT_NE(text.find("INVENTORY"), std::string::npos) << p;
    all += text;
  }
  // Looks for each code in the text of all pages, so a row lost at a page break would show.
  for (int i = 0; i < 150; ++i) EXPECT_NE(all.find("P" + std::to_string(1000 + i)), std::string::npos) << i;
  // 150 items with one on hand at 1.00. The sum must stand on the last page and cover the rows of
  // every page.
  EXPECT_NE(PageText(pdf, pages).find("Total $ 150.00"), std::string::npos);
  EXPECT_NE(PageText(pdf, 1).find("List"), std::string::npos);
}
