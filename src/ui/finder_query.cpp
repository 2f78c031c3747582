// The finder's rows from "Index": which segments make rows under which key, their columns,
// captions and widths, the sort and the type-ahead match.
#include <algorithm>
#include <cstring>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/record.h"
#include "platform/text.h"
#include "ui/finder.h"
#include "ui/listrows.h"

namespace {

// Used for kinds and also for the first letter of a column code, where it decides on sorting by
// number.
bool IsDocumentLetter(char c) { return c == 'i' || c == 'o' || c == 'u' || c == 'q'; }

// Segment fields, 0-based; the kind letter is dropped from field 0.
void SegmentFields(const std::string& segment, std::vector<std::string>& fields) {
  // The segment must not be empty, as substr(1) would throw; callers test that first.
  SplitOn(segment.substr(1), FieldSeparator, fields);
}

// Gives one letter per column from left to right; the first is the column that is sorted and
// searched. An empty result means the kind has no such key. For vehicles the key 'i' stands for
// the chassis column 'c'. Kind "u" under 'n' gives "nfud": last name, first name, quote,
// description.
std::string ColumnCode(const std::string& kind, char key) {
  char k = kind.empty() ? 'n' : kind[0];
  if (k == 'n') {
    switch (key) {
      case 'n': return "nfa";
      case 'f': return "fna";
      case 'r': return "rnfa";
      case 'm': return "mnfa";
      case 'i': return "infa";
    }
    return "";
  }
  if (k == 'r') {
    switch (key) {
      case 'n': return "nfrm";
      case 'f': return "fnrm";
      case 'r': return "rmnf";
      case 'm': return "mrnf";
      case 'i': return "crmn";
    }
    return "";
  }
  if (!IsDocumentLetter(k)) return "";
  std::string d(1, k);
  switch (key) {
    case 'n': return "nf" + d + "d";
    case 'f': return "fn" + d + "d";
    case 'r': return "r" + d + "dn";
    case 'i': return d + "nfd";
    case 'o': return k == 'i' ? "oinfd" : "";
  }
  return "";
}

// Looked up by letter, so the order of the table is free, but a column letter without an entry
// would get no caption and no width.
struct Caption {
  char letter;
  const char* text;
  int width;
};
const Caption Captions[] = {{'n', "Last Name", 200}, {'f', "First Name", 150}, {'r', "Rego", 100},
                            {'m', "Model", 150},     {'c', "Chassis", 150},    {'i', "Invoice", 70},
                            {'o', "Work Order", 80}, {'u', "Quote", 80},       {'q', "Return", 70},
                            {'a', "Address", 150},   {'d', "Description", 200}};

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Document numbers compare as numbers: "999" is below "1000".
int CompareNumberTexts(const std::string& a, const std::string& b) {
  // Expects digits only. Comparing lengths after the leading zeros are gone, then the text, needs
  // no conversion, so long numbers can't overflow: "007" equals "7".
  size_t ia = a.find_first_not_of('0'), ib = b.find_first_not_of('0');
  std::string na = ia == std::string::npos ? "" : a.substr(ia);
  std::string nb = ib == std::string::npos ? "" : b.substr(ib);
  if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
  int c = na.compare(nb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string FirstField(const std::string& row) {
  // Stops at 0x87 too, so a row with a single column does not bring in its hidden keys.
  size_t p = row.find_first_of("\x86\x87");
  return p == std::string::npos ? row : row.substr(0, p);
}

// Highest number first. Rows whose first column is not a number (there should be none) follow
// the numbered ones in descending text order, so that the order stays a true order.
bool DocumentRowAbove(const std::string& a, const std::string& b) {
  // Equal numbers fall through to the whole row, which gives them a settled order as well.
  std::string fa = FirstField(a), fb = FirstField(b);
  bool na = AllDigits(fa), nb = AllDigits(fb);
  if (na != nb) return na;
  if (na) {
    int c = CompareNumberTexts(fa, fb);
    if (c != 0) return c > 0;
  }
  return CollateCompare(a, b) > 0;
}

}  // namespace

int QueryIndex(const std::string& kind, char key, std::vector<std::string>& rows, std::string& header,
               std::string& widths) {
  rows.clear();
  header.clear();
  widths.clear();
  std::string code = ColumnCode(kind, key);
  if (code.empty()) return 0;
  char k = kind[0];
  // The segment letter that makes one row each (0: one row per client line).
  char rowLetter = 0;
  if (k == 'n') {
    // A client is listed once per vehicle or invoice here, since the first column comes from that
    // segment.
    if (key == 'r' || key == 'm') rowLetter = 'r';
    if (key == 'i') rowLetter = 'i';
  } else if (k == 'r') {
    rowLetter = 'r';
  } else {
    // The work-order key reads invoice segments, whose field 4 holds the work order they came
    // from.
    rowLetter = key == 'o' ? 'i' : k;
  }
  // A cheap test that skips lines without a segment of this kind before they are split.
  std::string wanted = std::string(1, SegmentSeparator) + k;
  // Under the name keys a vehicle's fields from the third on are added after the four columns.
  // They have no width and so are not painted, but they count in the sort and keep rows that
  // differ only there apart.
  bool keepVehicleRest = k == 'r' && (key == 'n' || key == 'f');
  bool secondKey = k != 'n';

  std::vector<std::string> segments, client, fields;
  ForEachIndexLine([&](const std::string& line) {
    if (line.find(wanted) == std::string::npos) return true;
    SplitOn(line, SegmentSeparator, segments);
    // Segment 0 is the client number, so the search starts at 1.
    int clientAt = -1;
    for (size_t s = 1; s < segments.size() && clientAt < 0; s++)
      if (!segments[s].empty() && segments[s][0] == ClientKind) clientAt = static_cast<int>(s);
    // A deleted client's line can still give rows, though not under Last Name.
    if (clientAt < 0 && key != 'n')
      for (size_t s = 1; s < segments.size() && clientAt < 0; s++)
        if (!segments[s].empty() && segments[s][0] == DeletedClientKind) clientAt = static_cast<int>(s);
    if (clientAt < 0) return true;
    SegmentFields(segments[clientAt], client);
    // Makes client[0] to client[2] readable when the line holds fewer fields, without cutting a
    // longer one.
    client.resize(std::max<size_t>(client.size(), 3));
    std::string clientKey = std::string(1, SegmentSeparator) + segments[0];

    // Appends one finished row. seg is null for a plain client row, which then has no second key.
    auto build = [&](const std::vector<std::string>* seg, char segLetter) {
      std::string row;
      for (size_t c = 0; c < code.size(); c++) {
        char letter = code[c];
        std::string value;
        // A field the segment lacks reads as empty, so short segments still give a full set of
        // columns.
        auto segField = [&](size_t n) { return seg && n < seg->size() ? (*seg)[n] : std::string(); };
        switch (letter) {
          case 'n': value = client[0]; break;
          case 'f': value = client[1]; break;
          case 'a': value = client[2]; break;
          // The rego is field 0 of a vehicle segment but field 1 of a document segment.
          case 'r': value = segLetter == 'r' ? segField(0) : segField(1); break;
          case 'm': value = segField(1); break;
          case 'c': value = segField(2); break;
          case 'd': value = segField(2); break;
          default:  // a document number: the segment's own, or the work order an invoice came from
            value = letter == segLetter ? segField(0) : (letter == 'o' && segLetter == 'i' ? segField(4) : "");
            break;
        }
        if (c > 0) row += FieldSeparator;
        row += value;
      }
      if (keepVehicleRest && seg)
        for (size_t n = 2; n < seg->size(); n++) row += FieldSeparator + (*seg)[n];
      // Quote 205 of client 12 under Last Name becomes Smith 0x86 Ann 0x86 205 0x86 Brakes, then
      // 0x87 12 0x86 205. The finder's RowKeys relies on this order.
      row += clientKey;
      if (secondKey && seg) row += FieldSeparator + (seg->empty() ? std::string() : (*seg)[0]);
      rows.push_back(row);
    };

    if (rowLetter == 0) {
      build(nullptr, 0);
      return true;
    }
    for (size_t s = 1; s < segments.size(); s++) {
      if (segments[s].empty() || segments[s][0] != rowLetter) continue;
      SegmentFields(segments[s], fields);
      // Invoices by work order: only those that came from one.
      if (key == 'o' && (fields.size() < 5 || fields[4].empty() || fields[4] == "0")) continue;
      build(&fields, rowLetter);
    }
    return true;
  });

  // Goes by the first column, not the kind: clients listed by invoice number are sorted by number
  // too.
  if (IsDocumentLetter(code[0]))
    std::sort(rows.begin(), rows.end(), DocumentRowAbove);
  else
    SortRowsCollated(rows, false);
  // unique drops only neighbouring equal rows, so it has to follow the sort. A client with two
  // vehicles of the same model gives two equal rows under Model, since client rows carry no second
  // key, and one remains.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

  // Captions and widths are built in step, one each per column. Clients by last name get
  // "200,150,250", the address being widened from 150.
  for (char letter : code) {
    for (const Caption& cap : Captions) {
      if (cap.letter != letter) continue;
      int width = cap.width;
      if (letter == 'a' && (key == 'n' || key == 'f')) width = 250;
      if (!header.empty()) {
        header += FieldSeparator;
        widths += ",";
      }
      header += cap.text;
      widths += std::to_string(width);
    }
  }
  return static_cast<int>(rows.size());
}

std::string IndexKindsPresent() {
  const std::string kinds = "nriouq";
  // found[i] belongs to kinds[i], which puts the result in the fixed order whatever the order in
  // the index.
  bool found[6] = {false, false, false, false, false, false};
  ForEachIndexLine([&](const std::string& line) {
    ForEachIndexSegment(line, [&](const std::string& segment) {
      size_t at = segment.empty() ? std::string::npos : kinds.find(segment[0]);
      if (at != std::string::npos) found[at] = true;
      return true;
    });
    return true;
  });
  std::string out;
  for (int i = 0; i < 6; i++)
    if (found[i]) out += kinds[i];
  return out;
}

// Used on rows and search text alike, so "de l" finds "De La Cruz". The cast to unsigned char
// keeps accented letters from becoming negative values.
std::string FinderFoldRow(const std::string& row) {
  std::string out;
  out.reserve(row.size());
  for (char c : row)
    if (c != ' ') out += static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

int FinderMatchRow(const std::vector<std::string>& folded, const std::string& search) {
  // Tested before the empty search text, which would otherwise return row 0 of a list without
  // rows.
  if (folded.empty()) return -1;
  std::string s = FinderFoldRow(search);
  if (s.empty()) return 0;
  // The first match in list order wins. A row shorter than the search text compares unequal.
  for (size_t i = 0; i < folded.size(); i++)
    if (folded[i].compare(0, s.size(), s) == 0) return static_cast<int>(i);
  return -1;
}

// An id belongs to a key, not to a position, so a saved state keeps its meaning when a button is
// left out. Work orders without any vehicle records get 111, 112 and 115.
std::vector<FinderKeyButton> FinderKeyButtons(const std::string& kind, const std::string& present) {
  std::vector<FinderKeyButton> out;
  char k = kind.empty() ? 'n' : kind[0];
  auto has = [&](char c) { return present.find(c) != std::string::npos; };
  out.push_back({111, "&Last Name", 'n'});
  out.push_back({112, "&First Name", 'f'});
  if (k != 'q' && has('r')) out.push_back({113, "&Rego", 'r'});
  if ((k == 'n' || k == 'r') && has('r')) out.push_back({114, "&Model", 'm'});
  switch (k) {
    case 'n':
    case 'i':
      if (has('i')) out.push_back({115, "&Invoice", 'i'});
      break;
    case 'r':
      if (has('r')) out.push_back({115, "&Chassis No", 'i'});
      break;
    case 'o':
      if (has('o')) out.push_back({115, "&Work Order", 'i'});
      break;
    case 'u':
      if (has('u')) out.push_back({115, "&Quote", 'i'});
      break;
    case 'q':
      if (has('q')) out.push_back({115, "&Return", 'i'});
      break;
  }
  if (k == 'i' && has('i')) out.push_back({116, "&Work Order", 'o'});
  return out;
}

int FinderStartKey(const std::string& kind, const std::string& keys, int lastName, const std::string& present) {
  // Outranks the kind and the keys argument.
  if (lastName == 1) return 111;
  char k = kind.empty() ? 'n' : kind[0];
  switch (k) {
    case 'r':
      return 113;
    case 'i':
    case 'q':
      // The id is returned without checking that its button exists; with none the finder shows an
      // empty list.
      return keys == "n" ? 111 : 115;
    case 'o':
    case 'u':
      // Rego is the start only if there are vehicle records, as its button is missing otherwise.
      return present.find('r') == std::string::npos ? 115 : 113;
    default:
      return 111;
  }
}
