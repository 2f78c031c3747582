// Documents in the client file: creating one in memory, loading, saving (always as the file's
// second record, the old version removed wherever it stood) and the look-ups by number.
#pragma once
#include <string>

#include "documents/docrecords.h"

enum OpenDocumentResult {
  DocumentOpened = 0,     // number holds the header; the caller opens the editor
  DocumentCancelled = 1,  // a new document's header dialog was cancelled (or no number could be drawn)
  DocumentNotFound = 2    // the client file holds no such document; the user has been told
};

// Loads the document with that number (the first "i", "o", "q" or "u" record whose field 2 is
// the number), or, for number "o", "u" or "q", asks for a new one's header and numbers it
// (nothing is written: the document exists in memory until it is saved; vehicle is then the
// rego of its vehicle, "" for none). Out: number is the whole header ("" unless opened), the
// notes with CR LF breaks, the lines with field 8, the client record without its kind letter,
// and the vehicle record without its kind letter as it stands now in its present owner's file
// (vehicle unchanged when the header names no vehicle or the vehicle is not found).
int OpenDocument(const std::string& clientFile, std::string& number, std::string& notes, DocumentLines& lines,
                 std::string& client, std::string& vehicle);

// The lines (field 8 computed) of the first invoice, work order or tax adjustment with that
// number (quotes are not searched). 0 when found; 1 when not, lines left as they were.
int LoadDocumentLines(const std::string& clientFile, const std::string& number, DocumentLines& lines);

enum SaveDocumentMode { SaveWrite = 0, SaveRemoveOnly = -1 };
enum SaveDocumentResult { DocumentSaved = 0, DocumentNotSaved = 1 };

// Mode 0 writes the document behind the client record and drops its old version (same kind
// letter and number) wherever it stood; mode -1 only drops it. Then the client's index lines
// are refreshed. A new invoice or tax adjustment (none of its kind and number on file yet)
// whose number is empty or taken meanwhile by another document gets the next free number,
// drawn under the index lock: header field 2 then holds it. When another workstation rewrote
// the client file in between, the file is read again and the save tried again.
// DocumentNotSaved when the client file could not be read or written (the user has been told):
// the file is as it was.
int SaveDocument(const std::string& clientFile, std::string& header, const std::string& notes,
                 const DocumentLines& lines, int mode);

// SaveDocument in mode 0 that also drops, in the same rewrite of the client file, every record of
// the document it takes the place of (a work order finalised into an invoice, a quote converted
// into a work order). The client file never holds neither: after DocumentNotSaved it holds the
// old document still, after DocumentSaved only the new one.
int SaveDocumentReplacing(const std::string& clientFile, std::string& header, const std::string& notes,
                          const DocumentLines& lines, char replacedKind, const std::string& replacedNumber);

// 1 work order, 2 invoice, 3 quote, 4 tax adjustment: the kind of the first record of the file
// whose field 2 is the number; 0 when none or that record is not a document.
int FindDocumentKind(const std::string& clientFile, const std::string& number);
