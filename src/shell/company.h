// Company Details (the shared setting "cpy": name, second name line, three address lines, phone,
// fax, notes, business ID) and the logo set-up of this workstation ("/lgo": bitmap file, "x" when
// the company header is not printed, logo height in millimetres).
#pragma once
#include <string>

#include "core/record.h"

// "cpy" as nine fields (1 to 9; element 0 unused); an empty setting gives nine empty fields.
FieldArray ReadCompanyDetails();
// Writes the fields joined (trailing empty fields dropped). 0 written, 1 failed.
int WriteCompanyDetails(const FieldArray& fields);

// Command 802 and the last step of the first-run set-up.
void CompanyDetails();
// Command 803: the dialog "Header".
void CompanyLogo();

// The logo dialog's OK check: an empty name passes; otherwise the file must open, or the name
// with ".bmp" added (which then replaces it). False when neither opens.
bool FindLogoFile(std::string& fileName);
// The "/lgo" value the dialog stores: the file name, 0x86, "x" when the header is not printed,
// then 0x86 and the height text as typed when its value is above 0.
std::string MakeLogoSetup(const std::string& fileName, bool noHeader, const std::string& heightText);
