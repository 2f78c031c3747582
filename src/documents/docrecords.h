// Quotes, work orders, invoices and tax adjustments as stored in the client file: one record
// per document, the header as its main part, the notes as segment 2 and one line per further
// segment.
#pragma once
#include <string>
#include <vector>

#include "core/layouts.h"  // the kind letters and the header and line fields

// The header: the record's main part.
std::string DocumentHeaderOf(const std::string& record);
// The notes with CR LF line breaks.
std::string DocumentNotesOf(const std::string& record);
// The stored lines (segments 3 onward), in order.
std::vector<std::string> DocumentLinesOf(const std::string& record);
// The document date (the eight characters after the kind letter).
std::string DocumentDate(const std::string& record);
// Header field 8 read as a number, blanks and commas ignored.
double DocumentOdometerValue(const std::string& header);
// The item key of a line in the part-usage index: PartUsageKey (core/indexfiles.h).
