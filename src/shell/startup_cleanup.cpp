#include "shell/startup_cleanup.h"

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// A commit waits at most a second for its scratch file; a minute leaves ample room.
constexpr long long kScratchGraceSeconds = 60;

// "Match.wst" is kept by hand and never rebuilt, so one holding entries is the workshop's own.
bool HoldsEntries(const std::string& name) {
  int f = OpenDataFileForReadQuiet(name);
  if (!f) return false;
  bool any = false;
  while (!any && DataFileHasMore(f)) {
    std::string line;
    ReadTextLine(f, line);
    any = !line.empty();
  }
  CloseDataFile(f);
  return any;
}

}  // namespace

void OneTimePickListCleanup() {
  if (!ReadSetting("/wdt").empty()) return;
  std::string dir = plat::CurrentDirectory();
  for (const char* pattern : {"Make.*", "Model.*", "Match.*", "Suburb.*"}) {
    for (const std::string& name : plat::ListFiles(dir, pattern)) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "match.wst" && HoldsEntries(name)) continue;
      plat::DeleteFile(plat::JoinPath(dir, name));
    }
  }
  WriteSetting("/wdt", "x");
}

void DeleteLeftovers() {
  std::string dir = plat::CurrentDirectory();
  // One pass over the directory, which holds a file per client: the scratch files and the in-use
  // list are found in the same listing.
  std::string network;
  for (const std::string& name : plat::ListFiles(dir, std::vector<std::string>{"*.tmp", "Network"})) {
    if (plat::WildcardMatch("Network", name)) {
      if (network.empty() || name == "Network") network = name;
      continue;
    }
    std::string path = plat::JoinPath(dir, name);
    // Another workstation's scratch file is either still open there or, between its close and
    // its commit, only moments old: a leftover is one nobody holds that has lain for a while.
    // Our own scratch file was reserved moments ago and is ours to keep.
    if (name == TempFileName) continue;
    if (plat::FileAgeSeconds(path) < kScratchGraceSeconds) continue;
    // A reservation stays held by its live process, however long it lies idle.
    if (plat::ProbeUnheld(path)) plat::DeleteFile(path);
  }
  if (!network.empty()) plat::DeleteFile(plat::JoinPath(dir, network));
}

int MergeCreditorFile() {
  if (!plat::FileExists(plat::ResolveName("Creditor.wsd"))) return 0;
  int in = OpenDataFileForRead("Creditor.wsd");
  if (!in) return 1;
  int out = OpenDataFileForAppend("Ledger.wsd");
  if (!out) {
    CloseDataFile(in);
    ShowWriteErrorMessage("Ledger.wsd");
    return 1;
  }
  while (DataFileHasMore(in)) {
    std::string record;
    ReadRecord(in, record);
    if (record.empty()) continue;
    if (record[0] == 'r' && GetFieldValue(record, 4) > 0) continue;
    WriteRecord(out, record);
  }
  // The obsolete file goes only once every record is in the ledger: an append that failed (a
  // full disk) is taken back whole by the layer, and the records wait for the next start.
  bool appended = CloseDataFile(out);
  CloseDataFile(in);
  if (!appended) {
    ShowWriteErrorMessage("Ledger.wsd");
    return 1;
  }
  plat::DeleteFile(plat::ResolveName("Creditor.wsd"));
  return 0;
}
