// What the bank reconciliation and the creditor screens share: the reconciliation header ("r" in
// "Ledger.wsd", one per reconciled account), its dialog, and the searches of their list windows.
#pragma once
#include <string>
#include <vector>

#include "core/record.h"
#include "platform/window.h"

// ReconcileHeaderRecord fields; in memory the header is the record without its "r", split.
enum ReconcileHeaderField {
  HeaderClearedDate = 1,  // yyyymmdd of the statement last entered
  HeaderOpening = 2,      // money text as entered, empty when none
  HeaderClosing = 3,
  HeaderAccount = 4,  // absent for the bank; the creditor column's name
};

// The first "r" record of "Ledger.wsd" whose account name (field 4) equals accountName with case
// ignored; "" finds the bank's. record is left as it was when none matches.
void FindReconcileHeader(const std::string& accountName, std::string& record);
// The header array of a header record ("" gives every element empty).
FieldArray ReconcileHeaderOf(const std::string& record);
// "r" followed by the header's fields.
std::string ReconcileHeaderRecordOf(const FieldArray& header);

// The Cleared Date and the two balances of a statement. An empty date shows and stays today.
// 1 OK (header 1 to 3 replaced), 2 Cancel (header unchanged).
int EditReconcileHeader(FieldArray& header, const std::string& title);

// The part of a list row before its 0x87, and the ledger record after it.
std::string ReconcileRowCells(const std::string& row);
std::string ReconcileRowRecord(const std::string& row);
// The row with display cell n (1-based) replaced.
std::string WithRowCell(const std::string& row, int n, const std::string& text);

// The statement windows' pieces (dialog units): a caption with its right-aligned value label,
// and the buttons in a grid of four columns and three rows at the bottom of a window of inner
// width W and height E (the last column at its right edge; id 2 the default button).
struct StatementLabel {
  const char* caption;
  int x, y, width, valueId, valueX, valueWidth;
};
void AddStatementLabels(plat::Hwnd dlg, const std::vector<StatementLabel>& labels);
struct GridButton {
  int id;
  const char* caption;
  int column, row;  // 1-based
};
void AddButtonGrid(plat::Hwnd dlg, const std::vector<GridButton>& buttons, int W, int E);
// Quit of a statement window: the header replaces the record found at opening, or is appended
// when there was none; nothing is written when it did not change.
void SaveReconcileHeader(const std::string& foundRecord, const FieldArray& header);
// Posts the window a command of its own, taken in turn by its loop.
void PostWindowCommand(plat::Hwnd dlg, int command);

// Selects the row (0-based) and scrolls the list so that two rows stand above it.
void SelectListRowScrolled(plat::Hwnd list, int row);

// "Find Amount" over rows whose cell 5 holds a signed amount: asks for an exact amount or bounds
// and returns the chosen row (0-based), -1 when nothing is to be selected, -2 after Cancel of the
// question (the caller returns to its loop at once). header is the list's column header.
enum { FindAmountNothing = -1, FindAmountCancelled = -2 };
int FindAmountInRows(const std::vector<std::string>& rows, const std::string& header);
