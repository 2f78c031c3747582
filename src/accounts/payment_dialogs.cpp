// The full payment dialog, the payment picker and the menu commands around them.
#include "accounts/payment_dialogs.h"

#include "clients/envelopes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "accounts/payment_receipts.h"
#include "accounts/payments_store.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/clienthooks.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/password_prompt.h"
#include "ui/picklist_dialog.h"

namespace {

enum { MessageYes = 6, MessageRetry = 4 };
enum {
  ClientField = 101,
  DateField = 102,
  MethodField = 103,
  FirstAmountField = 104,  // 120 days; then 90, 60, 30 days, current
  NotesField = 109,
  OutstandingTotal = 111,
  FirstOutstanding = 112,
  BankBox = 120,
  ReceiptBox = 121,
  DeleteButton = 131
};

std::string EnvelopeWord(int count) { return LabelOrEnvelopeWord(count); }
void PrintClientEnvelopes(const std::string& clientFiles) { PrintEnvelopes(clientFiles); }

// The outstanding figure beside an amount field: two blanks in front for every character the
// amount is shorter than the wider of the total and 10 characters, so the column lines up.
std::string OutstandingText(const std::string& amount, size_t width) {
  if (amount.empty()) return "";
  size_t pad = amount.size() < width ? 2 * (width - amount.size()) : 0;
  return std::string(pad, ' ') + CurrencySymbol + " " + amount;
}

void SelectWholeText(plat::Hwnd dlg, int id) {
  plat::Hwnd field = plat::GetDlgItem(dlg, id);
  plat::SetFocus(field);
  plat::SetEditSelection(field, 0, static_cast<int>(plat::GetWindowText(field).size()));
}

enum class PaymentOutcome { Waiting, Saved, Deleted, Cancelled };

struct PaymentForm {
  std::string clientFile, old;
  bool isNew = true, reconciled = false;
  std::string aged;  // the aged balance as of today (new payments)
};

// The older-period test of a new payment: the first period (oldest first) before the first one
// with an amount whose outstanding amount is not empty; 0 when there is none.
int OlderPeriodOutstanding(const FieldArray& f, const std::string& aged) {
  for (int p = PayAged120; p <= PayCurrent; ++p) {
    if (!f[p].empty()) return 0;
    // The aged balance holds the total first, then the periods in the payment's order.
    if (!TrimBlanks(GetField(aged, p - 1)).empty()) {
      for (int later = p + 1; later <= PayCurrent; ++later)
        if (!f[later].empty()) return p;
      return 0;
    }
  }
  return 0;
}

enum class SaveOutcome { Stored, NotStored, LedgerRefused };

// Stores the edited payment and brings its deposit along.
// The client file is written first and the old deposit changed only after it, so a failed write
// leaves both as they were; a new deposit is drawn and posted before (its number must be in the
// ledger before any other workstation can draw), and taken back when the payment is not stored.
SaveOutcome SavePayment(const PaymentForm& form, FieldArray& f, bool bank) {
  const std::string& old = form.old;
  std::string oldNumber = GetField(old, PayDepositNumber);
  bool oldBanked = !form.isNew && IsDepositNumber(oldNumber);
  if (form.reconciled) bank = true;  // its deposit cannot go
  f.resize(PayDepositNumber + 1);
  if (bank && oldBanked) {
    f[PayDepositNumber] = oldNumber;
  } else {
    f[PayDepositNumber] = "";
  }
  std::string record = JoinRecord(f);
  if (!form.isNew && record == old && !(bank && !oldBanked)) return SaveOutcome::Stored;  // nothing changed
  bool freshDeposit = bank && !oldBanked;
  // The user has been told why; what was typed stays in the dialog.
  if (freshDeposit && PostNewLedgerDeposit(record) != 0) return SaveOutcome::LedgerRefused;
  int stored = StorePaymentRecord(form.clientFile, form.isNew ? "" : old, record);
  if (stored != PaymentStored) {
    if (freshDeposit) RemoveLedgerDeposit(record);
    return SaveOutcome::NotStored;
  }
  if (bank && oldBanked)
    ReplaceLedgerDeposit(old, record);
  else if (oldBanked)
    RemoveLedgerDeposit(old);
  SplitRecord(record, f);
  f.resize(PayDepositNumber + 1);
  return SaveOutcome::Stored;
}

}  // namespace

