// The workstation password prompt and the ten-year warning before deleting a business record.
// The password is a convenience lock on sensitive actions; every feature folder asks it here.
#pragma once
#include <string>
#include <vector>

// mode: 0 from the ordinary checks, 1 from Change Password (the check is the same).
// 0 accepted (also when no password is set), 2 wrong password, 3 cancelled or nothing typed.
int AskPassword(int mode);
// The ten-year warning; true when the user chose Yes and passed the password check.
bool ConfirmRecordDelete();
// Typed secrets do not stay in memory longer than the dialog: overwritten, then emptied.
void ForgetTypedSecrets(std::vector<std::string>& values);
