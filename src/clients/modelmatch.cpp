#include "clients/modelmatch.h"

#include "core/datafile.h"
#include "core/record.h"

std::vector<std::string> ModelNamesOfLine(const std::string& line) {
  std::vector<std::string> names;
  size_t p = 0, n = line.size();
  while (p <= n) {
    while (p < n && line[p] == ' ') ++p;
    std::string name;
    size_t comma;
    if (p < n && line[p] == '"') {
      size_t close = line.find('"', p + 1);
      if (close == std::string::npos) close = n;
      name = line.substr(p + 1, close - p - 1);
      // Whatever follows the closing quote up to the next comma is no part of the name.
      comma = line.find(',', close);
    } else {
      comma = line.find(',', p);
      name = TrimBlanks(line.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
    }
    names.push_back(name);
    if (comma == std::string::npos) break;
    p = comma + 1;
  }
  return names;
}

void MatchModelList(std::string& model) {
  int f = OpenDataFileForReadQuiet("Match.wst");
  if (!f) return;
  std::string line;
  while (DataFileHasMore(f)) {
    ReadTextLine(f, line);
    for (const std::string& name : ModelNamesOfLine(line)) {
      if (TextsDiffer(name, model) == 0) {
        model = line;
        CloseDataFile(f);
        return;
      }
    }
  }
  CloseDataFile(f);
}
