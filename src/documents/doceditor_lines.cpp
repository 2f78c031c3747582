// The editor's line commands: catalogue items, edits, deletes, kits, text entries and moves.
#include <vector>

#include "core/message.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "documents/docdialogs.h"
#include "documents/doceditor_state.h"
#include "documents/doctotals.h"
#include "documents/kits.h"
#include "documents/textentries.h"
#include "platform/dialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// Runs the commands that change a document's lines and comments, keeping the line array and the
// list window in step. RunLineCommand picks the handler. Line handlers take the selected row, go
// through the catalogue, kit or entry dialogs, write the result to both places and raise flags.
// Element 0 of the array is unused, so list row r is element r + 1, and an editable list has one
// blank row after the last line. The selection is also remembered 1-based, for the Ctrl + click
// move to use as its source.
enum MessageAnswer { AnswerYes = 6 };

// For edits that can alter amounts. It only flags that the totals are stale and computes nothing
// here; moves and text changes set unsaved alone.
void Changed(DocumentEditor& e) {
  e.recompute = true;
  e.unsaved = true;
}

// With nothing selected (a negative index) insertions go before row 0.
int SelectedRow(const DocumentEditor& e) {
  int row = plat::ListGetCurSel(e.list);
  return row < 0 ? 0 : row;
}

// The blank last row has index LineCount, so it fails this test: it can be inserted before, but
// not edited, deleted or moved.
bool IsRealRow(const DocumentEditor& e, int row) { return row >= 0 && row < LineCount(e); }

// A part (not labour, sublet or other revenue) of a client charged at cost takes the cost price.
void ChargeAtCost(const DocumentEditor& e, std::string& item) {
  if (!e.costParts || IsServiceLineType(GetField(item, ItemKind))) return;
  FieldArray f;
  SplitRecord(item, f);
  // A short record is padded first, so that the price fields indexed below exist.
  if (f.size() < ItemTaxExempt + 1) f.resize(ItemTaxExempt + 1);
  f[ItemPrice] = f[ItemCostPrice];
  item = JoinRecord(f);
}

// beforeRow may equal LineCount, which appends: with 2 lines, row 2 becomes element 3.
void InsertLine(DocumentEditor& e, int beforeRow, const std::string& line) {
  e.lines->insert(e.lines->begin() + 1 + beforeRow, line);
  plat::ListInsertItem(e.list, beforeRow, line);
}

// Element 0 of the split record is unused, hence count + 1: a count of 3 keeps fields 1 to 3. A
// shorter record is padded with empty fields.
std::string FirstFields(const std::string& record, int count) {
  FieldArray f;
  SplitRecord(record, f);
  f.resize(count + 1);
  return JoinRecord(f);
}

// The quantity (or, for sublet work, the cost) for an item; false after Cancel. Sublet work
// becomes its first three fields and the cost, quantity 1.
bool AskItemQuantity(std::string& item, std::string& quantity) {
  const std::string kind = GetField(item, ItemKind);
  if (AskQuantityOrCost(quantity, kind) != 1 || quantity == "x") return false;
  // The answer for sublet work is money, not a count: an answer of 80 becomes field 4 of the item
  // and the line gets quantity 1.
  if (kind == "s") {
    item = FirstFields(item, 3) + FieldSeparator + quantity;
    quantity = "1";
  }
  return true;
}

void InsertCatalogueItem(DocumentEditor& e, int command) {
  std::string mode = command == InsertSpecificPartId ? e.vehicleModel : command == InsertGlobalPartId ? "g" : "m";
  // "x" going in tells two outcomes apart: empty afterwards means stop, still "x" means nothing
  // was picked and a new item is to be entered.
  std::string item = "x";
  SelectCatalogueItem(mode, item, 1);
  if (item.empty()) return;
  if (item == "x") {
    if (command == InsertGlobalPartId) {
      std::string type = SelectLineTypeDialog();
      if (type.empty()) return;
      item = type;
      if (type == "p") EditPart(item, 1);
      else EditServiceItem(item, 1);
    } else {
      item = command == InsertSpecificPartId ? e.vehicleModel : "";
      EditPart(item, 1);
    }
    if (item.empty()) return;
    item = MainPart(item);
  }
  const int at = SelectedRow(e);
  const std::string kind = GetField(item, ItemKind);
  std::string quantity = kind == "l" || kind == "s" ? "" : "1";
  if (!AskItemQuantity(item, quantity)) return;
  // Must come before MakeDocumentLine, because it reads the cost price by its position in the
  // catalogue item.
  ChargeAtCost(e, item);
  MakeDocumentLine(item, quantity);
  InsertLine(e, at, item);
  // The selection stays on the line that was pushed down, so repeated inserts follow each other in
  // the order entered. The remembered value is the same row counted from 1.
  plat::ListSetCurSel(e.list, at + 1);
  e.previousSelection = at + 2;
  Changed(e);
}

