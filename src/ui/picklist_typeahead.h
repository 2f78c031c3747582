// Type-ahead from a pick list ("Make.wst", "Model.wst", "Suburb.wst") in an entry field: the first
// listed value that begins with the typed text is shown in a cyan label below the field (id
// field id + 500), and typing "=" takes it.
#pragma once
#include <string>

#include "platform/window.h"

// The type-ahead state a dialog keeps for one field.
struct PickListState {
  std::string list;      // the loaded values joined by 0x86
  int count = 0;         // 0 not loaded yet, -1 the list is missing or empty
  std::string lastText;  // the field's text at the previous change
  int labelShown = 0;
  bool seen = false;       // the field's text at the last call, to pass over repeated reports
  std::string seenText;
};

// What one change of the field asks for; the caller carries it out on the dialog.
struct TypeAheadAction {
  bool setField = false;  // accepted: the field's text becomes fieldText and the focus moves on
  std::string fieldText;
  bool createLabel = false;
  bool setLabel = false;  // the label's text becomes labelText
  std::string labelText;
  bool destroyLabel = false;
};

// The rules of one change, without the dialog: text is the field's text, labelText the label's
// current text (" = " + the suggestion). Updates lastText and labelShown in the state.
TypeAheadAction PickListTypeAheadStep(PickListState& state, const std::string& text, const std::string& labelText);

// Called by the dialog on every change of the field: EntryDialogCallback queues the field's id and
// then 999 for each change. Loads the list on the first call, then suggests, accepts (moving the
// focus to id + 1) or removes the suggestion label. Reports read after the text has moved on, or
// repeated, are harmless.
void PickListTypeAhead(const std::string& file, PickListState& state, plat::Hwnd dialog, int fieldId);
