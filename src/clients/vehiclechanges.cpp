/*
 * Changes a vehicle's rego inside its client file, or moves the vehicle's records from one client
 * file to another. Both menu commands pick the vehicle with FindRecord, ask their questions and
 * leave the work to RenameVehicleRego or MoveVehicle. A rename rewrites one file record by record.
 * A move appends to the new owner's file before it removes from the old one, and takes the copies
 * out again when the removal fails. An index is refreshed only after a successful rewrite of its
 * client file.
 */
#include "clients/vehiclechanges.h"

#include <algorithm>

#include "clients/clientfile.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/rewrite.h"
#include "core/layouts.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"

namespace {

// Compares the whole first field, not just its start: "rABC1" does not match a record beginning
// "rABC12", because the character after the value must be a separator or the end of the record.
bool FieldOneIs(const std::string& record, const std::string& value) {
  if (record.compare(0, value.size(), value) != 0) return false;
  return record.size() == value.size() || record[value.size()] == FieldSeparator ||
         record[value.size()] == SegmentSeparator;
}

// Field n of the main part replaced, the rest of the record (later fields, segments) kept.
std::string WithField(const std::string& record, int n, const std::string& value) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    // Each pass steps over one separator, so for n = 2 start ends up just behind the first. A
    // record whose main part ends before field n comes back unchanged and does not gain the field.
    start = record.find_first_of(std::string(1, FieldSeparator) + SegmentSeparator, start);
    if (start == std::string::npos || record[start] == SegmentSeparator) return record;
    ++start;
  }
  size_t end = record.find_first_of(std::string(1, FieldSeparator) + SegmentSeparator, start);
  return record.substr(0, start) + value + (end == std::string::npos ? "" : record.substr(end));
}

std::string RenamedRecord(const std::string& r, const std::string& oldRego, const std::string& newRego) {
  // The record must not be empty; RenameVehicleRego skips empty ones. Kinds not tested below,
  // invoices among them, are returned as they are.
  char kind = r[0];
  // The 1 is the kind letter: the old rego is cut out behind it, and the rest of the record
  // follows the new one untouched.
  if (kind == 'r' && FieldOneIs(r, "r" + oldRego)) return "r" + newRego + r.substr(1 + oldRego.size());
  if ((kind == WorkOrderKind || kind == QuoteKind) && GetField(r, DocRego) == oldRego) return WithField(r, DocRego, newRego);
  if (kind == 's' && GetField(r, 2) == oldRego) return WithField(r, 2, newRego);
  if (kind == 'h' && MainPart(r) == "h" + oldRego) return "h" + newRego + r.substr(1 + oldRego.size());
  return r;
}

// Rewrites a file adding records at its end (append) or removing one copy each of the given
// records, last copies first (undo of an append).
int AppendRecords(const std::string& file, const std::vector<std::string>& records) {
  return RewriteRecordFile(file, true, [&](int in, int out) {
    std::string r;
    while (DataFileHasMore(in)) {
      ReadRecord(in, r);
      if (!r.empty()) WriteRecord(out, r);
    }
    for (const std::string& m : records) WriteRecord(out, m);
    return true;
  });
}

int RemoveAppendedRecords(const std::string& file, const std::vector<std::string>& records) {
  return RewriteRecordFile(file, true, [&](int in, int out) {
    // The whole file is held in memory, because which copy of a record is the last is known only
    // at its end.
    std::vector<std::string> all;
    std::string r;
    while (DataFileHasMore(in)) {
      ReadRecord(in, r);
      if (!r.empty()) all.push_back(r);
    }
    for (auto m = records.rbegin(); m != records.rend(); ++m) {
      auto it = std::find(all.rbegin(), all.rend(), *m);
      // A reverse iterator's base() points one past its element, so next(it).base() is the element
      // itself. With A, B, A in the file and A to remove, the third record goes and the first,
      // which was there before the append, stays.
      if (it != all.rend()) all.erase(std::next(it).base());
    }
    for (const std::string& kept : all) WriteRecord(out, kept);
    return true;
  });
}

}  // namespace

// Makes the same tests, kind by kind, as RenamedRecord, so a move and a rename agree on what
// belongs to the vehicle. A change to one needs the same change in the other.
bool RecordMovesWithVehicle(const std::string& r, const std::string& rego) {
  if (r.empty()) return false;
  switch (r[0]) {
    case 'r': return FieldOneIs(r, "r" + rego);
    case 'h': return MainPart(r) == "h" + rego;
    case WorkOrderKind:
    case QuoteKind: return GetField(r, DocRego) == rego;
    case 's': return GetField(r, 2) == rego;
    default: return false;
  }
}

