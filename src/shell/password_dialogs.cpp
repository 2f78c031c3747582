/*
 * Once AskPassword returns 0, takes a new password twice, repeating until the entries match or the
 * user gives up, then stores it and reports the outcome.
 */
#include "shell/password_dialogs.h"

#include <string>
#include <vector>

#include "core/message.h"
#include "core/password.h"
#include "core/version.h"
#include "ui/entrydialog.h"

void ChangePassword() {
  if (AskPassword(1) != 0) return;
  std::vector<std::string> labels = {"", "*New Password", "*Confirm Password"};
  for (;;) {
    std::vector<std::string> values(3);
    if (RunEntryDialog(labels, values, "Password", 70, "") != 1) {
      ForgetTypedSecrets(values);
      return;
    }
    if (values[1] == values[2]) {
      // Two empty entries also match and count as removing the password; this is noted before
      // ForgetTypedSecrets gets the values.
      bool removed = values[1].empty();
      int stored = StorePassword(values[1]);
      ForgetTypedSecrets(values);
      if (stored != 0) {
        // Saying "changed" here would leave the user believing in a password that is not there.
        ShowMessage("Password not changed", "O", "Error");
        return;
      }
      ShowMessage(removed ? "No password set" : "Password changed", "O", ProductName);
      return;
    }
    ForgetTypedSecrets(values);
    // 4 is the Retry answer: the next round starts with empty fields.
    if (ShowMessage("Passwords do not match", "rc", "Error") != 4) return;
  }
}
