// Pick lists: plain text files of the data directory ("Make.wst", "Model.wst", "Suburb.wst"), one
// value per line, sorted ignoring the case of a to z, no two values equal ignoring that case.
#pragma once
#include <string>

// Appends every line of the file to text, each followed by 0x86, and adds their number to count;
// then strips leading and trailing 0x86 bytes. A count of 0 becomes -1 (missing or empty list).
void LoadPickList(const std::string& file, std::string& text, int& count);
// Adds the value (as given, even empty) unless the list already holds it ignoring case; a list
// that already holds two values equal ignoring case is left as it is.
void AddToPickList(const std::string& file, const std::string& value);
