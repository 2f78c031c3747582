// Stock levels (segment 2 of a catalogue record: quantity on hand, minimum, maximum, joined by
// 0x86, trailing empty fields dropped) and the stock movement that follows saved documents.
#pragma once
#include <string>
#include <vector>

#include "documents/docrecords.h"

enum StockLevelsField { StockQuantity = 1, StockMinimum = 2, StockMaximum = 3 };

// A quantity as stored: at most 15 significant digits, no trailing zeros, no exponent, "-" for
// negatives, "0" for zero (so 1 - 0.9 is "0.1").
std::string FormatStockQuantity(double quantity);

// The levels dialog of one item ("Inventory Levels - " + code). received: "" or the quantity of a
// purchase-order item being receipted (negative when a receipt is undone); kind: the first
// character of the item's record (a widget "w" has no Maximum). After OK levels holds the new
// levels text and 1 is returned; after Cancel levels is "" and 2 is returned.
int EditInventoryLevels(std::string& levels, const std::string& code, const std::string& received,
                        const std::string& kind);

enum StockWriteResult { StockWritten = 0, StockNotWritten = 1, StockItemNotFound = 2 };
// Every record whose key is exactly fields 1 and 2 of item gets levels as its segment 2 (empty
// levels leave it unstocked). StockItemNotFound when no record has that key (nothing written).
int WriteInventoryLevels(const std::string& item, const std::string& levels);

// The movement of a saved document: items are texts in the document-line layout (fields 1 and 2
// the catalogue key, field 6 the quantity). Stocked items whose key matches (blanks and case
// ignored) get back what the old items held and give what the new items hold; kind "q" (tax
// adjustment, cash return) the other way round; quotes ("u") move nothing. Nothing happens when
// both lists are empty or "Parts.wsd" is missing.
// After the movement the restocking notice lists those of the new items (by their exact keys)
// that are now at or below their minimum; it shows nothing when there are none.
int UpdateStockFromDocument(const DocumentLines& newItems, const DocumentLines& oldItems, const std::string& kind);
// The movement alone. restockingFilter (optional) receives the notice's filter of the new items
// when one of them is now at or below its minimum, else "".
int MoveStock(const DocumentLines& newItems, const DocumentLines& oldItems, const std::string& kind,
              std::string* restockingFilter);
