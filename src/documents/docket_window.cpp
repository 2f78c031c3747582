// The docket window in its four forms, Load Docket's list and the menu's entry points.
#include "documents/docket_window.h"

#include <cstdlib>

#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/docdialogs.h"
#include "documents/kits.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

// 6 is the value Win32 gives the Yes button of a message box.
enum MessageAnswer { AnswerYes = 6 };

// GlobalPartId to DeleteItemId must stay consecutive and in caption order, since EditDocket
// numbers those buttons as GlobalPartId + k.
enum DocketWindowIds {
  HeaderId = 111,
  ListId = 112,
  TotalsId = 113,
  TenderedId = 114,
  ChangeId = 115,
  GlobalPartId = 121,
  ModelPartId = 122,
  QuantityId = 123,
  DeleteItemId = 124,
  SaveId = 125,
  ExitId = 143,
};

const std::string kSep(1, FieldSeparator);

// The list row of a line: the fields it shows (the tax-exempt mark stays hidden).
std::string RowOf(const std::string& line) { return GetFields(line, DocketLineKind, 6); }

// The separators place the texts under the list's columns: tax falls in field 4 (Qty) and the
// total in field 6 (Total).
std::string TotalsBarText(double total, double tax) {
  return kSep + kSep + kSep + ":" + TaxName + "   " + FormatMoneyWithSymbol(tax) + kSep + kSep + ":Total   " +
         FormatMoneyWithSymbol(total);
}

// Change as the window shows it while the amount tendered is typed.
std::string ChangeText(double tendered, double total) {
  // Half a cent either way counts as even, which absorbs floating-point residue. With a total of
  // 49.95, tendering 50 gives 0.05, 49.95 gives "Zero" and 40 gives an empty text because payment
  // is still short.
  double d = tendered - total;
  if (d > 0.005) return FormatMoney(d);
  if (d >= -0.005) return "Zero";
  return "";
}

// A quantity entered as 0 is kept empty (and so is the line total).
std::string StoredQuantity(const std::string& typed) { return LeadingValue(typed) == 0 ? "" : typed; }

}  // namespace

// The last three characters supply the minutes with their colon, so "13:05" becomes 1 + ":05" +
// pm, and "00:30" becomes 12:30 am. FormatDate rewrites its argument, hence the copy of the date.
std::string DocketWrittenAt(const std::string& time, const std::string& date) {
  int hour = std::atoi(time.substr(0, 2).c_str());
  std::string half = hour >= 12 ? "pm" : "am";
  int h = hour % 12 == 0 ? 12 : hour % 12;
  std::string minutes = time.size() >= 3 ? time.substr(time.size() - 3) : time;
  std::string shown = date;
  FormatDate(shown, 5);
  return "Written at " + std::to_string(h) + minutes + " " + half + " on " + shown;
}

