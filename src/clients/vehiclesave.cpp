#include "clients/vehiclesave.h"

#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/picklist.h"
#include "core/rewrite.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// Held from the draw of a number until the index holds it. The wait is bounded: after it the
// save goes ahead unlocked rather than hang.
class VehicleNumberLock {
 public:
  VehicleNumberLock() {
    int64_t start = plat::MonotonicMs();
    while (plat::OpenExclusiveWrite(plat::ResolveName(VehicleNumberLockFile), &fd_) != plat::OpenOk) {
      fd_ = -1;
      if (plat::MonotonicMs() - start > 5000) return;
      plat::SleepMs(5);
    }
  }
  ~VehicleNumberLock() {
    if (fd_ >= 0) plat::CloseFile(fd_);
  }
  VehicleNumberLock(const VehicleNumberLock&) = delete;
  VehicleNumberLock& operator=(const VehicleNumberLock&) = delete;

 private:
  int fd_ = -1;
};

bool FieldOneIs(const std::string& record, const std::string& value) {
  if (record.compare(0, value.size(), value) != 0) return false;
  return record.size() == value.size() || record[value.size()] == FieldSeparator ||
         record[value.size()] == SegmentSeparator;
}

}  // namespace

int SaveVehicle(const std::string& clientFile, const std::string& oldRego, FieldArray& fields) {
  if (fields.size() < 21) fields.resize(21);
  bool draw = fields[15].empty();
  VehicleNumberLock lock;
  // An unreadable "Index" gives no number: the vehicle is saved without one and gets it at a
  // later save, rather than a number that may be taken.
  if (draw) fields[15] = NextVehicleNumber();
  FieldArray stored = fields;
  stored[1] = "r" + fields[1];
  std::string record = JoinRecord(stored), old = "r" + oldRego;
  int r = RewriteRecordFile(clientFile, true, [&](int in, int out) {
    std::string line;
    while (DataFileHasMore(in)) {
      ReadRecord(in, line);
      if (line.empty() || (!oldRego.empty() && FieldOneIs(line, old))) continue;
      WriteRecord(out, line);
    }
    WriteRecord(out, record);
    return true;
  });
  if (r != RewriteDone) {
    if (draw) fields[15].clear();
    return 1;
  }
  UpdateClientIndexes(clientFile);
  AddToPickList("Make.wst", fields[2]);
  AddToPickList("Model.wst", fields[3]);
  return 0;
}
