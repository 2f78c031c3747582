// The dialogs that take, edit and delete payments and reverse credits, the payment picker, and
// the Accounts menu commands New Payment (401), Load Payment (402), New Reverse Credit (406) and
// Load Reverse Credit (410). Every write goes through StorePaymentRecord and the deposit
// changes of accounts/payments_store.h. Main thread only.
#pragma once
#include <string>

// The short payment dialog that the document editor opens when it closes after finalising an
// invoice. Call it after the editor's window is closed and its in-use mark released, with the
// invoice's client file and the rego of the invoice header (field 3; "" when the invoice names
// no vehicle). It shows the client's balance as of today and takes one payment against the
// current period (Amount, Method, Notes; "&Print Receipt" ticked, "Deposit in &Bank" not), and
// with a rego the vehicle's next-service reminder. A payment is stored only when Amount holds an
// amount, and at most once however often OK is pressed while a reminder date is refused. Cancel
// stores nothing that is not stored already. Returns when the dialog has closed; the caller
// need not refresh anything of its own (the client file and "Payment" are written here).
void DocumentPaymentDialog(const std::string& clientFile, const std::string& rego);

// The full payment dialog. payment: the record without its kind letter, "" for a new payment.
// receipt (out): true when the dialog saved with "&Print Receipt" ticked, false after Cancel;
// a delete (or an edit refused at the password) leaves it as the caller set it.
void EditPayment(const std::string& clientFile, const std::string& payment, bool& receipt);

// The reverse-credit dialog. Both empty: a new reverse credit for a client chosen first.
void EditReverseCredit(const std::string& clientFile, const std::string& reverseCredit);

// Lets the user pick one payment (kind 0, total above 0) or reverse credit (kind 1, below 0) of
// the client, newest first. record (out) receives it without its kind letter; it stays as it was
// when there is none or nothing was picked.
void SelectPaymentRecord(const std::string& clientFile, std::string& record, int kind);

// Command 401: payments for one client after another until the finder is cancelled.
void NewPayments();
// Commands 402 (kind 0) and 410 (kind 1): a client, one of its records, then its dialog.
void LoadPaymentOrReverseCredit(int kind);

