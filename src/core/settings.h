// The settings store: "/"-keys in "Data.wsp" (this installation), all others in "Data.wsd" (shared).
#pragma once
#include <functional>
#include <string>

std::string ReadSetting(const std::string& key);
// Returns 0 when written, 1 when the file could not be read or written (the old value stays).
int WriteSetting(const std::string& key, const std::string& value);
// The encoded entries of a settings line, whatever its version prefix (one of another length or
// a damaged one included): the longest digit tail that decodes.
std::string SettingsLineBody(const std::string& line);
void ScrambleSettingsText(std::string& text);
void UnscrambleSettingsText(std::string& text);
// Read, change and write back one shared key in a single rewrite: next gets the stored value
// ("" when absent) and gives the new one. When another workstation rewrote the file in between,
// the file is read again and next called again, so two workstations drawing from one counter
// never both get the same value. Returns 0 with written set, 1 when it could not be written.
int UpdateSetting(const std::string& key, const std::function<std::string(const std::string&)>& next,
                  std::string& written);
