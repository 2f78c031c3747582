/*
 * Runs the window in which a document is viewed and changed. EditDocument marks the document as in
 * use, builds the window and then loops: the dialog procedure merely turns messages into command
 * codes, and the loop carries them out, recomputes totals if asked and sets the buttons again. The
 * DocumentEditor state points at the caller's header, notes and lines, so changes land in the
 * caller's strings at once. A list of running editors makes a second, nested editor of the same
 * document view-only. RunDocumentCommand and RunLineCommand get the codes the loop has no case
 * for.
 */
#include "documents/doceditor.h"

#include <algorithm>
#include <vector>

#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "clients/vehicleeditor.h"
#include "core/dates.h"
#include "core/inuse.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/docdialogs.h"
#include "documents/doceditor_state.h"
#include "documents/docstore.h"
#include "documents/textentries.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"

// Any other kind, tax adjustments included, is captioned as an invoice.
std::string NumberCaption(char kind) {
  if (kind == WorkOrderKind) return "Job #";
  if (kind == QuoteKind) return "Quote";
  return "Invoice";
}

// The field holds one kind character followed by the date, so the first character is skipped. An
// empty field is left alone, because substr(1) on an empty string would throw.
std::string ShownDate(const std::string& header) {
  std::string date = GetField(header, DocKindDate).substr(GetField(header, DocKindDate).empty() ? 0 : 1);
  return FormatDate(date, 5);
}

// Works on a copy, so the shortened text reaches the label but not the record.
std::string FittedDescription(const std::string& description) {
  std::string d = description;
  // One width, at opening and after Edit Header alike.
  FitTextWithEllipsis(d, 450);
  return d;
}

// Unpacks the header record into the array that EditDocumentHeaderDialog edits. The discounts are
// held twice, as text and as numbers; EditHeader has to refresh both in the same way.
void TakeHeaderValues(DocumentEditor& e) {
  const std::string& h = *e.header;
  std::string kindDate = GetField(h, DocKindDate);
  e.headerValues.assign(7, "");
  e.headerValues[HeaderDate] = kindDate.empty() ? "" : kindDate.substr(1);
  e.headerValues[HeaderDescription] = GetField(h, DocDescription);
  e.headerValues[HeaderOrderNumber] = GetField(h, DocOrderNumber);
  e.headerValues[HeaderDiscountPercent] = GetField(h, DocDiscountPercent);
  e.headerValues[HeaderOdometer] = GetField(h, DocOdometer);
  e.headerValues[HeaderDiscountAmount] = GetField(h, DocDiscountAmount);
  e.discountPercent = LeadingValue(e.headerValues[HeaderDiscountPercent]);
  e.discountAmount = LeadingValue(e.headerValues[HeaderDiscountAmount]);
}

