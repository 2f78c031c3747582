// The statement of one ledger column over a period: the rows of every record that moves money
// into or out of the column, with the brought-forward balance and running total of BANK and CASH.
// Shared by the column view, the transactions report and the bank reconciliation.
#pragma once
#include <string>
#include <vector>

#include "documents/dockets.h"  // DocketFileName, read for CASH

enum ColumnStatementMode {
  StatementView = 0,               // the column view and the reports
  StatementUnreconciled = 1,       // bank reconciliation, reconciled entries left out
  StatementWithReconciled = 2,     // bank reconciliation with them
};

// Cells of a statement row (separated by 0x86).
enum StatementCell {
  StatementDate = 1,      // "/" + yyyymmdd
  StatementCheque = 2,    // cheque number or payment method
  StatementTransfer = 3,  // "To ..." / "From ..."
  StatementNotes = 4,
  StatementAmount = 5,    // BANK, CASH: signed amount; other columns: amount less tax
  StatementTotal = 6,     // BANK, CASH: running total (mode 0); other columns: signed amount
};

// Fills rows (0-based) with the statement of the column from start (empty: no brought-forward
// row) to end ("99999999" for an open end) and returns their number. Reads "Ledger.wsd" and, for
// CASH, the unbanked payments of "Payment" and the dockets of "Docket.wsd". In the reconciliation
// modes (BANK only) each row ends with 0x87 + the ledger record it came from.
int BuildColumnStatement(const std::string& columnId, const std::string& start, const std::string& end,
                         std::vector<std::string>& rows, int mode);
// The same over ledger records already read (the column table is built from them).
int BuildColumnStatementFrom(const std::vector<std::string>& ledger, const std::string& columnId,
                             const std::string& start, const std::string& end, std::vector<std::string>& rows,
                             int mode);

// Every non-empty record of "Ledger.wsd" in file order, each read once (a missing file is empty).
std::vector<std::string> ReadLedgerForStatement();

