#include "shell/password_dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/password.h"
#include "core/record.h"
#include "ui/entrydialog.h"

namespace {

// Typed secrets do not stay in memory longer than the dialog.
void Forget(std::vector<std::string>& values) {
  for (std::string& v : values) {
    std::fill(v.begin(), v.end(), '\0');
    v.clear();
  }
}

}  // namespace

int AskPassword(int mode) {
  (void)mode;
  if (!PasswordIsSet()) return 0;
  std::vector<std::string> labels = {"", "*Enter password"};
  std::vector<std::string> values(2);
  int r = RunEntryDialog(labels, values, "Password", 70, "");
  if (r != 1 || values[1].empty()) {
    Forget(values);
    return 3;
  }
  int check = CheckPassword(values[1]);
  Forget(values);
  if (check == 0) return 0;
  ShowMessage("Incorrect password entered", "O", "Error");
  return 2;
}

bool ConfirmRecordDelete() {
  std::string text = std::string("State law requires that business records be") + FieldSeparator +
                     "maintained for ten years." + FieldSeparator + FieldSeparator + "Delete anyway?";
  if (ShowMessage(text, "yN", "Warning") != 6) return false;
  return AskPassword(0) == 0;
}

void ChangePassword() {
  if (AskPassword(1) != 0) return;
  std::vector<std::string> labels = {"", "*New Password", "*Confirm Password"};
  for (;;) {
    std::vector<std::string> values(3);
    if (RunEntryDialog(labels, values, "Password", 70, "") != 1) {
      Forget(values);
      return;
    }
    if (values[1] == values[2]) {
      bool removed = values[1].empty();
      int stored = StorePassword(values[1]);
      Forget(values);
      if (stored != 0) {
        // Saying "changed" here would leave the user believing in a password that is not there.
        ShowMessage("Password not changed", "O", "Error");
        return;
      }
      ShowMessage(removed ? "No password set" : "Password changed", "O", "Brenvale");
      return;
    }
    Forget(values);
    if (ShowMessage("Passwords do not match", "rc", "Error") != 4) return;
  }
}
