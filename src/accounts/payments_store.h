// Client payments as stored in the client file, and their deposit entries in "Ledger.wsd".
#pragma once
#include <string>

#include "core/layouts.h"  // the record's fields

// LedgerDepositRecord ("Ledger.wsd" kind "p") field numbers.
enum LedgerDepositField {
  DepDate = 1,        // "p" + payment date
  DepAmount = 2,      // FormatMoney of the payment total
  DepNotes = 3,
  DepNumber = 4,      // the payment's deposit number
  DepUnused = 5,
  DepMethod = 6,
  DepClearedDate = 7, // written by the bank reconciliation
  DepReconciled = 8   // "R" once reconciled
};

constexpr const char* LedgerFileName = "Ledger.wsd";

// The sum of fields 3 to 7 (with or without the kind letter: only those fields are read).
double PaymentTotal(const std::string& payment);

// The ledger deposit entry built from a payment without its kind letter.
std::string BuildLedgerDepositRecord(const std::string& payment);

// Rewrites "Ledger.wsd" (RewriteLedger) without the old unnumbered deposits (field 4 "x")
// and without the deposit carrying this payment's number; unless removeOnly is 1 it then
// appends the deposit built from the payment. Returns 0 when the ledger was rewritten,
// 1 when it could not be read or replaced (the ledger is then as it was; the layer reported it).
int UpdateLedgerDeposit(const std::string& payment, int removeOnly);