namespace {

// Eight entries, matching one to one the titles given to the list header in BuildWindow; the first
// and seventh are empty in both. A column added here needs a title there.
constexpr const char* LineColumns = ",155,220,40R,25R,25R,,50R";

// Whether Ctrl was held when the list's selection changed: the loop handles the change later.
bool g_ctrlAtSelection = false;

// The ":  " prefix is part of the label's text, so EditHeader writes it again when it replaces a
// value. A value id of -1 is used for values that are not updated later.
void AddValue(plat::Hwnd dlg, int captionId, const std::string& caption, int valueId, const std::string& value, int x,
              int valueX, int width, int y) {
  plat::AddControl(dlg, plat::CtlStatic, captionId, caption, x, y, 50, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, valueId, ":  " + value, valueX, y, width, DialogLineHeight);
}

// Needs the kind, mode, rego, vehicle and read-only state already set in e, and fills in the
// window, list and comments handles that the rest of the editor works with.
void BuildWindow(DocumentEditor& e) {
  const bool tall = ReadSetting("/scr") == "x";
  // Multiplies the extra offsets of the tall layout: "Make &Kit" sits at 205 + 38 * 0 = 205
  // normally and at 205 + 38 * 1 = 243 when tall.
  const int t = tall ? 1 : 0;
  // The column of line commands starts at 445, so the narrower read-only window ends just before
  // it and the buttons, though created, are out of view.
  const int width = e.readOnly ? 445 : 525, height = tall ? 450 : 345;
  e.tall = tall;
  e.height = height;
  e.dlg = plat::CreateDialog(e.kindName, width, height, DocumentEditorDialogProc, plat::GetActiveWindow());
  SetListColumns(e.dlg, LineColumns);
  plat::Hwnd d = e.dlg;
  const bool withRego = !e.rego.empty();
  AddValue(d, EditorOwnerCaption, "Owner", -1, ClientDisplayName(e.client), 15, 40, 120, 8);
  AddValue(d, EditorNumberCaption, NumberCaption(e.kind), EditorNumberLabel, e.number, 15, 40, 120, 19);
  AddValue(d, 902, "Order", EditorOrderLabel, GetField(*e.header, DocOrderNumber), 15, 40, 120, 30);
  AddValue(d, 903, "Date", EditorDateLabel, ShownDate(*e.header), 15, 40, 120, 41);
  if (withRego) {
    AddValue(d, 904, "Rego", -1, e.rego, 170, 193, 100, 8);
    AddValue(d, 905, "Make", -1, GetField(e.vehicle, VehMake), 170, 193, 100, 19);
    AddValue(d, 906, "Model", -1, GetField(e.vehicle, VehModel), 170, 193, 100, 30);
  }
  AddValue(d, 907, "Desc", EditorDescriptionLabel, FittedDescription(GetField(*e.header, DocDescription)), 170, 193,
           230, 41);
  if (withRego) {
    AddValue(d, 908, "Odo/Hrs", EditorOdometerLabel, GetField(*e.header, DocOdometer), 305, 340, 90, 8);
    AddValue(d, 909, "Mod Des", -1, GetField(e.vehicle, 4), 305, 340, 90, 19);
    AddValue(d, 910, "Engine", -1, GetField(e.vehicle, VehEngine), 305, 340, 90, 30);
  }

  struct Command {
    int id;
    const char* caption;
    // shift is added to y in the tall layout only.
    int y, shift;
    bool present;
  };
  // The vehicle model is left empty without a rego, so the two model-specific commands need both.
  const bool withModel = !e.vehicleModel.empty();
  const Command commands[] = {
      {EditHeaderId, "Edit &Header", 15, 0, true},
      {InsertSpecificPartId, "Insert &Specific Part", 40, 18, withModel},
      {InsertGlobalPartId, "Insert &Global Part", 60, 18, true},
      {InsertModelPartId, "Insert Part / &Model", 80, 18, true},
      {EditCurrentPartId, "Edit &Current Part", 100, 28, true},
      {EditLibraryPartId, "Edit &Library Part", 120, 28, true},
      {DeletePartId, "&Delete Part", 140, 28, true},
      {InsertKitByCodeId, "I&nsert Kit / Code", 165, 38, true},
      {InsertKitByModelId, "Inse&rt Kit / Model", 185, 38, true},
      {MakeKitId, "Make &Kit", 205, 38, true},
      {SpecificTextId, "Specific &Text", 230, 85, withModel},
      {GlobalTextId, "Global Te&xt", 250, 85, true},
      {AddToLibraryId, "&Add to Library", 270, 85, true},
      {ToggleCaseId, "Toggle Case", 290, 85, true},
  };
  for (const Command& c : commands)
    if (c.present)
      plat::AddControl(d, plat::CtlButton, c.id, c.caption, 445, c.y + c.shift * t, ButtonWidth, ButtonHeight);

  AddHeaderLabel(d, EditorListHeader, "\x86" "Code\x86" "Description\x86" "Cost\x86" "Per\x86" "Qty\x86\x86" "Total", 10,
                 58, 425);
  // Element 0 is a filler, as in the lines themselves. An editable document gets a blank last row,
  // a place to stand after the last line: with 3 lines, list rows 0 to 2 are lines and row 3 is
  // the blank.
  std::vector<std::string> items(1);
  for (int i = 1; i <= LineCount(e); ++i) items.push_back((*e.lines)[i]);
  if (!e.readOnly) items.push_back("");
  e.list = AddOwnerDrawList(d, EditorLineList, items, 10, 70, 425, tall ? 20 : 12);
  AddHeaderLabel(d, EditorTotalsBar, "", 10, 198 + 84 * t, 425);
  plat::AddControl(d, plat::CtlStatic, -1, "Comme&nts", 10, 218 + 85 * t, 60, DialogLineHeight);
  AddRichEditor(d, EditorComments, *e.notes, 10, 230 + 85 * t, 425, 84 + 16 * t,
                RichEditorStyle | (e.readOnly ? plat::CsReadOnly : 0u));
  e.comments = plat::GetDlgItem(d, EditorComments);

  // The bottom row: the commands on the whole document.
  const int rowY = height - ButtonHeight - 8, narrow = ButtonWidth - 15;
  plat::AddControl(d, plat::CtlButton, PrintId, "&Print", 10, rowY, narrow, ButtonHeight);
  if (e.mode != EditorViewOnly) {
    plat::Hwnd save = plat::AddControl(d, plat::CtlButton, SaveId, "Sa&ve", 70, rowY, narrow, ButtonHeight);
    // Hidden, not left out, so the control exists in a read-only editor whose mode is not
    // view-only.
    if (e.readOnly) plat::ShowWindow(save, false);
  }
  // Unlock has no button to see or tab to: only its Alt+E reaches it.
  if ((e.kind == InvoiceKind && e.mode == EditorEdit) ||
      (e.kind == TaxAdjustmentKind && e.mode == EditorLockedAdjustment))
    plat::AddControl(d, plat::CtlButton, UnlockId, "&E", 70, rowY, 0, 0, plat::CsNoTabStop);
  if ((e.kind == WorkOrderKind && e.mode != EditorFromPurchaseOrder) || e.kind == QuoteKind)
    plat::AddControl(d, plat::CtlButton, FinaliseId, e.kind == QuoteKind ? "Convert Q&uote" : "&Finalise", 130, rowY,
                     narrow, ButtonHeight);
  if (e.kind == WorkOrderKind && e.mode != EditorFromPurchaseOrder)
    plat::AddControl(d, plat::CtlButton, OrdersId, "&Orders", 190, rowY, narrow, ButtonHeight);
  if (e.kind == WorkOrderKind || e.kind == QuoteKind)
    plat::AddControl(d, plat::CtlButton, DeleteDocumentId,
                     e.kind == QuoteKind ? "Delete Quote" : "Delete Work Order", 445, rowY, ButtonWidth, ButtonHeight);
  if (withRego) {
    plat::Hwnd notes = plat::AddControl(d, plat::CtlButton, NotesId, "Notes", 260, rowY, narrow, ButtonHeight);
    if (e.readOnly) plat::ShowWindow(notes, false);
  }
  if (withRego) plat::AddControl(d, plat::CtlButton, HistoryId, "Histor&y", 320, rowY, narrow, ButtonHeight);
  plat::AddControl(d, plat::CtlButton, QuitId, "&Quit", 380, rowY, narrow, ButtonHeight);

  if (e.readOnly)
    for (plat::Hwnd c : plat::DialogControls(d)) {
      int id = plat::GetControlId(c);
      // The same id range is refused in EditDocument's loop, because a double click sends its
      // command without going through a button.
      if (id >= 120 && id <= 147) plat::EnableWindow(c, false);
    }
}

// Runs after each handled command. The comments are copied to the notes before the read-only test,
// so this is where typed text reaches the caller's string; CommentsChangedCode by itself just
// marks the document unsaved.
void ApplyEnablingRules(DocumentEditor& e) {
  std::string text = plat::GetWindowText(e.comments);
  *e.notes = TrimBlanks(text);
  if (e.readOnly) return;
  plat::Hwnd focus = plat::GetFocus();
  int focusId = focus ? plat::GetControlId(focus) : 0;
  // Clicking one of the text buttons moves the focus from the comments to that button, so the
  // buttons count as being in the comments too; otherwise they would go grey when used. The parent
  // check rules out a control with the same id in another window.
  bool inComments = focus == e.comments || (focusId >= SpecificTextId && focusId <= ToggleCaseId &&
                                            plat::GetParentDialog(focus) == e.dlg);
  // Skips ids that have no control, such as Specific Text when there is no vehicle model.
  auto enable = [&](int id, bool on) {
    if (plat::Hwnd c = plat::GetDlgItem(e.dlg, id)) plat::EnableWindow(c, on);
  };
  enable(SpecificTextId, inComments);
  enable(GlobalTextId, inComments);
  enable(AddToLibraryId, !e.notes->empty());
  enable(ToggleCaseId, HasLetter(*e.notes));
  int row = plat::ListGetCurSel(e.list);
  // False for the blank last row and for no selection (a negative row).
  bool real = row >= 0 && row < LineCount(e);
  enable(EditCurrentPartId, real);
  enable(EditLibraryPartId, real);
  enable(DeletePartId, real);
  enable(SaveId, e.unsaved);
}

// Edits a copy of the values, so Cancel leaves the editor untouched. After OK the record, the
// labels and the numeric discounts are all brought in line, and the recompute flag leaves the
// totals to the main loop.
void EditHeader(DocumentEditor& e) {
  if (e.readOnly) return;
  int headerMode = e.kind == TaxAdjustmentKind ? HeaderTaxAdjustment : e.rego.empty() ? HeaderNoRego : HeaderWithRego;
  std::vector<std::string> values = e.headerValues;
  if (EditDocumentHeaderDialog(values, e.kindName, headerMode, e.lines, e.taxExempt) != 1) return;
  e.headerValues = values;
  FieldArray h;
  SplitRecord(*e.header, h);
  // A short record is lengthened first, so that the fields written below exist.
  if (h.size() < DocEmailStamps + 1) h.resize(DocEmailStamps + 1);
  // Puts the kind character back in front of the date, the reverse of TakeHeaderValues.
  h[DocKindDate] = std::string(1, e.kind) + values[HeaderDate];
  h[DocDescription] = values[HeaderDescription];
  h[DocOdometer] = values[HeaderOdometer];
  h[DocOrderNumber] = values[HeaderOrderNumber];
  h[DocDiscountPercent] = values[HeaderDiscountPercent];
  h[DocDiscountAmount] = values[HeaderDiscountAmount];
  *e.header = JoinRecord(h);
  plat::SetDlgItemText(e.dlg, EditorOrderLabel, ":  " + values[HeaderOrderNumber]);
  plat::SetDlgItemText(e.dlg, EditorDateLabel, ":  " + ShownDate(*e.header));
  // This label exists only when the document has a rego.
  if (plat::GetDlgItem(e.dlg, EditorOdometerLabel))
    plat::SetDlgItemText(e.dlg, EditorOdometerLabel, ":  " + values[HeaderOdometer]);
  plat::SetDlgItemText(e.dlg, EditorDescriptionLabel, ":  " + FittedDescription(values[HeaderDescription]));
  e.discountPercent = LeadingValue(values[HeaderDiscountPercent]);
  e.discountAmount = LeadingValue(values[HeaderDiscountAmount]);
  e.recompute = true;
  e.unsaved = true;
}

// The editors of this process, the innermost last.
std::vector<DocumentEditor*> g_openEditors;

// Holds the editor in the list of open editors for as long as it runs. When it ends while an
// outer editor holds the same document, that editor's in-use mark is put back (the inner one's
// Quit removed every entry of the number).
class OpenEditorEntry {
 public:
  explicit OpenEditorEntry(DocumentEditor* e) : e_(e) { g_openEditors.push_back(e); }
  ~OpenEditorEntry() {
    // Leaves the list before asking, so the answer concerns other editors only.
    g_openEditors.erase(std::remove(g_openEditors.begin(), g_openEditors.end(), e_), g_openEditors.end());
    if (DocumentHeldByEditor(e_->clientFile, e_->number)) AddNetworkLock(e_->number);
  }
  // A copy's destructor would take the editor off the list while it still runs.
  OpenEditorEntry(const OpenEditorEntry&) = delete;
  OpenEditorEntry& operator=(const OpenEditorEntry&) = delete;

