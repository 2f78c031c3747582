/*
 * Creates, edits, moves, deletes and restores ledger columns, each stored as a segment inside its
 * category's record. The menu functions first let the user pick a column or category, then look up
 * its current data, and finally change the file through RewriteLedger, whose callback edits the
 * records in memory and returns true to have them written or false to leave the file alone.
 * Because the file may have changed since the dialogs were shown, the callbacks find their records
 * again by ID or by category name instead of keeping positions. Deleting only sets a mark in the
 * segment, which restoring clears.
 */
#include "accounts/ledger_columns.h"

#include <vector>

#include "accounts/ledger_pickers.h"
#include "accounts/ledger_store.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace {

// The answers have the values of the Win32 message box results.
enum { MessageOk = 1, MessageCancel = 2, MessageRetry = 4, MessageYes = 6, MessageNo = 7 };
enum { NameField = 101, BalanceField = 102, NotesField = 103, ExemptBox = 104 };

// The status character in front of a category name. Comparing a record's main part with this plus
// the name matches active categories only, so a deleted category of the same name is passed over.
const std::string Active(1, LedgerActiveCategory);

// These two columns get no segment from SaveColumn and keep their names; only their initial
// balance and notes can be edited.
bool IsBankOrCash(const std::string& id) { return id == BankColumnId || id == CashColumnId; }

// The segment of the column with that ID, wherever it stands; false when no category holds it.
bool FindSegment(std::vector<std::string>& records, const std::string& id, size_t& record, size_t& segment,
                 std::vector<std::string>& segments) {
  // On success segments holds all columns of the category found, so the caller can replace one
  // entry and join the record again. On failure record and segment are left untouched.
  for (size_t i = 0; i < records.size(); ++i) {
    if (!IsCategoryRecord(records[i])) continue;
    segments = ColumnSegments(records[i]);
    for (size_t k = 0; k < segments.size(); ++k) {
      if (GetField(segments[k], ColumnId) == id) {
        record = i;
        segment = k;
        return true;
      }
    }
  }
  return false;
}

struct ColumnEdit {
  std::string id;  // empty: a new column
  std::string category, name, exempt, amount, notes;
};

// Writes the column's segment and its one initial balance, at the end of the file. Returns the
// rewrite's result; the new column's ID is drawn from the file being rewritten.
int SaveColumn(ColumnEdit& c) {
  return RewriteLedger([&](std::vector<std::string>& records) {
    // c.id stays empty until the end of the callback, because the tests below use it to tell a new
    // column from an existing one.
    std::string id = c.id.empty() ? NextFreeColumnIdIn(records) : c.id;
    if (!IsBankOrCash(id)) {
      size_t ri = 0, si = 0;
      std::vector<std::string> segments;
      if (!c.id.empty() && FindSegment(records, id, ri, si, segments)) {
        // The deleted mark is carried over from the stored segment, since the dialog does not edit
        // it.
        segments[si] = MakeColumnSegment(c.name, id, c.exempt, GetField(segments[si], ColumnDeleted));
        records[ri] = JoinCategoryRecord(records[ri][0], CategoryNameOf(records[ri]), segments);
      } else {
        // Reached for a new column and also for an existing one whose ID is no longer in any
        // category; the latter is added again under its old ID.
        std::string segment = MakeColumnSegment(c.name, id, c.exempt, "");
        bool added = false;
        for (std::string& r : records) {
          if (MainPart(r) != Active + c.category) continue;
          r += SegmentSeparator + segment;
          added = true;
          break;
        }
        // The category was renamed at another workstation meanwhile: it is written again.
        if (!added) records.push_back(Active + c.category + SegmentSeparator + segment);
      }
    }
    std::string date;
    std::vector<std::string> kept;
    kept.reserve(records.size() + 1);
    // Every initial balance record of this column is dropped and one is appended after the loop,
    // so repeated saving cannot pile up balances. The date of the first one dropped is kept; only
    // a column without a dated balance gets today's date.
    for (std::string& r : records) {
      if (r[0] == LedgerInitialBalanceKind && GetField(r, InitialColumn) == id) {
        // The first character of the date field is the record kind, which is put back in front
        // when the new record is built.
        if (date.empty()) date = GetField(r, InitialDate).substr(1);
        continue;
      }
      kept.push_back(std::move(r));
    }
    if (date.empty()) date = TodayYmd();
    // Fields count from 1, so element 0 is only a filler. The record is written even when the
    // amount is blank.
    FieldArray a = {"", std::string(1, LedgerInitialBalanceKind) + date, c.amount, c.notes, id};
    kept.push_back(JoinRecord(a));
    records.swap(kept);
    if (c.id.empty()) c.id = id;
    return true;
  });
}