void EditCurrentLine(DocumentEditor& e) {
  int row = plat::ListGetCurSel(e.list);
  if (!IsRealRow(e, row)) return;
  std::string line = (*e.lines)[row + 1];
  if (EditDocumentLineDialog(line) != 1) return;
  (*e.lines)[row + 1] = line;
  plat::ListSetItemText(e.list, row, line);
  plat::ListSetCurSel(e.list, row);
  Changed(e);
}

void EditLibraryItem(DocumentEditor& e) {
  int row = plat::ListGetCurSel(e.list);
  if (!IsRealRow(e, row)) return;
  const std::string line = (*e.lines)[row + 1];
  const std::string quantity = GetField(line, LineQuantity), kind = GetField(line, LineKind),
                    code = GetField(line, LineCode);
  std::string record = MainPart(FindCatalogueItem(kind, code));
  const bool service = IsServiceLineType(kind);
  // A line whose catalogue entry has gone starts the dialog from its own fields.
  if (record.empty()) record = FirstFields(line, service ? 4 : 5);
  if (service) EditServiceItem(record, 1);
  else EditPart(record, 1);
  if (record.empty()) return;
  record = MainPart(record);
  std::string rebuilt;
  if (service) {
    rebuilt = FirstFields(record, 4);
  } else {
    FieldArray f;
    SplitRecord(record, f);
    f.resize(ItemTaxExempt + 1);
    // The cost price survives this loop because a client charged at cost still needs it copied
    // into the price; it is cleared just after.
    for (int i = ItemPartNotes; i < ItemTaxExempt; ++i)
      if (i != ItemCostPrice) f[i].clear();
    if (e.costParts) f[ItemPrice] = f[ItemCostPrice];
    f[ItemCostPrice].clear();
    rebuilt = JoinRecord(f);
  }
  // Keeps the item form, since the next call turns rebuilt into a finished line. That line, made
  // with the old quantity, serves only to see whether anything changed; the item is made into a
  // line again with the quantity asked for below.
  std::string item = rebuilt;
  MakeDocumentLine(rebuilt, quantity);
  if (rebuilt == line) return;
  if (ShowMessage("Update Invoice entry?", "yn", "") != AnswerYes) return;
  std::string q = quantity;
  if (!AskItemQuantity(item, q)) return;
  MakeDocumentLine(item, q);
  (*e.lines)[row + 1] = item;
  plat::ListSetItemText(e.list, row, item);
  plat::ListSetCurSel(e.list, row);
  Changed(e);
}

void DeleteLine(DocumentEditor& e) {
  int row = plat::ListGetCurSel(e.list);
  if (!IsRealRow(e, row)) return;
  if (ShowMessage("Delete Part " + GetField((*e.lines)[row + 1], LineCode) + "?", "yn", "") != AnswerYes) return;
  e.lines->erase(e.lines->begin() + 1 + row);
  // The same row now holds the line that followed, or the blank row if the last line went.
  RefillLineList(e, row);
  Changed(e);
}

void InsertKit(DocumentEditor& e, int command) {
  std::string kit;
  if (SelectKit(kit, command == InsertKitByCodeId ? "c" : "m") != 0) return;
  std::vector<std::string> segments;
  SplitOn(kit, SegmentSeparator, segments);
  int at = SelectedRow(e);
  std::string missing;
  int inserted = 0;
  plat::ShowWindow(e.list, false);
  // Segment 0 is the kit's heading and segment 1 its text, so the lines start at 2.
  for (size_t i = 2; i < segments.size(); ++i) {
    const std::string& entry = segments[i];
    if (entry.empty()) continue;
    std::string kind = GetField(entry, 1), code = GetField(entry, 2);
    std::string item = MainPart(FindCatalogueItem(kind, code));
    if (item.empty()) {
      // An unknown code still goes in, as a line with just kind and code, and is named in the
      // warning at the end.
      item = kind + FieldSeparator + code;
      missing += std::string(1, FieldSeparator) + "   " + code;
    } else {
      ChargeAtCost(e, item);
      MakeDocumentLine(item, GetField(entry, 3));
    }
    // Adding the count so far keeps the kit's own order.
    InsertLine(e, at + inserted, item);
    ++inserted;
  }
  plat::ShowWindow(e.list, true);
  if (inserted > 0) {
    int next = at + inserted;
    // Scrolls so that the row after the kit is at most 11 below the top: next = 13 gives top row
    // 2.
    plat::ListSetTopIndex(e.list, next >= 11 ? next - 11 : 0);
    plat::ListSetCurSel(e.list, next);
    e.previousSelection = next + 1;
    e.recompute = true;
  }
  plat::ReplaceEditSelection(e.comments, ShownLibraryText(segments.size() > 1 ? segments[1] : ""));
  if (!missing.empty()) ShowMessage("The following codes were not found" + missing, "", "Warning");
  e.unsaved = true;
}

