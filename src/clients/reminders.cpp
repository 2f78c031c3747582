#include "clients/reminders.h"

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"

bool IsReminderRecord(const std::string& record) { return !record.empty() && record[0] == 's'; }

std::string ReminderDueDate(const std::string& record) {
  return record.size() > 1 ? record.substr(1, 8) : "";
}

int SaveReminder(const std::string& clientFile, const std::string& oldReminder, const std::string& newReminder) {
  std::string oldRecord = "s" + oldReminder;
  std::string oldDate = GetField(oldRecord, RemDueDate), oldRego = GetField(oldRecord, RemRego);
  int r = RewriteDataFile(clientFile, true, [&](int in, int out) {
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (IsReminderRecord(record) && GetField(record, RemDueDate) == oldDate &&
          GetField(record, RemRego) == oldRego)
        continue;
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
