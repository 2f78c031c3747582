// The small dialogs the document editor builds lines and headers with: the quantity or sublet
// cost prompt, the choice of a new line's type, the line dialog and the header dialog.
#pragma once
#include <string>
#include <vector>

#include "documents/docrecords.h"

// The quantity prompt ("#Quantity", "Part Quantity"), or for sublet work (kind "s") the cost
// prompt ("$Cost", "Sublet Cost"), starting with value. After OK value is what was typed; an
// empty (or zero) entry first asks "Zero quantity entered" with Retry and OK. Cancel makes
// value "x". Returns 1 OK, 2 Cancel.
int AskQuantityOrCost(std::string& value, const std::string& kind);

// "Select Part Type": "p", "l", "s" or "o" for the option chosen, "" on Cancel.
std::string SelectLineTypeDialog();

// "Edit Part in Invoice": the line's rows by its kind, and for a global part (or a line
// without kind) the tax-exempt box. After OK the line holds the trimmed rows, field 7 from the
// box and field 8 recomputed; returns 1. Cancel empties the line and returns 2.
int EditDocumentLineDialog(std::string& line);

// The six header values, elements 1 to 6 of the values array.
enum DocumentHeaderValue {
  HeaderDate = 1,             // yyyymmdd
  HeaderDescription = 2,
  HeaderOrderNumber = 3,
  HeaderDiscountPercent = 4,
  HeaderOdometer = 5,         // odometer / hours
  HeaderDiscountAmount = 6
};
// Rows by mode.
enum DocumentHeaderMode {
  HeaderNoRego = 0,         // date, description, order, percent, amount
  HeaderWithRego = 1,       // date, description, odometer / hours, order, percent, amount
  HeaderTaxAdjustment = 2,  // date, description, order
  HeaderNewQuote = 3        // as without a rego, the order preset "ESTIMATE"
};

// The header dialog (width 250, titled by the caller). A percent of 100 or more, or (when the
// lines are given) a discount amount above the document's total, is refused with a message and
// the dialog shown again with what was typed. After OK: a zero percent becomes empty, the amount
// loses a leading "-", the values of rows the mode lacks become empty; returns 1. Cancel leaves
// the values as they were and returns 2. noTax: the client is tax exempt (for the total).
int EditDocumentHeaderDialog(std::vector<std::string>& values, const std::string& title, int mode,
                             const DocumentLines* lines = nullptr, bool noTax = false);