// Runs the window as a hand-made modal loop: it disables the owner, builds the controls for one of
// four forms, then handles commands until a save or exit closes it. Whether number is empty
// chooses between view and new, and the tendered text between sale and return. The lambdas share
// lines, total and tendered, so after changing lines call refill and showTotals to keep the list,
// the totals bar and the Change text in step.
void EditDocket(DocketLines& lines, const std::string& number, const std::string& date, const std::string& time,
                const std::string& givenTendered) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool view = !number.empty();
  const bool sale = givenTendered != DocketReturnTendered;
  const std::string title = view ? (sale ? "View Docket" : "View Cash Return") : (sale ? "New Docket" : "Cash Return");
  const int width = 420;
  const int height = view ? (sale ? 240 : 225) : (sale ? 265 : 235);
  const int lower = view ? 10 : 0;

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, width, height, KitDialogCallback, owner);
  SetListColumns(dlg, ",200,210,25R,35R,35R");
  if (view) {
    plat::AddControl(dlg, plat::CtlStatic, -1, "Docket Number : " + number, 10, 8, 200, DialogLineHeight);
    plat::AddControl(dlg, plat::CtlStatic, -1, DocketWrittenAt(time, date), 10, 20, 200, DialogLineHeight);
  } else {
    plat::AddControl(dlg, plat::CtlStatic, -1, sale ? "&Items Purchased" : "&Items Returned", 10, 10, 100,
                     DialogLineHeight);
  }
  AddHeaderLabel(dlg, HeaderId, kSep + "Code" + kSep + "Description" + kSep + "Qty" + kSep + "Cost" + kSep + "Total", 10,
                 25 + lower, 400);
  // Element 0 is a filler for this call only; refill passes its rows without one. List row n
  // therefore stands for lines[n].
  std::vector<std::string> items(1);
  for (const std::string& line : lines) items.push_back(RowOf(line));
  // The blank last row of a new docket is where an item can be added after all the others.
  if (!view) items.push_back("");
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 10, 37 + lower, 400, 12);
  plat::Hwnd totalsBar = AddHeaderLabel(dlg, TotalsId, "", 10, 165 + lower, 400);

  const int rowY = height - ButtonHeight - 10;
  const int rightX = width - ButtonPitch - 5;
  // A return keeps "q" here throughout, because PrintAndSaveDocket tells a return from a sale by
  // this text alone.
  std::string tendered = view ? givenTendered : (sale ? "" : DocketReturnTendered);
  double total = 0, tax = 0, taxFree = 0;
  ComputeDocketTotals(lines, date, total, tax, taxFree);
  if (view) {
    if (sale) {
      AddEntryField(dlg, TenderedId, "!Amount Tendered", tendered, 75, 195, 100);
      AddEntryField(dlg, ChangeId, "!Change", FormatMoney(LeadingValue(tendered) - total), 75, 210, 100);
    }
    plat::AddControl(dlg, plat::CtlDefButton, SaveId, "&Print", width - 2 * ButtonPitch - 5, rowY, ButtonWidth,
                     ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, ExitId, "E&xit", rightX, rowY, ButtonWidth, ButtonHeight);
  } else {
    const char* captions[] = {"&Global Part", "&Model Part", "&Quantity", "&Delete Item"};
    for (int k = 0; k < 4; ++k)
      plat::AddControl(dlg, plat::CtlButton, GlobalPartId + k, captions[k], 10 + k * ButtonPitch, rowY, ButtonWidth,
                       ButtonHeight);
    if (sale) {
      AddEntryField(dlg, TenderedId, "$&Amount Tendered", "", 75, 195, 100);
      AddEntryField(dlg, ChangeId, "!Change", "", 75, 210, 100);
    }
    plat::AddControl(dlg, plat::CtlDefButton, SaveId, "Save and &Print", rightX, height - 2 * ButtonHeight - 15,
                     ButtonWidth, ButtonHeight);
    plat::AddControl(dlg, plat::CtlButton, ExitId, "E&xit", rightX, rowY, ButtonWidth, ButtonHeight);
  }
  plat::ClearDialogCommands(dlg);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  // Posted rather than called, so the item chooser opens by itself once the command loop below is
  // running.
  if (!view) plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(GlobalPartId, 0), 0);

  auto selected = [&] { return plat::ListGetCurSel(list); };
  // False for no selection (-1) and for the blank last row, so every handler must check it before
  // indexing lines.
  auto isLine = [&](int row) { return row >= 0 && row < static_cast<int>(lines.size()); };
  // Rebuilds all rows from lines, putting the scroll position back before setting the selection.
  auto refill = [&](int select) {
    int top = plat::ListGetTopIndex(list);
    std::vector<std::string> shown;
    for (const std::string& line : lines) shown.push_back(RowOf(line));
    shown.push_back("");
    FillListRows(list, shown);
    plat::ListSetTopIndex(list, top);
    plat::ListSetCurSel(list, select);
  };
  auto showTotals = [&] {
    ComputeDocketTotals(lines, date, total, tax, taxFree);
    SetHeaderLabelText(totalsBar, TotalsBarText(total, tax));
    plat::InvalidateWindow(totalsBar);
  };
  // Quantity and Delete need a real line selected. Save needs at least one item or a nonzero
  // amount tendered.
  auto refreshButtons = [&] {
    if (!view) {
      bool line = isLine(selected());
      plat::EnableWindow(plat::GetDlgItem(dlg, QuantityId), line);
      plat::EnableWindow(plat::GetDlgItem(dlg, DeleteItemId), line);
    }
    plat::EnableWindow(plat::GetDlgItem(dlg, SaveId), !lines.empty() || LeadingValue(tendered) != 0);
  };
  auto focusAfterChoosing = [&] {
    plat::SetFocus(plat::GetDlgItem(dlg, sale && !view ? TenderedId : SaveId));
  };
  // Reads the entry field only where it can be typed in; a return or a view form keeps the text it
  // started with.
  auto currentTendered = [&] {
    if (!view && sale) tendered = GetControlTextTrimmed(dlg, TenderedId);
    return tendered;
  };
  // The chooser opens again after every choice (as Global Part) until it is cancelled.
  auto chooseItems = [&](std::string mode) {
    // Only the first round uses the caller's mode; after a choice it becomes "p". Leaving the
    // quantity question without an answer of 1 adds nothing and goes back to the chooser.
    for (;;) {
      std::string chosen;
      SelectCatalogueItem(mode, chosen, 1);
      if (chosen.empty() || chosen == "x" || chosen == "xx") break;
      mode = "p";
      std::string quantity = "1";
      if (AskQuantityOrCost(quantity, GetField(chosen, ItemKind)) != 1) continue;
      // The new line goes in front of the selected one, or at the end when the blank row or
      // nothing is selected. Selecting at + 1 keeps later choices in order: with row 1 selected,
      // the first choice becomes row 1 and the next becomes row 2, both ahead of the old row 1.
      int at = selected();
      if (!isLine(at)) at = static_cast<int>(lines.size());
      lines.insert(lines.begin() + at,
                   MakeDocketLine(GetField(chosen, ItemKind), GetField(chosen, ItemCode),
                                  GetField(chosen, ItemDescription), StoredQuantity(quantity),
                                  GetField(chosen, ItemPrice), GetField(chosen, ItemTaxExempt)));
      refill(at + 1);
      showTotals();
    }
    focusAfterChoosing();
  };
  auto close = [&] {
    ForgetListColumns(dlg);
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner);
  };

  showTotals();
  refreshButtons();
  int lastId = 0;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 0) continue;
    // Notifications from entry fields are handled before lastId is set, so lastId still names the
    // last real command when the text changes. Change is recalculated only when that was the
    // tendered field.
    if (cmd == EntryFocusChanged || cmd == EntryTextChanged) {
      if (cmd == EntryTextChanged && lastId == TenderedId && !view) {
        currentTendered();
        plat::SetDlgItemText(dlg, ChangeId, ChangeText(LeadingValue(tendered), total));
      }
      refreshButtons();
      continue;
    }
    lastId = cmd;
    switch (cmd) {
      case GlobalPartId:
      case ModelPartId:
        if (!view) chooseItems(cmd == GlobalPartId ? "p" : "m");
        break;
      case QuantityId: {
        int row = selected();
        if (view || !isLine(row)) break;
        std::string quantity = GetField(lines[row], DocketLineQuantity);
        // The line is rebuilt through MakeDocketLine rather than edited, so that its stored total
        // follows the new quantity. Any answer but 1 leaves it as it was.
        if (AskQuantityOrCost(quantity, GetField(lines[row], DocketLineKind)) == 1) {
          const std::string& l = lines[row];
          lines[row] = MakeDocketLine(GetField(l, DocketLineKind), GetField(l, DocketLineCode),
                                      GetField(l, DocketLineDescription), StoredQuantity(quantity),
                                      GetField(l, DocketLinePrice), GetField(l, DocketLineTaxExempt));
          refill(row);
          showTotals();
        }
        plat::SetFocus(list);
        break;
      }
      case DeleteItemId: {
        int row = selected();
        if (view || !isLine(row)) break;
        if (ShowMessage("Delete " + std::string("Part") + " " + GetField(lines[row], DocketLineCode) + "?", "yn", "") ==
            AnswerYes) {
          lines.erase(lines.begin() + row);
          // The same row number now selects the line that moved up, or the blank row if the last
          // line was deleted.
          refill(row);
          showTotals();
        }
        plat::SetFocus(list);
        break;
      }
      case SaveId:
        // The amount is read from the field at this moment, not taken from the last change notice.
        // A refused save leaves the window open with its lines intact, so the user can correct the
        // payment or try again.
        if (PrintAndSaveDocket(lines, number, date, currentTendered(), view) == DocketSaveDone) {
          close();
          return;
        }
        focusAfterChoosing();
        break;
      case ExitId:
      // 2 is the Win32 cancel command, as sent by Escape, and is treated like Exit.
      case 2: {
        // View forms and untouched dockets close without a question. Answering Yes saves first and
        // stays open if the save is refused; any other answer closes the window and drops the
        // entries.
        if (!view && (!lines.empty() || LeadingValue(currentTendered()) > 0)) {
          if (ShowMessage("Save and Print Docket before quitting?", "yn", "") == AnswerYes &&
              PrintAndSaveDocket(lines, number, "", currentTendered(), false) == DocketSaveRefused)
            break;
        }
        close();
        return;
      }
      default:
        break;
    }
    refreshButtons();
  }
}

