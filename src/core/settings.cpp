#include "core/settings.h"

#include <functional>
#include <random>
#include <string>

#include "core/datafile.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

const char* FileFor(const std::string& key) { return !key.empty() && key[0] == '/' ? "Data.wsp" : "Data.wsd"; }
bool IsLocal(const std::string& key) { return !key.empty() && key[0] == '/'; }

// The file's one line; *refused when the file exists but could not be read.
std::string ReadLine(const std::string& key, bool* refused) {
  int f = OpenDataFileForReadEx(FileFor(key), refused);
  std::string line;
  if (!f) return line;
  if (IsLocal(key)) ReadTextLine(f, line);
  else ReadRecord(f, line);
  CloseDataFile(f);
  return line;
}

std::string EntryValue(const std::string& body, const std::string& key) {
  std::string marker = std::string(1, SegmentSeparator) + key + FieldSeparator;
  size_t b = body.find(marker);
  if (b == std::string::npos) return "";
  size_t start = b + marker.size();
  size_t end = body.find(SegmentSeparator, start);
  return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A scratch name of the settings store's own: a caller may be in the middle of a rewrite through
// TempFileName when it reads or writes a setting. Reserved by creating it, like TempFileName.
std::string ReserveSettingsScratch() {
  thread_local std::mt19937 engine{std::random_device{}()};
  const char* hex = "0123456789abcdef";
  std::string name;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint32_t v = engine();
    name = "set";
    for (int i = 7; i >= 0; --i) name += hex[(v >> (4 * i)) & 15];
    name += ".tmp";
    int r = plat::CreateExclusive(name);
    if (r != plat::OpenRefused) break;
  }
  return name;
}

}  // namespace

std::string ReadSetting(const std::string& key) {
  std::string line = ReadLine(key, nullptr);
  if (line.find('.') != std::string::npos) {
    if (key == "/ver") return line.substr(0, 4);
    line = line.size() > 4 ? line.substr(4) : "";
  }
  UnscrambleSettingsText(line);
  std::string value = EntryValue(line, key);
  if (value.empty()) {
    if (key == "gst") return "20000701,10";
    if (key == "fyr") return "0630";
  }
  return value;
}

namespace {

// Writes the file's line (as read, prefix included) with the key's entry replaced. Returns 0,
// 1 when it could not be written, 2 (only when retryable) when the file changed since it was read.
int WriteEntry(const std::string& key, std::string line, const std::string& value, bool retryable) {
  std::string oldPrefix;
  if (line.find('.') != std::string::npos) {
    oldPrefix = line.substr(0, 4);
    line = line.size() > 4 ? line.substr(4) : "";
  }
  UnscrambleSettingsText(line);
  std::string marker = std::string(1, SegmentSeparator) + key + FieldSeparator;
  size_t b = line.find(marker);
  if (b != std::string::npos) {
    size_t next = line.find(SegmentSeparator, b + 1);
    line = line.substr(0, b) + (next == std::string::npos ? "" : line.substr(next));
  }
  // A value never holds the segment byte: it would start a forged entry of another key.
  std::string v;
  for (char c : value)
    if (c != SegmentSeparator) v += c;
  if (key != "/ver" && !v.empty()) line += marker + v;
  ScrambleSettingsText(line);
  std::string prefix;
  if (!IsLocal(key)) prefix = ProgramVersion;
  else if (key == "/ver") prefix = v;
  else prefix = oldPrefix;

  // Rewritten through a scratch file and the atomic replace, never truncated in place: a crash in
  // between would otherwise leave every shared setting empty.
  std::string scratch = ReserveSettingsScratch();
  int f = OpenDataFileForWrite(scratch);
  if (!f) {
    plat::DeleteFile(scratch);
    return 1;
  }
  if (IsLocal(key)) WriteTextLine(f, prefix + line);
  else WriteRecord(f, prefix + line);
  CloseDataFile(f);
  int r = IsLocal(key) ? CommitScratchFileQuietFlag(scratch, FileFor(key))
        : retryable    ? CommitScratchFileUnlessChanged(scratch, FileFor(key))
                       : CommitScratchFile(scratch, FileFor(key));
  if (r != 0) {
    plat::DeleteFile(scratch);
    return r == CommitTargetChanged ? 2 : 1;
  }
  return 0;
}

// The value of the key in a line as read (prefix included), with ReadSetting's defaults.
std::string ValueInLine(const std::string& key, std::string line) {
  if (line.find('.') != std::string::npos) line = line.size() > 4 ? line.substr(4) : "";
  UnscrambleSettingsText(line);
  return EntryValue(line, key);
}

// The lock companion of "Data.wsd" for read-change-write updates, held while it lives; after a
// five-second wait the update goes ahead unlocked rather than hang.
class SettingsUpdateLock {
 public:
  SettingsUpdateLock() {
    int64_t start = plat::MonotonicMs();
    while (plat::OpenExclusiveWrite("Data.lck", &fd_) != plat::OpenOk) {
      fd_ = -1;
      if (plat::MonotonicMs() - start > 5000) return;
      plat::SleepMs(2);
    }
  }
  ~SettingsUpdateLock() {
    if (fd_ >= 0) plat::CloseFile(fd_);
  }
  SettingsUpdateLock(const SettingsUpdateLock&) = delete;
  SettingsUpdateLock& operator=(const SettingsUpdateLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

int WriteSetting(const std::string& key, const std::string& value) {
  bool refused = false;
  std::string line = ReadLine(key, &refused);
  // A file another workstation holds is not written back: its other entries would be lost.
  if (refused) return 1;
  return WriteEntry(key, line, value, false);
}

int UpdateSetting(const std::string& key, const std::function<std::string(const std::string&)>& next,
                  std::string& written) {
  // Drawers of a counter take turns through this lock, so that one busy workstation cannot keep
  // another's attempts failing; a plain WriteSetting of another key in between costs a retry.
  SettingsUpdateLock lock;
  for (int attempt = 1;; ++attempt) {
    bool refused = false;
    std::string line = ReadLine(key, &refused);
    if (refused) return 1;
    std::string value = next(ValueInLine(key, line));
    bool last = attempt >= RewriteAttempts || IsLocal(key);
    int r = WriteEntry(key, line, value, !last);
    if (r == 0) {
      written = value;
      return 0;
    }
    if (r == 1) return 1;
    plat::SleepMs(1 + attempt * 3);
  }
}
