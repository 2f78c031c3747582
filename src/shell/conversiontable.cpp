/*
 * Runs a modeless window in which a change to one field of a row recalculates the other. A change
 * notification takes the field's number and text to ConvertValue, which reads the row's record
 * from the file, applies factor, offset and exponent, and hands back the partner field and its
 * text. Editing an entry or restoring the defaults rewrites the file and then updates the labels
 * and empties the affected fields. Because programmatic text changes raise the same notifications
 * as typing, g_busy is set around them.
 */
#include "shell/conversiontable.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

plat::Hwnd ConversionTableWindow = 0;

namespace {

constexpr int kRows = 20;
constexpr int kEditEntry = 99;
constexpr int kRestoreDefaults = 100;
const char* const kFile = "Convert.wsd";
// A row without a conversion is stored as one blank rather than an empty line: the record reader
// passes over empty lines, and a row after a gap would otherwise be read as the row before it.
const char* const kEmptyRow = " ";

// The entry field that sent a notification last; the focus returns there when an edit or a restore
// is called off.
int g_lastField = 101;
// True while the code itself fills fields. Without it, writing a result into the partner field
// would start a conversion back into the field being typed in.
bool g_busy = false;

// Columns are unit 1, unit 2, factor, offset and exponent; the first nullptr ends a row. The "0"
// offset in the Litres per 100 Km row is spelt out so that "-1" lands in the exponent's place.
const char* const kDefaults[][5] = {
    {"&Celcius", "Farenheit", "1.8", "32", nullptr},
    {"&Litres", "Cubic Inches", "61.02", nullptr, nullptr},
    {"L&itres", "Gallons", "0.22", nullptr, nullptr},
    {"&MilliLitres", "Pints", "0.001759", nullptr, nullptr},
    {"&Newton Metres", "Pounds Feet", "0.737", nullptr, nullptr},
    {"Newt&on Metres", "Pounds Inch", "8.85", nullptr, nullptr},
    {"Kilo&Pascals", "Pounds per Square Inch", "0.145", nullptr, nullptr},
    {"KiloW&atts", "HorsePower", "1.34", nullptr, nullptr},
    {"Kilo&Grams", "Pounds", "2.20", nullptr, nullptr},
    {"New&tons", "Grams", "98.0", nullptr, nullptr},
    {"Ne&wtons", "Pounds Force", "0.225", nullptr, nullptr},
    {"Newton&s", "Ounce Force", "3.602", nullptr, nullptr},
    {"MilliMet&res", "Inches", "0.0393700787", nullptr, nullptr},
    {"KiloMetres per &Hour", "Miles per Hour", "0.621", nullptr, nullptr},
    {"Litres per 100 &Km", "Miles per Gallon", "282.273", "0", "-1"},
    {"&Ounces", "Grams", "28.349", nullptr, nullptr},
};

// The result has kRows elements even when the file is missing or short; the rows not read are
// empty strings. Nothing is cached, so a stored edit applies from the next conversion on.
std::vector<std::string> ReadRows() {
  std::vector<std::string> rows;
  int file = OpenDataFileForRead(kFile);
  std::string record;
  while (file && (int)rows.size() < kRows && DataFileHasMore(file)) {
    ReadRecord(file, record);
    if (record.empty()) break;  // nothing but empty lines were left
    rows.push_back(record);
  }
  CloseDataFile(file);
  rows.resize(kRows);
  return rows;
}

std::string Label(const std::string& row, int n) { return TrimBlanks(GetField(row, n)); }

std::string WithoutAmpersands(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

int FieldId(int row, int unit) { return 98 + 2 * row + unit; }  // unit 1: 99 + 2r, unit 2: 100 + 2r
// Labels run from 1001 to 1040, apart from the entry fields' 101 to 140, which the dialog
// procedure recognises by range.
int LabelId(int row, int unit) { return 998 + 2 * row + unit; }

void ShowRows(plat::Hwnd dlg, const std::vector<std::string>& rows) {
  g_busy = true;
  for (int r = 1; r <= kRows; ++r) {
    plat::SetDlgItemText(dlg, LabelId(r, 1), Label(rows[r - 1], 1));
    plat::SetDlgItemText(dlg, LabelId(r, 2), Label(rows[r - 1], 2));
    plat::SetDlgItemText(dlg, FieldId(r, 1), "");
    plat::SetDlgItemText(dlg, FieldId(r, 2), "");
  }
  g_busy = false;
}

void FocusField(plat::Hwnd dlg, int id) { plat::SetFocus(plat::GetDlgItem(dlg, id)); }

// Copies the table row by row into a rewrite of the file, with the chosen row exchanged, and
// commits it at the end. False means the labels on screen should stay as they are.
bool StoreRow(int chosen, const std::string& row) {
  int in = 0, out = 0;
  if (OpenRewrite(kFile, false, in, out) != 0) return false;
  std::string record;
  for (int r = 1; r <= kRows; ++r) {
    record.clear();
    // The old record is read even for the chosen row and replaced afterwards; skipping that read
    // would move each later row down by one. Past the end of the file the record stays empty and
    // is stored as a blank row.
    if (in && DataFileHasMore(in)) ReadRecord(in, record);
    if (r == chosen) record = row;
    WriteRecord(out, record.empty() ? kEmptyRow : record);
  }
  CloseDataFile(in);
  CloseDataFile(out);
  return CommitTempFile(kFile) == 0;
}

void EditEntry(plat::Hwnd dlg) {
  std::vector<std::string> rows = ReadRows();
  // Element 0 is a placeholder, so the picker's result is the row number counted from 1, as
  // StoreRow and FieldId expect.
  std::vector<std::string> items(1);
  for (const std::string& row : rows)
    items.push_back(WithoutAmpersands(Label(row, 1)) + "\x86" + WithoutAmpersands(Label(row, 2)));
  int chosen = PickFromList("Select Entry to Convert", "Unit 1\x86Unit 2", items, "150,150", PickerPlain, 0);
  if (chosen <= 0) {
    FocusField(dlg, g_lastField);
    return;
  }
  std::vector<std::string> labels{"", "Unit &1", "Unit &2", "#&Factor"};
  std::vector<std::string> values(4);
  for (;;) {
    if (RunEntryDialog(labels, values, "New Conversion", 120) != 1) break;
    // A zero factor is how ConvertValue recognises a row without a conversion, so it is refused
    // here. Answering OK reopens the dialog with the typed values still in place; any other answer
    // gives up the edit.
    if (GetFieldValue(values[3], 1) == 0) {
      if (ShowMessage("Factor cannot be zero", "oc", "Error") == 1) continue;
      FocusField(dlg, g_lastField);
      return;
    }
    // Only the units and the factor are stored. Replacing a row that had an offset or exponent,
    // such as the Celcius one with its 32, turns it into a plain multiplication.
    std::string row = JoinRecord({"", values[1], values[2], values[3]});
    if (StoreRow(chosen, row)) {
      g_busy = true;
      plat::SetDlgItemText(dlg, LabelId(chosen, 1), values[1]);
      plat::SetDlgItemText(dlg, LabelId(chosen, 2), values[2]);
      // The numbers in the row were worked out with the former conversion, so both fields are
      // emptied.
      plat::SetDlgItemText(dlg, FieldId(chosen, 1), "");
      plat::SetDlgItemText(dlg, FieldId(chosen, 2), "");
      g_busy = false;
    }
    break;
  }
  FocusField(dlg, FieldId(chosen, 1));
}

void RestoreDefaults(plat::Hwnd dlg) {
  if (ShowMessage("Restore default conversions?", "yn", ProductName) != 6) {
    FocusField(dlg, g_lastField);
    return;
  }
  WriteDefaultConversions();
  ShowRows(dlg, ReadRows());
  FocusField(dlg, FieldId(1, 1));
}

std::intptr_t ConversionTableDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam) {
  if (msg != plat::WM_COMMAND) return 0;
  int id = (int)plat::LoWord(wParam);
  unsigned code = plat::HiWord(wParam);
  if (id >= 101 && id <= 140) {
    g_lastField = id;
    if (code == plat::EN_CHANGE && !g_busy) {
      g_busy = true;
      std::string text = plat::GetDlgItemText(hwnd, id);
      // An earlier result may have left "Infinity" in this field. Editing it clears the whole
      // field, and the empty text then clears the partner too.
      if (!text.empty() && text[0] == 'I') {
        plat::SetDlgItemText(hwnd, id, "");
        text.clear();
      }
      int target = id;
      ConvertValue(target, text);
      // For a row without a factor, target is still the typed field and text is empty, so this
      // line wipes what was typed.
      plat::SetDlgItemText(hwnd, target, text);
      g_busy = false;
    }
    return 1;
  }
  if (code != plat::BN_CLICKED) return 0;
  if (id == kEditEntry) EditEntry(hwnd);
  else if (id == kRestoreDefaults) RestoreDefaults(hwnd);
  else if (id == 2) CloseConversionTable();
  return 1;
}

}  // namespace

