#include "core/inuse.h"

#include <functional>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

const char* const kInUseFile = "Network";

// The entries of the list's one record, from an open file (0 for a missing list).
void EntriesOf(int f, std::vector<std::string>& entries) {
  std::string record;
  if (DataFileHasMore(f)) ReadRecord(f, record);
  SplitOn(record, FieldSeparator, entries);
  // Every entry is written after a separator, so the first piece is always empty.
  std::erase(entries, "");
}

bool ReadEntries(std::vector<std::string>& entries) {
  entries.clear();
  bool refused = false;
  int f = OpenDataFileForReadEx(kInUseFile, &refused);
  if (!f) return !refused;
  EntriesOf(f, entries);
  CloseDataFile(f);
  return true;
}

// Rewrites the list with one change, through the scratch file: a crash mid-write cannot leave a
// half list, and a mark or release that another workstation made in between is read again and
// kept. change edits the entries and says whether anything changed; an empty list is deleted.
bool ChangeList(const std::function<bool(std::vector<std::string>&)>& change) {
  int r = RewriteDataFile(kInUseFile, false, [&](int in, int out) {
    std::vector<std::string> entries;
    EntriesOf(in, entries);
    if (!change(entries)) return NothingToChange;
    if (entries.empty()) return DeleteTarget;
    std::string record;
    for (const std::string& e : entries) record += FieldSeparator + e;
    WriteRecord(out, record);
    return CommitCopy;
  });
  return r == RewriteDone || r == RewriteAbandoned;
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

bool AddNetworkLock(const std::string& key) {
  if (key.empty()) return false;
  return ChangeList([&](std::vector<std::string>& entries) {
    entries.push_back(key);
    return true;
  });
}

bool RemoveNetworkLock(const std::string& key) {
  if (key.empty()) return true;
  return ChangeList([&](std::vector<std::string>& entries) { return std::erase(entries, key) > 0; });
}

int CheckNetworkLock(const std::string& what, const std::string& key) {
  if (key.empty() || !IsListed(key)) return 0;
  int answer = ShowMessage(CapitaliseWords(what) + " " + key + " is currently in use. Continue anyway?", "yn", "Warning");
  if (answer != 6) return 1;
  RemoveNetworkLock(key);
  return 0;
}
