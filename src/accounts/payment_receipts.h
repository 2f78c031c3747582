// Payment receipts: one print job per payment on the default printer.
#pragma once
#include <string>

// payments: records without their kind letter joined by 0x87 (a trailing 0x87 is ignored).
// Each receipt shows the client's address, the payment and the client's balance as of the
// payment's date (by the aged balance's month rule, so a receipt printed later for an earlier
// payment counts the invoices of that whole month).
void PrintPaymentReceipts(const std::string& clientFile, const std::string& payments);
