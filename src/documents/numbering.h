// The two number sequences of the documents: quotes and work orders from the shared setting
// "wrk" (900001 to 999999, then round again), invoices and tax adjustments from the highest
// number in "Index" (from 100001, over 900000 to 1000001 and on). The two never meet.
#pragma once
#include <string>

constexpr long long FirstWorkOrderNumber = 900001;
constexpr long long LastWorkOrderNumber = 999999;
constexpr long long FirstInvoiceNumber = 100001;

// The next quote or work-order number, already recorded in "wrk" (so it is used up even when
// the document is never saved). A number still held by a quote or work order in "Index" (the
// sequence has come round) is passed over. "" when "wrk" could not be written: no number
// was drawn (the data-file layer has told the user).
std::string NextWorkOrderNumber();

// The next invoice or tax-adjustment number: one above the highest "i" or "q" number in
// "Index", at least 100001, jumping from 900000 to 1000001. Not reserved: SaveDocument draws
// again, under the index lock, when another document took it meanwhile.
std::string NextInvoiceNumber();

// True when "Index" holds a document of one of the kinds ("iq", "ou") with that number;
// exceptClient (a client number) leaves that client's line out.
bool IndexHoldsDocumentNumber(const std::string& kinds, const std::string& number,
                              const std::string& exceptClient = "");
