// Equivalent model names: the plain list "Match.wst", one group of names per line, the names
// separated by commas (a quoted name may hold commas), and its editor (Vehicle menu, Match
// Models).
#pragma once
#include <string>
#include <vector>

// When a line holds a name equal to the model (blanks and case ignored), the model becomes that
// whole line as stored; otherwise, and without the file, it stays as it is.
void MatchModelList(std::string& model);
// The names of such a line, in order, blanks around each removed and quotes taken off.
std::vector<std::string> ModelNamesOfLine(const std::string& line);

constexpr const char* MatchFileName = "Match.wst";

// 0 after OK (the file rewritten through the scratch file), 2 after Cancel.
int EditMatchModels();
// The text box's text as the file's lines: outer blanks, then outer CR LF pairs removed, the
// rest split at every CR LF.
std::vector<std::string> MatchTextLines(const std::string& text);
