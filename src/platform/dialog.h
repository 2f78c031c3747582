// Dialogs built in memory: a popup with a title bar and no close box, owned by the active window,
// centred on the work area, sized in dialog units of the one dialog font. Controls carry integer
// ids (-1: never addressed) and report to the dialog's procedure through WM_COMMAND, WM_DRAWITEM
// and WM_TIMER. The dialog manager gives Tab and Shift+Tab, arrows in radio groups, Alt+letter,
// Enter (the default button's id, 1 without one) and Escape (always id 2).
#pragma once
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/window.h"

namespace plat {

// Dialog base units in pixels: baseX (average character width) in the low word, baseY
// (character height) in the high word. Fixed for the dialog font, the same on every machine.
int GetDialogBaseUnits();
int DialogBaseX();  // 6
int DialogBaseY();  // 13
int DuToPixelsX(int du);  // du * baseX / 4
int DuToPixelsY(int du);  // du * baseY / 8
// The dialog font (Liberation Sans, sized for the base units above).
FontHandle DialogFont();

// owner: kActiveOwner takes the active window (the main window when none is active); 0 none.
constexpr Hwnd kActiveOwner = -1;
// Creates the dialog hidden, sized width x height dialog units (client area), centred.
Hwnd CreateDialog(const std::string& title, int width, int height, DlgProc proc, Hwnd owner = kActiveOwner);
Hwnd DialogOwner(Hwnd dlg);
// Gives the dialog a new client size (dialog units) and centres it on the work area again.
void SetDialogSize(Hwnd dlg, int width, int height);
// Shows it modeless (the hand-made modal pattern disables the owner itself).
void ShowDialog(Hwnd dlg);
// Gives the dialog a new (fixed) client size and moves it by dx, dy; dialog units.
void ResizeDialog(Hwnd dlg, int width, int height, int dx, int dy);
// A true modal dialog: disables the owner, shows the dialog and runs until EndDialog; then
// hides it, re-enables and focuses the owner and returns the value. The caller destroys it.
int RunModalDialog(Hwnd dlg);
void EndDialog(Hwnd dlg, int result);
bool IsDialog(Hwnd hwnd);

DlgProc GetDialogProcedure(Hwnd dlg);
DlgProc SetDialogProcedure(Hwnd dlg, DlgProc proc);  // returns the previous one
std::intptr_t GetDialogUserData(Hwnd dlg);
void SetDialogUserData(Hwnd dlg, std::intptr_t data);

// ---- The command queue behind the dialog command cell ----
// Each dialog keeps a queue of command codes. A callback stores into the queue of the dialog it
// belongs to (any window of the dialog may be passed: a control resolves to its dialog), so a code
// stored by an outer dialog's callback (its timer) never reaches an inner dialog's loop, and
// several events that arrive in one pass of the loop are all read, one per wait.
void StoreDialogCommand(Hwnd dlgOrControl, int code);  // 0 is not stored
int TakeDialogCommand(Hwnd dlg);                       // the oldest code, 0 when none
void ClearDialogCommands(Hwnd dlg);
// One step of a hand-made modal loop over dlg: delivers pending messages (through the dialog
// manager), waits about 1 ms when nothing was pending, then takes the oldest code (0 when none).
int WaitDialogStep(Hwnd dlg);
// The innermost dialog running (the last one created and not yet destroyed, not counting the
// progress window), 0 when none.
Hwnd InnermostDialog();
// A dialog that no loop runs (the progress window): InnermostDialog passes over it.
void MarkDialogWithoutLoop(Hwnd dlg);

// ---- Controls ----
enum ControlKind {
  CtlButton,        // push button
  CtlDefButton,     // default push button (Enter)
  CtlStatic,        // static text, left-aligned, no wrap
  CtlStaticCentre,
  CtlStaticRight,
  CtlFrame,         // etched frame; one unit high it is a horizontal rule
  CtlGroupBox,      // frame with a caption
  CtlRadio,         // auto radio button (the radios in a row form one group; CsGroup starts a new one)
  CtlCheckBox,      // auto check box
  CtlEdit,          // single-line edit with a sunken edge, scrolling horizontally
  CtlMultiEdit,     // multi-line edit, vertical scroll bar
  CtlListBox,       // owner-drawn list box of fixed row height (WM_DRAWITEM per row)
  CtlOwnerStatic,   // owner-drawn static (WM_DRAWITEM with itemId -1)
  CtlComboList,     // drop-down list combo box
  CtlComboEdit,     // editable drop-down combo box
  CtlProgress,      // progress bar, range 0..100
  CtlRichEdit,      // rich edit: multi-line, light-cyan, spelling marks (richedit.h)
};
// Style flags.
enum : unsigned {
  CsPassword = 1u << 0,     // edit: masked
  CsReadOnly = 1u << 1,     // edit: read-only
  CsNoPrefix = 1u << 2,     // static: "&" shown literally
  CsNotify = 1u << 3,       // static: clicks send BN_CLICKED
  CsExtendedSel = 1u << 4,  // list: Shift and Ctrl extend the selection
  CsWantReturn = 1u << 5,   // multi-line edit: Enter makes a new line
  CsRightAlign = 1u << 6,   // edit: text right-aligned
  CsGroup = 1u << 7,        // radio: starts a new group
  CsHidden = 1u << 8,
  CsDisabled = 1u << 9,
  CsNoTabStop = 1u << 10,
  CsPlainList = 1u << 11,   // list: drawn by the layer (plain text rows), no WM_DRAWITEM
  CsSortedCombo = 1u << 12,
};
// Adds a control at x, y with size w x h in dialog units; returns its handle (0 on failure).
Hwnd AddControl(Hwnd dlg, ControlKind kind, int id, const std::string& text, int x, int y, int w, int h,
                unsigned style = 0);
Hwnd GetDlgItem(Hwnd dlg, int id);  // the first control with the id, 0 when none
int GetControlId(Hwnd control);
Hwnd GetParentDialog(Hwnd control);  // the dialog of a control (a dialog gives itself)
ControlKind GetControlKind(Hwnd control);
std::vector<Hwnd> DialogControls(Hwnd dlg);  // in creation order
// Where the last left click on an owner-drawn static was, in its client pixels (0, 0 before any).
void GetControlClickPoint(Hwnd control, int& x, int& y);
// Moves or resizes a control, dialog units.
void MoveControl(Hwnd control, int x, int y, int w, int h);
// Where a control stands, dialog units (left, top, right = left + w, bottom = top + h).
Rect GetControlRect(Hwnd control);

// Text of a control by id (cp1252). Setting an edit's text sends EN_CHANGE.
void SetDlgItemText(Hwnd dlg, int id, const std::string& text);
std::string GetDlgItemText(Hwnd dlg, int id);

// Buttons, radios and check boxes: 1 checked, 0 not.
int GetCheck(Hwnd control);
void SetCheck(Hwnd control, int checked);  // a radio unchecks the others of its group
// Marks the button as the default button (and no other one).
void SetDefaultButton(Hwnd dlg, int id);
int GetDefaultButtonId(Hwnd dlg);  // 0 when none

// Edits.
void GetEditSelection(Hwnd edit, int* start, int* end);  // characters
void SetEditSelection(Hwnd edit, int start, int end);    // the caret goes to end
void ReplaceEditSelection(Hwnd edit, const std::string& text);
void ScrollCaretIntoView(Hwnd edit);
void SetEditReadOnly(Hwnd edit, bool readOnly);
void SetEditPassword(Hwnd edit, bool masked);
void SetEditLimit(Hwnd edit, int characters);  // the most characters the user can type

// List boxes (also plain lists). Item texts are kept whole (hidden parts included).
int ListAddItem(Hwnd list, const std::string& text);  // returns the index
int ListInsertItem(Hwnd list, int index, const std::string& text);
// Appends texts[first..] in one step (a list of thousands of rows fills at once).
void ListAddItems(Hwnd list, const std::vector<std::string>& texts, size_t first = 0);
void ListDeleteItem(Hwnd list, int index);
void ListReset(Hwnd list);
int ListCount(Hwnd list);
std::string ListItemText(Hwnd list, int index);
void ListSetItemText(Hwnd list, int index, const std::string& text);
int ListGetCurSel(Hwnd list);            // -1 when none
void ListSetCurSel(Hwnd list, int index);  // -1 clears; does not notify
bool ListIsSelected(Hwnd list, int index);
void ListSetSelected(Hwnd list, int index, bool selected);  // extended lists
std::vector<int> ListSelectedItems(Hwnd list);
int ListGetTopIndex(Hwnd list);
void ListSetTopIndex(Hwnd list, int index);
void ListSetRedraw(Hwnd list, bool redraw);  // off while refilling
void ListSetItemHeight(Hwnd list, int pixels);  // 17 by default
int ListItemHeight(Hwnd list);
int ListVisibleRows(Hwnd list);

// Combo boxes.
int ComboAddItem(Hwnd combo, const std::string& text);
void ComboReset(Hwnd combo);
int ComboCount(Hwnd combo);
std::string ComboItemText(Hwnd combo, int index);
int ComboGetCurSel(Hwnd combo);
void ComboSetCurSel(Hwnd combo, int index);  // does not notify
void ComboSetDropHeight(Hwnd combo, int du);

// Progress bars.
void ProgressSetRange(Hwnd bar, int low, int high);
void ProgressSetPos(Hwnd bar, int pos);
int ProgressGetPos(Hwnd bar);

// Colours: text colour and background of a control (a static, an edit, a button); kNoColor keeps
// the standard look. On a dialog they set the dialog's background.
void SetControlColors(Hwnd hwnd, Color text, Color background);
void SetControlFont(Hwnd hwnd, FontHandle font);

// An owner-draw request (WM_DRAWITEM, lParam points to it): the dialog procedure paints the
// item on dc within rect and returns non-zero.
struct DrawItemInfo {
  int controlId = 0;
  Hwnd control = 0;
  int itemId = -1;  // the row; -1 for an owner-drawn static or an empty list
  std::string itemText;
  Rect rect;  // pixels, in the control's client coordinates
  bool selected = false;
  bool focused = false;
  Dc dc = 0;
};

}  // namespace plat
