// The small dialogs of the creditor screens: a charge or credit, "Pay Account Now?" and the
// category of a creditor named in several categories.
#include <vector>

#include "accounts/ledger_creditors.h"
#include "accounts/ledger_entries.h"
#include "accounts/ledger_store.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

// Compared with what ShowMessage returns; an answer not named here is treated as a refusal.
enum { MessageYes = 6, MessageRetry = 4 };
// The ids must stay consecutive and in this order, because the dialog creates its fields as
// DateField + i from the parallel labels and values arrays. With i = 2 it creates 103, the Ref
// field.
enum ChargeControl { DateField = 101, AmountField = 102, RefField = 103, NotesField = 104 };

void FocusAndSelect(plat::Hwnd dlg, int id, bool selectAll) {
  plat::Hwnd field = plat::GetDlgItem(dlg, id);
  plat::SetFocus(field);
  if (selectAll) plat::SetEditSelection(field, 0, static_cast<int>(plat::GetWindowText(field).size()));
}

// A charge of the column with that Ref (blanks and case ignored). Only charges and credits carry
// Refs: the notes of a payment are no Ref.
bool RefTaken(const std::string& ref, const std::string& columnId) {
  // The kind is tested first, since the charge field positions have that meaning only in a charge
  // record. FirstRecord gives an empty string when no record passes, so a non-empty result means
  // the Ref is taken.
  return !FirstRecord(LedgerFileName, [&](const std::string& r) {
            return r[0] == LedgerCreditorChargeKind && GetField(r, ChargeColumn) == columnId &&
                   TextsDiffer(GetField(r, ChargeRef), ref) == 0;
          }).empty();
}

}  // namespace