int RenameVehicleRego(const std::string& clientFile, const std::string& oldRego, const std::string& newRego) {
  int r = RewriteRecordFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      // Records pass through in their old order, and one that does not belong to the vehicle is
      // written back as read.
      if (!record.empty()) WriteRecord(out, RenamedRecord(record, oldRego, newRego));
    }
    return true;
  });
  if (r != RewriteDone) return 1;
  UpdateClientIndexes(clientFile);
  return 0;
}

void ChangeVehicleRego() {
  std::string file, rego;
  FindRecord("r", file, rego, "Change Rego for Vehicle", 0, 0);
  if (file.empty() || rego.empty()) return;
  std::string name = ClientDisplayName(ReadClientRecord(file));
  std::string vehicle = ReadVehicleRecord(file, rego);
  std::vector<std::string> labels = {"", "!Client", "!Current Rego", "!Make", "!Model", "^New Rego"};
  std::vector<std::string> values = {"", name, rego, GetField(vehicle, 2), GetField(vehicle, 3), ""};
  std::string newRego;
  for (;;) {
    // A refused rego is not offered again when the dialog reopens.
    values[5].clear();
    if (RunEntryDialog(labels, values, "Change Rego", 220) != 1) return;
    newRego = values[5];
    // Comes before RegoInUse so that the vehicle's present rego gets its own message.
    if (newRego == rego) {
      ShowMessage("Same rego entered", "o", "");
      continue;
    }
    if (newRego.empty()) continue;
    if (RegoInUse(newRego)) continue;
    break;
  }
  if (RenameVehicleRego(file, rego, newRego) != 0) return;
  ShowMessage("Rego number changed from " + rego + " to " + newRego, "o", "");
}

int MoveVehicle(const std::string& oldFile, const std::string& newFile, const std::string& rego) {
  // The full text of the records, used three times: for the append, to find them in the old file,
  // and for the undo.
  std::vector<std::string> moved;
  ForEachClientRecord(oldFile, [&](const std::string& r) {
    if (RecordMovesWithVehicle(r, rego)) moved.push_back(r);
  });
  // Leaves before either file has been touched.
  if (moved.empty()) return 1;
  // The new owner's file first: until the old owner's file is rewritten too, the vehicle is in
  // both, and a failure there takes the copy out again, so it is never in neither.
  if (AppendRecords(newFile, moved) != RewriteDone) {
    ShowMessage("Vehicle " + rego + " not transferred: the new owner's file " + newFile + " could not be written", "o",
                "Error");
    return 1;
  }
  int r = RewriteRecordFile(oldFile, true, [&](int in, int out) {
    // A working copy, since moved is still needed whole for the undo. Each entry is struck off
    // once it is matched, so the old file loses exactly as many copies of a record as the new file
    // gained.
    std::vector<std::string> left = moved;
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      auto it = std::find(left.begin(), left.end(), record);
      if (it != left.end()) {
        left.erase(it);
        continue;
      }
      WriteRecord(out, record);
    }
    return true;
  });
  if (r != RewriteDone) {
    int undone = RemoveAppendedRecords(newFile, moved);
    ShowMessage("Vehicle " + rego + " not transferred: the old owner's file " + oldFile + " could not be written" +
                    (undone == RewriteDone ? "" : std::string(1, FieldSeparator) + "Its records are now in both files: " +
                                                      newFile + " holds a second copy"),
                "o", "Error");
    // The index is refreshed for the new file only when the copies are out of it again; the old
    // file was not rewritten, so its index still fits.
    if (undone == RewriteDone) UpdateClientIndexes(newFile);
    return 1;
  }
  UpdateClientIndexes(oldFile);
  UpdateClientIndexes(newFile);
  return 0;
}

void ChangeVehicleOwner() {
  std::string oldFile, rego;
  FindRecord("r", oldFile, rego, "Change Owner for Vehicle", 0, 0);
  if (oldFile.empty() || rego.empty()) return;
  std::string newFile;
  for (;;) {
    std::string keys;
    newFile.clear();
    FindRecord("n", newFile, keys, "Select New Owner for Vehicle " + rego, 0, 0);
    if (newFile.empty()) return;
    // The loop is left only with a file other than the present owner's; giving up returns.
    if (newFile != oldFile) break;
    if (ShowMessage("Original owner selected. Try again?", "yn", "") != 6) return;
  }
  std::string oldName = ClientDisplayName(ReadClientRecord(oldFile));
  std::string newName = ClientDisplayName(ReadClientRecord(newFile));
  // OK in an "oc" question answers 1, while Yes in the "yn" question above answers 6.
  if (ShowMessage("Change ownership of Vehicle " + rego + " from " + oldName + " to " + newName + "?", "oc", "") != 1)
    return;
  if (MoveVehicle(oldFile, newFile, rego) == 0) ShowMessage("Vehicle " + rego + " successfully transferred", "o", "");
}
