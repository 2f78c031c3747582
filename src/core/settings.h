// The settings store: "/"-keys in "Data.wsp" (this installation), all others in "Data.wsd" (shared).
#pragma once
#include <string>

std::string ReadSetting(const std::string& key);
// Returns 0 when written, 1 when the file could not be read or written (the old value stays).
int WriteSetting(const std::string& key, const std::string& value);
// The encoded entries of a settings line, whatever its version prefix (one of another length or
// a damaged one included): the longest digit tail that decodes.
std::string SettingsLineBody(const std::string& line);
void ScrambleSettingsText(std::string& text);
void UnscrambleSettingsText(std::string& text);
