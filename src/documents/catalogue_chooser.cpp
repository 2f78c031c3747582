// The catalogue chooser: the items of a mode as rows of the list picker, sorted under the
// program's collation with blanks left out, and the chosen item read back from the file.
#include <algorithm>
#include <string_view>

#include "clients/modelmatch.h"
#include "core/datafile.h"
#include "core/record.h"
#include "documents/catalogue.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

std::string TypeName(const std::string& kind) {
  if (kind == "p") return "Part";
  if (kind == "l") return "Labour";
  if (kind == "s") return "Sublet";
  if (kind == "o") return "Other";
  if (kind == "w") return "Widget";
  return kind;
}

bool IsFixedMode(const std::string& mode) {
  return mode == "m" || mode == "c" || mode == "g" || mode == "p" || mode == "s";
}

// Fields 1 to 3 of a record's main part, found in one pass (the chooser does this for every item
// of the file while the user waits).
struct LeadingFields {
  std::string_view kind, code, description;
};
LeadingFields LeadingFieldsOf(const std::string& record) {
  std::string_view main(record);
  main = main.substr(0, main.find(SegmentSeparator));
  std::string_view parts[3];
  for (int k = 0; k < 3; ++k) {
    size_t sep = main.find(FieldSeparator);
    parts[k] = main.substr(0, sep);
    if (sep == std::string_view::npos) break;
    main.remove_prefix(sep + 1);
  }
  return {parts[0], parts[1], parts[2]};
}

std::string RowOf(const std::string& record, const std::string& mode) {
  LeadingFields f = LeadingFieldsOf(record);
  std::string row;
  row.reserve(f.kind.size() * 2 + f.code.size() + f.description.size() + 12);
  if (mode == "m") {
    row.append(f.kind).append(1, FieldSeparator).append(f.code).append(1, FieldSeparator).append(f.description);
    return row;
  }
  row.append(f.code).append(1, FieldSeparator);
  if (mode == "c" || mode == "s" || mode == "g") row.append(TypeName(std::string(f.kind))).append(1, FieldSeparator);
  row.append(f.description).append(1, SegmentSeparator).append(f.kind);
  return row;
}

// The sort key: the row without blanks, each byte mapped through the collation, so that a plain
// byte comparison gives the collated order (thousands of rows sort without a comparison each
// going through the table).
std::string CollationKey(const std::string& row) {
  std::string key;
  key.reserve(row.size());
  for (char c : row)
    if (c != ' ') key += ProgramCollation[static_cast<unsigned char>(c)];
  return key;
}

int PickerModeOf(const std::string& buttons) {
  if (buttons.empty()) return PickerSearch;
  if (buttons == "x") return PickerSearchNew;
  if (buttons == "xx") return PickerSearchNewShowAll;
  // "xxx": the search box without extra buttons.
  if (buttons == "xxx") return PickerSearch;
  return PickerPlain;
}

std::string ReplaceCommas(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ',') out += " / ";
    else out += c;
  }
  return out;
}

}  // namespace

void SelectCatalogueItem(const std::string& mode, std::string& buttons, int sortable) {
  ChooseCatalogueItem(mode, buttons, sortable);
}

bool ChooseCatalogueItem(const std::string& mode, std::string& buttons, int sortable) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  std::string models = mode;
  std::vector<std::string> names;
  if (!IsFixedMode(mode)) {
    MatchModelList(models);
    names = ModelNamesOfLine(models);
    if (names.empty()) names.push_back(mode);
  }

  std::vector<std::pair<std::string, std::string>> keyed;
  int f = OpenDataFileForRead(CatalogueFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty() || !CatalogueItemListed(record, mode, names)) continue;
    std::string row = RowOf(record, mode);
    keyed.emplace_back(CollationKey(row), std::move(row));
  }
  CloseDataFile(f);
  if (keyed.empty()) return false;
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> rows(1);
  rows.reserve(keyed.size() + 1);
  for (auto& k : keyed) rows.push_back(std::move(k.second));
  keyed.clear();

  std::string title = "Select Part";
  std::string header, widths;
  if (mode == "m") {
    header = "Model\x86" "Code\x86" "Description";
    widths = "120,250,300";
  } else if (mode == "c" || mode == "s" || mode == "g") {
    header = "Code\x86" "Type\x86" "Description";
    widths = "250,120,300";
  } else {
    header = "Code\x86" "Description";
    widths = "250,300";
    if (mode != "p") title += " - " + ReplaceCommas(models);
  }

  int chosen = PickFromList(title, header, rows, widths, PickerModeOf(buttons), sortable);
  if (chosen == PickedNew) {
    buttons = "x";
    return true;
  }
  if (chosen == PickedShowAll) {
    buttons = "xx";
    return true;
  }
  if (chosen <= 0 || chosen >= static_cast<int>(rows.size())) {
    buttons.clear();
    return true;
  }
  const std::string& row = rows[chosen];
  std::string model, code;
  if (mode == "m") {
    model = GetField(row, 1);
    code = GetField(row, 2);
  } else {
    model = GetSegment(row, 2);
    code = GetField(row, 1);
  }
  std::string item = FindCatalogueItem(model, code);
  buttons = GetField(item, ItemKind) == "w" ? item : MainPart(item);
  return true;
}
