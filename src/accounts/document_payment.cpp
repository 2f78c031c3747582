// The short payment dialog after an invoice is finalised, with the vehicle's next service.
#include <cmath>
#include <string>

#include "accounts/payment_dialogs.h"
#include "accounts/payment_receipts.h"
#include "accounts/payments_store.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "clients/remindereditor.h"
#include "clients/reminderlist.h"
#include "clients/reminders.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace {

enum { MessageYes = 6 };
enum {
  AmountField = 101,
  MethodField = 102,
  NotesField = 103,
  EnvelopeButton = 104,
  ReceiptBox = 111,
  BankBox = 112,
  ReminderDate = 191,
  ReminderDescription = 192,
  OptionsButton = 193
};

// Takes the payment of the dialog: stored (and banked, and its receipt printed) when Amount holds
// an amount. A Method or Notes alone is no payment: it could be found by neither picker.
void TakePayment(plat::Hwnd dlg, const std::string& clientFile) {
  std::string amount = GetControlTextTrimmed(dlg, AmountField);
  if (std::abs(GetFieldValue(amount, 1)) < 0.005) return;
  FieldArray f = {"", TodayYmd(), GetControlTextTrimmed(dlg, MethodField), "", "", "", "", amount,
                  GetControlTextTrimmed(dlg, NotesField)};
  std::string record = JoinRecord(f);
  bool bank = plat::GetCheck(plat::GetDlgItem(dlg, BankBox)) == 1;
  // The deposit goes in first, under a number drawn inside the ledger's rewrite; it is taken back
  // when the payment is not stored.
  if (bank && PostNewLedgerDeposit(record) != 0) return;
  if (StorePaymentRecord(clientFile, "", record) != PaymentStored) {
    if (bank) RemoveLedgerDeposit(record);
    return;
  }
  if (plat::GetCheck(plat::GetDlgItem(dlg, ReceiptBox)) == 1) PrintPaymentReceipts(clientFile, record);
}

void SelectWholeText(plat::Hwnd dlg, int id) {
  plat::Hwnd field = plat::GetDlgItem(dlg, id);
  plat::SetFocus(field);
  plat::SetEditSelection(field, 0, static_cast<int>(plat::GetWindowText(field).size()));
}

}  // namespace

void DocumentPaymentDialog(const std::string& clientFile, const std::string& rego) {
  std::string name = ClientDisplayName(ReadClientRecord(clientFile));
  std::string total = GetField(ClientAgedBalance(clientFile, ""), 1);
  int height = rego.empty() ? 145 : 225;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(name, 220, height, EntryDialogCallback, owner);
  const std::string today = TodayYmd();
  std::string todayShown = today;  // FormatDate rewrites its argument
  plat::AddControl(dlg, plat::CtlStatic, -1,
                   "Outstanding Balance as of " + FormatDate(todayShown, 5) + " :  " + CurrencySymbol + " " + total, 10, 12,
                   200, DialogLineHeight);
  AddEntryField(dlg, AmountField, "$&Amount", "", 60, 30, 145);
  AddEntryField(dlg, MethodField, "&Method", "", 60, 30 + DialogLineHeight, 145);
  AddEntryField(dlg, NotesField, "&Notes", "", 60, 30 + 2 * DialogLineHeight, 145);
  plat::SetCheck(plat::AddControl(dlg, plat::CtlCheckBox, ReceiptBox, "&Print Receipt", 20, 77, 70, 12), 1);
  plat::AddControl(dlg, plat::CtlCheckBox, BankBox, "Deposit in &Bank", 20, 95, 70, 12);
  plat::AddControl(dlg, plat::CtlButton, EnvelopeButton, "Print &Envelope", 135, 90, ButtonWidth, ButtonHeight);
  if (!rego.empty()) {
    plat::AddControl(dlg, plat::CtlFrame, -1, "", 10, 120, 195, 1);
    plat::AddControl(dlg, plat::CtlStatic, -1, "Next Service for Vehicle " + rego, 10, 137, 200, DialogLineHeight,
                     plat::CsNoPrefix);
    AddEntryField(dlg, ReminderDate, "/&Date", "", 60, 155, 104);
    // One line high, as in the reminder editor: a full button height would run under the
    // description row below and hide its caption.
    plat::AddControl(dlg, plat::CtlButton, OptionsButton, "&Options", 165, 155, 40, DialogLineHeight);
    AddEntryField(dlg, ReminderDescription, "De&scription", "", 60, 155 + DialogLineHeight, 145);
  }
  int buttonY = height - ButtonHeight - 10;
  plat::Hwnd ok =
      plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 210 - 2 * ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 210 - ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, AmountField));

  bool paymentTaken = false;
  std::string reminder;
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) break;
    if (cmd == OptionsButton && !rego.empty()) {
      NextServiceOptions(dlg, clientFile, rego);
      plat::SetFocus(ok);
    } else if (cmd == EnvelopeButton) {
      FeatureNotAvailableYet();
      plat::SetFocus(ok);
    } else if (cmd == 1) {
      // Once taken, a second OK (after a refused reminder date) must not store or bank it again.
      if (!paymentTaken) TakePayment(dlg, clientFile);
      paymentTaken = true;
      if (rego.empty()) break;
      std::string date = GetControlTextTrimmed(dlg, ReminderDate);
      if (date.empty()) break;
      if (ParseDate(date) != DateOk) {
        ShowMessage("Invalid Date", "o", "Error");
        SelectWholeText(dlg, ReminderDate);
        continue;
      }
      if (date < today && ShowMessage("Entered date has already passed. Save anyway?", "yn", "Warning") != MessageYes) {
        SelectWholeText(dlg, ReminderDate);
        continue;
      }
      reminder = date + FieldSeparator + rego + FieldSeparator + GetControlTextTrimmed(dlg, ReminderDescription);
      break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (!reminder.empty() && SaveReminder(clientFile, "", reminder) == 0) ShowVehicleReminders(VehicleAfterPayment, clientFile, rego, "");
}
