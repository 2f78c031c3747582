/*
 * Carries out the menu commands that create, load, view and delete documents. The menu commands
 * ask FindRecord for a client file and key, and do nothing when it is cancelled or returns no
 * file. New documents then pass through NewDocumentFor, while stored ones go to
 * OpenDocumentInEditor. Deletion works on the client file itself, copying it without the unwanted
 * records.
 */
#include "documents/docmenu.h"

#include <string>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/rewrite.h"
#include "core/record.h"
#include "documents/doceditor.h"
#include "documents/docstore.h"
#include "ui/finder.h"

namespace {

// Goes into FindRecord through keys, the same string that brings the chosen key back, so each
// search starts from a fresh copy.
const std::string NoAddButton(1, FieldSeparator);

}  // namespace

void NewDocumentFor(const std::string& clientFile, char kind, const std::string& rego) {
  // The strings go in as a request, header holding just the kind letter and vehicle the rego, and
  // are then handed to the editor as OpenDocument left them.
  std::string header(1, kind), notes, client, vehicle = rego;
  DocumentLines lines;
  if (OpenDocument(clientFile, header, notes, lines, client, vehicle) != DocumentOpened) return;
  EditDocument(clientFile, header, notes, lines, client, vehicle, EditorNewDocument);
}

namespace {

char KindLetter(int kind) { return kind == MenuQuote ? QuoteKind : WorkOrderKind; }

}  // namespace

void NewDocumentForClient(int kind) {
  std::string files, keys;
  if (FindRecord("n", files, keys, "Select Client for New Work Order", 0, 0) != FinderOk || files.empty()) return;
  NewDocumentFor(files, KindLetter(kind), "");
}

void NewDocumentForVehicle(int kind) {
  std::string files, keys;
  // A missing key must stop here, because NewDocumentFor takes an empty rego to mean a document
  // without a vehicle.
  if (FindRecord("r", files, keys, "Select Vehicle for New Work Order", 0, 0) != FinderOk || files.empty() ||
      keys.empty())
    return;
  NewDocumentFor(files, KindLetter(kind), keys);
}

void LoadWorkOrderOrQuote(int kind) {
  std::string files, keys = NoAddButton;
  std::string title = std::string("Load ") + (kind == MenuQuote ? "Quote" : "Work Order");
  if (FindRecord(std::string(1, KindLetter(kind)), files, keys, title, 0, 0) != FinderOk || files.empty()) return;
  OpenDocumentInEditor(files, keys, EditorEdit);
}

void ViewInvoices() {
  // Declared outside the loop so that the finder's state lasts from one round to the next, while
  // files and keys start afresh.
  std::string state = "115,0";
  for (;;) {
    std::string files, keys = NoAddButton;
    if (FindRecord("i", files, keys, "View Invoice", 0, 0, &state) != FinderOk || files.empty()) return;
    OpenDocumentInEditor(files, keys, EditorEdit);
  }
}

void NewTaxAdjustment() {
  std::string files, keys = NoAddButton;
  if (FindRecord("n", files, keys, "New Tax Adjustment", 0, 0) != FinderOk || files.empty()) return;
  NewDocumentFor(files, TaxAdjustmentKind, "");
}

void LoadTaxAdjustment() {
  std::string files, keys = NoAddButton;
  if (FindRecord("q", files, keys, "Load Tax Adjustment", 0, 0) != FinderOk || files.empty()) return;
  OpenDocumentInEditor(files, keys, EditorLockedAdjustment);
}

int DeleteDocumentRecord(const std::string& clientFile, char kind, const std::string& number) {
  const std::string word = kind == QuoteKind ? "Quote" : "Work Order";
  // DocumentDeleted is 6, the value of a Yes answer, so any other answer keeps the document.
  if (ShowMessage("Delete " + word + " " + number + "?", "yn", "") != DocumentDeleted) return DocumentKept;
  int r = RewriteRecordFile(clientFile, true, [&](int in, int out) {
    std::string line, record;
    bool removed = false;
    while (DataFileHasMore(in)) {
      ReadTextLine(in, line);
      if (line.empty()) continue;
      // Only records of the kind are unscrambled to look at their number; the rest are copied
      // as stored. Every copy of the document goes, duplicates included.
      if (UnscrambledPrefix(line, 1) == std::string(1, kind)) {
        UnscrambleRecordFrom(line.data(), line.size(), record);
        if (GetField(record, DocNumber) == number) {
          removed = true;
          continue;
        }
      }
      WriteTextLine(out, line);
    }
    return removed;
  });
  // A file that no longer holds the document has nothing to delete: it counts as deleted.
  if (r != RewriteDone && r != RewriteAbandoned) return DocumentKept;
  // The index lines are refreshed only after the rewrite has ended, so that they are drawn from
  // the file without the document.
  UpdateClientIndexes(clientFile);
  ShowMessage(word + " deleted", "o", "");
  return DocumentDeleted;
}