 private:
  // Not owned. EditDocument declares the editor before this entry, so it is still alive when the
  // destructor reads it.
  DocumentEditor* e_;
};

}  // namespace

bool DocumentHeldByEditor(const std::string& clientFile, const std::string& number) {
  for (const DocumentEditor* e : g_openEditors)
    if (e->clientFile == clientFile && e->number == number) return true;
  return false;
}

// Adds the line to the snapshot taken at opening, not to the lines being edited. Quotes are passed
// over because EditDocument takes no snapshot for them. An empty snapshot first gets its filler,
// so that the line lands at element 1.
void NoteLineAddedToHeldDocument(const std::string& clientFile, const std::string& number, const std::string& line) {
  for (DocumentEditor* e : g_openEditors)
    if (e->clientFile == clientFile && e->number == number && e->kind != QuoteKind) {
      if (e->linesAtOpening.empty()) e->linesAtOpening.assign(1, "");
      e->linesAtOpening.push_back(line);
    }
}

// Changes nothing in the document itself: it leaves a code in the dialog's command cell, and
// EditDocument's loop acts on it after the message has been dealt with.
std::intptr_t DocumentEditorDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg == plat::WM_TIMER) {
    if (wParam == BlinkTimerId) SetDialogCommandCell(hwnd, BlinkTimerId);
    return 0;
  }
  if (msg == plat::WM_LBUTTONDBLCLK) {
    int x = static_cast<int>(plat::LoWord(static_cast<std::uintptr_t>(lParam)));
    int y = static_cast<int>(plat::HiWord(static_cast<std::uintptr_t>(lParam)));
    // The strip above the list is split by mouse position into client, vehicle and header. A
    // double click at x = 300 asks for the vehicle, which the loop ignores without a rego; from
    // 650 on nothing happens.
    if (y < 90) {
      if (x < 250) SetDialogCommandCell(hwnd, ClientViewCode);
      else if (x < 450) SetDialogCommandCell(hwnd, VehicleViewCode);
      else if (x < 650) SetDialogCommandCell(hwnd, EditHeaderId);
    }
    return 0;
  }
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  plat::Hwnd from = static_cast<plat::Hwnd>(lParam);
  if (!from) from = plat::GetDlgItem(hwnd, static_cast<int>(id));
  if (id == EditorLineList) {
    if (code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, EditCurrentPartId);
    else if (code == plat::LBN_SELCHANGE) {
      // Read now, since the key may be up again by the time the loop calls MoveLineOnCtrlClick.
      g_ctrlAtSelection = plat::IsKeyHeld(plat::VK_CONTROL);
      SetDialogCommandCell(hwnd, SelectionChangedCode);
    }
    return 0;
  }
  if (id == EditorComments) {
    if (code == plat::EN_CHANGE) SetDialogCommandCell(hwnd, CommentsChangedCode);
    if (code == plat::EN_SETFOCUS && from) {
      int s = 0, e = 0;
      plat::GetEditSelection(from, &s, &e);
      int n = static_cast<int>(plat::GetWindowText(from).size());
      // When gaining the focus has selected the whole text, or all but one character, the
      // selection is dropped, as the next key typed would replace all the comments.
      if (n > 0 && s == 0 && e >= n - 1) {
        plat::SetEditSelection(from, 0, 0);
        plat::ScrollCaretIntoView(from);
      }
    }
    // The loop has no case of its own for this code, but the pass still ends in
    // ApplyEnablingRules, which switches the text buttons by where the focus is.
    if (code == plat::EN_SETFOCUS || code == plat::EN_KILLFOCUS) SetDialogCommandCell(hwnd, FocusMovedCode);
    return 0;
  }
  // The inventory window shares this procedure: its search box reports a change of text as 999,
  // F12 (from the search box or the list) as 997, and a double click in its list as 124.
  if (id == 0 && code == NextMatchCode) {
    SetDialogCommandCell(hwnd, FocusMovedCode);
    return 0;
  }
  if (from && plat::GetControlKind(from) == plat::CtlListBox) {
    if (code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, EditCurrentPartId);
    return 0;
  }
  if (from && plat::GetControlKind(from) == plat::CtlEdit) {
    if (code == plat::EN_CHANGE) SetDialogCommandCell(hwnd, CommentsChangedCode);
    return 0;
  }
  // A button's id is itself the command, so ids and the other codes must not overlap.
  if (code == plat::BN_CLICKED) SetDialogCommandCell(hwnd, static_cast<int>(id));
  return 0;
}