std::string FormatConversionResult(double y) {
  double r = std::nearbyint(y * 1e5) / 1e5;
  // Catches negative zero as well, which would otherwise print a sign. NaN and both infinities
  // come out as "Infinity".
  if (r == 0 || !std::isfinite(r)) return std::isfinite(r) ? "0" : "Infinity";
  char buf[400];
  // 400 characters hold the longest finite double in fixed form: a sign, 309 digits, the point and
  // five places.
  auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 5);
  std::string s(buf, res.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // The number is written without a zero before the point, then a leading point gets one.
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  else if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (!s.empty() && s[0] == '.') s = "0" + s;
  return s;
}

void ConvertValue(int& id, std::string& text) {
  // Both fields of a row give the same number by integer division: 101 and 102 give 1, 139 and 140
  // give 20.
  int row = (id - 99) / 2;
  std::vector<std::string> rows = ReadRows();
  std::string record = row >= 1 && row <= kRows ? rows[row - 1] : std::string();
  double factor = GetFieldValue(record, 3);
  if (factor == 0) {
    text.clear();
    return;
  }
  double offset = GetFieldValue(record, 4);
  double exponent = GetFieldValue(record, 5);
  // An absent exponent reads as 0 and means 1; used as it is, it would turn each input into 1 and
  // make the inverse divide by zero.
  if (exponent == 0) exponent = 1;
  if (!text.empty()) {
    double x = GetFieldValue(text, 1);
    // A negative power of a number this close to zero has no useful value.
    if (exponent < 0 && std::fabs(x) < 9.99999993922529e-09) {
      text = "Infinity";
    } else {
      // Odd ids are unit 1 and use the forward formula; even ids use its inverse. Celcius 100
      // gives 32 + 1.8 * 100 = 212, and 212 gives (212 - 32) / 1.8 = 100. With exponent -1, 10
      // litres per 100 km gives 282.273 / 10 = 28.2273.
      double y = id % 2 == 1 ? offset + factor * std::pow(x, exponent)
                             : std::pow((x - offset) / factor, 1 / exponent);
      text = FormatConversionResult(y);
    }
  }
  id = id % 2 == 1 ? id + 1 : id - 1;
}

