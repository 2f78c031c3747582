// The names the user gives the business ID, the sales tax and the currency (shared setting "abn"),
// and the dated history of tax rates (shared setting "gst": "yyyymmdd,percent" entries joined by 0x86).
#pragma once
#include <string>

// Loaded from "abn" by LoadTaxLabels; "ABN", "GST" and "$" until then and for empty fields.
extern std::string BusinessIdCaption;
extern std::string TaxName;
extern std::string CurrencySymbol;

void LoadTaxLabels();

// The rate in force on the date (yyyymmdd, "" = today) as a fraction (10 percent gives 0.1):
// the latest entry whose date is not after the date; an entry without a date covers every date
// that no dated entry covers; 0 when none applies.
double GetTaxRateForDate(const std::string& date);
