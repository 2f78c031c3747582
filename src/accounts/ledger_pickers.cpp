/*
 * Offers the active categories or columns of the ledger for choosing and returns the choice
 * through reference arguments. Each list is built from the category records with an empty element
 * at index 0, so a picker result from 1 up is an index into the list and 0 or less means no
 * choice. Columns marked as deleted are left out. A column can also be found by name without
 * showing a list.
 */
#include "accounts/ledger_pickers.h"

#include <vector>

#include "accounts/ledger_store.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/text.h"
#include "ui/listrows.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string F(1, FieldSeparator);

std::string Lower(const std::string& s) {
  std::string out = s;
  // The cast to unsigned char keeps bytes above 127 from becoming negative where char is signed.
  for (char& c : out) c = static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void SelectLedgerCategory(const std::string& purpose, std::string& name, int includeCards) {
  name.clear();
  std::vector<std::string> items(1);
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (r[0] != LedgerActiveCategory) continue;
    std::string n = CategoryNameOf(r);
    if (n == CreditCardCategory && !includeCards) continue;
    items.push_back(n);
  }
  if (items.size() == 1) {
    ShowMessage("No categories found", "o", ProductName);
    return;
  }
  SortRowsCollated(items, false, 1);
  int chosen = PickFromList("Select Category " + purpose, "", items, "250", PickerSearch, 0);
  if (chosen > 0 && chosen < static_cast<int>(items.size())) name = items[chosen];
}

void SelectLedgerColumn(const std::string& purpose, const std::string& bankCash, std::string& id, int cards) {
  std::string title = (cards == 1 ? "Select Credit Card " : "Select Column ") + purpose;
  std::vector<std::string> items(1);
  size_t fixed = 0;
  // These rows have the same four fields as the column rows below, with the exempt field empty and
  // the ID last.
  if (bankCash == "bc" && cards != 1) {
    items.push_back("BANK" + F + "BANK" + F + F + BankColumnId);
    items.push_back("CASH" + F + "CASH" + F + F + CashColumnId);
    fixed = 2;
  }
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (r[0] != LedgerActiveCategory) continue;
    std::string category = CategoryNameOf(r);
    // Keeps a category only when it is the card category and cards are wanted, or neither is the
    // case.
    if ((category == CreditCardCategory) != (cards == 1)) continue;
    for (const std::string& seg : ColumnSegments(r)) {
      if (GetField(seg, ColumnDeleted) == "x") continue;
      items.push_back(GetField(seg, ColumnName) + F + category + F + GetField(seg, ColumnExempt) + F +
                      GetField(seg, ColumnId));
    }
  }
  if (items.size() == 1) {
    ShowMessage("No active Columns found", "o", ProductName);
    return;
  }
  // BANK and CASH stay in front; the rest is sorted when there are at least two of them.
  if (items.size() - 1 - fixed >= 2) SortRowsCollated(items, false, 1 + fixed);
  int chosen = cards == 1 ? PickFromList(title, "Credit Card", items, "300", PickerSearch, 0)
                          : PickFromList(title, "Column" + F + "Category" + F + TaxName + " Exempt", items,
                                         "200,200,100C", PickerSearch, 0);
  id = chosen > 0 && chosen < static_cast<int>(items.size()) ? GetField(items[chosen], 4) : "";
}

void SelectColumnByName(std::string& name, std::string& ids, std::string& pairs) {
  std::string wanted = Lower(name);
  std::vector<std::string> items(1);
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (r[0] != LedgerActiveCategory) continue;
    for (const std::string& seg : ColumnSegments(r)) {
      if (GetField(seg, ColumnDeleted) == "x") continue;
      std::string column = GetField(seg, ColumnName);
      if (!wanted.empty() && wanted != Lower(column)) continue;
      items.push_back(column + F + CategoryNameOf(r) + F + GetField(seg, ColumnId));
    }
  }
  // Merging compares a row only with the next one, so equal names must be brought together first.
  SortRowsCollated(items, false, 1);
  // Columns of one name in several categories become one row; the pairs remember which ID
  // belongs to which category.
  std::vector<std::string> rowPairs(items.size());
  for (size_t i = 1; i < items.size(); ++i) rowPairs[i] = GetField(items[i], 3) + "," + GetField(items[i], 2);
  for (size_t i = 1; i < items.size(); ++i) {
    // Row i swallows its neighbours until the name changes. "Fuel" with ID 4 in Car and "fuel"
    // with ID 9 in Van become one row with the IDs "4,9" and the pairs "4,Car" and "9,Van". The
    // spelling of the first row is kept.
    while (i + 1 < items.size() && Lower(GetField(items[i + 1], 1)) == Lower(GetField(items[i], 1))) {
      items[i] = GetField(items[i], 1) + F + GetField(items[i], 2) + ",  " + GetField(items[i + 1], 2) + F +
                 GetField(items[i], 3) + "," + GetField(items[i + 1], 3);
      rowPairs[i] += F + rowPairs[i + 1];
      // Both vectors lose the same index, otherwise the pairs would no longer belong to their
      // rows.
      items.erase(items.begin() + static_cast<long>(i) + 1);
      rowPairs.erase(rowPairs.begin() + static_cast<long>(i) + 1);
    }
  }
  int chosen = 0;
  if (!wanted.empty()) {
    chosen = items.size() > 1 ? 1 : 0;
  } else if (items.size() > 1) {
    chosen = PickFromList("Select Column Name", "Column" + F + "Categories", items, "200,300", PickerSearch, 0);
  }
  // Without a choice only the name is emptied; ids and pairs keep what the caller had in them.
  if (chosen <= 0 || chosen >= static_cast<int>(items.size())) {
    name.clear();
    return;
  }
  name = GetField(items[chosen], 1);
  ids = GetField(items[chosen], 3);
  pairs = rowPairs[chosen];
}
