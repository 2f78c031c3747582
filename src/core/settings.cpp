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

// A body is whole when it decodes to entries: empty, or beginning with the segment byte.
bool WholeBody(const std::string& body) {
  if (body.empty()) return true;
  std::string text = body;
  UnscrambleSettingsText(text);
  return !text.empty() && text[0] == SegmentSeparator;
}

// The body is digits only and 5 + 3n long, so the prefix is what stands before the longest
// such tail that decodes. A well-formed line (four characters holding ".") splits as always.
void SplitSettingsLine(const std::string& line, std::string& prefix, std::string& body) {
  if (line.find('.') != std::string::npos && line.size() >= 4 && WholeBody(line.substr(4))) {
    prefix = line.substr(0, 4);
    body = line.substr(4);
    return;
  }
  size_t run = 0;
  while (run < line.size() && line[line.size() - 1 - run] >= '0' && line[line.size() - 1 - run] <= '9') ++run;
  for (size_t n = run; n >= 5; --n) {
    if ((n - 5) % 3 != 0) continue;
    std::string tail = line.substr(line.size() - n);
    if (WholeBody(tail)) {
      prefix = line.substr(0, line.size() - n);
      body = tail;
      return;
    }
  }
  // Nothing decodes: no entry is readable, and the whole line stands as the prefix.
  prefix = line;
  body.clear();
}

// The prefix a rewrite of "Data.wsp" writes: four characters holding ".", as every reader
// expects. A version of another length is written in its four-character form ("3.5" as "3.50",
// "10.10" as "10.1"), which compares the same; anything else stays as it was.
std::string FourCharacterVersion(std::string v) {
  size_t dot = v.find('.');
  if (dot == std::string::npos || dot == 0 || v.find_first_not_of("0123456789.") != std::string::npos ||
      v.find('.', dot + 1) != std::string::npos)
    return v;
  while (v.size() < 4) v += '0';
  while (v.size() > 4 && v.back() == '0' && v.size() > dot + 2) v.pop_back();
  return v;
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
    int r = plat::ReserveExclusive(name);
    if (r != plat::OpenRefused) break;
  }
  return name;
}

// The lock companion of "Data.wsd" for its rewrites, held while it lives; after a five-second
// wait the rewrite goes ahead unlocked (with its retries) rather than hang. Local keys take none.
class SettingsUpdateLock {
 public:
  explicit SettingsUpdateLock(const std::string& key) {
    if (IsLocal(key)) return;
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

std::string SettingsLineBody(const std::string& line) {
  std::string prefix, body;
  SplitSettingsLine(line, prefix, body);
  return body;
}

std::string ReadSetting(const std::string& key) {
  std::string line = ReadLine(key, nullptr), prefix, body;
  SplitSettingsLine(line, prefix, body);
  if (key == "/ver") return prefix;
  UnscrambleSettingsText(body);
  std::string value = EntryValue(body, key);
  if (value.empty()) {
    if (key == "gst") return "20000701,10";
    if (key == "fyr") return "0630";
  }
  return value;
}

int UpdateSetting(const std::string& key, const std::function<std::string(const std::string&)>& next,
                  std::string& written) {
  // Writers of the shared settings take turns through this lock, so that a workstation drawing
  // numbers from a counter ("wrk") in quick succession cannot keep another's attempts failing.
  SettingsUpdateLock lock(key);
  std::string marker = std::string(1, SegmentSeparator) + key + FieldSeparator;
  // Rewritten through a scratch file and the atomic replace, never truncated in place: a crash in
  // between would otherwise leave every shared setting empty. A file another workstation holds is
  // not written back (its other entries would be lost); one that another workstation rewrote
  // meanwhile is read again and next asked again, so its change stays.
  std::string scratch = ReserveSettingsScratch();
  int r = RewriteDataFileVia(scratch, FileFor(key), false, !IsLocal(key), [&](int in, int out) {
    std::string line, oldPrefix;
    if (in && IsLocal(key)) ReadTextLine(in, line);
    else if (in) ReadRecord(in, line);
    SplitSettingsLine(line, oldPrefix, line);
    UnscrambleSettingsText(line);
    std::string value = next(EntryValue(line, key));
    // A value never holds the segment byte: it would start a forged entry of another key.
    std::string v;
    for (char c : value)
      if (c != SegmentSeparator) v += c;
    written = v;
    size_t b = line.find(marker);
    if (b != std::string::npos) {
      size_t following = line.find(SegmentSeparator, b + 1);
      line = line.substr(0, b) + (following == std::string::npos ? "" : line.substr(following));
    }
    if (key != "/ver" && !v.empty()) line += marker + v;
    ScrambleSettingsText(line);
    std::string prefix;
    if (!IsLocal(key)) prefix = ProgramVersion;
    else if (key == "/ver") prefix = FourCharacterVersion(v);
    else prefix = FourCharacterVersion(oldPrefix);
    if (IsLocal(key)) WriteTextLine(out, prefix + line);
    else WriteRecord(out, prefix + line);
    return CommitCopy;
  });
  if (r != RewriteDone) {
    plat::DeleteFile(scratch);
    return 1;
  }
  return 0;
}

int WriteSetting(const std::string& key, const std::string& value) {
  std::string written;
  return UpdateSetting(key, [&](const std::string&) { return value; }, written);
}
