/*
 * Carries a statement's header from the ledger to the dialog and back: the record is looked up,
 * split into an array, edited, joined again and written only if its text differs. The text found
 * at the start must be kept until the save, which uses it both for the comparison and to name the
 * record being replaced. List rows hold display cells, a separator and the ledger record, and the
 * row helpers cut at the first separator so each half can be handled alone. The rest lays out
 * window controls and searches rows by amount.
 */
#include "accounts/ledger_reconcileheader.h"

#include <algorithm>
#include <cmath>

#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  // The cast to unsigned keeps bytes above 127 from turning negative when widened.
  for (char& c : out) c = static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void FindReconcileHeader(const std::string& accountName, std::string& record) {
  std::string wanted = Lower(accountName);
  std::string found = FirstRecord(LedgerFileName, [&](const std::string& r) {
    return !r.empty() && r[0] == LedgerReconcileHeaderKind && Lower(GetField(r, HeaderAccount)) == wanted;
  });
  if (!found.empty()) record = found;
}

FieldArray ReconcileHeaderOf(const std::string& record) {
  FieldArray header;
  SplitRecord(record.empty() ? record : record.substr(1), header);
  return header;
}

std::string ReconcileHeaderRecordOf(const FieldArray& header) {
  return std::string(1, LedgerReconcileHeaderKind) + JoinRecord(header);
}

int EditReconcileHeader(FieldArray& header, const std::string& title) {
  // Makes indexes 1 to 4 valid, as a header split from an empty or short record may lack them.
  if (header.size() <= HeaderAccount) header.resize(HeaderAccount + 1);
  std::string date = header[HeaderClearedDate].empty() ? TodayYmd() : header[HeaderClearedDate];
  // The opening balance is typed once, at the first statement; after that the closing one.
  bool openingFirst = header[HeaderOpening].empty();
  std::vector<std::string> labels = {"", "/Cleared &Date", std::string(openingFirst ? ">" : "") + "$&Opening Balance",
                                     std::string(openingFirst ? "" : ">") + "$&Closing Balance"};
  std::vector<std::string> values = {"", date, header[HeaderOpening], header[HeaderClosing]};
  if (RunEntryDialog(labels, values, title, 200) != EntryOk) return 2;
  header[HeaderClearedDate] = values[1].empty() ? TodayYmd() : values[1];
  header[HeaderOpening] = values[2];
  header[HeaderClosing] = values[3];
  return 1;
}

std::string ReconcileRowCells(const std::string& row) { return row.substr(0, row.find(SegmentSeparator)); }

std::string ReconcileRowRecord(const std::string& row) {
  size_t p = row.find(SegmentSeparator);
  return p == std::string::npos ? std::string() : row.substr(p + 1);
}

// Only the part before the separator is split and rejoined, so the ledger record behind it stays
// byte for byte. A row with too few cells is padded: setting cell 4 of a two-cell row leaves cell
// 3 empty. n must be at least 1.
std::string WithRowCell(const std::string& row, int n, const std::string& text) {
  size_t seg = row.find(SegmentSeparator);
  std::vector<std::string> cells;
  SplitOn(row.substr(0, seg), FieldSeparator, cells);
  if (static_cast<int>(cells.size()) < n) cells.resize(static_cast<size_t>(n));
  cells[static_cast<size_t>(n - 1)] = text;
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) out += (i ? std::string(1, FieldSeparator) : "") + cells[i];
  if (seg != std::string::npos) out += row.substr(seg);
  return out;
}

void AddStatementLabels(plat::Hwnd dlg, const std::vector<StatementLabel>& labels) {
  for (const StatementLabel& l : labels) {
    plat::AddControl(dlg, plat::CtlStatic, -1, l.caption, l.x, l.y, l.width, DialogLineHeight);
    plat::AddControl(dlg, plat::CtlStaticRight, l.valueId, "", l.valueX, l.y, l.valueWidth, DialogLineHeight,
                     plat::CsNoPrefix);
  }
}

void AddButtonGrid(plat::Hwnd dlg, const std::vector<GridButton>& buttons, int W, int E) {
  // Rows are measured up from the bottom edge with gaps of 5: a height of 14 and E of 200 give
  // tops 148, 167 and 186. Column and row index these arrays directly, so they must stay within 1
  // to 4 and 1 to 3.
  const int y[] = {E - 3 * ButtonHeight - 10, E - 2 * ButtonHeight - 5, E - ButtonHeight};
  const int x[] = {15, 15 + ButtonPitch, 15 + 2 * ButtonPitch, W - ButtonPitch};
  for (const GridButton& b : buttons)
    plat::AddControl(dlg, b.id == 2 ? plat::CtlDefButton : plat::CtlButton, b.id, b.caption, x[b.column - 1],
                     y[b.row - 1], ButtonWidth, ButtonHeight);
}

void SaveReconcileHeader(const std::string& foundRecord, const FieldArray& header) {
  std::string now = ReconcileHeaderRecordOf(header);
  // With no record found the texts always differ, so a header is saved even when its fields are
  // empty.
  if (now != foundRecord) SaveLedgerEntry(foundRecord, now);
}

void PostWindowCommand(plat::Hwnd dlg, int command) {
  plat::PostMessage(dlg, plat::WM_COMMAND, plat::MakeWParam(static_cast<unsigned>(command), 0), 0);
}

void SelectListRowScrolled(plat::Hwnd list, int row) {
  plat::ListSetCurSel(list, row);
  // Set after the selection, which may scroll the list itself. Row 5 puts row 3 at the top; rows 0
  // and 1 stop at 0.
  plat::ListSetTopIndex(list, std::max(0, row - 2));
}

int FindAmountInRows(const std::vector<std::string>& rows, const std::string& header) {
  std::vector<std::string> labels = {"", "$&Exact Amount", "$&Minimum", "$Ma&ximum"}, values(4);
  if (RunEntryDialog(labels, values, "Search for Amount", 150) != EntryOk) return FindAmountCancelled;
  // With all three fields empty these bounds stay, and the search takes in rows of any size up to
  // the upper one. An exact amount overrides both bounds.
  double low = 0, high = 1e15;
  if (!values[1].empty()) {
    low = high = LeadingValue(values[1]);
  } else {
    if (!values[2].empty()) low = LeadingValue(values[2]);
    if (!values[3].empty()) high = LeadingValue(values[3]);
  }
  if (low == 0 && high == 0) return FindAmountNothing;
  std::vector<std::string> matches(1);
  std::vector<int> at;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The sign is dropped, so 50 finds a payment of -50 as well as a deposit of 50.
    double amount = std::fabs(GetFieldValue(rows[i], 5));
    // Typed amounts and stored ones agree to the cent, whatever the binary fractions do.
    if (amount < low - 0.0005 || amount > high + 0.0005) continue;
    at.push_back(static_cast<int>(i));
    matches.push_back(ReconcileRowCells(rows[i]) + SegmentSeparator + " " + std::to_string(i + 1));
  }
  if (at.empty()) {
    ShowMessage("No matching entries found", "o", ProductName);
    return FindAmountNothing;
  }
  if (at.size() == 1) return at[0];
  int chosen = PickFromList("Select Entry", header, matches, "80,50R,180,,50R", PickerPlain, 0);
  if (chosen <= 0 || chosen >= static_cast<int>(matches.size())) return FindAmountNothing;
  // The list's first element is an empty placeholder, so choice 1 is the first match, at[0], which
  // holds its index in rows.
  return at[static_cast<size_t>(chosen - 1)];
}