// The duplicate checks of a changed name. True to go on and save; cancel set to end the dialog.
bool NameAccepted(const ColumnEdit& c, bool& cancel, bool& restored) {
  cancel = restored = false;
  // 1 means an active column of that name in the category, 2 a deleted one; both stop the save.
  int found = FindColumnInCategory(c.category, c.name);
  if (found == 1) {
    if (ShowMessage("Column name already exists", "rc", ProductName) != MessageRetry) cancel = true;
    return false;
  }
  if (found == 2) {
    int answer = ShowMessage("Name matches deleted column. Restore?", "ync", ProductName);
    if (answer == MessageYes) {
      // Restoring ends the dialog as well: the answer Yes also sets cancel below, so the amount
      // and notes typed in are not saved. No leads back to the name field.
      RestoreLedgerColumn(c.name, c.category);
      restored = true;
    }
    if (answer != MessageNo) cancel = true;
    return false;
  }
  // The same name in another category is allowed, but only after the user confirms it with OK.
  std::string categories;
  ListCategoriesWithColumnName(c.name, categories);
  if (categories.empty()) return true;
  std::string text = "Column " + c.name + " already exists in Category" + FieldSeparator;
  std::vector<std::string> names;
  SplitOn(categories, FieldSeparator, names);
  for (const std::string& n : names) text += "   " + n + FieldSeparator;
  text += std::string(1, FieldSeparator) + "Press OK to add Column or Retry to edit Column name";
  int answer = ShowMessage(text, "orc", "Warning");
  if (answer == MessageOk) return true;
  if (answer != MessageRetry) cancel = true;
  return false;
}

}  // namespace

void RestoreLedgerColumn(const std::string& columnName, const std::string& category) {
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    for (std::string& rec : records) {
      if (MainPart(rec) != Active + category) continue;
      std::vector<std::string> segments = ColumnSegments(rec);
      for (std::string& seg : segments) {
        // Only the first column with a matching name is restored; the loop stops there.
        if (TextsDiffer(GetField(seg, ColumnName), columnName) != 0) continue;
        FieldArray f;
        SplitRecord(seg, f);
        f[ColumnDeleted].clear();
        seg = JoinRecord(f);
        break;
      }
      rec = JoinCategoryRecord(LedgerActiveCategory, category, segments);
      break;
    }
    return true;
  });
  if (r == LedgerRewritten)
    ShowMessage(
        "Column " + columnName + " restored" + FieldSeparator + FieldSeparator + "Column information not updated", "o",
        ProductName);
}

