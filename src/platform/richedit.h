// The rich edit control (a dialog control of kind CtlRichEdit, dialog.h): multi-line text on a
// light-cyan ground, a change notification (EN_CHANGE) on every edit, the program's own too, and
// the operations an editor's menus need. Text is plain: no formatting is ever stored.
//
// Positions count characters as GetWindowText gives them: a line break is the two characters
// CR LF, as in the multi-line edit.
//
// Every way text comes in goes through the control's procedure as typed characters (WM_CHAR):
// keys, Ctrl+V and Shift+Insert (WM_PASTE), drops and input methods alike, so a procedure that
// refuses a character refuses it however it arrives.
//
// A double click selects the word under the pointer with the blanks after it, as the classic
// rich edit does (the bare word when no blank follows).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace plat {

// The light-cyan ground of every rich editor.
constexpr unsigned RichEditBackground = 0x00A0FFFFu;  // RGB(160, 255, 255)

bool RichEditCanUndo(Hwnd editor);
void RichEditUndo(Hwnd editor);
void RichEditCut(Hwnd editor);
void RichEditCopy(Hwnd editor);
// Sends WM_PASTE through the control's procedure (the clipboard is typed in character by character).
void RichEditPaste(Hwnd editor);
bool RichEditCanPaste(Hwnd editor);  // the clipboard holds text
void RichEditClear(Hwnd editor);     // deletes the selection
int RichEditTextLength(Hwnd editor);  // in characters, CR LF counted as two
// Edits made between Begin and End are undone as one step (they may nest).
void RichEditBeginUndoGroup(Hwnd editor);
void RichEditEndUndoGroup(Hwnd editor);
// The caret's place in screen pixels (the bottom-left corner of the character cell at pos).
void RichEditPositionToScreen(Hwnd editor, int pos, int* x, int* y);
// A point in the editor's client pixels (as mouse messages give it) in screen pixels.
void RichEditClientToScreen(Hwnd editor, int* x, int* y);
// While on, the pointer over the editor is the arrow (a popup menu of the editor is open).
void RichEditSetArrowCursor(Hwnd editor, bool arrow);

// ---- Spelling marks ----
// A word the checker calls misspelt gets a red wavy underline. Words are runs of letters, digits
// and apostrophes (an apostrophe only between letters). The layer asks again for the paragraphs
// that change while the user types, and for all of them after RecheckRichEditMarks.
using MisspeltWordTest = bool (*)(const std::string& word);
void SetRichEditSpellMarks(Hwnd editor, MisspeltWordTest misspelt);  // nullptr: no marks
void RecheckRichEditMarks(Hwnd editor);
// The marked words now: (start, length) in control positions, in text order.
std::vector<std::pair<int, int>> RichEditMarkedWords(Hwnd editor);
// The word-character rule the marks use, for the program's own word walks.
bool IsSpellWordChar(const std::string& text, size_t i);

}  // namespace plat
