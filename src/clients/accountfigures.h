// A client's turnover, aged balance and later credits, read from the client file each call.
// No state: also called on the statement worker's thread.
#pragma once
#include <string>

// AgedBalance: total, 120 days and older, 90, 60, 30 days, current, each a FormatMoney text,
// joined by 0x86; "" when every one is zero.
std::string ClientAgedBalance(const std::string& clientFile, const std::string& asOf);
// FormatMoney of the turnover in the fiscal year (four digits; "" = the current one).
std::string ClientTurnover(const std::string& clientFile, const std::string& fiscalYear);
// The credits (payments and tax adjustments) dated after the date, compared as text.
double ClientPaymentsAfter(const std::string& clientFile, const std::string& date);

// The aged-balance rule on buckets already filled (index 1 to 5, index 0 unused): carries
// credits forward into the newer period and formats the result.
std::string FormatAgedBuckets(double buckets[6]);
