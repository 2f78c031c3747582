#include "core/picklist_build.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/layouts.h"
#include "core/record.h"
#include "platform/files.h"

namespace {

struct ListSource {
  const char* file;
  char kind;  // compared in lower case, so deleted records count too
  int field;
};
const ListSource Sources[3] = {
    {"Make.wst", VehicleKind, VehMake}, {"Model.wst", VehicleKind, VehModel}, {"Suburb.wst", ClientKind, ClientSuburb}};

char FoldAz(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldAz(a[i]), y = FoldAz(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return !LessIgnoringCase(a, b) && !LessIgnoringCase(b, a);
}

}  // namespace

void BuildPickLists() {
  bool missing[3];
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    missing[i] = !plat::FileExists(plat::ResolveName(Sources[i].file));
    any = any || missing[i];
  }
  if (!any) return;
  // One pass over the client files collects the values of every missing list.
  std::vector<std::string> values[3];
  std::string record;
  for (const std::string& file : plat::ListFiles(".", ClientFilePattern)) {
    int in = OpenDataFileForRead(file);
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      char kind = (record[0] >= 'A' && record[0] <= 'Z') ? char(record[0] - 'A' + 'a') : record[0];
      for (int i = 0; i < 3; ++i) {
        if (!missing[i] || kind != Sources[i].kind) continue;
        std::string v = TrimBlanks(GetField(record, Sources[i].field));
        if (v.size() > 3) values[i].push_back(v);
      }
    }
    CloseDataFile(in);
  }
  for (int i = 0; i < 3; ++i) {
    if (!missing[i]) continue;
    std::vector<std::string>& v = values[i];
    std::stable_sort(v.begin(), v.end(), LessIgnoringCase);
    std::vector<std::string> kept;
    for (const std::string& s : v)
      if (kept.empty() || !EqualIgnoringCase(kept.back(), s)) kept.push_back(s);
    // Through the scratch file, so a list is whole or absent (and then built at the next start);
    // one that another workstation built meanwhile is kept.
    RewriteDataFile(Sources[i].file, false, [&](int in, int out) {
      if (in != 0) return NothingToChange;
      for (const std::string& s : kept) WriteTextLine(out, s);
      return CommitCopy;
    });
  }
}