// Header, notes and lines are changed in place, while client and vehicle are copied. If
// CheckNetworkLock gives anything but 0, it returns with no window opened.
void EditDocument(const std::string& clientFile, std::string& header, std::string& notes, DocumentLines& lines,
                  std::string& client, std::string& vehicle, int mode) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  DocumentEditor e;
  e.clientFile = clientFile;
  e.header = &header;
  e.notes = &notes;
  e.lines = &lines;
  // Lines count from 1, so even an empty document needs the filler at element 0.
  if (e.lines->empty()) e.lines->assign(1, "");
  e.client = client;
  e.vehicle = vehicle;
  e.mode = mode;
  std::string kindDate = GetField(header, DocKindDate);
  e.kind = kindDate.empty() ? WorkOrderKind : kindDate[0];
  e.kindName = DocumentKindName(e.kind);
  e.number = GetField(header, DocNumber);
  // A document that an outer editor of this process holds is only viewed: one editor changes it.
  const bool heldHere = !e.number.empty() && DocumentHeldByEditor(clientFile, e.number);
  if (heldHere) e.mode = mode = EditorViewOnly;
  else if (CheckNetworkLock(e.kindName, e.number) != 0) return;
  AddNetworkLock(e.number);
  // Must come after heldHere is worked out: an editor already on the list would find itself and
  // open view-only.
  OpenEditorEntry entry(&e);

  TakeHeaderValues(e);
  e.costParts = GetField(client, ClientCostParts) == "x";
  e.taxExempt = GetField(client, ClientTaxExempt) == "x";
  e.rego = GetField(header, DocRego);
  e.vehicleModel = e.rego.empty() ? "" : plat::UpperText(GetField(vehicle, VehModel));
  if (e.kind != QuoteKind) e.linesAtOpening = lines;
  // An invoice opens read-only in any mode; the mode then decides whether BuildWindow adds Unlock.
  e.readOnly = e.kind == InvoiceKind || mode == EditorViewOnly || mode == EditorLockedAdjustment;
  // A new document counts as unsaved from the start, which enables Save before anything is typed.
  e.unsaved = mode == EditorNewDocument;
  e.totalText = GetField(header, DocTotal);
  e.totalAtOpening = e.totalText;
  e.taxText = GetField(header, DocTax);
  e.taxFreeText = GetField(header, DocTaxFreeTotal);

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  BuildWindow(e);
  ShowTotalsBar(e);
  // Drops codes the controls raised while being built; a leftover CommentsChangedCode would mark
  // an untouched document as unsaved.
  plat::ClearDialogCommands(e.dlg);
  plat::ShowDialog(e.dlg);
  plat::ListSetCurSel(e.list, 0);
  plat::SetFocus(e.list);
  // Without cost parts no timer runs, and the totals bar is redrawn only on demand.
  if (e.costParts) plat::SetTimer(e.dlg, BlinkTimerId, 500);
  ApplyEnablingRules(e);

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(e.dlg, cmd);
    if (cmd == 0) continue;
    if (!plat::IsWindow(e.dlg)) break;
    switch (cmd) {
      case BlinkTimerId:
        ShowTotalsBar(e);
        break;
      case CommentsChangedCode:
        if (!e.readOnly) e.unsaved = true;
        break;
      case SelectionChangedCode:
        MoveLineOnCtrlClick(e, plat::ListGetCurSel(e.list), g_ctrlAtSelection);
        break;
      case EditHeaderId:
        EditHeader(e);
        plat::SetFocus(e.list);
        break;
      case ClientViewCode: {
        // A copy, so that clientFile stays the same whatever EditClient does with its argument.
        std::string file = clientFile;
        EditClient(file, -1);
        break;
      }
      case VehicleViewCode:
        if (!e.rego.empty()) {
          std::string rego = e.rego;
          EditVehicle(clientFile, rego, 1);
        }
        break;
      default: {
        // Document commands are tried first; the line commands see a code only if it was not one
        // of those.
        int done = RunDocumentCommand(e, cmd);
        if (done == EditorClosed) {
          EndHandMadeModal(owner);
          return;
        }
        // In a read-only editor ids 120 to 147 stop here. A double click on a line still sends
        // EditCurrentPartId, and disabling the button does not prevent that.
        if (done == NotADocumentCommand && (!e.readOnly || cmd < 120 || cmd > 147)) RunLineCommand(e, cmd);
        break;
      }
    }
    // Done once after the command, however many values it changed, and before the buttons are set.
    if (e.recompute) RecomputeTotals(e);
    ApplyEnablingRules(e);
  }
  // Reached only when the window has gone without a command reporting EditorClosed; that return
  // skips this line.
  RemoveNetworkLock(e.number);
  EndHandMadeModal(owner);
}

// header goes in holding just the number and comes back as the whole record. If the document does
// not open, nothing is shown. The strings are locals, so changes the editor has not saved end with
// this call.
void OpenDocumentInEditor(const std::string& clientFile, const std::string& number, int mode) {
  std::string header = number, notes, client, vehicle;
  DocumentLines lines;
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return;
  std::string kindDate = GetField(header, DocKindDate);
  // A tax adjustment asked for in edit mode starts locked, the mode in which BuildWindow gives it
  // the Unlock key.
  if (mode == EditorEdit && !kindDate.empty() && kindDate[0] == TaxAdjustmentKind) mode = EditorLockedAdjustment;
  EditDocument(clientFile, header, notes, lines, client, vehicle, mode);
}
