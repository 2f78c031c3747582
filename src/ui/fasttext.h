// FastText: the user's snippets of text, each under a short code, kept in "Macro.wsd" (one record
// per code: the code in upper case, 0x87, the text with each line break as 0x86) and shared by
// every workstation. In a rich editor F1 saves the selection as a snippet, F2 lists the snippets,
// and "+" with a code and a blank puts the code's snippet in its place.
#pragma once
#include <string>
#include <vector>

extern const char* const FastTextFile;  // "Macro.wsd"

// When "Macro.wsd" exists, items (from index 1, re-sized to the count) receives every record
// whose code begins with prefix in upper case, as code 0x86 line 0x86 line ..., sorted by code;
// an empty prefix takes every record. A missing file leaves items as it is.
void LoadFastTextMatches(std::vector<std::string>& items, const std::string& prefix);
// Stores the snippet under the code (CR LF line breaks), replacing one whose code is the same
// with blanks and case ignored; an empty text deletes it. 0 done, 1 after the data-file layer
// has told the user why not.
int SaveFastText(const std::string& code, const std::string& text);
// The "FastText Save" dialog: 0 saved (code becomes the code saved), 1 left with Quit.
int FastTextSaveDialog(std::string& code, const std::string& text);
// On entry a code or the start of one ("" for every snippet); on return the snippet to insert
// with CR line breaks, or "" when nothing is to be inserted.
void FastTextView(std::string& code);
