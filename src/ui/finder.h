// The record finder: one dialog that lists clients, vehicles or documents from "Index" under a
// chosen search key, with type-ahead, and gives back the chosen client files and keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

// kind: "n" client, "r" vehicle, "i" invoice, "o" work order, "u" quote, "q" tax adjustment.
// files (out): client number + ".wsc" of the chosen row; with multiSelect the files of every
//   selected row in list order joined by 0x86. Empty after Cancel, Escape, OK without a selection.
// keys (in/out): on entry "n" starts an invoice or tax-adjustment finder with Last Name and 0x86
//   suppresses the Add button; after OK the rego or document number of the row(s), like files.
// lastName 1: start with Last Name whatever the kind.
// state (optional, in/out): "radio id,row index;search text", replayed at the start and written
//   back after OK.
// Returns 1 after OK, 2 after Cancel or Escape, 120 after the Add button.
int FindRecord(const std::string& kind, std::string& files, std::string& keys, const std::string& title,
               int multiSelect, int lastName, std::string* state = nullptr);

// The rows of a kind under a search key letter ("nfrmio" by radio position), sorted, with the
// header captions (joined by 0x86) and the column widths (joined by ","). Returns the row count.
int QueryIndex(const std::string& kind, char key, std::vector<std::string>& rows, std::string& header,
               std::string& widths);

// The kind letters of "nriouq" of which "Index" holds at least one record, in that order.
std::string IndexKindsPresent();

// The finder's type-ahead: the first row whose text, blanks removed, begins with the search
// text (blanks and case ignored); the first row for an empty text; -1 when none matches.
// folded holds the rows as FinderFoldRow made them (so a keystroke does no folding).
std::string FinderFoldRow(const std::string& row);
int FinderMatchRow(const std::vector<std::string>& folded, const std::string& search);

// One search-key radio button as the finder offers it.
struct FinderKeyButton {
  int id;               // 111..116
  std::string caption;  // "&Last Name", ...
  char key;             // the QueryIndex key letter
};
// The radio buttons offered for a kind, given the kinds that "Index" holds (IndexKindsPresent).
std::vector<FinderKeyButton> FinderKeyButtons(const std::string& kind, const std::string& present);
// The radio id the finder starts on: keys is the keys argument on entry.
int FinderStartKey(const std::string& kind, const std::string& keys, int lastName, const std::string& present);

// The finder's dialog procedure: button and radio clicks and a double click (as OK) go to the
// command queue; search-box changes run the type-ahead; rows are painted with DrawListItem.
std::intptr_t FinderCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);

// The editors behind the Add buttons. The client and vehicle editors install themselves here;
// until they do, the buttons say that the command is not available yet.
using FinderEditClientFn = int (*)(std::string& clientFile, int mode);
using FinderEditVehicleFn = int (*)(const std::string& clientFile, std::string& rego, int mode);
void SetFinderEditors(FinderEditClientFn editClient, FinderEditVehicleFn editVehicle);
