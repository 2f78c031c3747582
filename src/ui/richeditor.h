// The rich editor of every multi-line free-text field: a rich edit control on light cyan with a
// change notification on every edit, its context menu ("EDMENU"), the FastText keys (F1 save,
// F2 view) and the expansion of "+" with a FastText code and a blank, spelling marks as the user
// types, the spelling popup on a double click ("SPELLMENU") and the check of the whole text
// (Ctrl+S). No character of code 128 and above gets in, however it comes.
#pragma once
#include <string>

#include "platform/dialog.h"
#include "platform/window.h"

// The style callers give: vertical scroll bar, tab stop, Enter makes a new line, the selection
// kept visible, scrolling as the text grows, several lines. Add plat::CsReadOnly for an editor
// that only shows text.
constexpr unsigned RichEditorStyle = plat::CsWantReturn;

// The rich-edit library: always there on this platform. Off, editors are plain multi-line edit
// boxes that only refuse characters of code 128 and above (no menus, spelling or FastText).
extern bool RichEditLibrary;
extern plat::WndProc RichEditClassProc;
extern int SpellSessionId;
extern int UserLexiconId;
// "+" and what has been typed after it while a FastText code is typed; "" otherwise.
extern std::string FastTextCodeBuffer;
extern std::string MisspeltWord;
extern std::string SpellSuggestions;  // at most 10, joined by 0x86
extern int EditorMenuOpen;

// The files of the spelling engine, in the data directory.
extern const char* const UserDictionaryFile;    // "UserDic.tlx"
extern const char* const AutoCorrectLexiconFile;  // "Correct.tlx"

// Adds the editor to a dialog being built (dialog units) holding text (CR LF line breaks).
void AddRichEditor(plat::Hwnd dialog, int id, const std::string& text, int x, int y, int width, int height,
                   unsigned style);
plat::LResult EditorProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult PlainEditCharFilter(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// Greys the items of the "EDMENU" popup for the editor's state.
void UpdateEditMenu(plat::Hwnd editor, int menu);
