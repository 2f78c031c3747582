/*
 * Guards sensitive actions with a password check and, for deleting records, a warning that comes
 * first. AskPassword wipes the typed text on each path after the entry dialog, before it returns
 * or shows a message.
 */
#include "ui/password_prompt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/password.h"
#include "core/record.h"
#include "ui/entrydialog.h"

void ForgetTypedSecrets(std::vector<std::string>& values) {
  for (std::string& v : values) {
    std::fill(v.begin(), v.end(), '\0');
    v.clear();
  }
}

int AskPassword(int mode) {
  (void)mode;
  if (!PasswordIsSet()) return 0;
  std::vector<std::string> labels = {"", "*Enter password"};
  std::vector<std::string> values(2);
  int r = RunEntryDialog(labels, values, "Password", 70, "");
  if (r != 1 || values[1].empty()) {
    ForgetTypedSecrets(values);
    return 3;
  }
  int check = CheckPassword(values[1]);
  ForgetTypedSecrets(values);
  if (check == 0) return 0;
  ShowMessage("Incorrect password entered", "O", "Error");
  return 2;
}

bool ConfirmRecordDelete() {
  std::string text = std::string("State law requires that business records be") + FieldSeparator +
                     "maintained for ten years." + FieldSeparator + FieldSeparator + "Delete anyway?";
  // The capital N makes No the default button, and 6 is the id of Yes; any other answer ends here
  // without asking for the password.
  if (ShowMessage(text, "yN", "Warning") != 6) return false;
  return AskPassword(0) == 0;
}
