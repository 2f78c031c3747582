#include "documents/docstore.h"

#include <memory>
#include <vector>

#include "clients/clientfile.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/rewrite.h"
#include "documents/docdialogs.h"
#include "documents/numbering.h"
#include "platform/faillog.h"
#include "platform/files.h"

namespace {

// Field 2 of a record compared without building the field.
bool FieldTwoIs(const std::string& record, const std::string& value) {
  size_t p = record.find(FieldSeparator);
  if (p == std::string::npos) return false;
  ++p;
  if (record.compare(p, value.size(), value) != 0) return false;
  size_t e = p + value.size();
  return e == record.size() || record[e] == FieldSeparator || record[e] == SegmentSeparator;
}

// A stored line's record as far as the scans below need it: its kind letter and whether its
// field 2 is the number, read from its first bytes; only when those do not hold field 2 to its
// end is the whole record unscrambled. Big client files are read this way without unscrambling
// the records nobody asked for.
struct StoredHead {
  std::string head;  // the record's first bytes in clear
  const std::string& stored;
  explicit StoredHead(const std::string& line) : head(UnscrambledPrefix(line, 32)), stored(line) {}
  char Kind() const { return head.empty() ? 0 : head[0]; }
  bool NumberIs(const std::string& number) const {
    if (head.size() == stored.size()) return FieldTwoIs(head, number);
    size_t p = head.find(FieldSeparator), seg = head.find(SegmentSeparator);
    if (seg != std::string::npos && (p == std::string::npos || seg < p)) return false;  // no field 2
    if (p != std::string::npos && head.size() > p + 1 + number.size()) return FieldTwoIs(head, number);
    return FieldTwoIs(UnscrambleRecord(stored), number);
  }
};

// Calls visit(line, head) for every non-empty stored line of the file until it returns false.
template <typename Visit>
void ForEachStoredRecord(int in, Visit visit) {
  std::string line;
  while (DataFileHasMore(in)) {
    ReadTextLine(in, line);
    if (line.empty()) continue;
    StoredHead head(line);
    if (!visit(line, head)) break;
  }
}

DocumentLines LinesOf(const std::string& record) {
  DocumentLines lines(1);
  for (const std::string& stored : DocumentLinesOf(record)) lines.push_back(LineWithTotal(stored));
  return lines;
}

// What one pass over a client file gives OpenDocument.
struct ClientFileFacts {
  std::string client;    // the first "n" or "N" record, kind letter included
  std::string discount;  // the default discount percent ("d" record)
  std::string document;  // the document asked for
  std::vector<std::string> vehicles;
};

ClientFileFacts ReadClientFileFacts(const std::string& clientFile, const std::string& number) {
  ClientFileFacts facts;
  bool haveDiscount = false;
  int in = OpenDataFileForRead(clientFile);
  ForEachStoredRecord(in, [&](const std::string& line, const StoredHead& h) {
    char k = h.Kind();
    if ((k == 'n' || k == 'N') && facts.client.empty()) {
      facts.client = UnscrambleRecord(line);
    } else if (k == 'd' && !haveDiscount) {
      haveDiscount = true;
      facts.discount = GetField(UnscrambleRecord(line), 1).substr(1);
    } else if (k == 'r' || k == 'R') {
      facts.vehicles.push_back(UnscrambleRecord(line));
    } else if (facts.document.empty() && !number.empty() && IsDocumentKind(k) && h.NumberIs(number)) {
      facts.document = UnscrambleRecord(line);
    }
    return true;
  });
  CloseDataFile(in);
  return facts;
}

// The vehicle of that permanent number as it stands in its present owner's file; "" when not
// found. A live vehicle record is in one client file only, so when the document's own file (read
// already) holds it live, that is the present one. Otherwise the owner is the client whose
// "Index" line holds the vehicle number; the own file's deleted record serves when none does.
std::string PresentVehicle(const std::string& clientFile, const std::string& vehicleNumber,
                           const std::vector<std::string>& ownVehicles) {
  const std::string* deleted = nullptr;
  for (const std::string& v : ownVehicles) {
    if (GetField(v, VehNumber) != vehicleNumber) continue;
    if (v[0] == 'r') return v;
    if (!deleted) deleted = &v;
  }
  std::string owner = FindClientFileByVehicleNumber(vehicleNumber);
  if (!owner.empty() && owner != clientFile && IsClientFileName(owner)) {
    std::string found = ReadVehicleByNumber(owner, vehicleNumber);
    if (!found.empty()) return found;
  }
  return deleted ? *deleted : "";
}

std::string NewDocumentTitle(char kind, const std::string& rego, const std::string& client) {
  std::string title = kind == WorkOrderKind ? "New Work Order" : kind == QuoteKind ? "New Quote" : "New Tax Adjustment";
  if (!rego.empty() && kind != TaxAdjustmentKind) return title + " - Rego " + rego;
  return title + " - " + ClientDisplayName(client);
}

std::string DocumentRecordText(const std::string& header, const std::string& notes, const DocumentLines& lines) {
  std::string record = header;
  record += SegmentSeparator;
  record += NotesForStorage(notes);
  for (size_t i = 1; i < lines.size(); ++i) {
    record += SegmentSeparator;
    record += StoredLine(lines[i]);
  }
  return record;
}

// The header's own fields, without trailing empty ones or anything past its main part.
std::string CleanHeader(const std::string& header) {
  FieldArray f;
  SplitRecord(header, f);
  return JoinRecord(f);
}

std::string WithNumber(const std::string& header, const std::string& number) {
  FieldArray f;
  SplitRecord(header, f);
  f[DocNumber] = number;
  return JoinRecord(f);
}

}  // namespace

