// The in-use list "Network": an advisory mark, shared by every workstation of the data directory,
// for each document open in an editor. One record of 0x86 + key entries in the order of marking;
// a key is listed only when an entry equals it whole.
#pragma once
#include <string>

// Appends the entry (even when already listed); nothing for an empty key. True when the mark
// took (false after the user was told that the list could not be written, or for an empty key).
bool AddNetworkLock(const std::string& key);
// Removes every entry equal to the key; the file goes when no entry is left. True when no entry
// of the key is left (an empty key is never listed).
bool RemoveNetworkLock(const std::string& key);
// 0 when the key is not listed or the user chose to go on (the mark is then removed);
// 1 when the user chose not to open or print. what is the document kind ("Invoice", "Work Order").
int CheckNetworkLock(const std::string& what, const std::string& key);
