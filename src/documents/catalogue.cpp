/*
 * Looks up, lists and rewrites the records of the catalogue file, each identified by its kind and
 * code fields. Lookups scan from the start of the file; changes go through a RewriteRecordFile
 * callback that copies the records to keep and leaves out those being replaced or removed. A saved
 * or renamed item is then written last, with the stock segment gathered from the records left out.
 * The loose key comparison picks what a new item replaces, the exact one what is deleted or
 * renamed away.
 */
#include "documents/catalogue.h"

#include "core/datafile.h"
#include "core/record.h"
#include "core/rewrite.h"

namespace {

// The key text with blanks removed and letters folded, as TextsDiffer compares.
bool KeyPartMatches(const std::string& stored, const std::string& wanted) { return TextsDiffer(stored, wanted) == 0; }

}  // namespace

bool IsServiceLineType(const std::string& kind) {
  return !kind.empty() && (kind[0] == 'l' || kind[0] == 's' || kind[0] == 'o');
}

// Joins the fields as stored, without folding, so two records that CatalogueKeysMatch treats as
// one item can give different keys.
std::string CatalogueKeyOf(const std::string& record) {
  return GetField(record, ItemKind) + FieldSeparator + GetField(record, ItemCode);
}

bool CatalogueKeysMatch(const std::string& record, const std::string& model, const std::string& code) {
  return KeyPartMatches(GetField(record, ItemCode), code) && KeyPartMatches(GetField(record, ItemKind), model);
}

bool CatalogueKeysEqualExactly(const std::string& record, const std::string& model, const std::string& code) {
  return GetField(record, ItemKind) == model && GetField(record, ItemCode) == code;
}

std::vector<std::string> ReadCatalogue() {
  std::vector<std::string> records;
  int f = OpenDataFileForRead(CatalogueFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (!record.empty()) records.push_back(record);
  }
  CloseDataFile(f);
  return records;
}

std::string FindCatalogueItem(const std::string& model, const std::string& code) {
  int f = OpenDataFileForRead(CatalogueFileName);
  std::string record, found;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (!record.empty() && CatalogueKeysMatch(record, model, code)) {
      found = record;
      break;
    }
  }
  CloseDataFile(f);
  return found;
}

// The stock segment of the caller's record is cut off and the file's own used, so a copy read
// before a stock movement cannot put old levels back.
int SaveCatalogueItem(const std::string& record) {
  std::string item = MainPart(record);
  std::string model = GetField(item, ItemKind), code = GetField(item, ItemCode);
  int r = RewriteRecordFile(CatalogueFileName, false, [&](int in, int out) {
    std::string stock, read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty()) continue;
      if (CatalogueKeysMatch(read, model, code)) {
        std::string s = GetSegment(read, 2);
        // An empty segment does not displace one already found: replaced records with stock A,
        // none, B leave B, and A, none leave A.
        if (!s.empty()) stock = s;
        continue;
      }
      WriteRecord(out, read);
    }
    // Written after the loop, because the stock to keep is known only once every record has been
    // read. Without stock no separator is added.
    WriteRecord(out, stock.empty() ? item : item + SegmentSeparator + stock);
    return true;
  });
  return r == RewriteDone ? CatalogueWritten : CatalogueNotWritten;
}

int DeleteCatalogueItem(const std::string& record) {
  std::string model = GetField(record, ItemKind), code = GetField(record, ItemCode);
  int r = RewriteRecordFile(CatalogueFileName, true, [&](int in, int out) {
    bool removed = false;
    std::string read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty()) continue;
      if (CatalogueKeysEqualExactly(read, model, code)) {
        removed = true;
        continue;
      }
      WriteRecord(out, read);
    }
    // False when no key matched and there is nothing to change; the result line below accepts
    // RewriteAbandoned as success, since the item is already absent.
    return removed;
  });
  return r == RewriteDone || r == RewriteAbandoned ? CatalogueWritten : CatalogueNotWritten;
}

bool IsModelPart(const std::string& record) {
  if (record.empty()) return false;
  std::string kind = GetField(record, ItemKind);
  // A model whose name happens to begin with one of the kind letters (a model "so") is still a
  // model; only the kinds themselves and an empty field are not.
  return !(kind.empty() || kind == "p" || kind == "w" || kind == "l" || kind == "s" || kind == "o");
}

bool CatalogueItemListed(const std::string& record, const std::string& mode, const std::vector<std::string>& modelNames) {
  char c = record.empty() ? '\0' : record[0];
  auto global = [&] { return c == 'p' || c == 'w' || c == 'l' || c == 's' || c == 'o'; };
  if (mode == "m") return IsModelPart(record);
  if (mode == "c") return true;
  if (mode == "g") return global();
  if (mode == "p") return c == 'p' || c == 'w';
  if (mode == "s") return c != 'l' && c != 'o';
  // Any other mode text is not itself compared: modelNames alone decides, and an empty list shows
  // nothing.
  std::string kind = GetField(record, ItemKind);
  for (const std::string& name : modelNames)
    if (TextsDiffer(kind, name) == 0) return true;
  return false;
}

int RenameCatalogueItem(const std::string& oldRecord, const std::string& newRecord) {
  std::string item = MainPart(newRecord);
  std::string oldModel = GetField(oldRecord, ItemKind), oldCode = GetField(oldRecord, ItemCode);
  std::string model = GetField(item, ItemKind), code = GetField(item, ItemCode);
  int r = RewriteRecordFile(CatalogueFileName, false, [&](int in, int out) {
    std::string oldStock, replacedStock, read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty()) continue;
      // The exact test has to come first. When "ab1" is renamed to "AB1", the old record would
      // pass both tests; caught here, its stock goes to oldStock, which takes precedence. A
      // further "Ab1" fails here and is replaced through the loose test below.
      if (CatalogueKeysEqualExactly(read, oldModel, oldCode)) {
        std::string s = GetSegment(read, 2);
        if (!s.empty()) oldStock = s;
        continue;
      }
      if (CatalogueKeysMatch(read, model, code)) {
        std::string s = GetSegment(read, 2);
        if (!s.empty()) replacedStock = s;
        continue;
      }
      WriteRecord(out, read);
    }
    std::string stock = oldStock.empty() ? replacedStock : oldStock;
    WriteRecord(out, stock.empty() ? item : item + SegmentSeparator + stock);
    return true;
  });
  return r == RewriteDone ? CatalogueWritten : CatalogueNotWritten;
}