int OpenDocument(const std::string& clientFile, std::string& number, std::string& notes, DocumentLines& lines,
                 std::string& client, std::string& vehicle) {
  bool create = number.size() == 1 &&
                (number[0] == WorkOrderKind || number[0] == QuoteKind || number[0] == TaxAdjustmentKind);
  if (!IsClientFileName(clientFile)) {
    ShowMessage("Client file " + clientFile + " not found", "o", "Warning");
    number.clear();
    return DocumentNotFound;
  }
  ClientFileFacts facts = ReadClientFileFacts(clientFile, create ? "" : number);
  client = facts.client.empty() ? "" : facts.client.substr(1);

  std::string header;
  if (create) {
    char kind = number[0];
    std::string rego = vehicle;
    std::vector<std::string> values(7);
    values[HeaderDate] = TodayYmd();
    values[HeaderDiscountPercent] = facts.discount;
    int mode = rego.empty() ? HeaderNoRego : HeaderWithRego;
    if (kind == TaxAdjustmentKind) mode = HeaderTaxAdjustment;
    if (kind == QuoteKind) mode = HeaderNewQuote;
    number.clear();
    // A new document has no lines yet, so no discount amount fits its total.
    DocumentLines none(1);
    bool noTax = GetField(client, ClientTaxExempt) == "x";
    if (EditDocumentHeaderDialog(values, NewDocumentTitle(kind, rego, client), mode, &none, noTax) != 1)
      return DocumentCancelled;
    std::string drawn = kind == TaxAdjustmentKind ? NextInvoiceNumber() : NextWorkOrderNumber();
    if (drawn.empty()) return DocumentCancelled;
    std::string vehicleNumber;
    if (!rego.empty())
      for (const std::string& v : facts.vehicles)
        if (v[0] == 'r' && GetField(v, VehRego) == "r" + rego) {
          vehicleNumber = GetField(v, VehNumber);
          break;
        }
    FieldArray h(DocEmailStamps + 1);
    h[DocKindDate] = std::string(1, kind) + values[HeaderDate];
    h[DocNumber] = drawn;
    h[DocRego] = rego;
    h[DocDescription] = values[HeaderDescription];
    h[DocVehicleNumber] = vehicleNumber;
    h[DocOdometer] = values[HeaderOdometer];
    h[DocOrderNumber] = values[HeaderOrderNumber];
    h[DocDiscountPercent] = values[HeaderDiscountPercent];
    h[DocDiscountAmount] = values[HeaderDiscountAmount];
    header = JoinRecord(h);
    notes.clear();
    lines.assign(1, "");
  } else {
    if (facts.document.empty()) {
      plat::LogCause("document " + number + " not found in " + clientFile);
      ShowMessage("Document " + number + " not found", "o", "Warning");
      number.clear();
      return DocumentNotFound;
    }
    header = DocumentHeaderOf(facts.document);
    notes = DocumentNotesOf(facts.document);
    lines = LinesOf(facts.document);
  }
  std::string vehicleNumber = GetField(header, DocVehicleNumber);
  if (!vehicleNumber.empty()) {
    std::string found = PresentVehicle(clientFile, vehicleNumber, facts.vehicles);
    if (!found.empty()) vehicle = found.substr(1);
  }
  number = header;
  return DocumentOpened;
}

int LoadDocumentLines(const std::string& clientFile, const std::string& number, DocumentLines& lines) {
  if (number.empty()) return 1;
  std::string found;
  int in = OpenDataFileForRead(clientFile);
  ForEachStoredRecord(in, [&](const std::string& line, const StoredHead& h) {
    char k = h.Kind();
    if ((k == InvoiceKind || k == WorkOrderKind || k == TaxAdjustmentKind) && h.NumberIs(number))
      found = UnscrambleRecord(line);
    return found.empty();
  });
  CloseDataFile(in);
  if (found.empty()) return 1;
  lines = LinesOf(found);
  return 0;
}

