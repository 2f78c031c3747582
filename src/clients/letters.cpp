/*
 * Stores standard letters as records of one data file, fills a letter's codes with client, vehicle
 * and date values, and prints the result. SubstituteLetterFields drives a merge: FillLetterFields
 * loads a vector of ten values indexed by code position, the dialog lets the user complete them,
 * MissingValues checks them against the text, then MergeLetterText and PrintLetter finish. For a
 * list of recipients a mode 1 call must come before the mode 2 calls, because it leaves the date
 * they use in LetterBatchDate.
 */
#include "clients/letters.h"

#include <string>
#include <vector>

#include "clients/clientfile.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "platform/clock.h"
#include "print/printengine.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"

std::string LetterBatchDate;

namespace {

const char* const kLetterFile = "Letter.wsd";
// Positions 1 to 9 line up with kCaptions and with the value vectors, so the three must be changed
// together. One %a stands for the whole address, positions 4 to 6, which is why 5 and 6 repeat it
// and have no caption.
const char* const kCodes[10] = {"", "%d", "%n", "%f", "%a", "%a", "%a", "%v", "%m", "%r"};
const char* const kCaptions[10] = {"",   "&Date (%d)", "Client &Name (%n)", "&Friendly (%f)", "&Address (%a)",
                                   "",   "",           "&Vehicle Make (%v)", "&Model (%m)",   "&Rego (%r)"};

// A string of blanks alone becomes empty. FillLetterFields joins two fields with a blank, and when
// both are empty the result must count as missing, not as an address line.
std::string TrimLeading(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

std::string WithoutAmpersand(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

// One pass from left to right: inserted text is not searched again. from must not be empty, as the
// search position would then never advance.
std::string Replace(const std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  size_t i = 0;
  for (size_t at; (at = s.find(from, i)) != std::string::npos; i = at + from.size()) out += s.substr(i, at - i) + to;
  return out + s.substr(i);
}

std::string Today() {
  std::string today = TodayYmd();
  return FormatDate(today, 2);
}

// The highest position whose code the text uses; "%a" counts as 6.
int HighestCodeUsed(const std::string& text) {
  int m = 0;
  for (int p = 1; p <= 9; ++p)
    if (text.find(kCodes[p]) != std::string::npos) m = p == 4 ? 6 : std::max(m, p);
  return m;
}

// Positions 5 and 6 move up over empty ones, then the missing values the text needs.
std::string MissingValues(std::vector<std::string>& v, const std::string& text) {
  // After both swaps position 4 is empty only when all three address lines are, so the loop below
  // can leave out 5 and 6. With "", "" and "X" the X ends up in position 4. The swaps stay in v,
  // so a dialog shown again has the lines in their new places.
  if (v[5].empty()) std::swap(v[5], v[6]);
  if (v[4].empty()) std::swap(v[4], v[5]);
  std::string missing;
  for (int p : {1, 2, 3, 4, 7, 8, 9}) {
    if (!v[p].empty() || text.find(kCodes[p]) == std::string::npos) continue;
    if (!missing.empty()) missing += ", ";
    missing += p == 1 ? std::string("Date (%d)") : WithoutAmpersand(kCaptions[p]);
  }
  return missing;
}

// Only the first record picked counts. On success clientFile becomes that record's file, so the
// caller gets client and rego together; otherwise it is untouched and the result is empty.
std::string PickVehicleThroughFinder(std::string& clientFile) {
  std::string files, keys;
  if (FindRecord("r", files, keys, "Load Vehicle", 0, 0) != FinderOk || files.empty()) return "";
  clientFile = GetField(files, 1);
  return GetField(keys, 1);
}

}  // namespace

int LetterCodeExists(const std::string& code) {
  for (const std::string& r : ReadAllLetters())
    if (!TextsDiffer(GetField(r, 1), code)) return -1;
  return 0;
}

std::vector<std::string> ReadAllLetters() {
  std::vector<std::string> out;
  int in = OpenDataFileForRead(kLetterFile);
  std::string r;
  while (in && DataFileHasMore(in)) {
    ReadRecord(in, r);
    if (!r.empty()) out.push_back(r);
  }
  CloseDataFile(in);
  return out;
}

void ReadLetter(std::string& code, std::string& description, std::string& text) {
  for (const std::string& r : ReadAllLetters()) {
    if (TextsDiffer(GetField(r, 1), code)) continue;
    code = GetField(r, 1);
    description = GetField(r, 2);
    text = Replace(GetSegment(r, 2), "\x86", "\r\n");
    return;
  }
}

bool SaveLetter(const std::string& code, const std::string& description, const std::string& text) {
  std::string record;
  if (description != "\x86") {
    // A letter's text never holds the segment mark; its line breaks are stored as 0x86.
    std::string body = Replace(Replace(text, "\x87", " "), "\r\n", "\x86");
    // CR LF pairs are already gone here; replacing the bare LF first would have left their CR in
    // the text.
    body = Replace(body, "\n", "\x86");
    record = FieldText(code) + "\x86" + FieldText(description) + "\x87" + body;
  }
  // Copies each letter that has another code and adds the new one last, so a replaced letter moves
  // to the end of the file. For a deletion record is empty and the old letter is just left out.
  int r = RewriteDataFile(kLetterFile, false, [&](int in, int out) {
    std::string line;
    while (in && DataFileHasMore(in)) {
      ReadRecord(in, line);
      if (!line.empty() && TextsDiffer(GetField(line, 1), code)) WriteRecord(out, line);
    }
    if (!record.empty()) WriteRecord(out, record);
    return CommitCopy;
  });
  return r == RewriteDone;
}

void FillLetterFields(std::vector<std::string>& v, const std::string& clientFile, const std::string& rego) {
  v.resize(10);
  // Without a client, values loaded or typed earlier stay as they are; the same holds for 7 to 9
  // when no rego is given or its record is not found.
  if (clientFile.empty()) return;
  std::string c = ReadClientRecord(clientFile);
  v[2] = ClientDisplayName(c);
  v[3] = GetField(c, ClientFirstName);
  if (v[3].empty()) v[3] = GetField(c, ClientContact);
  if (v[3].empty()) v[3] = GetField(c, ClientPostalName);
  if (v[3].empty()) v[3] = "Sir, Madam";
  v[4] = TrimLeading(GetField(c, ClientUnit) + " " + GetField(c, ClientStreet));
  v[5] = GetField(c, ClientSuburb);
  v[6] = TrimLeading(GetField(c, ClientState) + " " + GetField(c, ClientPostcode));
  if (rego.empty()) return;
  std::string veh = ReadVehicleRecord(clientFile, rego);
  if (veh.empty()) return;
  v[7] = GetField(veh, VehMake);
  v[8] = GetField(veh, VehModel);
  std::string r = GetField(veh, VehRego);
  // The first character of the stored rego is dropped; the test is needed because substr(1) on an
  // empty string throws.
  v[9] = r.empty() ? r : r.substr(1);
}

std::string MergeLetterText(const std::string& text, const std::vector<std::string>& v) {
  std::string address = v[4];
  for (int p : {5, 6})
    if (!v[p].empty()) address += "\x86" + v[p];
  while (!address.empty() && address.front() == '\x86') address.erase(0, 1);
  while (!address.empty() && address.back() == '\x86') address.pop_back();
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      // The search starts at 1, so %a is found at 4 and takes the joined address. An unknown pair
      // gives up just its first character: in "%%d" the first % is copied and "%d" still becomes
      // the date.
      std::string code = text.substr(i, 2);
      int found = 0;
      for (int p = 1; p <= 9 && !found; ++p)
        if (code == kCodes[p]) found = p;
      if (found) {
        out += found == 4 ? address : v[found];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

int SubstituteLetterFields(std::string& clientFile, std::string rego, const std::string& text, int mode,
                           bool* printed) {
  // A result of 0 does not mean printed: skipping a recipient, a finder left without a choice and
  // a failed print return 0 too. Only a successful PrintLetter sets the flag.
  if (printed) *printed = false;
  std::vector<std::string> v(10);
  v[1] = Today();
  FillLetterFields(v, clientFile, "");
  std::vector<std::string> labels(10);
  labels[1] = "&Date (%d)";
  int m = 0;
  if (mode == 0) {
    for (int p = 2; p <= 9; ++p)
      labels[p] = text.find(kCodes[p]) == std::string::npos ? std::string("!") + kCaptions[p] : kCaptions[p];
    m = HighestCodeUsed(text);
  }
  if (mode == 2) {
    v[1] = LetterBatchDate;
  } else {
    if (m >= 7 && !rego.empty()) FillLetterFields(v, clientFile, rego);
    for (;;) {
      // A letter whose highest code is %f has m 3 and gets rows 1 to 6; one using %r gets all
      // nine. For the first letter of a list m stays 0, which leaves the date alone.
      int count = m >= 7 ? 9 : m >= 2 ? 6 : 1;
      int width = count > 1 ? 300 : 150;
      std::string extra;
      if (m >= 7 && rego.empty()) extra = "&Load Vehicle";
      else if (m >= 2 && m < 7 && clientFile.empty()) extra = "&Load Client";
      std::vector<std::string> shownLabels(labels.begin(), labels.begin() + count + 1);
      std::vector<std::string> shown(v.begin(), v.begin() + count + 1);
      int r = RunEntryDialog(shownLabels, shown, "Substitute Text", width, extra);
      for (int p = 1; p <= count; ++p) v[p] = shown[p];
      if (r == 2) return 1;
      if (r == -1 && extra == "&Load Vehicle") {
        std::string chosen;
        if (!clientFile.empty()) {
          if (PickClientVehicle(clientFile, chosen) != 0 || chosen.empty()) {
            m = 6;  // no vehicle: the button goes
            continue;
          }
        } else {
          chosen = PickVehicleThroughFinder(clientFile);
          if (chosen.empty()) return 0;
        }
        rego = chosen;
        FillLetterFields(v, clientFile, rego);
        continue;
      }
      if (r == -1) {
        std::string files, keys;
        if (FindRecord("n", files, keys, "Load Client", 0, 0) != FinderOk || files.empty()) return 0;
        clientFile = GetField(files, 1);
        FillLetterFields(v, clientFile, "");
        continue;
      }
      LetterBatchDate = v[1];
      std::string missing = MissingValues(v, text);
      if (missing.empty()) break;
      if (mode == 1) {
        // The date is all this dialog shows: a missing address cannot be typed here.
        if (ShowMessage("Missing replacement text for: " + missing + "\x86" + "Skip this recipient?", "yn",
                        "Warning") == 6)
          return 0;
        return 1;
      }
      ShowMessage("Missing replacement text for: " + missing + "\x86" + "Please enter text or remove code from letter",
                  "o", "");
    }
  }
  if (mode == 2) {
    // No dialog has run in this mode, so the check, which also closes gaps in the address, is made
    // here.
    std::string missing = MissingValues(v, text);
    if (!missing.empty()) {
      if (ShowMessage("Missing replacement text for: " + missing + "\x86" + "Skip this recipient?", "yn",
                      "Warning") == 6)
        return 0;
      return 1;
    }
  }
  int r = PrintLetter(v[1], MergeLetterText(text, v));
  if (printed) *printed = r == 0;
  return 0;
}

int PrintLetter(const std::string& date, const std::string& text) {
  int lines = 0, width = 0;
  GetPrintPageMetrics(12, lines, width);
  if (lines == 0) return 1;
  FieldArray wrapped;
  WrapTextForPrinter(Replace(text, "\r\n", "\x86"), wrapped, width, 12, false);
  int out = OpenDataFileForWrite(TempFileName);
  if (!out) return 1;
  WritePrintLine(out, PdLetterhead() + PdFont(11));
  // c counts towards lines, starting at 5 on the letterhead page and at -6 on later pages. With
  // lines at 60 the first page takes 55 wrapped lines and each later full page 66.
  int c = 5;
  for (size_t i = 1; i < wrapped.size(); ++i) {
    std::string line = wrapped[i];
    if (i == 1) line = PdRight(97) + date + PdNewLine() + PdNewLine() + line;
    WritePrintLine(out, line);
    ++c;
    // The second test avoids an empty last page when the text ends exactly at the page limit.
    if (c >= lines && i + 1 < wrapped.size()) {
      WritePrintLine(out, PdPageEnd(0) + PdFont(11));
      c = -6;
    }
  }
  WritePrintLine(out, PdPageEnd(0));
  bool written = CloseDataFile(out);
  int printed = written ? PrintDocumentFile(TempFileName, "") : 1;
  // The scratch name stays this workstation's: emptied, not removed.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
  return printed == 0 ? 0 : 1;
}

void PrintLetterhead() {
  std::vector<std::string> labels{"", "#Number of copies"}, values{"", "1"};
  if (RunEntryDialog(labels, values, "Print Letterhead", 25) != 1) return;
  // Rounds to the nearest whole number, 2.4 to 2 and 2.5 to 3; anything below 0.5 prints nothing.
  int n = (int)(GetFieldValue(values[1], 1) + 0.5);
  if (n <= 0) return;
  int out = OpenDataFileForWrite(TempFileName);
  if (!out) return;
  WritePrintLine(out, PdLetterhead() + PdPageEnd(2));
  if (!CloseDataFile(out)) return;
  for (int i = 0; i < n; ++i)
    if (PrintDocumentFile(TempFileName, "") != 0) break;
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}

void WriteLetterForClient() {
  std::string files, keys;
  if (FindRecord("n", files, keys, "Write Letter", 0, 0) != FinderOk || files.empty()) return;
  EditLetter(GetField(files, 1), "", "");
}
