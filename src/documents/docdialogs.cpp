/*
 * Puts up the modal windows in which a document's line records and header values are typed, and
 * hands most results back through the caller's own strings. The quantity and header prompts fill
 * parallel arrays of labels and values for RunEntryDialog, with element 0 left blank; the type and
 * line windows are assembled control by control and destroyed here. A line travels as a record
 * that is split, changed by field index and joined again. Callers must check the result first,
 * since Cancel overwrites a line or a quantity but not the header values.
 */
#include "documents/docdialogs.h"

#include <vector>

#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "documents/doctotals.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/entryfields.h"
#include "ui/metrics.h"

namespace {

// In the order of the captions in SelectLineTypeDialog; reordering one without the other would
// return the wrong type.
const char* const kLineTypes = "plso";

// The rows of the line dialog: label and line field.
struct LineRow {
  const char* label;
  // Index into the split line record: the row's text is read from it and, except for the code,
  // written back to it on OK.
  int field;
};

// Labour keeps the employee ID in LineDescription and the hourly rate in LineUnitPrice, so one
// total formula serves all kinds. An empty or unknown kind gets the part rows. Each list must keep
// a LineUnitPrice row, because EditDocumentLineDialog puts the focus there.
std::vector<LineRow> LineRowsFor(const std::string& kind) {
  if (kind == "l")
    return {{"!^Code", LineCode}, {"&Employee ID", LineDescription}, {"$&Hourly Rate", LineUnitPrice},
            {"#&Quantity", LineQuantity}};
  if (kind == "s" || kind == "o")
    return {{"!^Code", LineCode}, {"&Description", LineDescription}, {"$&Cost", LineUnitPrice},
            {"#&Quantity", LineQuantity}};
  return {{"!^Code", LineCode}, {"&Description", LineDescription}, {"$&Price", LineUnitPrice},
          {"&Unit", LineUnit}, {"#&Quantity", LineQuantity}};
}

}  // namespace

int AskQuantityOrCost(std::string& value, const std::string& kind) {
  bool sublet = kind == "s";
  std::vector<std::string> labels = {"", sublet ? "$Cost" : "#Quantity"};
  std::string title = sublet ? "Sublet Cost" : std::string("Part") + " Quantity";
  std::vector<std::string> values = {"", value};
  for (;;) {
    if (RunEntryDialog(labels, values, title, 150) != 1) {
      value = "x";
      return 2;
    }
    // Only zero is questioned, so a negative entry passes. A result of 4 is Retry, which loops
    // with the typed text still in values; any other answer accepts the zero or empty entry.
    if (!values[1].empty() && GetFieldValue(values[1], 1) != 0) break;
    if (ShowMessage("Zero quantity entered", "or", "Warning") != 4) break;
  }
  value = values[1];
  return 1;
}

std::string SelectLineTypeDialog() {
  // An empty collation table is the sign that the UI metrics are not set up yet; the layout below
  // depends on them.
  if (ProgramCollation.empty()) InitUiMetrics();
  const int width = 175, height = 130;
  plat::Hwnd dlg = plat::CreateDialog(std::string("Select ") + "Part" + " Type", width, height, ChoiceDialogCallback);
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Type ", 15, 10, width - 30, 80);
  const char* captions[4] = {"Global &Part", "&Labour", "&Sublet Work", "&Other Revenue"};
  plat::Hwnd first = 0;
  for (int i = 0; i < 4; ++i) {
    // As wide as the caption: a click beyond it would not reach the button.
    int w = TextWidthInDialogUnits(CaptionWithoutAmpersand(captions[i])) + 16;
    // The group style on the first button makes the four one radio group, so that checking one
    // clears the others.
    plat::Hwnd r = plat::AddControl(dlg, plat::CtlRadio, 101 + i, captions[i], 30, 25 + 15 * i, w,
                                    DialogLineHeight, i == 0 ? static_cast<unsigned>(plat::CsGroup) : 0u);
    if (i == 0) first = r;
  }
  plat::SetCheck(first, 1);
  int by = height - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 15 + ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::SetFocus(first);
  int chosen = plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
  // A result of 3 picks kLineTypes[2], "s"; anything outside 1 to 4 counts as Cancel.
  return chosen >= 1 && chosen <= 4 ? std::string(1, kLineTypes[chosen - 1]) : "";
}

