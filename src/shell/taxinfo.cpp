/*
 * Keeps the tax labels, the currency and the dated rate history in the settings and edits them in
 * one dialog. EditTaxInformation fills its controls from LoadTaxInfoFields and on OK gives the
 * typed texts to SaveTaxInfoFields, which checks and stores them in turn and stops at the first
 * failed check. The dialog stays open until a save succeeds or the user cancels. A save also
 * changes BusinessIdCaption, TaxName and CurrencySymbol, so the process-wide labels and the "abn"
 * setting stay in step.
 */
#include "shell/taxinfo.h"

#include <algorithm>
#include <vector>

#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

const char* const kCurrencyChoices[3] = {"$ Dollar", "\xa3 Pound", "\x80 Euro"};

namespace {

// Blank entries are dropped, so stray separators neither count as a rate nor come back when the
// history is written again.
std::vector<std::string> HistoryEntries(const std::string& gst) {
  std::vector<std::string> out;
  SplitOn(gst, FieldSeparator, out);
  std::erase(out, "");
  return out;
}

// With nothing stored the history is one entry, a rate of 10 from 20000701. The first save then
// writes it out beside the new entry, provided the new date is later.
std::string TaxHistory() {
  std::string gst = ReadSetting("gst");
  return gst.empty() ? "20000701,10" : gst;
}

std::string NoLeadingZero(const std::string& two) {
  return two.size() == 2 && two[0] == '0' ? two.substr(1) : two;
}

}  // namespace

TaxInfoFields LoadTaxInfoFields() {
  TaxInfoFields f;
  std::string fyr = ReadSetting("fyr");
  if (fyr.size() != 4) fyr = "0630";
  // The stored value is month then day: "0630" becomes "30/6", the order the user types.
  f.yearEnd = NoLeadingZero(fyr.substr(2, 2)) + "/" + NoLeadingZero(fyr.substr(0, 2));
  std::string abn = ReadSetting("abn");
  f.businessId = GetField(abn, 1);
  f.taxName = GetField(abn, 2);
  std::vector<std::string> entries = HistoryEntries(TaxHistory());
  if (!entries.empty()) {
    // Entries start with yyyymmdd, so the greatest text is the latest date.
    const std::string& latest = *std::max_element(entries.begin(), entries.end());
    size_t comma = latest.find(',');
    f.effective = latest.substr(0, comma);
    f.rate = comma == std::string::npos ? "" : latest.substr(comma + 1);
  }
  f.currency = CurrencySymbol;
  // The symbol is widened to the whole choice text, "$" to "$ Dollar", because FillCurrencyList
  // compares whole texts. Another symbol stays as it is.
  for (const char* choice : kCurrencyChoices)
    if (!CurrencySymbol.empty() && choice[0] == CurrencySymbol[0]) f.currency = choice;
  return f;
}

int SaveTaxInfoFields(const TaxInfoFields& in) {
  std::string yearEnd = TrimBlanks(in.yearEnd);
  if (yearEnd.empty()) {
    ShowMessage("Missing Year End", "O", "Error");
    return TaxInfoMissingYearEnd;
  }
  // Tested as a day of 1999, so that 29/2 is refused.
  std::string date = yearEnd + "/1999";
  if (ParseDate(date) != 0) {
    ShowMessage("Invalidate date for Fiscal Year End", "O", "Error");
    return TaxInfoBadYearEnd;
  }
  // ParseDate has rewritten the text as yyyymmdd: "30/6/1999" is now "19990630", and its last four
  // digits are the stored month and day.
  WriteSetting("fyr", date.substr(4, 4));

  std::string id = TrimBlanks(in.businessId), name = TrimBlanks(in.taxName), currency = TrimBlanks(in.currency);
  BusinessIdCaption = id.empty() ? "ABN" : id;
  TaxName = name.empty() ? "GST" : name;
  // Undoes the widening of LoadTaxInfoFields: "$ Dollar" is stored as "$".
  if (currency.find_first_of("$\xa3\x80") != std::string::npos) currency = currency.substr(0, 1);
  currency = TrimBlanks(currency);
  CurrencySymbol = currency.empty() ? "$" : currency;
  WriteSetting("abn", BusinessIdCaption + FieldSeparator + TaxName + FieldSeparator + CurrencySymbol);

  // The year end and the labels are stored by now; a bad date here, or Cancel afterwards, does not
  // take them back.
  std::string effective = TrimBlanks(in.effective);
  if (ParseDate(effective) != 0) {
    ShowMessage("Invalidate date for Tax Rate", "O", "Error");
    return TaxInfoBadEffectiveDate;
  }
  std::string history;
  for (const std::string& e : HistoryEntries(TaxHistory())) {
    // Whole entries are compared with the bare date. For 20000701 the entry "20000701,10" is the
    // longer text with the same start, hence not less, and is dropped like the later ones.
    if (!(e < effective)) continue;  // the same date or later: replaced by the new entry
    history += e;
    history += FieldSeparator;
  }
  history += effective + "," + TrimBlanks(in.rate);
  WriteSetting("gst", history);
  return TaxInfoSaved;
}

