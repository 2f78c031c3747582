// The job sheet: the printed "INTERNAL WORK ORDER" form that goes with a vehicle into the
// workshop, from the menu (copies and a rego) and from the Bookings window (one booking).
#pragma once
#include <string>
#include <vector>

#include "core/record.h"

// request: a JobSheetRequest (date, name, phone work, phone mobile, rego, make, model, then
// optionally 0x87 and the booking text), or "" for the menu's dialog.
void PrintJobSheet(const std::string& request);

// The form's lines for a page of pageLines lines and a printable width (printer units), with
// the customer's and the vehicle's records as the form shows them (fields from 1; the values
// not yet wrapped in their font directives) and the repair notes (CR LF line breaks). The
// repair-detail lines fill the rest of the page, however many lines it holds, and the signature
// line stays on it.
std::vector<std::string> JobSheetLines(const std::string& date, const FieldArray& client, const FieldArray& vehicle,
                                       const std::string& notes, int pageLines, int width, const std::string& company);
// The rego inspection day of vehicle field 19 ("0315,..." gives "15 / 3"); "" when none.
std::string JobSheetInspectionDay(const std::string& field19);
