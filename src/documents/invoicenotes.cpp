/*
 * Keeps the default note as one "n" record; WriteInvoiceDefaultNote puts it in front and copies
 * the other records behind it.
 */
#include "documents/invoicenotes.h"

#include "core/datafile.h"
#include "core/rewrite.h"
#include "ui/dialogs.h"

std::string ReadInvoiceDefaultNote() {
  std::string note = FirstRecord(InvoiceNotesFile, [](const std::string& r) { return r[0] == 'n'; });
  return note.empty() ? "" : note.substr(1);
}

bool WriteInvoiceDefaultNote(const std::string& note) {
  int r = RewriteRecordFile(InvoiceNotesFile, false, [&](int in, int out) {
    WriteRecord(out, "n" + note);
    std::string record;
    // With no input handle there is nothing to copy, and the note becomes the file's one record.
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (!record.empty() && record[0] != 'n') WriteRecord(out, record);
    }
    return true;
  });
  return r == RewriteDone;
}

void EditDefaultInvoiceNotes() {
  std::string note = ReadInvoiceDefaultNote();
  if (EditNotesDialog(note, "Invoice Default", 0) != 0) return;
  WriteInvoiceDefaultNote(note);
}
