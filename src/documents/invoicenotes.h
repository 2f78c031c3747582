// The default footer note of printed and e-mailed documents, kept in "Invoice.wsd" as the record
// "n" + the note (line breaks as 0x86). Other records of the file are kept as they are.
#pragma once
#include <string>

constexpr const char* InvoiceNotesFile = "Invoice.wsd";

// The note with its line breaks as 0x86: the rest of the file's first record beginning "n";
// "" when there is no file or no such record.
std::string ReadInvoiceDefaultNote();
// Writes the note (line breaks as 0x86) as the file's first record, the records that are no
// note kept behind it in their order. True when written (a failure has been told).
bool WriteInvoiceDefaultNote(const std::string& note);
// Default Notes: the note in the notes editor, written back after OK.
void EditDefaultInvoiceNotes();
