/*
 * Looks up, deletes and annotates vehicles in the client files, and answers questions across all
 * clients from the "Index". A live vehicle record starts with 'r' and a deleted one with 'R', so
 * the key's first letter decides which is found. Changes copy the client file record by record
 * through RewriteDataFile, dropping or altering records on the way. Deleting a vehicle also
 * updates the indexes afterwards, because the rego and number searches read them and not the
 * client file.
 */
#include "clients/vehicles.h"

#include <cmath>
#include <functional>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/record.h"

namespace {

// Whole numbers up to 2^53 are exact in a double; no workshop comes near it.
constexpr double kLargestVehicleNumber = 9007199254740992.0;

// Field 1 compared without building the field.
bool FieldOneIs(const std::string& record, const std::string& value) {
  // A match must end at a separator or at the end of the record, so key rAB1 does not accept a
  // record starting rAB12.
  if (record.compare(0, value.size(), value) != 0) return false;
  return record.size() == value.size() || record[value.size()] == FieldSeparator ||
         record[value.size()] == SegmentSeparator;
}

// Prefers the live client name and falls back to the deleted one. The empty test matters because
// substr(1) throws on an empty string.
std::string ClientNameOfIndexLine(const std::string& line) {
  std::string name;
  if (!FirstIndexSegment(line, ClientKind, name)) FirstIndexSegment(line, DeletedClientKind, name);
  return name.empty() ? "" : ClientDisplayName(name.substr(1));
}

// The client file of the first "Index" line accepted by the test, or "".
std::string ClientFileOfFirstIndexLine(const std::function<bool(const std::string&)>& test) {
  std::string found;
  ForEachIndexLine([&](const std::string& line) {
    if (!test(line)) return true;
    found = IndexLineClientFile(line);
    // A line that passes the test but names no client file does not end the search.
    return found.empty();
  });
  return found;
}

}  // namespace

std::string ReadVehicleRecord(const std::string& clientFile, const std::string& rego) {
  if (rego.empty()) return "";
  std::string key = "r" + rego;
  return FirstClientRecord(clientFile, [&](const std::string& r) { return FieldOneIs(r, key); });
}

std::string VehicleNumberOfRego(const std::string& clientFile, const std::string& rego) {
  return GetField(ReadVehicleRecord(clientFile, rego), VehNumber);
}

// Finds deleted vehicles too, unlike the lookup by rego.
std::string ReadVehicleByNumber(const std::string& clientFile, const std::string& vehicleNumber) {
  if (vehicleNumber.empty()) return "";
  return FirstClientRecord(clientFile, [&](const std::string& r) {
    return (r[0] == 'r' || r[0] == 'R') && GetField(r, VehNumber) == vehicleNumber;
  });
}

std::string NextVehicleNumber() {
  // One below the first number, so an "Index" without vehicles yields FirstVehicleNumber.
  // Otherwise the result is the highest number plus one, and gaps are not filled.
  long long n = FirstVehicleNumber - 1;
  RecordsRead read = ForEachIndexLine([&](const std::string& line) {
    ForEachIndexSegment(line, [&](const std::string& segment) {
      if (segment.empty() || segment[0] != IndexVehicleNumberKind) return true;
      // A number too large to count on exactly is damage (a hand-edited file) and is passed
      // over, so later vehicles still get a sound whole number.
      double v = std::round(GetFieldValue(segment.substr(1), 1));
      // The upper bound is tested before the cast, since converting a double too large for long
      // long is undefined.
      if (v > static_cast<double>(n) && v < kLargestVehicleNumber) n = static_cast<long long>(v);
      return true;
    });
    return true;
  });
  // A refused read may have missed the highest number, and counting on from there could give one
  // number to two vehicles. Callers must take "" as no number.
  if (read == RecordsRead::Refused) return "";
  return std::to_string(n + 1);
}

int RegoInUse(const std::string& rego) {
  std::string live = std::string(1, VehicleKind) + rego, model, name;
  bool found = false;
  ForEachIndexLine([&](const std::string& line) {
    ForEachIndexSegment(line, [&](const std::string& segment) {
      // The rego is field 1 whole: a segment of the rego alone, without its separator, is no vehicle.
      if (segment.compare(0, live.size() + 1, live + FieldSeparator) != 0) return true;
      model = GetField(segment, IndexModel);
      found = true;
      // Ends the segment scan at the first hit; the outer callback then takes the client name from
      // the same line and stops as well.
      return false;
    });
    if (found) name = ClientNameOfIndexLine(line);
    return !found;
  });
  if (!found) return 0;
  ShowMessage("There is already a vehicle with Rego Number " + rego + FieldSeparator + "     Client:  " + name +
                  FieldSeparator + "     Model:  " + model,
              "o", "");
  return 1;
}

