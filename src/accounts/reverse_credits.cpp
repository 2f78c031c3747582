// The reverse-credit dialog: a credit given back to a client, stored as a payment record whose
// one amount (the current period) is negative. Never banked.
#include <string>
#include <vector>

#include "accounts/payment_dialogs.h"
#include "accounts/payments_store.h"
#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/password_prompt.h"

namespace {

enum { MessageRetry = 4 };

// Strips minus signs from both ends, leaving any in the middle: "-50.00-" gives "50.00", and a
// text of nothing but minus signs gives an empty one.
std::string WithoutMinusSigns(const std::string& amount) {
  size_t b = amount.find_first_not_of('-');
  if (b == std::string::npos) return "";
  size_t e = amount.find_last_not_of('-');
  return amount.substr(b, e - b + 1);
}

}  // namespace

void EditReverseCredit(const std::string& clientFile, const std::string& reverseCredit) {
  bool isNew = reverseCredit.empty();
  if (!isNew && AskPassword(0) != 0) return;
  std::string number = GetField(reverseCredit, PayDepositNumber);
  bool reconciled = !isNew && IsDepositNumber(number) && IsDepositReconciled(number);
  if (reconciled)
    ShowMessage("This Reverse Credit has been reconciled and the amount cannot be edited", "o", "Warning");
  std::string file = clientFile;
  if (file.empty()) {
    std::string keys;
    FindRecord("n", file, keys, std::string("Select Client for ") + "Reverse Credit", 0, 0);
    if (file.empty()) return;
  }
  // Labels and values run in parallel from element 1, with element 0 a placeholder. For a
  // reconciled credit the amount's label gains the "!" that locks the field.
  std::vector<std::string> labels = {"", "!Client", "/&Date", reconciled ? ">!$&Amount" : ">$&Amount", "&Notes"};
  std::vector<std::string> values = {
      "", ClientDisplayName(ReadClientRecord(file)), isNew ? TodayYmd() : GetField(reverseCredit, PayDate),
      WithoutMinusSigns(GetField(reverseCredit, PayCurrent)),
      isNew ? std::string("Reverse Credit") : GetField(reverseCredit, PayNotes)};
  for (;;) {
    // The dialog writes what was typed back into values, so going round the loop after Retry shows
    // the user's own entries again.
    int r = RunEntryDialog(labels, values, "Reverse Credit", 250, isNew ? "" : "Delete");
    if (r == 2) return;
    if (r == -1) {
      // Declining the confirmation also ends the dialog, with the record left as it was.
      if (ConfirmRecordDelete()) StorePaymentRecord(file, reverseCredit, "");
      return;
    }
    std::string amount = WithoutMinusSigns(values[3]);
    // An empty amount counts as zero here and is refused like a typed 0.
    if (GetFieldValue(amount, 1) == 0) {
      if (ShowMessage("You must enter an amount", "rc", "Error") != MessageRetry) return;
      continue;
    }
    std::string date = values[2].empty() ? TodayYmd() : values[2];
    // Whatever sign was typed, a reverse credit adds to the balance.
    FieldArray f = {"", date, "", "", "", "", "", "-" + amount, values[4]};
    StorePaymentRecord(file, isNew ? "" : reverseCredit, JoinRecord(f));
    return;
  }
}