void EditPayment(const std::string& clientFile, const std::string& payment, bool& receipt) {
  PaymentForm form;
  form.clientFile = clientFile;
  form.old = payment;
  form.isNew = payment.empty();
  if (!form.isNew && AskPassword(0) != 0) return;
  std::string number = GetField(payment, PayDepositNumber);
  form.reconciled = !form.isNew && IsDepositNumber(number) && IsDepositReconciled(number);
  if (form.reconciled) ShowMessage("This Payment has been reconciled and the amounts cannot be edited", "o", "Warning");

  std::string name = ClientDisplayName(ReadClientRecord(clientFile));
  int width = form.isNew ? 293 : 240, height = form.isNew ? 175 : 190;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(std::string(form.isNew ? "New" : "Edit") + " " + "Payment", width, height,
                                      EntryDialogCallback, owner);
  const char* labels[] = {"!Client", "/&Date", "&Method", "$&120 days", "$&90 days", "$&60 days", "$&30 days",
                          "$&Current", "&Notes"};
  for (int r = 1; r <= 9; ++r) {
    std::string value = r == 1 ? name : GetField(payment, r - 1);
    if (r == 2 && form.isNew) value = TodayYmd();
    std::string label = labels[r - 1];
    if (form.reconciled && r >= 4 && r <= 8) label = "!" + label;
    AddEntryField(dlg, 100 + r, label, value, 60, 10 + (r - 1) * DialogLineHeight, 165);
  }
  plat::Hwnd bankBox =
      plat::AddControl(dlg, plat::CtlCheckBox, BankBox, "Deposit in &Bank", 20, 10 + 10 * DialogLineHeight, 70, 12);
  plat::SetCheck(bankBox, number.empty() ? 0 : 1);
  if (form.reconciled) plat::EnableWindow(bankBox, false);
  plat::Hwnd receiptBox = plat::AddControl(dlg, plat::CtlCheckBox, ReceiptBox, "&Print Receipt", 20,
                                           static_cast<int>(std::lround(11.5 * DialogLineHeight + 10)), 60, 12);
  plat::SetCheck(receiptBox, ReadSetting("/rec") == "x" ? 1 : 0);
  int right = width - 10, buttonY = height - ButtonHeight - 10;
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", right - 2 * ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  plat::Hwnd cancel =
      plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", right - ButtonPitch, buttonY, ButtonWidth, ButtonHeight);
  if (!form.isNew)
    plat::AddControl(dlg, plat::CtlButton, DeleteButton, std::string("Delete ") + "Payment", right - ButtonPitch,
                     height - 2 * ButtonHeight - 15, ButtonWidth, ButtonHeight);
  if (form.isNew) {
    form.aged = ClientAgedBalance(clientFile, "");
    // The heading stands on the line above the first outstanding amount: at 35 it lies one unit
    // into that field at the usual line height, and hides behind it at a smaller one.
    plat::AddControl(dlg, plat::CtlStatic, -1, "Outstanding", 233, std::min(35, 10 + 2 * DialogLineHeight), 50,
                     DialogLineHeight);
    std::string total = GetField(form.aged, 1);
    size_t w = std::max<size_t>(total.size(), 10);
    for (int k = 0; k < 5; ++k)
      AddEntryField(dlg, FirstOutstanding + k, "!", OutstandingText(GetField(form.aged, k + 2), w), 228,
                    10 + (3 + k) * DialogLineHeight, 50);
    AddEntryField(dlg, OutstandingTotal, "!", OutstandingText(total, w), 228, 10 + 8 * DialogLineHeight, 50);
  }
  plat::ShowDialog(dlg);
  plat::SetFocus(form.isNew ? plat::GetDlgItem(dlg, MethodField) : cancel);

  PaymentOutcome outcome = PaymentOutcome::Waiting;
  bool stored = false, printReceipt = false;
  FieldArray f;
  while (outcome == PaymentOutcome::Waiting) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (cmd == 2) {
      outcome = PaymentOutcome::Cancelled;
    } else if (cmd == DeleteButton && !form.isNew) {
      if (form.reconciled) {
        // Its deposit is part of a reconciled bank statement: deleting it would change that history.
        ShowMessage("This Payment has been reconciled and cannot be deleted", "o", "Warning");
        plat::SetFocus(plat::GetDlgItem(dlg, DeleteButton));
        continue;
      }
      if (!ConfirmRecordDelete()) {
        plat::SetFocus(plat::GetDlgItem(dlg, DeleteButton));
        continue;
      }
      outcome = PaymentOutcome::Deleted;
    } else if (cmd == 1) {
      f.assign(PayDepositNumber + 1, "");
      for (int k = PayDate; k <= PayNotes; ++k) f[k] = GetControlTextTrimmed(dlg, DateField + k - 1);
      if (form.reconciled)
        for (int k = PayAged120; k <= PayCurrent; ++k) f[k] = GetField(payment, k);
      if (f[PayDate].empty()) {
        f[PayDate] = TodayYmd();
      } else if (ParseDate(f[PayDate]) != DateOk) {
        ShowMessage("Invalid date entered", "o", "Error");
        SelectWholeText(dlg, DateField);
        continue;
      }
      bool anyAmount = false;
      for (int k = PayAged120; k <= PayCurrent; ++k)
        if (!f[k].empty()) anyAmount = true;
      if (!anyAmount) {
        if (ShowMessage(std::string("No ") + "Payment" + "s entered", "rc", "Warning") == MessageRetry) {
          plat::SetFocus(plat::GetDlgItem(dlg, FirstAmountField));
          continue;
        }
        outcome = PaymentOutcome::Cancelled;
        continue;
      }
      if (form.isNew) {
        int older = OlderPeriodOutstanding(f, form.aged);
        if (older != 0) {
          std::string text = std::string("This client has amounts outstanding in periods older than the") +
                             FieldSeparator + "period for which this payment is entered." + FieldSeparator +
                             FieldSeparator + "Do you wish to ignore the older outstanding amount and" +
                             FieldSeparator + "take the payment against the period entered?";
          if (ShowMessage(text, "yn", "Warning") != MessageYes) {
            plat::SetFocus(plat::GetDlgItem(dlg, FirstAmountField + older - PayAged120));
            continue;
          }
        }
      }
      SaveOutcome saved = SavePayment(form, f, plat::GetCheck(bankBox) == 1);
      if (saved == SaveOutcome::LedgerRefused) continue;
      stored = saved == SaveOutcome::Stored;
      printReceipt = plat::GetCheck(receiptBox) == 1;
      outcome = PaymentOutcome::Saved;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);

  if (outcome == PaymentOutcome::Cancelled) {
    receipt = false;
  } else if (outcome == PaymentOutcome::Deleted) {
    if (StorePaymentRecord(clientFile, payment, "") == PaymentStored) {
      if (IsDepositNumber(number)) RemoveLedgerDeposit(payment);
      ShowMessage(std::string("Payment") + " deleted", "o", "");
    }
  } else if (outcome == PaymentOutcome::Saved && stored) {
    receipt = printReceipt;
    if (printReceipt) PrintPaymentReceipts(clientFile, JoinRecord(f));
    WriteSetting("/rec", printReceipt ? "x" : "");
  }
}