int EditDocumentLineDialog(std::string& line) {
  if (ProgramCollation.empty()) InitUiMetrics();
  FieldArray f;
  SplitRecord(line, f);
  std::string kind = f[LineKind];
  std::vector<LineRow> rows = LineRowsFor(kind);
  bool exemptBox = kind == "p" || kind.empty();

  const int width = 275, fieldX = 60, fieldWidth = 200;
  int rowsBottom = 15 + static_cast<int>(rows.size()) * DialogLineHeight;
  int boxY = rowsBottom + 5;
  // Without the exempt box the buttons move up: they start 10 below the last row instead of 10
  // below the box.
  int buttonY = (exemptBox ? boxY + DialogLineHeight + 10 : rowsBottom + 10);
  int height = buttonY + ButtonHeight + 10;

  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string("Edit ") + "Part" + " in " + "Invoice", width, height,
                                      EntryDialogCallback, owner);
  int priceId = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row i has control id 101 + i, and the read-back after OK relies on the same sum. With at
    // most five rows the ids stay below 111, the exempt box.
    int id = 101 + static_cast<int>(i);
    AddEntryField(dlg, id, rows[i].label, f[rows[i].field], fieldX, 15 + static_cast<int>(i) * DialogLineHeight,
                  fieldWidth);
    if (rows[i].field == LineUnitPrice) priceId = id;
  }
  if (exemptBox) {
    std::string caption = TaxName + " Exempt";
    plat::Hwnd box = plat::AddControl(dlg, plat::CtlCheckBox, 111, caption, fieldX, boxY,
                                      TextWidthInDialogUnits(caption) + 16, DialogLineHeight);
    plat::SetCheck(box, f[LineTaxExempt] == "x" ? 1 : 0);
  }
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", width - 2 * ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", width - ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, priceId));

  int cmd = 0;
  while (cmd != 1 && cmd != 2) WaitDialogCommand(dlg, cmd);
  if (cmd == 1) {
    // The code row is shown but not read back, so a changed code has no effect on the line.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].field != LineCode) f[rows[i].field] = GetControlTextTrimmed(dlg, 101 + static_cast<int>(i));
    if (exemptBox) f[LineTaxExempt] = plat::GetCheck(plat::GetDlgItem(dlg, 111)) ? "x" : "";
    // Worked out from the texts just stored: quantity 3 at 12.50 gives 37.5 before formatting.
    f[LineTotal] = FormatMoney(GetFieldValue(f[LineQuantity], 1) * GetFieldValue(f[LineUnitPrice], 1));
    // Cuts off whatever fields follow the total.
    f.resize(LineTotal + 1);
    line = JoinRecord(f);
  } else {
    line.clear();
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return cmd == 1 ? 1 : 2;
}

int EditDocumentHeaderDialog(std::vector<std::string>& values, const std::string& title, int mode,
                             const DocumentLines* lines, bool noTax) {
  if (values.size() < 7) values.resize(7);
  std::string amountLabel = "$Discou&nt " + CurrencySymbol;
  // Label and header value of each row.
  std::vector<std::pair<std::string, int>> rows;
  rows.push_back({"/&Date", HeaderDate});
  rows.push_back({">De&scription", HeaderDescription});
  if (mode == HeaderWithRego) rows.push_back({"Odo / &Hrs", HeaderOdometer});
  rows.push_back({"&Order #", HeaderOrderNumber});
  if (mode != HeaderTaxAdjustment) {
    rows.push_back({"#Dis&count %", HeaderDiscountPercent});
    rows.push_back({amountLabel, HeaderDiscountAmount});
  }
  // Shifted by one against rows, since RunEntryDialog's arrays start at element 1: rows[0], the
  // date, is typed[1].
  std::vector<std::string> labels(rows.size() + 1), typed(rows.size() + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    labels[i + 1] = rows[i].first;
    typed[i + 1] = values[rows[i].second];
    if (mode == HeaderNewQuote && rows[i].second == HeaderOrderNumber) typed[i + 1] = "ESTIMATE";
  }
  // Looks a value up by its meaning, as its row number varies with the mode. A value without a row
  // reads as empty, so a tax adjustment has a percent of 0 here.
  auto typedValue = [&](int which) -> std::string {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].second == which) return typed[i + 1];
    return "";
  };
  for (;;) {
    if (RunEntryDialog(labels, typed, title, 250) != 1) return 2;
    double percent = GetFieldValue(typedValue(HeaderDiscountPercent), 1);
    if (percent >= 100) {
      ShowMessage("Discount cannot exceed 100%", "", "Warning");
      continue;
    }
    std::string amount = typedValue(HeaderDiscountAmount);
    if (!amount.empty() && amount[0] == '-') amount.erase(0, 1);
    if (lines && mode != HeaderTaxAdjustment && GetFieldValue(amount, 1) > 0) {
      double tax = 0, net = 0, taxFree = 0;
      // The typed percent goes in but the amount goes in as 0, so the limit is the total before
      // this amount is taken off. With net 100 and tax 10, an amount of 110 passes and 110.01 is
      // refused; the 0.001 absorbs floating-point error.
      ComputeDocumentTotals(typedValue(HeaderDate), noTax, *lines, tax, net, taxFree, percent, 0);
      if (GetFieldValue(amount, 1) > net + tax + 0.001) {
        ShowMessage("Discount cannot exceed the document total", "", "Warning");
        continue;
      }
    }
    break;
  }
  // Runs over all six values, so those without a row in this mode are emptied, not kept.
  for (int k = HeaderDate; k <= HeaderDiscountAmount; ++k) values[k] = typedValue(k);
  if (GetFieldValue(values[HeaderDiscountPercent], 1) == 0) values[HeaderDiscountPercent].clear();
  if (!values[HeaderDiscountAmount].empty() && values[HeaderDiscountAmount][0] == '-')
    values[HeaderDiscountAmount].erase(0, 1);
  return 1;
}
