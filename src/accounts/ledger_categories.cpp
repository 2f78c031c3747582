/*
 * Adds, renames, deletes and restores ledger categories, whose records start with a status
 * character and the name, followed by their columns. Deleting changes only the status character,
 * so the columns stay and restoring needs just the reverse change. Changes are made inside
 * callbacks given to RewriteLedger, which find the record by name again instead of relying on what
 * was read before a dialog.
 */
#include "accounts/ledger_categories.h"

#include <vector>

#include "accounts/ledger_pickers.h"
#include "accounts/ledger_store.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "ui/entrydialog.h"

namespace {

// The same values as IDYES, IDNO and IDRETRY in Windows.
enum { MessageYes = 6, MessageNo = 7, MessageRetry = 4 };

const std::string Active(1, LedgerActiveCategory);
const std::string Deleted(1, LedgerDeletedCategory);

// Renames the category oldName (an empty one: none) or appends a new one.
bool SaveCategoryName(const std::string& oldName, const std::string& name) {
  return RewriteLedger([&](std::vector<std::string>& records) {
           bool changed = false;
           if (!oldName.empty()) {
             for (std::string& r : records) {
               // Exact match, blanks included, and on active records only.
               if (MainPart(r) != Active + oldName) continue;
               // Only the status and name are replaced. With "Fuel" the main part is 5 characters
               // long, and everything from position 5 on, the columns, is kept.
               r = Active + name + r.substr(MainPart(r).size());
               changed = true;
               break;
             }
           }
           // Also reached when oldName is no longer found as an active category: the new name is
           // then added as a category without columns.
           if (!changed) records.push_back(Active + name);
           return true;
         }) == LedgerRewritten;
}

}  // namespace

void RestoreLedgerCategory(const std::string& name) {
  // Blanks are ignored on both sides, so "Office Rent" also finds a deleted "OfficeRent".
  std::string wanted = Deleted + WithoutBlanks(name);
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    for (std::string& rec : records)
      if (IsCategoryRecord(rec) && WithoutBlanks(MainPart(rec)) == wanted) rec[0] = LedgerActiveCategory;
    return true;
  });
  if (r == LedgerRewritten) ShowMessage("Category " + name + " restored", "o", ProductName);
}

void EditLedgerCategoryDialog(const std::string& oldName) {
  std::string title = std::string(oldName.empty() ? "New" : "Edit") + " " + "Category Name";
  std::vector<std::string> labels = {"", "^Name"};
  // Kept outside the loop so that a repeated dialog shows the last entry, not the old name.
  std::string typed = oldName;
  for (;;) {
    std::vector<std::string> values = {"", typed};
    if (RunEntryDialog(labels, values, title, 200, "") != 1) return;
    typed = values[1];
    // An empty name brings the dialog back; leaving it takes a result other than 1.
    if (typed.empty()) continue;
    // The same name with other blanks is saved as typed.
    if (oldName.empty() || TextsDiffer(typed, oldName) != 0) {
      // 1 means an active category has the name, 2 a deleted one.
      int exists = LedgerCategoryExists(typed);
      if (exists == 1) {
        if (ShowMessage(std::string("Category Name") + " already exists", "rc", ProductName) == MessageRetry) continue;
        return;
      }
      if (exists == 2) {
        int answer = ShowMessage("Name matches deleted category. Restore?", "ync", ProductName);
        // Yes restores the deleted category and ends here, so in an edit oldName keeps its name.
        // No goes back to the entry.
        if (answer == MessageYes) RestoreLedgerCategory(typed);
        if (answer == MessageNo) continue;
        return;
      }
    }
    if (!SaveCategoryName(oldName, typed)) return;
    if (oldName.empty())
      ShowMessage("New Category " + typed + " added", "o", ProductName);
    else
      ShowMessage(std::string("Category Name") + " changed to " + typed, "o", ProductName);
    return;
  }
}

void NewLedgerCategory() { EditLedgerCategoryDialog(""); }

void EditLedgerCategory() {
  std::string name;
  SelectLedgerCategory("to Edit", name, 0);
  if (!name.empty()) EditLedgerCategoryDialog(name);
}

void DeleteLedgerCategory() {
  std::string name;
  SelectLedgerCategory("to Delete", name, 0);
  if (name.empty()) return;
  // Checked before the question so the user isn't asked in vain; the callback below repeats the
  // test on the records it is given.
  for (const std::string& r : ReadLedgerCategoryRecords()) {
    if (MainPart(r) != Active + name) continue;
    for (const std::string& seg : ColumnSegments(r)) {
      // An empty ColumnDeleted field marks a column as active. A category whose columns are all
      // deleted passes.
      if (GetField(seg, ColumnDeleted).empty()) {
        ShowMessage("Category contains active columns and cannot be deleted", "o", "Error");
        return;
      }
    }
    break;
  }
  if (ShowMessage("Delete Category " + name + "?", "yn", ProductName) != MessageYes) return;
  bool blocked = false;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    // Reset on entry, so a repeated run of the callback would not inherit an earlier result.
    blocked = false;
    for (std::string& rec : records) {
      if (MainPart(rec) != Active + name) continue;
      // A column added at another workstation since the check keeps the category.
      for (const std::string& seg : ColumnSegments(rec))
        if (GetField(seg, ColumnDeleted).empty()) blocked = true;
      if (!blocked) rec[0] = LedgerDeletedCategory;
      break;
    }
    return !blocked;
  });
  // Tested before r, so that a blocked category gets its reason and never the "deleted" message.
  if (blocked) {
    ShowMessage("Category contains active columns and cannot be deleted", "o", "Error");
    return;
  }
  if (r == LedgerRewritten) ShowMessage("Category " + name + " deleted", "o", ProductName);
}
