// Text entries ("Txtlib.wsd"): reusable texts filed under a vehicle model (or none) and a code.
// A record is model 0x86 code 0x86 description, then 0x87 and the text with each line break
// stored as 0x86. The key is model 0x86 code with every blank removed, otherwise compared
// exactly; new and changed entries go to the end of the file.
#pragma once
#include <string>

#include "platform/window.h"

inline constexpr const char* TextLibraryFileName = "Txtlib.wsd";

// 1 and the description and text (CR LF line breaks) of the first entry of that key; 0 when none.
int FindTextEntry(const std::string& model, const std::string& code, std::string& description, std::string& text);
enum TextEntryWriteResult { TextEntryWritten = 0, TextEntryNotWritten = 1 };
// Replaces every entry of the key by this one; with description and text both empty it only
// removes them (a delete).
int SaveTextEntry(const std::string& model, const std::string& code, const std::string& description,
                  const std::string& text);

// The chooser. modelOrMode: "m" entries with a model, "c" all, "g" those without a model, or a
// vehicle model (its equivalents in "Match.wst" included). Returns the chosen row (from 1) with
// model, code, description and text of the chosen entry; 0 after Cancel or when there is nothing
// to choose ("No Text Entries found"), text then empty.
int SelectTextEntry(std::string& modelOrMode, std::string& code, std::string& description, std::string& text);

// The text-entry dialog; an empty code opens a new entry.
void EditTextEntry(const std::string& model, const std::string& code, const std::string& description,
                   const std::string& text);
void LoadTextEntryByCode();
void LoadTextEntryByModel();

// Text of a multi-line editor as stored in a record: the record separators (0x85, 0x86, 0x87),
// however they came in (a paste), become blanks, and each line break becomes 0x86.
std::string StoredLibraryText(const std::string& editorText);
// The stored form back as the editor shows it (CR LF line breaks).
std::string ShownLibraryText(const std::string& stored);
// The rich editor of the library dialogs (text entries, kit notes), spell checked.
plat::Hwnd AddLibraryTextEditor(plat::Hwnd dlg, int id, const std::string& text, int x, int y, int width, int height);
// True when the text holds a letter (Toggle Case has something to do).
bool HasLetter(const std::string& text);