void EditLedgerColumnDialog(const std::string& id, const std::string& categoryIn) {
  ColumnEdit c;
  c.id = id;
  c.category = categoryIn;
  std::string oldName, deleted;
  if (!id.empty()) {
    // For an existing column the category passed in is ignored and looked up from the ID.
    c.category.clear();
    LookupLedgerColumn(id, c.category, oldName, c.exempt, deleted);
    // A column whose category was deleted meanwhile can no longer be edited.
    if (oldName.empty()) return;
    ReadColumnInitialBalance(id, c.amount, c.notes);
  }
  bool card = c.category == CreditCardCategory;
  bool fixedName = IsBankOrCash(id);
  std::string title =
      std::string(id.empty() ? "New" : "Edit") + (card ? " Credit Card " : " Column in Category " + c.category);
  std::string label = card ? "&Card Name" : "&Column Name";
  // The box is left out for bank, cash and credit cards, and for a column that already has payment
  // entries. In that last case the mark that was looked up is saved back unchanged.
  bool withExempt = !fixedName && !card && (id.empty() || !ColumnHasPaymentEntries(id));

  const int width = 270, height = 90;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, width, height, EntryDialogCallback, owner);
  AddEntryField(dlg, NameField, (fixedName ? "!" : "") + label, oldName, 60, 15, 195);
  AddEntryField(dlg, BalanceField, "$&Initial Balance", c.amount, 60, 15 + DialogLineHeight, 195);
  AddEntryField(dlg, NotesField, "&Notes", c.notes, 60, 15 + 2 * DialogLineHeight, 195);
  plat::Hwnd box = 0;
  if (withExempt) {
    box = plat::AddControl(dlg, plat::CtlCheckBox, ExemptBox, TaxName + " Exempt", 20, 80 - ButtonHeight, 60,
                           DialogLineHeight);
    plat::SetCheck(box, c.exempt == "x" ? 1 : 0);
  }
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 265 - 2 * ButtonPitch - 5, 80 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 265 - ButtonPitch - 5, 80 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, fixedName ? BalanceField : NameField));

  bool save = false;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd != 1) continue;
    // Bank and cash always keep the stored name, whatever the field holds.
    c.name = fixedName ? oldName : GetControlTextTrimmed(dlg, NameField);
    if (c.name.empty()) {
      plat::SetFocus(plat::GetDlgItem(dlg, NameField));
      continue;
    }
    // The duplicate checks run only for a changed name; otherwise an edited column would be
    // reported as a duplicate of itself. A new column has an empty old name, so its name is
    // checked.
    if (TextsDiffer(c.name, oldName) != 0) {
      bool cancel = false, restored = false;
      if (!NameAccepted(c, cancel, restored)) {
        if (cancel) break;
        plat::SetFocus(plat::GetDlgItem(dlg, NameField));
        continue;
      }
    }
    c.amount = GetControlTextTrimmed(dlg, BalanceField);
    c.notes = GetControlTextTrimmed(dlg, NotesField);
    if (box) c.exempt = plat::GetCheck(box) ? "x" : "";
    if (card || fixedName) c.exempt.clear();
    save = true;
    break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (!save) return;

  // Must be read before SaveColumn, which fills in the ID of a new column.
  bool isNew = c.id.empty();
  if (SaveColumn(c) != LedgerRewritten) return;
  if (card)
    ShowMessage(isNew ? "New Credit Card " + c.name + " created" : "Credit Card " + c.name + " updated", "o",
                ProductName);
  else
    ShowMessage(isNew ? "New Column " + c.name + " added to Category " + c.category : "Column " + c.name + " updated",
                "o", ProductName);
}

void NewLedgerColumn(int cards) {
  std::string category;
  if (cards == 1)
    category = CreditCardCategory;
  else
    SelectLedgerCategory("for New Column", category, 0);
  // A category left empty means the selection was given up.
  if (!category.empty()) EditLedgerColumnDialog("", category);
}

void EditLedgerColumn(int cards) {
  std::string id;
  SelectLedgerColumn("to Edit", cards == 1 ? "" : "bc", id, cards);
  if (!id.empty()) EditLedgerColumnDialog(id, "");
}

