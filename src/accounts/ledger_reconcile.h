// Reconcile Bank: the BANK column against a bank statement. The user marks the listed entries
// that are on the statement as cleared and, once the statement balances, reconciles them for
// good; the closing balance becomes the next statement's opening balance.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

// Cells of a reconciliation list row (a BANK statement row in a reconciliation mode, 0x87, then
// the ledger record): the date, cheque, transfer, an empty cell, the signed amount, and "/R"
// when reconciled, else "/" + the cleared date ("/" alone when not cleared).
enum ReconcileCell { ReconcileDate = 1, ReconcileCheque = 2, ReconcileAmount = 5, ReconcileCleared = 6 };

// Menu command 536.
void ReconcileBank();

// The BANK rows up to the Cleared Date (reconciled ones only with showAll 1), ordered by date or
// by cheque; refills list control 102 of the dialog when dlg is not 0.
void ReloadReconcileList(plat::Hwnd dlg, const std::string& clearedDate, std::vector<std::string>& rows, int& count,
                         int showAll, int sortByCheque);
// Orders the rows by date then cheque (characters 2 to 21) or by the cheque cell onward (11 to 30).
void SortReconcileRows(std::vector<std::string>& rows, int sortByCheque);

// The four sums of the window over the listed rows. Reconciled entries are part of the opening
// balance and count in none of them.
struct ReconcileTotals {
  double deposits = 0, payments = 0, unclearedDeposits = 0, unclearedPayments = 0;
};
// withCleared false: the cleared sums stay 0 (just after a Reconcile).
ReconcileTotals SumReconcileRows(const std::vector<std::string>& rows, bool withCleared);

// Rows with the same cheque cell (two or more) merged: date and cheque of the earliest, 0x86, the
// magnitude of their sum. Rows without a cheque form one such row of their own.
std::vector<std::string> MergeChequeRows(const std::vector<std::string>& rows);

// The outcome of marking the cleared entries reconciled in "Ledger.wsd".
enum ReconcileWriteResult {
  ReconcileWritten = 0,
  ReconcileNotWritten = 1,        // the layer told the user; the file is as it was
  ReconcileChangedElsewhere = 2,  // a listed entry is no longer in the file; nothing written
};
// One ledger line to mark: the record as listed and the fields that get "R".
struct ReconcileMark {
  std::string record;
  std::vector<int> fields;
};
// Sets the marks of each listed record in the line of "Ledger.wsd" exactly equal to it (each mark
// one line), every other field kept. Nothing is written unless every one of them is found.
int MarkLedgerRecordsReconciled(const std::vector<ReconcileMark>& marks);