namespace {

enum { kYearEndId = 101, kBusinessIdId, kTaxNameId, kRateId, kEffectiveId, kCurrencyId };

// The currency the drop-down shows, and what it may hold: the three choices and, when it is
// none of them, the symbol in use now (so that OK keeps it). Nothing else can be typed there.
void FillCurrencyList(plat::Hwnd combo, const std::string& current) {
  int selected = -1;
  for (int i = 0; i < 3; ++i) {
    plat::ComboAddItem(combo, kCurrencyChoices[i]);
    if (current == kCurrencyChoices[i]) selected = i;
  }
  if (selected < 0 && !current.empty()) selected = plat::ComboAddItem(combo, current);
  plat::ComboSetCurSel(combo, selected < 0 ? 0 : selected);
}

}  // namespace

void EditTaxInformation() {
  TaxInfoFields f = LoadTaxInfoFields();
  const int width = 180, height = 145;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Tax Information / Currency", width, height, EntryDialogCallback, owner);
  AddEntryField(dlg, kYearEndId, "&Fiscal Year End (d/m)", f.yearEnd, 90, 15, 80);
  AddEntryField(dlg, kBusinessIdId, "&Business ID Name", f.businessId, 90, 30, 80);
  AddEntryField(dlg, kTaxNameId, "^Tax &Name", f.taxName, 90, 45, 80);
  AddEntryField(dlg, kRateId, "#Tax &Rate", f.rate, 90, 60, 80);
  AddEntryField(dlg, kEffectiveId, "/&Effective from", f.effective, 90, 75, 80);
  int labelWidth = TextWidthInDialogUnits("Currency") + 4;
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "&Currency", 90 - labelWidth - 5, 97, labelWidth, DialogLineHeight);
  plat::Hwnd combo = plat::AddControl(dlg, plat::CtlComboList, kCurrencyId, "", 90, 95, 80, DialogLineHeight);
  plat::ComboSetDropHeight(combo, 60);
  FillCurrencyList(combo, f.currency);
  int buttonY = height - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", width - 2 * ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", width - ButtonPitch - 10, buttonY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, kYearEndId));

  for (;;) {
    int cmd = 0;
    // The callback also reports field ids, focus changes and edits; only 1 (OK) and 2 (Cancel)
    // count here.
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd != 1) continue;
    TaxInfoFields typed;
    typed.yearEnd = GetControlTextTrimmed(dlg, kYearEndId);
    typed.businessId = GetControlTextTrimmed(dlg, kBusinessIdId);
    typed.taxName = GetControlTextTrimmed(dlg, kTaxNameId);
    typed.rate = GetControlTextTrimmed(dlg, kRateId);
    typed.effective = GetControlTextTrimmed(dlg, kEffectiveId);
    // No selection gives an empty text, which the save turns into "$".
    int sel = plat::ComboGetCurSel(combo);
    typed.currency = sel < 0 ? "" : plat::ComboItemText(combo, sel);
    int r = SaveTaxInfoFields(typed);
    if (r == TaxInfoSaved) break;
    if (r == TaxInfoBadYearEnd) plat::SetFocus(plat::GetDlgItem(dlg, kYearEndId));
    if (r == TaxInfoBadEffectiveDate) plat::SetFocus(plat::GetDlgItem(dlg, kEffectiveId));
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}