void NewDocket() {
  DocketLines lines;
  EditDocket(lines, "", "", "", "");
}

// Differs from a new docket only in the tendered text, which turns the window, the printout and
// the record into those of a return.
void NewCashReturn() {
  DocketLines lines;
  EditDocket(lines, "", "", "", DocketReturnTendered);
}

// Lists the stored dockets, then reads the chosen one from the file again by its number, since the
// sorted rows hold only what the list shows.
void LoadDocket() {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::vector<std::string> rows;
  // Amounts of returns are stored positive, so the minus sign is added here for display.
  ForEachDocketRecord([&](const std::string& r) {
    rows.push_back(GetField(r, DocketNumberField) + kSep + "/" + DocketDateOf(r) + kSep +
                   (IsDocketSale(r) ? "" : "-") + GetField(r, DocketTotal));
    return true;
  });
  SortRowsCollated(rows, false);
  // Inserted after sorting so that it stays at index 0. Real rows then start at 1, and a result of
  // 0 or less means nothing was chosen.
  rows.insert(rows.begin(), "");
  int chosen = PickFromList("Select Docket", "Number" + kSep + "     Date" + kSep + "Amount", rows, "100,100,75R",
                            PickerPlain, 0);
  if (chosen <= 0 || chosen >= static_cast<int>(rows.size())) return;
  DocketLines lines;
  std::string number = GetField(rows[chosen], 1), date, time, tendered;
  if (!ReadDocketRecord(lines, number, date, time, tendered)) return;
  EditDocket(lines, number, date, time, tendered);
}
