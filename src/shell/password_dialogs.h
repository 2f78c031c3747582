// The workstation password prompt, the ten-year warning before deleting a business record, and
// Change Password (menu command 701). The password is a convenience lock on sensitive actions.
#pragma once

// mode: 0 from the ordinary checks, 1 from Change Password (the check is the same).
// 0 accepted (also when no password is set), 2 wrong password, 3 cancelled or nothing typed.
int AskPassword(int mode);
// The ten-year warning; true when the user chose Yes and passed the password check.
bool ConfirmRecordDelete();
// Menu command 701.
void ChangePassword();
