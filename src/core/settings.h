// The settings store: "/"-keys in "Data.wsp" (this installation), all others in "Data.wsd" (shared).
#pragma once
#include <string>

std::string ReadSetting(const std::string& key);
// Returns 0 when written, 1 when the file could not be read or written (the old value stays).
int WriteSetting(const std::string& key, const std::string& value);
void ScrambleSettingsText(std::string& text);
void UnscrambleSettingsText(std::string& text);
