// A document's totals and tax, and the making of a line from a catalogue record.
#pragma once
#include <string>

#include "documents/docrecords.h"

// The totals of the lines (field 8 of each) on the document date (yyyymmdd; it chooses the tax
// rate). net: the discounted total without tax, rounded to cents; tax: the tax on it, rounded,
// never below 0 (0 when noTax, a tax-exempt client); taxFree: the sum of the tax-exempt lines
// before any discount (header field 12). The total including tax is net + tax.
// The percent discount applies to every line alike, the taxed and the exempt; the discount
// amount is an amount including tax taken off the taxed part (for a tax-exempt client it is
// taken off as typed).
void ComputeDocumentTotals(const std::string& date, bool noTax, const DocumentLines& lines, double& tax,
                           double& net, double& taxFree, double discountPercent, double discountAmount);

// Turns a catalogue record (kind, code, description, price, unit, ..., its exempt mark in field
// 8) into a document line of that quantity (the text before any 0x86): fields 1 to 5 kept,
// field 6 the quantity, 7 the exempt mark, 8 the line total; labour reads "Labour [" + its
// employee id + "]" per "hr".
void MakeDocumentLine(std::string& record, const std::string& quantity);

// Rounding to cents with an exact half going to the even cent.
double RoundToCents(double value);
