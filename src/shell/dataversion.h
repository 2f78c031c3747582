// The data version check at every start and the first-run set-up of a new data directory.
#pragma once
#include <string>

// Compares two version texts as numbers, part by part ("10.0" is newer than "3.45", "3.5"
// newer than "3.45" as the stored versions have always meant): <0, 0 or >0.
int CompareVersions(const std::string& a, const std::string& b);
// At every start: the first run of a new directory, the conversions and index rebuild of an
// older one, the warning for a newer one; then "/ver" is this version.
void CheckDataVersion();
// The dialog "Welcome to Brenvale" (password, opening balances, the tax defaults shown), then
// the opening balances appended to "Ledger.wsd", "abn" and "fyr", and Company Details. In a
// directory another workstation already set up (shared settings, or a ledger with entries) only
// this installation's password is asked for and set; "abn" and "fyr" are written only when
// missing, and Company Details runs only while "cpy" is empty.
void RunFirstTimeSetup();
// True when "Data.wsd" already holds the workshop's shared settings (another workstation, or
// an earlier installation, set the directory up).
bool SharedSettingsExist();
