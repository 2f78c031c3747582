#include "clients/reminders.h"

#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "clients/clientfile.h"
#include "ui/listrows.h"

namespace {
const std::string Sep(1, FieldSeparator);

bool SameReminder(const std::string& a, const std::string& b) {
  for (int f = RemDueDate; f <= RemDescription; ++f)
    if (GetField(a, f) != GetField(b, f)) return false;
  return true;
}

// "15" for "0315": a day or month without its leading zero.
std::string Unpadded(const std::string& two) { return std::to_string(std::atoi(two.c_str())); }
}  // namespace

bool IsReminderRecord(const std::string& record) { return !record.empty() && record[0] == 's'; }

std::string ReminderDueDate(const std::string& record) {
  return record.size() > 1 ? record.substr(1, 8) : "";
}

int SaveReminder(const std::string& clientFile, const std::string& oldReminder, const std::string& newReminder) {
  std::string oldRecord = "s" + oldReminder;
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    // A vehicle may have two reminders on one date: only the one being replaced goes.
    bool removed = oldReminder.empty();
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (!removed && IsReminderRecord(record) && SameReminder(record, oldRecord)) {
        removed = true;
        continue;
      }
      WriteRecord(out, record);
    }
    // The reminder's fields are the caller's text: a segment byte or a line break in it would
    // forge another record or segment (a vehicle, in the index) out of a description.
    if (!newReminder.empty()) WriteRecord(out, "s" + FieldsText(newReminder));
    return CommitCopy;
  });
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  if (r != RewriteDone) return 1;
  UpdateClientIndexes(clientFile);
  return 0;
}

int DismissRegoInspection(const std::string& clientFile, const std::string& rego) {
  bool found = false;
  std::string today = TodayYmd();
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    found = false;
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (!found && GetField(record, VehRego) == "r" + rego) {
        found = true;
        FieldArray f;
        SplitRecord(record, f);
        while (static_cast<int>(f.size()) <= VehRegoInspection) f.push_back("");
        std::string mmdd = f[VehRegoInspection].substr(0, f[VehRegoInspection].find(','));
        f[VehRegoInspection] = mmdd + "," + today;
        record = JoinRecord(f);
      }
      WriteRecord(out, record);
    }
    return found ? CommitCopy : NothingToChange;
  });
  if (r == RewriteMissing) ShowWriteErrorMessage(clientFile);
  if (r != RewriteDone && r != RewriteAbandoned) return 1;
  if (!found) return 2;
  UpdateClientIndexes(clientFile);
  return 0;
}

bool IsInspectionRow(const std::string& row) { return GetField(row, RowDate) == "/"; }

std::string RowReminderText(const std::string& row) {
  return GetField(row, RowDate).substr(1) + Sep + GetField(row, RowRego) + Sep + GetField(row, RowDescription);
}

std::string ReminderRow(const std::string& reminder, const std::string& clientName, const std::string& clientFile) {
  return "/" + GetField(reminder, RemDueDate) + Sep + clientName + Sep + GetField(reminder, RemRego) + Sep +
         GetField(reminder, RemDescription) + Sep + clientFile;
}

void AddReminderRowsOfIndexLine(const std::string& line, int mode, const std::string& rego, const std::string& asOf,
                                const std::string& today, std::vector<std::string>& rows) {
  // Only the name, vehicle and reminder segments are taken apart: the list reads every line of
  // "Index", most of it documents.
  auto segmentAt = [&](size_t p) {
    size_t next = line.find(SegmentSeparator, p + 1);
    return line.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
  };
  size_t namePos = line.find(std::string(1, SegmentSeparator) + "n");
  // A deleted client's vehicles and reminders are not listed.
  if (namePos == std::string::npos) return;
  std::string clientFile = IndexLineClientFile(line);
  if (clientFile.empty()) return;
  std::string name = ClientDisplayName(segmentAt(namePos).substr(1));
  int next = std::atoi(today.substr(4, 2).c_str()) + 1;
  if (next > 12) next = 1;
  bool oneVehicle = mode == VehicleReminders || mode == VehicleAfterPayment;
  for (size_t p = line.find(SegmentSeparator); p != std::string::npos; p = line.find(SegmentSeparator, p + 1)) {
    if (p + 1 >= line.size()) break;
    char kind = line[p + 1];
    if (kind == 'r') {
      std::string seg = segmentAt(p);
      std::string field = GetField(seg, IndexRegoInspection);
      size_t comma = field.find(',');
      std::string mmdd = field.substr(0, comma);
      std::string dismissed = comma == std::string::npos ? "" : field.substr(comma + 1);
      if (mmdd.size() >= 4 && std::atoi(mmdd.substr(0, 2).c_str()) == next &&
          (dismissed.empty() || MonthsBetween(today, dismissed) > 1)) {
        rows.push_back("/" + Sep + name + Sep + GetField(seg, IndexRego).substr(1) + Sep + "Rego Inspection Due - " +
                       Unpadded(mmdd.substr(2, 2)) + "/" + Unpadded(mmdd.substr(0, 2)) + Sep + clientFile);
      }
    } else if (kind == 's') {
      std::string reminder = segmentAt(p).substr(1);
      bool take = oneVehicle ? GetField(reminder, RemRego) == rego
                             : asOf.empty() || reminder.substr(0, 8) <= asOf;
      if (take) rows.push_back(ReminderRow(reminder, name, clientFile));
    }
  }
}

std::vector<std::string> BuildReminderRows(int mode, const std::string& clientFile, const std::string& rego,
                                           const std::string& asOf) {
  std::vector<std::string> rows;
  std::string today = TodayYmd();
  bool oneVehicle = mode == VehicleReminders || mode == VehicleAfterPayment;
  ForEachIndexLine([&](const std::string& line) {
    if (oneVehicle) {
      if (IndexLineClientFile(line) != clientFile) return true;
      AddReminderRowsOfIndexLine(line, mode, rego, asOf, today, rows);
      return false;
    }
    AddReminderRowsOfIndexLine(line, mode, rego, asOf, today, rows);
    return true;
  });
  SortRowsCollated(rows, false);
  return rows;
}
