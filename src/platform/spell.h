// The spelling dictionary: hunspell with Debian's Australian English dictionary (hunspell-en-au),
// found in the folders where Debian installs dictionaries. Words are ASCII (the program's text
// refuses codes of 128 and above), so the dictionary's own encoding never matters.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Loads the dictionary on the first call; false (and the cause in *why) when it cannot be found
// or read. Later calls answer at once.
bool SpellDictionaryReady(std::string* why = nullptr);
// The dictionary's files when found ("" otherwise).
std::string SpellDictionaryPath();
// True when the dictionary (with the words added this run) knows the word.
bool SpellWordKnown(const std::string& word);
// The dictionary's suggestions, best first.
std::vector<std::string> SpellSuggestions(const std::string& word);
// Accepts the word for the rest of the run.
void SpellAcceptWord(const std::string& word);
// Forgets the words accepted this run (a user dictionary read again).
void SpellForgetAcceptedWords();

}  // namespace plat
