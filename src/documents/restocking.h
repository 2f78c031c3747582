// Restocking: the stocked items at or below their minimum, with what it takes to refill them to
// their maximum. From the Workshop menu for every item, and as the notice after a stock movement
// for the items just sold.
#pragma once
#include <string>
#include <vector>

// A restocking row, fields 0x86-separated: 1 model or kind, 2 code, 3 description, 4 location,
// 5 cost, 6 unit, 7 quantity, 8 order quantity, 9 order total.
enum RestockingRowField {
  RestockModel = 1,
  RestockCode = 2,
  RestockDescription = 3,
  RestockLocation = 4,
  RestockCost = 5,
  RestockUnit = 6,
  RestockQuantity = 7,
  RestockOrder = 8,
  RestockTotal = 9
};

// The filter of a movement: 0x87 + the key (fields 1 and 2, exact) of each item, concatenated.
// Empty items are left out.
std::string RestockingFilterOf(const std::vector<std::string>& items);
// True when the key (model 0x86 code) is one of the filter's keys, whole: "p" 0x86 "AB" is not in
// a filter that holds only "p" 0x86 "ABC".
bool RestockingFilterHolds(const std::string& filter, const std::string& key);

// The rows of every stocked item of "Parts.wsd" (with a filter, of its items only) whose quantity
// is at or below its minimum, sorted, widgets last.
void BuildRestockingList(const std::string& filter, std::vector<std::string>& list);
// Empty filter (menu): the list, or "No restocking required". A filter (after a movement): the
// list only when some item needs restocking.
void ShowRestocking(const std::string& filter);
// The window over the list; it keeps the filter to build the list again after the inventory.
void RestockingScreen(const std::string& subtitle, const std::string& filter, std::vector<std::string>& list);