// Leaves the document untouched, so no flag is raised. The heading is read back after the dialog
// and offered for the next kit, its model then taking the place of the vehicle's.
void MakeKit(DocumentEditor& e) {
  FieldArray head = {"", e.kitMade ? e.lastKitModel : e.vehicleModel, e.lastKitCode, e.lastKitDescription};
  std::string kit = JoinRecord(head) + SegmentSeparator + StoredLibraryText(plat::GetWindowText(e.comments));
  for (int i = 1; i <= LineCount(e); ++i) {
    const std::string& line = (*e.lines)[i];
    kit += SegmentSeparator + FirstFields(line, 3) + FieldSeparator + GetField(line, LineQuantity);
  }
  EditKit(kit, 1);
  e.lastKitModel = GetField(kit, 1);
  e.lastKitCode = GetField(kit, 2);
  e.lastKitDescription = GetField(kit, 3);
  e.kitMade = true;
}

void InsertTextEntry(DocumentEditor& e, int command) {
  std::string mode = command == SpecificTextId ? e.vehicleModel : "g", code, description, text;
  if (SelectTextEntry(mode, code, description, text) > 0) {
    plat::ReplaceEditSelection(e.comments, text);
    e.unsaved = true;
  }
  plat::SetFocus(e.comments);
}

}  // namespace

void RefillLineList(DocumentEditor& e, int select) {
  // Read before the refill, so the scroll position can be put back afterwards.
  int top = plat::ListGetTopIndex(e.list);
  std::vector<std::string> rows(e.lines->begin() + 1, e.lines->end());
  if (!e.readOnly) rows.push_back("");
  FillListRows(e.list, rows);
  plat::ListSetTopIndex(e.list, top);
  plat::ListSetCurSel(e.list, select);
  e.previousSelection = select + 1;
}

void MoveLineOnCtrlClick(DocumentEditor& e, int clickedRow, bool ctrlHeld) {
  // Stays -1 when the last click hit no row, which IsRealRow refuses. A click on the row just
  // below is skipped too, as the line already stands before it.
  const int from = e.previousSelection - 1;
  if (ctrlHeld && !e.readOnly && IsRealRow(e, from) && clickedRow >= 0 && clickedRow != from &&
      clickedRow != from + 1) {
    std::string line = (*e.lines)[from + 1];
    e.lines->erase(e.lines->begin() + 1 + from);
    // Erasing a line above the target shifts the target up by one. With A B C D, moving A to row 2
    // gives B A C D; moving D to row 1 needs no shift and gives A D B C.
    int before = clickedRow > from ? clickedRow - 1 : clickedRow;
    e.lines->insert(e.lines->begin() + 1 + before, line);
    RefillLineList(e, clickedRow);
    e.unsaved = true;
  }
  // Runs for plain clicks as well, so the next Ctrl + click knows which line to move.
  e.previousSelection = clickedRow + 1;
}

bool RunLineCommand(DocumentEditor& e, int command) {
  switch (command) {
    case InsertSpecificPartId:
    case InsertGlobalPartId:
    case InsertModelPartId:
      InsertCatalogueItem(e, command);
      break;
    case EditCurrentPartId:
      EditCurrentLine(e);
      break;
    case EditLibraryPartId:
      EditLibraryItem(e);
      break;
    case DeletePartId:
      DeleteLine(e);
      break;
    case InsertKitByCodeId:
    case InsertKitByModelId:
      InsertKit(e, command);
      break;
    case MakeKitId:
      MakeKit(e);
      break;
    case SpecificTextId:
    case GlobalTextId:
      InsertTextEntry(e, command);
      // Text commands return here to keep the focus in the comments; line commands fall through to
      // the list.
      return true;
    case AddToLibraryId:
      EditTextEntry(e.vehicleModel, "", "", plat::GetWindowText(e.comments));
      plat::SetFocus(e.comments);
      return true;
    case ToggleCaseId:
      CycleSelectionCase(e.comments);
      e.unsaved = true;
      plat::SetFocus(e.comments);
      return true;
    default:
      return false;
  }
  plat::SetFocus(e.list);
  return true;
}
