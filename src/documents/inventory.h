// The inventory window (every stocked catalogue item with its price, levels and value), the sort
// that it and the restocking list share, and the stock report that prints either list.
#pragma once
#include <string>
#include <vector>

// An inventory row, fields 0x86-separated: 1 model or kind, 2 code, 3 description, 4 location,
// 5 the price shown, 6 unit, 7 quantity, 8 minimum, 9 maximum, 10 quantity x the price shown;
// then 0x87 and the prices fixed at loading: retail 0x86 list 0x86 cost.
enum InventoryRowField {
  InvModel = 1,
  InvCode = 2,
  InvDescription = 3,
  InvLocation = 4,
  InvPrice = 5,
  InvUnit = 6,
  InvQuantity = 7,
  InvMinimum = 8,
  InvMaximum = 9,
  InvTotal = 10
};
enum InventoryPriceMode { InventoryRetail = 1, InventoryList = 2, InventoryCost = 3 };
enum StockReportMode { StockReportInventory = 0, StockReportRestocking = 2 };

// The location of a part: field 6 after its first 0x85 ("" without one).
std::string CatalogueLocation(const std::string& record);

// One row per record of "Parts.wsd" with a stock segment, in the price mode, sorted.
void LoadInventoryList(std::vector<std::string>& list, int priceMode);
// Field 5 := the price of the mode, field 10 := quantity x that price (both as money texts).
void SetInventoryPriceColumn(std::string& row, int priceMode);
// The 1-based position of the first row whose fields 1 and 2 match those of item (blanks and case
// ignored); 0 when none.
int FindInventoryItem(const std::vector<std::string>& list, const std::string& item);
// By code, then by the whole row, under ProgramCollation. With widgetsLast the widgets ("w") come
// after every other item, behind the separator rows (0x86; 0x86 " -----  WIDGETS  -----"; 0x86)
// unless the list begins with a widget.
void SortInventoryList(std::vector<std::string>& list, bool widgetsLast);

// Prints an inventory list (mode 0, with the price of priceMode) or a restocking list (mode 2).
// Nothing without a printer.
void PrintStockReport(const std::vector<std::string>& list, int mode, int priceMode);

// The inventory window; key (model 0x86 code, exact) names a row to select at opening, or "".
void ShowInventory(const std::string& key);