void SelectPaymentRecord(const std::string& clientFile, std::string& record, int kind) {
  const std::string S(1, FieldSeparator);
  std::vector<std::string> rows;
  ForEachClientRecord(clientFile, [&](const std::string& r) {
    if (r[0] != PaymentKind) return;
    std::string body = r.substr(1);
    double total = PaymentTotal(body);
    if (kind == 0 ? !(total > 0) : !(total < 0)) return;
    rows.push_back("/" + GetField(body, PayDate) + S + GetField(body, PayMethod) + S + FormatMoney(total) + S +
                   GetField(body, PayNotes) + SegmentSeparator + body);
  });
  if (rows.empty()) {
    ShowMessage(std::string("There are no ") + (kind == 0 ? "Payments" : "Reverse Credits"), "", "");
    return;
  }
  SortRowsCollated(rows, true);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  int chosen = PickFromList("Select Payment", "Date" + S + "Method" + S + "Total" + S + "Notes", items,
                            "65C,120R,50R,200", PickerPlain, 0);
  if (chosen <= 0) return;
  record = items[chosen].substr(items[chosen].find(SegmentSeparator) + 1);
}

void NewPayments() {
  std::string list;
  int count = 0;
  for (;;) {
    std::string files, keys;
    int r = FindRecord("n", files, keys, "Select Client for New Payment", 0, 0);
    if (files.empty()) {
      if (r == 120) continue;  // the Add button's client editor was left without a client
      break;
    }
    bool receipt = false;
    EditPayment(files, "", receipt);
    if (receipt) {
      list += files + FieldSeparator;
      ++count;
    }
  }
  if (count > 0 && ShowMessage("Print " + EnvelopeWord(count) + "?", "yn", "") == MessageYes)
    PrintClientEnvelopes(list);
}

void LoadPaymentOrReverseCredit(int kind) {
  std::string files, keys;
  FindRecord("n", files, keys, kind == 0 ? "Payment" : "Reverse Credit", 0, 0);
  if (files.empty()) return;
  std::string record;
  SelectPaymentRecord(files, record, kind);
  if (record.empty()) return;
  if (kind != 0) {
    EditReverseCredit(files, record);
    return;
  }
  bool receipt = false;
  EditPayment(files, record, receipt);
  if (receipt && ShowMessage("Print " + EnvelopeWord(1) + "?", "yn", "") == MessageYes)
    PrintClientEnvelopes(files + FieldSeparator);
}
