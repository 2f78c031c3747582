/*
 * Finds, numbers, saves and picks suppliers in the orders file, and writes one supplier's address
 * to a scratch file. Lookups hand back a body without field 1, so the id travels beside it.
 * SaveSupplier works in one rewrite: it collects the records, writes the saved one first and
 * copies the rest after it. Ids come from HighestSupplierId, which also counts deleted marks and
 * orders, so deleting a supplier does not free its number. The caller has to remove the address
 * file.
 */
#include "documents/suppliers.h"

#include <cmath>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/files.h"
#include "platform/product.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string F(1, FieldSeparator);

long long IdValue(const std::string& text) {
  double v = LeadingValue(text);
  // Text that is not a usable number counts as 0 and so cannot raise the highest id. The limit of
  // 9.0e15 lies below 2^53, up to which a double holds whole numbers exactly.
  if (!std::isfinite(v) || v < 0 || v > 9.0e15) return 0;
  return static_cast<long long>(std::llround(v));
}

bool IsOrderKind(char c) { return c == 'p' || c == 'r' || c == 'P'; }

// The highest id among supplier records (live or deleted) and the suppliers orders name.
long long HighestSupplierId(const std::string& record, long long highest) {
  if (record.empty()) return highest;
  long long v = 0;
  if (record[0] == SupplierKind || record[0] == DeletedSupplierKind) {
    size_t end = record.find(FieldSeparator);
    v = IdValue(record.substr(1, end == std::string::npos ? std::string::npos : end - 1));
  } else if (IsOrderKind(record[0])) {
    v = IdValue(GetField(record, 3));
  }
  return v > highest ? v : highest;
}

// The record's text between its first character and its first 0x86.
std::string IdText(const std::string& record) {
  size_t end = record.find(FieldSeparator);
  // A deleted mark has no separator, so "N7" gives "7" by taking the rest; in "n5" followed by
  // 0x86, end is 2 and one character is taken.
  return record.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

}  // namespace

std::string SupplierIdOf(const std::string& record) {
  if (record.empty() || record[0] != SupplierKind) return "";
  return IdText(record);
}

std::string SupplierAddressLine(const std::string& body) {
  return TrimBlanks(GetField(body, SupplierUnit) + " " + GetField(body, SupplierStreet));
}

std::string FindSupplier(const std::string& id) {
  std::string body;
  ForEachRecord(OrdersFileName, [&](const std::string& r) {
    if (r[0] != SupplierKind || IdText(r) != id) return true;
    size_t end = r.find(FieldSeparator);
    body = end == std::string::npos ? "" : r.substr(end + 1);
    return false;
  });
  return body;
}

std::string NextSupplierId() {
  long long highest = 0;
  ReadEveryRecord(OrdersFileName, [&](const std::string& r) { highest = HighestSupplierId(r, highest); });
  return std::to_string(highest + 1);
}

int SaveSupplier(std::string& id, const std::string& body) {
  const bool isNew = id.empty();
  // The question is put before the rewrite starts, so the file is not being rewritten while the
  // user decides.
  if (isNew && ConfirmNewSupplierName(body) == 1) return SupplierDuplicateDeclined;
  const std::string stored = FieldsText(body);
  std::string drawn = id;
  int r = RewriteDataFile(OrdersFileName, false, [&](int in, int out) {
    // The list and the highest id are local to the callback, so a repeated run starts from
    // nothing.
    std::vector<std::string> records;
    long long highest = 0;
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      // Records "n5" and "N7" and an order naming supplier 9 leave highest at 9, so a new supplier
      // becomes 10.
      highest = HighestSupplierId(record, highest);
      records.push_back(record);
    }
    // A new supplier's id is drawn from the file as it is rewritten: a workstation that saved a
    // supplier meanwhile makes this rewrite read again and draw again.
    if (isNew) drawn = std::to_string(highest + 1);
    if (!stored.empty())
      WriteRecord(out, std::string(1, SupplierKind) + drawn + F + stored);
    else
      WriteRecord(out, std::string(1, DeletedSupplierKind) + drawn);
    for (const std::string& rec : records) {
      // Drops the live record or deleted mark of this id, which the record just written replaces.
      if ((rec[0] == SupplierKind || rec[0] == DeletedSupplierKind) && IdText(rec) == drawn) continue;
      WriteRecord(out, rec);
    }
    return CommitCopy;
  });
  if (r != RewriteDone) return SupplierNotSaved;
  // Only a finished rewrite changes the caller's id; after a failure a new supplier's stays empty.
  id = drawn;
  return SupplierSaved;
}

void SelectSupplier(std::string& id) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  // Row 0 is a placeholder, so a list without suppliers has size 1 and the chosen row can index
  // rows directly.
  std::vector<std::string> rows(1);
  ReadEveryRecord(OrdersFileName, [&](const std::string& r) {
    if (r[0] != SupplierKind) return;
    FieldArray f;
    SplitRecord(r, f);
    f.resize(22);
    rows.push_back(f[2] + F + f[6] + F + f[7] + F + f[8] + F + f[9] + F + f[1]);
  });
  if (rows.size() < 2) return;
  SortRowsCollated(rows, false, 1);
  std::string header = "Company" + F + "Street" + F + "Suburb" + F + "State" + F + "Postcode";
  int chosen = PickFromList("Select Supplier", header, rows, "200,150,100,100,80", PickerSearch, 0);
  if (chosen <= 0) return;
  // The sixth field has no column in the header; it carries kind and id, so "n5" gives "5".
  std::string key = GetField(rows[chosen], 6);
  if (!key.empty()) id = key.substr(1);
}

std::string WriteSupplierAddressFile(const std::string& body) {
  // Named by this process's scratch file, so two workstations never meet in one name, and held
  // while it lives, so another workstation's start-up does not take it as a leftover.
  std::string stem = TempFileName;
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  if (stem.empty()) stem = "Address";
  std::string name;
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = stem + "-" + std::to_string(n) + ".tmp";
    int r = plat::ReserveExclusive(candidate);
    if (r == plat::OpenOk) {
      name = candidate;
      break;
    }
    // A refused name is already taken, so the next number is tried; another failure ends the
    // search.
    if (r != plat::OpenRefused) break;
  }
  if (name.empty()) {
    ShowWriteErrorMessage(stem + "-1.tmp");
    return "";
  }
  FieldArray f(10);
  f[1] = std::string(1, 'n') + GetField(body, SupplierCompany);
  f[3] = GetField(body, SupplierContact);
  f[4] = GetField(body, SupplierPostalName);
  f[5] = GetField(body, SupplierUnit);
  f[6] = GetField(body, SupplierStreet);
  f[7] = GetField(body, SupplierSuburb);
  f[8] = GetField(body, SupplierState);
  f[9] = GetField(body, SupplierPostcode);
  int out = OpenDataFileForWrite(name);
  if (out == 0) {
    plat::DeleteFile(name);
    return "";
  }
  WriteRecord(out, JoinRecord(f));
  if (!CloseDataFile(out)) {
    ShowWriteErrorMessage(name);
    plat::DeleteFile(name);
    return "";
  }
  return name;
}

void DeleteSupplierAddressFile(const std::string& name) {
  if (!name.empty()) plat::DeleteFile(name);
}
