#include "clients/reminders.h"

#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "clients/clientfile.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

#include <algorithm>
#include <string_view>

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
  // The list reads every line of "Index", most of it documents and vehicles that are not due:
  // a segment is taken apart only once it gives a row.
  auto segmentAt = [&](size_t p) {
    size_t next = line.find(SegmentSeparator, p + 1);
    return line.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
  };
  // The start of field n (from 1) of the segment at p, or npos when the segment has fewer.
  auto fieldAt = [&](size_t p, int n) {
    size_t q = p + 1;
    for (int f = 1; f < n; ++f) {
      while (q < line.size() && line[q] != FieldSeparator && line[q] != SegmentSeparator) ++q;
      if (q >= line.size() || line[q] == SegmentSeparator) return std::string::npos;
      ++q;
    }
    return q;
  };
  auto isDigit = [&](size_t q) { return q < line.size() && line[q] >= '0' && line[q] <= '9'; };
  static const std::string NameSegment = std::string(1, SegmentSeparator) + "n";
  size_t namePos = line.find(NameSegment);
  // A deleted client's vehicles and reminders are not listed.
  if (namePos == std::string::npos) return;
  std::string name, clientFile;
  bool named = false;
  auto client = [&]() {
    if (!named) {
      named = true;
      name = ClientDisplayName(segmentAt(namePos).substr(1));
      clientFile = IndexLineClientFile(line);
    }
    return !clientFile.empty();
  };
  int next = today.size() >= 6 ? (today[4] - '0') * 10 + (today[5] - '0') + 1 : 0;
  if (next > 12) next = 1;
  bool oneVehicle = mode == VehicleReminders || mode == VehicleAfterPayment;
  for (size_t p = line.find(SegmentSeparator); p != std::string::npos; p = line.find(SegmentSeparator, p + 1)) {
    if (p + 1 >= line.size()) break;
    char kind = line[p + 1];
    if (kind == 'r') {
      size_t q = fieldAt(p, IndexRegoInspection);
      if (q == std::string::npos || !isDigit(q) || !isDigit(q + 1) || !isDigit(q + 2) || !isDigit(q + 3)) continue;
      if ((line[q] - '0') * 10 + (line[q + 1] - '0') != next) continue;
      std::string seg = segmentAt(p);
      std::string field = GetField(seg, IndexRegoInspection);
      size_t comma = field.find(',');
      std::string mmdd = field.substr(0, comma);
      std::string dismissed = comma == std::string::npos ? "" : field.substr(comma + 1);
      if ((dismissed.empty() || MonthsBetween(today, dismissed) > 1) && client()) {
        rows.push_back("/" + Sep + name + Sep + GetField(seg, IndexRego).substr(1) + Sep + "Rego Inspection Due - " +
                       Unpadded(mmdd.substr(2, 2)) + "/" + Unpadded(mmdd.substr(0, 2)) + Sep + clientFile);
      }
    } else if (kind == 's') {
      size_t end = line.find(SegmentSeparator, p + 1);
      if (end == std::string::npos) end = line.size();
      std::string_view reminder(line.data() + p + 2, end - p - 2);
      // date, rego, description: the fields after the third are not the list's.
      size_t f1 = reminder.find(FieldSeparator);
      size_t f2 = f1 == std::string_view::npos ? f1 : reminder.find(FieldSeparator, f1 + 1);
      size_t f3 = f2 == std::string_view::npos ? f2 : reminder.find(FieldSeparator, f2 + 1);
      std::string_view due = reminder.substr(0, std::min<size_t>(8, std::min(f1, reminder.size())));
      std::string_view itsRego =
          f1 == std::string_view::npos ? std::string_view() : reminder.substr(f1 + 1, f2 == std::string_view::npos ? std::string_view::npos : f2 - f1 - 1);
      if (oneVehicle ? itsRego != rego : !asOf.empty() && due > std::string_view(asOf)) continue;
      if (!client()) continue;
      std::string row;
      row.reserve(reminder.size() + name.size() + clientFile.size() + 8);
      row += '/';
      row.append(reminder.substr(0, std::min(f1, reminder.size())));
      row += FieldSeparator;
      row += name;
      row += FieldSeparator;
      row.append(itsRego);
      row += FieldSeparator;
      if (f2 != std::string_view::npos) row.append(reminder.substr(f2 + 1, f3 == std::string_view::npos ? std::string_view::npos : f3 - f2 - 1));
      row += FieldSeparator;
      row += clientFile;
      rows.push_back(std::move(row));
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
  // Sorted by the program's collation, through each row's collation key made once (all of
  // them in one buffer).
  if (ProgramCollation.size() != 256) InitUiMetrics();
  size_t total = 0;
  for (const std::string& r : rows) total += r.size();
  std::string keys(total, '\0');
  struct Key {
    size_t at, size, row;
  };
  std::vector<Key> order(rows.size());
  size_t at = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) keys[at + j] = ProgramCollation[static_cast<unsigned char>(rows[i][j])];
    order[i] = {at, rows[i].size(), i};
    at += rows[i].size();
  }
  std::sort(order.begin(), order.end(), [&](const Key& a, const Key& b) {
    // compare() of char_traits<char> compares as unsigned char, as the collation does.
    int c = std::char_traits<char>::compare(keys.data() + a.at, keys.data() + b.at, std::min(a.size, b.size));
    return c != 0 ? c < 0 : a.size < b.size;
  });
  std::vector<std::string> sorted;
  sorted.reserve(rows.size());
  for (const Key& k : order) sorted.push_back(std::move(rows[k.row]));
  return sorted;
}
