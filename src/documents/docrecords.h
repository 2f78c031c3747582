// Quotes, work orders, invoices and tax adjustments as stored in the client file: one record
// per document, the header as its main part, the notes as segment 2 and one line per further
// segment.
#pragma once
#include <string>
#include <vector>

#include "core/layouts.h"  // the kind letters, the fields, the header, notes and lines of a record

// A document's lines in memory, numbered from 1 (element 0 unused), each with its field 8.
using DocumentLines = std::vector<std::string>;

// Header field 8 read as a number, blanks and commas ignored.
double DocumentOdometerValue(const std::string& header);
// The line as the program works on it: fields 1 to 7 as stored, then field 8, the line total
// FormatMoney(quantity x unit price).
std::string LineWithTotal(const std::string& storedLine);
// The line as stored: fields 1 to 7, trailing empty fields dropped.
std::string StoredLine(const std::string& line);
// CR LF (and a lone CR or LF) as 0x86, the stored form of notes; no 0x87 survives.
std::string NotesForStorage(const std::string& notes);

// The item key of a line in the part-usage index: PartUsageKey (core/indexfiles.h).
