// The data version check at every start and the first-run set-up of a new data directory.
#pragma once
#include <string>

// Compares two version texts as numbers, part by part ("10.0" is newer than "3.45", "3.5"
// newer than "3.45" as the stored versions have always meant): <0, 0 or >0.
int CompareVersions(const std::string& a, const std::string& b);
void CheckDataVersion();
void RunFirstTimeSetup();
// True when "Data.wsd" already holds the workshop's shared settings (another workstation, or
// an earlier installation, set the directory up).
bool SharedSettingsExist();
