// The field kinds of the data-entry dialogs: what a label says about its field, and how each kind
// takes typed characters and keys. The rules work on a plain text with its selection, so the field
// procedures only carry them out on the edit box.
#pragma once
#include <string>

enum EntryFieldKind {
  EntryText,      // no prefix
  EntryNumber,    // "#"
  EntryUpper,     // "^"
  EntryMoney,     // "$"
  EntryPassword,  // "*"
  EntryDate,      // "/"
  EntryMonth,     // "%"
  EntryReadOnly   // "!" ("!/": a stored date shown formatted)
};

struct EntryLabelInfo {
  bool initialFocus = false;  // the label began with ">"
  EntryFieldKind kind = EntryText;
  bool readOnlyDate = false;  // "!/"
  std::string caption;        // as shown: prefixes gone, date or month suffix added, "&" kept
                              // except on read-only fields
};

EntryLabelInfo ParseEntryLabel(const std::string& label);
// The label without a leading ">" (the form the OK checks look at).
std::string EntryLabelBody(const std::string& label);
// The caption without "&", as it is measured.
std::string CaptionWithoutAmpersand(const std::string& caption);
// The value as the field shows it: dates d / m / yyyy, months m / yyyy, others unchanged.
std::string EntryShownValue(const EntryLabelInfo& info, const std::string& value);

// An edit box's text and selection (character positions; the caret is at selEnd).
struct FieldEditState {
  std::string text;
  int selStart = 0;
  int selEnd = 0;
};

constexpr int kBackspaceChar = 8;

enum FieldKeyCode { FieldKeyDelete = 1, FieldKeyHome, FieldKeyLeft, FieldKeyRight, FieldKeySpace };

enum FieldCharResult {
  FieldCharIgnored = 0,   // dropped without a sound
  FieldCharHandled = 1,   // the state holds the new text and caret
  FieldCharBeep = 2,      // dropped with a beep (a fifth year digit)
  FieldCharDefault = 3    // let the edit box insert it as it is (ch may have been changed)
};

// A typed character (a Unicode code point, or 8 for Backspace) offered to a field of the kind.
// Text, password and upper-case fields answer FieldCharDefault for what they take (the upper-case
// field first turns ch into its capital); the other kinds rewrite the state themselves.
int ApplyFieldChar(EntryFieldKind kind, FieldEditState& state, unsigned int& ch);
// A key press; true when the field consumed it (state rewritten), false to leave it to the edit box.
bool ApplyFieldKey(EntryFieldKind kind, FieldEditState& state, int key);

// What the edit box would do with a typed character or Backspace: insert at the caret, replacing
// the selection.
void InsertAtCaret(FieldEditState& state, const std::string& s);
void BackspaceAtCaret(FieldEditState& state);

// Text that reaches a field other than by typing (paste, drop, input method): only the part before
// the first line break, without control characters and without anything of code 128 and above.
std::string FilterInsertedText(const std::u32string& text);
// The same text offered to a field as typed characters, one by one through the kind's rules (so a
// pasted "12.50" in a money field gives what typing it gives). Returns the number of beeps.
int InsertTextAsTyped(EntryFieldKind kind, FieldEditState& state, const std::string& text);