int FindDocumentKind(const std::string& clientFile, const std::string& number) {
  char kind = 0;
  int in = OpenDataFileForRead(clientFile);
  ForEachStoredRecord(in, [&](const std::string&, const StoredHead& h) {
    if (h.NumberIs(number)) kind = h.Kind();
    return kind == 0;
  });
  CloseDataFile(in);
  size_t p = kind ? std::string("oiuq").find(kind) : std::string::npos;
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

namespace {

// SaveDocument, and in the same rewrite the removal of the document (kind, number) it replaces
// (replacedKind 0: none).
int StoreDocument(const std::string& clientFile, std::string& header, const std::string& notes,
                  const DocumentLines& lines, int mode, char replacedKind, const std::string& replacedNumber) {
  header = CleanHeader(header);
  char kind = header.empty() ? 0 : header[0];
  bool fromIndex = (kind == InvoiceKind || kind == TaxAdjustmentKind) && mode != SaveRemoveOnly;
  // Only an invoice or tax adjustment is numbered here; any other document without a number
  // would stand in the file under none.
  bool numbered = !GetField(header, DocNumber).empty() || fromIndex;
  if (!IsClientFileName(clientFile) || !IsDocumentKind(kind) || !numbered) {
    plat::LogCause("document not saved: \"" + clientFile + "\" is no client file, or \"" + header.substr(0, 1) +
                   "\" no document kind, or the document has no number");
    ShowWriteErrorMessage(clientFile);
    return DocumentNotSaved;
  }
  // Invoice numbers come from "Index": drawing one, writing it into the client file and
  // refreshing the index happen under the index lock.
  std::unique_ptr<IndexFilesLock> lock;
  if (fromIndex) lock = std::make_unique<IndexFilesLock>();
  std::string clientNumber = ClientNumberOfFile(clientFile);

  std::vector<std::string> records;  // as stored
  std::vector<StoredHead> heads;
  bool empty = false;
  int r = RewriteRecordFile(clientFile, true, [&](int in, int out) {
    // The records are copied as stored: only the document's own records are looked into.
    records.clear();
    heads.clear();
    std::string line;
    while (DataFileHasMore(in)) {
      ReadTextLine(in, line);
      if (!line.empty()) records.push_back(line);
    }
    empty = records.empty();
    if (empty) return false;  // no client record to stand behind
    for (const std::string& stored : records) heads.emplace_back(stored);
    std::string number = GetField(header, DocNumber);
    if (fromIndex) {
      bool onFile = false, heldHere = false;
      for (size_t i = 1; i < records.size(); ++i) {
        char k = heads[i].Kind();
        if ((k == InvoiceKind || k == TaxAdjustmentKind) && heads[i].NumberIs(number)) {
          if (k == kind) onFile = true;
          else heldHere = true;
        }
      }
      if (!onFile && (number.empty() || heldHere || IndexHoldsDocumentNumber("iq", number, clientNumber))) {
        number = NextInvoiceNumber();
        header = WithNumber(header, number);
      }
    }
    WriteTextLine(out, records[0]);
    if (mode != SaveRemoveOnly) WriteRecord(out, DocumentRecordText(header, notes, lines));
    for (size_t i = 1; i < records.size(); ++i) {
      if (heads[i].Kind() == kind && heads[i].NumberIs(number)) continue;
      if (replacedKind && heads[i].Kind() == replacedKind && heads[i].NumberIs(replacedNumber)) continue;
      WriteTextLine(out, records[i]);
    }
    return true;
  });
  int result = r == RewriteDone ? DocumentSaved : DocumentNotSaved;
  if (r == RewriteNotRead && !plat::FileExists(plat::ResolveName(clientFile))) {
    // A refused file has been reported by the layer; a missing one has not.
    plat::LogCause("document not saved: client file " + clientFile + " is missing");
    ShowWriteErrorMessage(clientFile);
  } else if (r == RewriteAbandoned && empty) {
    plat::LogCause("document not saved: client file " + clientFile + " is empty");
    ShowWriteErrorMessage(clientFile);
  }
  UpdateClientIndexes(clientFile);
  return result;
}

}  // namespace

int SaveDocument(const std::string& clientFile, std::string& header, const std::string& notes,
                 const DocumentLines& lines, int mode) {
  return StoreDocument(clientFile, header, notes, lines, mode, 0, "");
}

int SaveDocumentReplacing(const std::string& clientFile, std::string& header, const std::string& notes,
                          const DocumentLines& lines, char replacedKind, const std::string& replacedNumber) {
  if (replacedNumber.empty()) replacedKind = 0;
  return StoreDocument(clientFile, header, notes, lines, SaveWrite, replacedKind, replacedNumber);
}
