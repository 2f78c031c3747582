#include "core/inuse.h"

#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

const char* const kInUseFile = "Network";

// The list's entries; false when the file exists but could not be read, so that nobody writes
// back a list that lost another workstation's marks.
bool ReadEntries(std::vector<std::string>& entries) {
  entries.clear();
  bool refused = false;
  int f = OpenDataFileForReadEx(kInUseFile, &refused);
  if (!f) return !refused;
  std::string record;
  if (DataFileHasMore(f)) ReadRecord(f, record);
  CloseDataFile(f);
  SplitOn(record, FieldSeparator, entries);
  // Every entry is written after a separator, so the first piece is always empty.
  std::erase(entries, "");
  return true;
}

// Rewritten through the scratch file so that a crash mid-write cannot leave a half list.
void WriteEntries(const std::vector<std::string>& entries) {
  if (entries.empty()) {
    plat::DeleteFile(plat::ResolveName(kInUseFile));
    return;
  }
  std::string record;
  for (const std::string& e : entries) record += FieldSeparator + e;
  if (TempFileName.empty()) TempFileName = ChooseTempFileName();
  int f = OpenDataFileForWrite(TempFileName);
  if (!f) return;
  WriteRecord(f, record);
  CloseDataFile(f);
  CommitTempFile(kInUseFile);
}

// "work order" -> "Work Order".
std::string CapitaliseWords(const std::string& s) {
  std::string r = s;
  for (size_t i = 0; i < r.size(); ++i)
    if (i == 0 || r[i - 1] == ' ') r[i] = static_cast<char>(plat::UpperChar(static_cast<unsigned char>(r[i])));
  return r;
}

bool IsListed(const std::string& key) {
  std::vector<std::string> entries;
  ReadEntries(entries);
  for (const std::string& e : entries)
    if (e == key) return true;
  return false;
}

}  // namespace

void AddNetworkLock(const std::string& key) {
  if (key.empty()) return;
  std::vector<std::string> entries;
  if (!ReadEntries(entries)) return;
  entries.push_back(key);
  WriteEntries(entries);
}

void RemoveNetworkLock(const std::string& key) {
  if (key.empty()) return;
  std::vector<std::string> entries;
  if (!ReadEntries(entries)) return;
  std::vector<std::string> kept;
  for (const std::string& e : entries)
    if (e != key) kept.push_back(e);
  if (kept.size() == entries.size()) return;
  WriteEntries(kept);
}

int CheckNetworkLock(const std::string& what, const std::string& key) {
  if (key.empty() || !IsListed(key)) return 0;
  int answer = ShowMessage(CapitaliseWords(what) + " " + key + " is currently in use. Continue anyway?", "yn", "Warning");
  if (answer != 6) return 1;
  RemoveNetworkLock(key);
  return 0;
}
