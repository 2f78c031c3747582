// The workstation password ("/pwd"). Stored as an Argon2id hash string with its random salt
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"); a value of any other form is a readable password
// from an older version, accepted by comparison until the next change stores the hash.
// This is a convenience lock for sensitive actions, not access control: anyone who can edit
// "Data.wsp" can remove it.
#pragma once
#include <cstddef>
#include <string>

// True when a password is set (every check passes without asking otherwise).
bool PasswordIsSet();
// 0 accepted (also when no password is set), 2 wrong, 3 nothing typed while a password is set.
// The same codes as AskPassword gives, so its dialog can hand the typed text straight on.
int CheckPassword(const std::string& typed);
// Stores the hash of the new password in "/pwd"; the empty text removes the password.
// 0 stored, 1 not stored (the hash could not be made or the setting not written; the old
// password stays).
int StorePassword(const std::string& newPassword);

// Tests make hashing cheap; 0, 0 returns to the interactive limits.
void SetPasswordHashCostForTest(unsigned long long opsLimit, size_t memLimit);
