// Client payments as stored in the client file, and their deposit entries in "Ledger.wsd".
#pragma once
#include <string>

// PaymentRecord (client-file kind "p"), field numbers as stored. Between the payment
// operations a payment travels without its kind letter; field numbers stay the same.
enum PaymentField {
  PayDate = 1,        // "p" + yyyymmdd (the bare date without the kind letter)
  PayMethod = 2,
  PayAged120 = 3,     // amounts set against 120 days and older, 90, 60, 30 days, current
  PayAged90 = 4,
  PayAged60 = 5,
  PayAged30 = 6,
  PayCurrent = 7,     // a reverse credit has only this one, negative
  PayNotes = 8,
  PayDepositNumber = 9  // empty: not banked; "x" in data written before payments were numbered
};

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