void MoveLedgerColumn() {
  std::string id;
  SelectLedgerColumn("to Move", "", id, 0);
  if (id.empty()) return;
  std::string source, name, exempt, deleted;
  LookupLedgerColumn(id, source, name, exempt, deleted);
  if (name.empty()) return;
  std::string destination;
  for (;;) {
    SelectLedgerCategory("for " + name, destination, 0);
    if (destination.empty()) return;
    if (destination != source) break;
    if (ShowMessage("Same source and destination categories selected", "rc", ProductName) != MessageRetry) return;
  }
  // Both an active and a deleted namesake in the destination stop the move, so it cannot put two
  // columns of one name into that category.
  int found = FindColumnInCategory(destination, name);
  if (found == 1) {
    ShowMessage("Column " + name + " already exists in category " + destination + FieldSeparator + "Transfer aborted",
                "o", ProductName);
    return;
  }
  if (found == 2) {
    ShowMessage(
        "Category " + destination + " contains previously deleted column " + name + FieldSeparator + "Transfer aborted",
        "o", ProductName);
    return;
  }
  bool moved = false;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    // Reset at the start of the callback so that the flag describes only its latest run.
    moved = false;
    // The record count serves as "not found", since no index can reach it. The first match for
    // each category is the one used.
    size_t from = records.size(), to = records.size();
    for (size_t i = 0; i < records.size(); ++i) {
      std::string main = MainPart(records[i]);
      if (from == records.size() && main == Active + source) from = i;
      if (to == records.size() && main == Active + destination) to = i;
    }
    // One of the categories was renamed or deleted since it was picked. Returning false leaves the
    // file as it is and leads to the "Transfer aborted" message.
    if (from == records.size() || to == records.size()) return false;
    std::vector<std::string> segments = ColumnSegments(records[from]), kept;
    std::string segment;
    for (std::string& s : segments) {
      if (GetField(s, ColumnId) == id) {
        segment = s;
        continue;
      }
      kept.push_back(s);
    }
    // The column is no longer in the source category, so there is nothing to move.
    if (segment.empty()) return false;
    records[from] = JoinCategoryRecord(LedgerActiveCategory, source, kept);
    // The segment goes over whole, with its ID and marks. Initial balance records refer to the
    // column by ID, so they need no change.
    records[to] += SegmentSeparator + segment;
    moved = true;
    return true;
  });
  if (r == LedgerRewritten && moved)
    ShowMessage("Column " + name + " moved from " + source + " to " + destination, "o", ProductName);
  else if (r == LedgerLeftAlone)
    ShowMessage("Transfer aborted", "o", ProductName);
}

void DeleteLedgerColumn(int cards) {
  std::string id;
  SelectLedgerColumn("to Delete", "", id, cards);
  if (id.empty()) return;
  std::string category, name, exempt, deleted;
  LookupLedgerColumn(id, category, name, exempt, deleted);
  if (name.empty()) return;
  std::string question = cards == 1 ? "Delete " + std::string("Credit Card ") + name + "?"
                                    : "Delete " + std::string("Column ") + name + " in Category " + category + "?";
  if (ShowMessage(question, "yn", ProductName) != MessageYes) return;
  int r = RewriteLedger([&](std::vector<std::string>& records) {
    for (std::string& rec : records) {
      if (rec[0] != LedgerActiveCategory) continue;
      std::vector<std::string> segments = ColumnSegments(rec);
      for (std::string& seg : segments) {
        if (GetField(seg, ColumnId) != id) continue;
        FieldArray f;
        SplitRecord(seg, f);
        // The segment and the column's initial balance stay in the file, which is what makes
        // restoring possible.
        f[ColumnDeleted] = "x";
        seg = JoinRecord(f);
        // Joining the record here does not disturb the loop, because seg refers to the separate
        // segments vector.
        rec = JoinCategoryRecord(LedgerActiveCategory, CategoryNameOf(rec), segments);
        break;
      }
    }
    return true;
  });
  if (r == LedgerRewritten) ShowMessage("Column " + name + " deleted from " + category, "o", ProductName);
}
