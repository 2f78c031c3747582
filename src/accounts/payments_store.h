// Client payments as stored in the client file, and their deposit entries in "Ledger.wsd".
// A payment travels between these operations without its kind letter (see core/layouts.h).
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
// A deposit number that stands for a deposit: a whole number above 0 ("", "x" and junk are not).
bool IsDepositNumber(const std::string& number);

// The ledger deposit entry built from a payment without its kind letter.
std::string BuildLedgerDepositRecord(const std::string& payment);
// True when the ledger record is the deposit of this payment: its number, date and amount. A
// deposit is only ever taken away when it is the payment's own, so a number that another
// workstation gave twice cannot take the other payment's deposit with it.
bool IsDepositOfPayment(const std::string& ledgerRecord, const std::string& payment);

// Rewrites "Ledger.wsd" (RewriteLedger) without the old unnumbered deposits (field 4 "x").
// removeOnly 0: any deposit carrying the payment's number is replaced by the one built from the
// payment; removeOnly 1: only the payment's own deposit (IsDepositOfPayment) is removed.
// Returns 0 when the ledger was rewritten, 1 when it could not be read or replaced (the ledger is
// then as it was; the layer reported it).
int UpdateLedgerDeposit(const std::string& payment, int removeOnly);

// The deposit changes of the payment dialogs. Each returns 0 when the ledger was written, 1 when
// not (reported by the layer; the ledger is as it was).
// Banks a payment: draws the next deposit number (NextLedgerDepositNumberIn) inside the ledger's
// rewrite, so that the number and its deposit are committed together, writes it into field 9 of
// payment and appends the deposit.
int PostNewLedgerDeposit(std::string& payment);
// The edit of a banked payment: the old payment's own deposit is replaced by the new payment's
// at the end of the ledger; its cleared date and reconciled mark stay, since editing the notes of
// a reconciled payment must not put its deposit back among the uncleared ones. When the old
// deposit is not there the new one is appended all the same (the payment is banked).
int ReplaceLedgerDeposit(const std::string& oldPayment, const std::string& newPayment);
// Removes the payment's own deposit (unbanking or deleting it, or taking back a fresh one).
int RemoveLedgerDeposit(const std::string& payment);
// True when "Ledger.wsd" holds a deposit of that number marked "R" (reconciled).
bool IsDepositReconciled(const std::string& number);

// The outcome of StorePaymentRecord.
enum PaymentStoreResult {
  PaymentStored = 0,
  PaymentNotAdded = 1,          // the duplicate question was answered No; nothing written
  PaymentChangedElsewhere = 2,  // the old record is no longer in the file (told); nothing written
  PaymentNotWritten = 3         // the client file could not be read or replaced (told); as it was
};
// Replaces the old payment by the new one in the client file (both without kind letter; an empty
// old record adds, an empty new one deletes), writing the new one at the end, then refreshes the
// client's index lines. Adding asks "Payment already on file - Add payment anyway?" for each
// payment of the same date and total. An edit or delete whose old record another workstation
// changed or removed since it was read stores nothing and says so, rather than adding a copy.
int StorePaymentRecord(const std::string& clientFile, const std::string& oldRecord, const std::string& newRecord);
