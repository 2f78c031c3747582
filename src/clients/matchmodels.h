// "Match.wst": groups of equivalent model names, one group a line, names separated by commas
// (a name in double quotes may hold commas), and its editor (Vehicle menu, Match Models).
#pragma once
#include <string>
#include <vector>

constexpr const char* MatchFileName = "Match.wst";

// The names of one line, in order, without the blanks around them and without the quotes.
std::vector<std::string> MatchLineNames(const std::string& line);
// model becomes the whole first line that holds a name equal to it (blanks and case ignored);
// unchanged otherwise and when the file is missing.
void MatchModelList(std::string& model);
// 0 after OK (the file rewritten), 2 after Cancel.
int EditMatchModels();
// The text box's text as the file's lines: outer blanks, then outer CR LF pairs removed, the
// rest split at every CR LF.
std::vector<std::string> MatchTextLines(const std::string& text);