void WriteDefaultConversions() {
  int out = OpenDataFileForWrite(kFile);
  if (!out) return;
  for (int r = 0; r < kRows; ++r) {
    if (r >= (int)(sizeof kDefaults / sizeof kDefaults[0])) {
      WriteRecord(out, kEmptyRow);
      continue;
    }
    FieldArray fields{""};
    // Fields count from 1, so the array starts with an empty element 0.
    for (int f = 0; f < 5 && kDefaults[r][f]; ++f) fields.push_back(kDefaults[r][f]);
    WriteRecord(out, JoinRecord(fields));
  }
  CloseDataFile(out);
}

void ShowConversionTable() {
  if (ConversionTableWindow) {
    plat::BringWindowToFront(ConversionTableWindow);
    return;
  }
  // Written only when the file is absent, so edited entries survive from one run to the next.
  if (!plat::FileExists(plat::ResolveName(kFile))) WriteDefaultConversions();
  plat::Hwnd dlg = plat::CreateDialog("Conversion Table", 330, 290, ConversionTableDialogProc, 0);
  ConversionTableWindow = dlg;
  std::vector<std::string> rows = ReadRows();
  g_busy = true;
  for (int r = 1; r <= kRows; ++r) {
    int y0 = DialogLineHeight * (r - 1);
    plat::AddControl(dlg, plat::CtlStaticRight, LabelId(r, 1), Label(rows[r - 1], 1), 10, y0 + 12, 65,
                     DialogLineHeight);
    AddEntryField(dlg, FieldId(r, 1), "#", "", 82, y0 + 10, 60);
    plat::SetEditLimit(plat::GetDlgItem(dlg, FieldId(r, 1)), 10);
    plat::AddControl(dlg, plat::CtlStatic, -1, "=", 155, y0 + 11, 10, DialogLineHeight);
    // CsNoPrefix makes an "&" in the second unit show as a plain character; only the first unit's
    // label can define a shortcut key.
    plat::AddControl(dlg, plat::CtlStaticRight, LabelId(r, 2), Label(rows[r - 1], 2), 160, y0 + 12, 88,
                     DialogLineHeight, plat::CsNoPrefix);
    AddEntryField(dlg, FieldId(r, 2), "#", "", 255, y0 + 10, 60);
    plat::SetEditLimit(plat::GetDlgItem(dlg, FieldId(r, 2)), 10);
  }
  g_busy = false;
  int y = 280 - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, kEditEntry, "&Edit Entry", 15, y, 80, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, kRestoreDefaults, "Restore &Defaults", 100, y, 80, ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "&Quit", 237, y, 80, ButtonHeight);
  g_lastField = FieldId(1, 1);
  FocusField(dlg, g_lastField);
  plat::ShowDialog(dlg);
}

void CloseConversionTable() {
  if (!ConversionTableWindow) return;
  plat::Hwnd dlg = ConversionTableWindow;
  // Cleared before the window is destroyed, so a second call arriving meanwhile returns at once.
  ConversionTableWindow = 0;
  plat::DestroyWindow(dlg);
}
