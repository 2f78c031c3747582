// The editor's state, shared by the window, its line commands and its totals bar.
#pragma once
#include <string>
#include <vector>

#include "documents/docrecords.h"
#include "platform/window.h"

enum DocumentEditorIds {
  EditorOwnerCaption = 900,
  EditorNumberCaption = 901,
  EditorNumberLabel = 101,
  EditorOrderLabel = 102,
  EditorDateLabel = 103,
  EditorOdometerLabel = 104,
  EditorDescriptionLabel = 105,
  EditorListHeader = 111,
  EditorLineList = 112,
  EditorTotalsBar = 113,
  EditorComments = 114,
  EditHeaderId = 120,
  InsertSpecificPartId = 121,
  InsertGlobalPartId = 122,
  InsertModelPartId = 123,
  EditCurrentPartId = 124,
  EditLibraryPartId = 125,
  DeletePartId = 126,
  InsertKitByCodeId = 127,
  InsertKitByModelId = 128,
  MakeKitId = 129,
  SpecificTextId = 131,
  GlobalTextId = 132,
  AddToLibraryId = 133,
  ToggleCaseId = 134,
  SaveId = 142,
  DeleteDocumentId = 143,
  PrintId = 148,
  UnlockId = 149,
  FinaliseId = 150,
  HistoryId = 151,
  OrdersId = 152,
  NotesId = 153,
  QuitId = 2,
  ClientViewCode = 119,
  VehicleViewCode = 118,
  BlinkTimerId = 1001,
  SelectionChangedCode = 998,
  CommentsChangedCode = 999,
  FocusMovedCode = 997,  // no command: the enabling rules look at the new focus
};

struct DocumentEditor {
  // The arguments, changed in place.
  std::string clientFile;
  std::string* header = nullptr;
  std::string* notes = nullptr;
  DocumentLines* lines = nullptr;
  std::string client, vehicle;
  int mode = 0;

  char kind = 'o';
  std::string kindName, number, rego, vehicleModel;
  std::vector<std::string> headerValues;  // 1 to 6, as EditDocumentHeaderDialog takes them
  double discountPercent = 0, discountAmount = 0;
  bool costParts = false, taxExempt = false;
  DocumentLines linesAtOpening;
  bool readOnly = false;
  bool unsaved = false, recompute = false, saved = false;
  std::string lastKitModel, lastKitCode, lastKitDescription;
  bool kitMade = false;
  int previousSelection = 1;  // 1-based
  std::string totalText, taxText, taxFreeText;
  std::string totalAtOpening;  // header field 5 as loaded: Unlock compares the recomputed total with it
  bool finalised = false;      // a finalise since opening: the payment dialog follows Quit
  bool tall = false;
  int height = 0;  // the window's height (dialog units)

  plat::Hwnd dlg = 0, list = 0, comments = 0;
};

// The number caption for the kind ("Job #", "Quote", "Invoice").
std::string NumberCaption(char kind);
// The header's date as the Date label shows it.
std::string ShownDate(const std::string& header);
// The header values and the numeric discounts from the header.
void TakeHeaderValues(DocumentEditor& e);
// The heading's description fitted to its label.
std::string FittedDescription(const std::string& description);

// Real lines in the editor (element 0 of the array unused).
inline int LineCount(const DocumentEditor& e) { return static_cast<int>(e.lines->size()) - 1; }

// Refills the list from the lines (with the blank row while editable), keeping the scroll
// position, and selects the row (0-based).
void RefillLineList(DocumentEditor& e, int select);
// The totals bar from the current texts.
void ShowTotalsBar(DocumentEditor& e);
// The totals from the lines, into the texts, the bar and header fields 5, 6 and 12.
void RecomputeTotals(DocumentEditor& e);

// The line commands; each leaves the marks as it changed the document. True when the command
// was one of them.
bool RunLineCommand(DocumentEditor& e, int command);
// A Ctrl + click: the line previously selected moves before the row clicked.
void MoveLineOnCtrlClick(DocumentEditor& e, int clickedRow, bool ctrlHeld);

// The commands on the document as a whole (the bottom row and Alt+E) and Quit.
enum DocumentCommandResult {
  NotADocumentCommand = 0,
  DocumentCommandDone = 1,
  EditorClosed = 2  // Quit or Delete closed the window; the owner is still to be enabled
};
int RunDocumentCommand(DocumentEditor& e, int command);
