/*
 * Compares the version stored with the data to the program's own and brings the data into step.
 * Depending on the result, CheckDataVersion runs the first-time set-up, converts and reindexes
 * older data, or warns and reindexes newer data. It records the program's version as its last
 * step.
 */
#include "shell/dataversion.h"

#include <cstdlib>
#include <vector>

#include "accounts/conversions.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"

namespace {

// "3.45" -> {3, 45}; "3.5" -> {3, 5} read as the decimal it is written as: the stored versions
// compare digit by digit after the point, so "3.5" stays newer than "3.45".
int CompareFraction(const std::string& a, const std::string& b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // A missing digit counts as 0, so "3.4" and "3.40" are equal.
    char ca = i < a.size() ? a[i] : '0', cb = i < b.size() ? b[i] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

void SplitVersion(const std::string& v, std::string& whole, std::string& fraction) {
  size_t dot = v.find('.');
  whole = v.substr(0, dot);
  fraction = dot == std::string::npos ? "" : v.substr(dot + 1);
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
}

}  // namespace

int CompareVersions(const std::string& a, const std::string& b) {
  std::string wa, fa, wb, fb;
  SplitVersion(a, wa, fa);
  SplitVersion(b, wb, fb);
  // Leading zeros are already gone, so the longer whole part is the larger number; at equal
  // length, text order is number order.
  if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
  if (wa != wb) return wa < wb ? -1 : 1;
  return CompareFraction(fa, fb);
}

bool SharedSettingsExist() {
  int f = OpenDataFileForReadQuiet("Data.wsd");
  if (!f) return false;
  std::string line;
  if (DataFileHasMore(f)) ReadRecord(f, line);
  CloseDataFile(f);
  line = SettingsLineBody(line);
  UnscrambleSettingsText(line);
  return line.find(SegmentSeparator) != std::string::npos;
}

void CheckDataVersion() {
  std::string v = ReadSetting("/ver");
  std::string product = ProductName;
  if (v.empty()) {
    RunFirstTimeSetup();
  } else if (CompareVersions(v, ProgramVersion) < 0) {
    // Conversions come before RebuildIndexes so that the indexes describe the converted files.
    if (CompareVersions(v, "3.40") < 0) {
      UpgradePartsFile();
      UpgradePayments();
    }
    RebuildIndexes();
    if (v[0] == ProgramVersion[0])
      ShowMessage(product + " Updated to Version " + ProgramVersion, "", product);
  } else if (CompareVersions(v, ProgramVersion) > 0) {
    ShowMessage("Old version " + std::string(ProgramVersion) + " of " + product + " installed", "", "Warning");
    RebuildIndexes();
  }
  // Written last: a run that stops during the conversions leaves the old version stored, and the
  // next start goes through them again.
  if (v != ProgramVersion) WriteSetting("/ver", ProgramVersion);
}