// Returns 1 when the charge was saved or left unchanged, and 2 when it was cancelled or could not
// be saved. The caller's record is replaced only after a successful save. Mode 3 keeps date and
// amount as they are.
int EditCreditorCharge(std::string& record, int mode, bool isNew) {
  FieldArray f;
  SplitRecord(record, f);
  std::string columnId = f[ChargeColumn];
  std::string category, name, exempt, deleted;
  LookupLedgerColumn(columnId, category, name, exempt, deleted);
  bool fixed = mode == 3;
  // The first field holds the kind byte directly followed by the date. A new charge with nothing
  // but the kind there has size 1 and starts with today's date.
  std::string date = f[ChargeDate].size() > 1 ? f[ChargeDate].substr(1) : TodayYmd();

  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner makes this window modal. EndHandMadeModal must follow on every way out,
  // which is why the loop below ends by setting result and never returns directly.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg =
      plat::CreateDialog("Edit Charge/Credit - " + name + " / " + category, 265, 105, EntryDialogCallback, owner);
  const std::string labels[] = {std::string(fixed ? "!" : "") + "/&Date", std::string(fixed ? "!" : ">") + "$&Amount",
                                "&Ref", "&Notes"};
  const std::string values[] = {date, f[ChargeAmount], f[ChargeRef], f[ChargeNotes]};
  for (int i = 0; i < 4; ++i)
    AddEntryField(dlg, DateField + i, labels[i], values[i], 60, 15 + i * DialogLineHeight, 190);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 260 - 2 * ButtonPitch - 5, 95 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 260 - ButtonPitch - 5, 95 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::ShowDialog(dlg);
  // The cursor starts in the first field that normally needs typing: the date is already filled
  // in, and a fixed charge accepts changes only to Ref and notes.
  plat::SetFocus(plat::GetDlgItem(dlg, fixed ? RefField : AmountField));

  int result = 0;
  std::string saved;
  // Result 0 keeps the dialog open, so each failed check can continue and the user's typed text
  // stays in the controls.
  while (result == 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) {
      result = 2;
    } else if (cmd == 1) {
      // For a fixed charge both values come from the record and not from the controls, so nothing
      // in those controls can alter a settled entry.
      std::string amount = fixed ? f[ChargeAmount] : GetControlTextTrimmed(dlg, AmountField);
      std::string typedDate = fixed ? date : GetControlTextTrimmed(dlg, DateField);
      std::string ref = GetControlTextTrimmed(dlg, RefField), notes = GetControlTextTrimmed(dlg, NotesField);
      if (amount.empty()) {
        int answer = ShowMessage("Zero amount entered. Are you sure?", "yN", "Warning");
        if (answer != MessageYes) {
          FocusAndSelect(dlg, AmountField, false);
          continue;
        }
      }
      // A charge without a date would belong to no statement and to every Creditors Owed.
      if (typedDate.empty() || ParseDate(typedDate) != 0) {
        ShowMessage("Invalid date", "o", "Error");
        FocusAndSelect(dlg, DateField, true);
        continue;
      }
      // An empty Ref is no reference: charges without one are not duplicates of each other.
      if (!ref.empty() && TextsDiffer(ref, f[ChargeRef]) != 0 && RefTaken(ref, columnId)) {
        // The search ran only because the Ref differs from the one the record had; otherwise an
        // edited charge would find itself as the duplicate. Retry returns to the field, any other
        // answer abandons the edit just as Cancel does.
        if (ShowMessage("An Entry with this Ref No. already exists", "rc", "Warning") == MessageRetry) {
          FocusAndSelect(dlg, RefField, false);
          continue;
        }
        result = 2;
        break;
      }
      // Starting from a copy of f carries over the fields the dialog does not show, such as the
      // column and the cleared and processed marks.
      FieldArray now = f;
      now[ChargeDate] = typedDate;
      now[ChargeAmount] = amount;
      now[ChargeRef] = ref;
      now[ChargeNotes] = notes;
      // The typed date replaced the first field together with its kind byte, so the kind has to be
      // put in front again.
      saved = std::string(1, LedgerCreditorChargeKind) + JoinRecord(now);
      result = 1;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (result != 1) return 2;
  // Only an existing charge can skip the write; a new one is saved even if it equals the record
  // passed in.
  if (!isNew && saved == record) return 1;
  if (SaveLedgerEntry(isNew ? "" : record, saved) != LedgerEntrySaved) return 2;
  record = saved;
  return 1;
}

// Leaves kind empty for No, otherwise "b" or, with the cash box ticked, "c". Process hands that
// letter on as the kind of the payment to enter.
void AskPayCreditorNow(std::string& kind) {
  kind.clear();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Creditor Reconcile", 200, 60, EntryDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Pay Account Now?", 15, 15, 120, DialogLineHeight);
  plat::Hwnd yes = plat::AddControl(dlg, plat::CtlDefButton, 1, "&Yes", 200 - ButtonWidth - 10,
                                    60 - 2 * ButtonHeight - 15, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&No", 200 - ButtonWidth - 10, 60 - ButtonHeight - 10, ButtonWidth,
                   ButtonHeight);
  plat::Hwnd cash =
      plat::AddControl(dlg, plat::CtlCheckBox, 111, "Pay by &Cash", 20, 60 - ButtonHeight - 10, 60, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(yes);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 1) kind = plat::GetCheck(cash) ? "c" : "b";
    if (cmd == 1 || cmd == 2) break;
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

// The pairs are "id,category" texts joined by the field separator. The result is the chosen id, or
// empty when the picker is cancelled. A single pair such as "12,Rent" gives "12" without showing a
// picker.
std::string SelectCreditorCategory(const std::string& title, const std::string& pairs) {
  std::vector<std::string> parts;
  SplitOn(pairs, FieldSeparator, parts);
  if (parts.size() == 1) return parts[0].substr(0, parts[0].find(','));
  // Slot 0 stays blank so that the picker's answer, counted from 1, can index items directly.
  std::vector<std::string> items(1);
  for (std::string p : parts) {
    size_t comma = p.find(',');
    // Only the first comma is a divider; later ones belong to the category, so "12,Rent, Hall"
    // keeps "Rent, Hall" whole.
    if (comma != std::string::npos) p[comma] = FieldSeparator;
    items.push_back(p);
  }
  int chosen = PickFromList(title, std::string(1, FieldSeparator) + "CATEGORY", items, ",250", PickerPlain, 0);
  if (chosen <= 0 || chosen >= static_cast<int>(items.size())) return "";
  return GetField(items[static_cast<size_t>(chosen)], 1);
}