std::string FindClientFileByRego(const std::string& rego) {
  if (rego.empty()) return "";
  // The separators on both sides make the match whole: AB1 is found neither in AB12 nor in XAB1.
  std::string key = std::string(1, SegmentSeparator) + "r" + rego + FieldSeparator;
  return ClientFileOfFirstIndexLine([&](const std::string& line) { return line.find(key) != std::string::npos; });
}

std::string FindClientFileByVehicleNumber(const std::string& vehicleNumber) {
  if (vehicleNumber.empty()) return "";
  std::string segment = IndexVehicleNumberKind + vehicleNumber;
  return ClientFileOfFirstIndexLine([&](const std::string& line) { return IndexLineHasSegment(line, segment); });
}

int VehicleHasWorkOrder(const std::string& clientFile, const std::string& rego) {
  // The work order names its vehicle by the rego in header field 3.
  if (rego.empty()) return 0;
  std::string found = FirstClientRecord(clientFile, [&](const std::string& r) {
    return r[0] == WorkOrderKind && GetField(r, DocRego) == rego;
  });
  return found.empty() ? 0 : 1;
}

int DeleteVehicle(const std::string& clientFile, const std::string& rego) {
  // An open work order or quote for the rego blocks the deletion before the file is touched.
  std::string open = FirstClientRecord(clientFile, [&](const std::string& r) {
    return (r[0] == WorkOrderKind || r[0] == QuoteKind) && GetField(r, DocRego) == rego;
  });
  if (!open.empty()) {
    ShowMessage("Vehicle " + rego + " has outstanding " + DocumentKindName(open[0]) + " " +
                    GetField(open, DocNumber) + " and cannot be deleted",
                "o", "");
    return 1;
  }
  std::string live = "r" + rego, deleted = "R" + rego;
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (FieldOneIs(record, deleted)) continue;  // keep only the latest deleted record of a rego
      // The vehicle is kept under 'R' and not removed. The older 'R' record is dropped by the test
      // above, which must come first, or the record just renamed would be dropped too.
      if (FieldOneIs(record, live)) record[0] = 'R';
      WriteRecord(out, record);
    }
    return CommitCopy;
  });
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  // Stops before the index update, so the indexes change only after the file itself did.
  if (r != RewriteDone) return 2;
  UpdateClientIndexes(clientFile);
  return 0;
}

std::string ReadServiceNotes(const std::string& clientFile, const std::string& rego) {
  std::string main = "h" + rego;
  std::string found = FirstClientRecord(clientFile, [&](const std::string& r) { return MainPart(r) == main; });
  if (found.empty()) return "";
  std::string notes;
  // Skips the separator after the main part. A record that ends with its main part has none, and
  // substr one past its end would throw.
  for (char c : found.substr(main.size() + (found.size() > main.size() ? 1 : 0))) {
    if (c == FieldSeparator) notes += "\r\n";
    else notes += c;
  }
  return notes;
}

int WriteServiceNotes(const std::string& clientFile, const std::string& rego, const std::string& notes) {
  std::string text;
  for (size_t i = 0; i < notes.size(); ++i) {
    // A Windows line break becomes one separator, so "a\r\nb" is stored as two fields and
    // ReadServiceNotes restores it. A lone break also comes back as "\r\n".
    if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') {
      text += FieldSeparator;
      ++i;
    } else if (notes[i] == '\r' || notes[i] == '\n') {
      text += FieldSeparator;  // a lone break must not split the record's line
    } else if (notes[i] == SegmentSeparator) {
      continue;  // would start a segment of its own
    } else {
      text += notes[i];
    }
  }
  std::string main = "h" + rego;
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      // The old notes are left out of the copy and the new ones added at its end, so one record
      // per rego remains. Empty notes add nothing, which deletes them.
      if (record.empty() || MainPart(record) == main) continue;
      WriteRecord(out, record);
    }
    if (!text.empty()) WriteRecord(out, main + SegmentSeparator + text);
    return CommitCopy;
  });
  // No client file to hold the notes: never created without its client, and said so.
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  return r == RewriteDone ? 0 : 1;
}

std::vector<std::string> ClientVehicleRows(const std::string& clientFile) {
  std::vector<std::string> rows;
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    // Live vehicles only, in file order: rego, make and model, with substr removing the kind
    // letter before the rego.
    if (record[0] == 'r') rows.push_back(GetFields(record, 1, 3).substr(1));
  });
  return rows;
}
