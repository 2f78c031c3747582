// Tax Information / Currency (menu command 707): the fiscal year end ("fyr"), the business-ID and
// tax names with the currency symbol ("abn", and the process-wide tax labels), and a new entry of
// the dated tax-rate history ("gst").
#pragma once
#include <string>

// The currency choices of the dialog.
extern const char* const kCurrencyChoices[3];

// The dialog's fields as texts.
struct TaxInfoFields {
  std::string yearEnd;     // d/m
  std::string businessId;
  std::string taxName;
  std::string rate;        // percent as typed
  std::string effective;   // as stored (yyyymmdd) when loaded; as typed (d / m / yyyy) when saved
  std::string currency;    // the drop-down's text
};

// The values the dialog starts with, from the settings and the tax labels.
TaxInfoFields LoadTaxInfoFields();

enum TaxInfoSaveResult {
  TaxInfoSaved = 0,
  TaxInfoMissingYearEnd = 1,   // nothing stored
  TaxInfoBadYearEnd = 2,       // nothing stored
  TaxInfoBadEffectiveDate = 3  // the year end and the labels are stored, the history is not
};
// The OK step: checks and stores in the order the dialog does; shows the error message of a
// failed check. The fields are trimmed here.
int SaveTaxInfoFields(const TaxInfoFields& fields);

// Menu command 707.
void EditTaxInformation();
