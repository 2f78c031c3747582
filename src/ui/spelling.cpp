/*
 * Decides whether a word is misspelt from the options, the lexicon files and the platform
 * dictionary, and keeps the marks in the editors in step with them. The open lexicons, the
 * options, the cached verdicts and the list of marked editors are shared by the whole program. A
 * mark asks WordMisspelt, which answers from the cache or through SSCE_CheckWord. A change of the
 * lexicons or the options has to be followed by VerdictsChanged, or old verdicts would stay.
 * SSCE_GetSid and SSCE_AddToLex pick up what other workstations have appended.
 */
#include "ui/spelling.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "core/datafile.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/richedit.h"
#include "platform/spell.h"

namespace {

constexpr int kSessionId = 1;

struct Lexicon {
  std::string path;
  std::set<std::string> words;                     // accepted words
  std::map<std::string, std::string> corrections;  // autocorrect entries
  // What the file looked like when last read; RefreshLexicons reads it again once this differs.
  plat::FileIdentity seen;
};

std::vector<Lexicon> g_lexicons;  // id = index + 1
std::string g_userLexicon;
std::string g_iniFile = "ssce.ini";
SpellOptions g_options;
bool g_optionsRead = false;
std::unordered_map<std::string, bool> g_verdicts;  // word -> misspelt, for the marks
std::set<plat::Hwnd> g_backgroundEditors;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string BaseName(const std::string& path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Every verdict and mark is made again after a change of the lexicons or the options.
void VerdictsChanged() {
  // Emptied before the editors are rechecked, since WordMisspelt would otherwise answer from the
  // old verdicts.
  g_verdicts.clear();
  for (auto it = g_backgroundEditors.begin(); it != g_backgroundEditors.end();) {
    if (!plat::IsWindow(*it)) {
      // A closed editor is dropped here; erase already gives the next one, so the loop must not
      // step as well.
      it = g_backgroundEditors.erase(it);
      continue;
    }
    plat::RecheckRichEditMarks(*it);
    ++it;
  }
}

void ReadLexicon(Lexicon& lex) {
  lex.words.clear();
  lex.corrections.clear();
  std::string name = plat::ResolveName(lex.path);
  // Noted before the file is opened, so a line appended during the reading shows as a change next
  // time. A file that cannot be opened leaves the lexicon empty.
  lex.seen = plat::IdentityOfName(name);
  int f = OpenDataFileForRead(name);
  if (!f) return;
  std::string line;
  while (DataFileHasMore(f)) {
    ReadTextLine(f, line);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    // A line without a tab is an accepted word; "teh" TAB "the" sets corrections["teh"] to "the".
    // A line starting with a tab has no word and is dropped.
    if (tab == std::string::npos) lex.words.insert(line);
    else if (tab > 0) lex.corrections[line.substr(0, tab)] = line.substr(tab + 1);
  }
  CloseDataFile(f);
}

// A lexicon another workstation has appended to since it was read is read again.
bool RefreshLexicons() {
  bool changed = false;
  for (Lexicon& lex : g_lexicons) {
    if (plat::IdentityOfName(plat::ResolveName(lex.path)) == lex.seen) continue;
    ReadLexicon(lex);
    changed = true;
  }
  if (changed) VerdictsChanged();
  return changed;
}

// The pointer leads into g_lexicons and holds only until another lexicon is opened or the engine
// is reset. An id out of range gives null.
Lexicon* LexiconById(int id) {
  return id >= 1 && id <= static_cast<int>(g_lexicons.size()) ? &g_lexicons[id - 1] : nullptr;
}

void ReadOptions() {
  // Set before the file is opened, so that without a settings file the defaults stand and the file
  // is not looked for again at every word.
  g_optionsRead = true;
  g_options = SpellOptions();
  int f = OpenDataFileForRead(g_iniFile);
  if (!f) return;
  std::string line;
  while (DataFileHasMore(f)) {
    ReadTextLine(f, line);
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    bool on = line.substr(eq + 1) == "1";
    if (key == "IgnoreCapitals") g_options.ignoreCapitals = on;
    else if (key == "IgnoreDigits") g_options.ignoreWithDigits = on;
    else if (key == "IgnoreMixedCase") g_options.ignoreMixedCase = on;
  }
  CloseDataFile(f);
}

// Tells whether the options exempt a word. "4WD" goes by the digits rule, or by the capitals rule
// when that one is off; "GST" goes by capitals, "McDonald" by mixed case. A single capital such as
// "B" is not exempt as a word in capitals.
bool PassedOver(const std::string& word) {
  const SpellOptions& o = GetSpellOptions();
  bool letters = false, digits = false, upper = true, capitalAfterFirst = false;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (std::isdigit(c)) digits = true;
    if (std::isalpha(c)) {
      letters = true;
      if (std::islower(c)) upper = false;
      else if (i > 0) capitalAfterFirst = true;
    }
  }
  if (!letters) return true;  // a number is never misspelt
  if (digits && o.ignoreWithDigits) return true;
  if (upper && word.size() > 1 && o.ignoreCapitals) return true;
  if (!upper && capitalAfterFirst && o.ignoreMixedCase) return true;
  return false;
}

}  // namespace

int SuggestionScore(const std::string& word, const std::string& suggestion) {
  // Edit distance with neighbour swaps (optimal string alignment), case ignored.
  std::string a = Lower(word), b = Lower(suggestion);
  size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours count as one edit, not two: for "teh" and "the" the last cell is
      // d[1][1] + 1 = 1, which scores 90.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  // Ten edits or more score 0.
  return std::max(0, 100 - 10 * d[n][m]);
}

SpellOptions GetSpellOptions() {
  if (!g_optionsRead) ReadOptions();
  return g_options;
}

void SetSpellOptions(const SpellOptions& options) {
  g_options = options;
  g_optionsRead = true;
  RewriteDataFile(g_iniFile, false, [&](int, int out) {
    WriteTextLine(out, "[Options]");
    // The key names must stay the ones ReadOptions compares, and "1" is the only value it takes as
    // on.
    WriteTextLine(out, std::string("IgnoreCapitals=") + (options.ignoreCapitals ? "1" : "0"));
    WriteTextLine(out, std::string("IgnoreDigits=") + (options.ignoreWithDigits ? "1" : "0"));
    WriteTextLine(out, std::string("IgnoreMixedCase=") + (options.ignoreMixedCase ? "1" : "0"));
    return CommitCopy;
  });
  VerdictsChanged();
}

int SSCE_SetIniFile(const std::string& name) {
  g_iniFile = name;
  ReadOptions();
  VerdictsChanged();
  return 0;
}

int SSCE_GetSid() {
  std::string why;
  if (!plat::SpellDictionaryReady(&why)) {
    // The cause is logged once in a run, as this is called for every word the dialog shows.
    static bool told = false;
    if (!told) plat::LogCause("Spelling: " + why);
    told = true;
  }
  RefreshLexicons();
  return kSessionId;
}

int SSCE_CreateLex(int, const std::string& path, int language) {
  std::string name = plat::ResolveName(path);
  // An existing lexicon keeps its words; only a new file gets the "#LID" line, which ReadLexicon
  // skips.
  if (plat::FileExists(name)) return 0;
  if (plat::CreateExclusive(name) == plat::OpenFailed) {
    plat::LogCause("Spelling: cannot create " + path);
    return -1;
  }
  int f = OpenDataFileForAppend(name);
  if (!f) return -1;
  WriteTextLine(f, "#LID " + std::to_string(language));
  CloseDataFile(f);
  return 0;
}

int SSCE_SetSelUserLexFile(const std::string& name) {
  g_userLexicon = name;
  return SSCE_OpenLex(kSessionId, name, 0) > 0 ? 0 : -1;
}

// Compares file names without folder and case, so a lexicon opened by its full path is found as
// "userdic.tlx". With two of the same name the first opened is found.
int SSCE_GetLexId(const std::string& name) {
  for (size_t i = 0; i < g_lexicons.size(); ++i)
    if (Lower(BaseName(g_lexicons[i].path)) == Lower(BaseName(name))) return static_cast<int>(i) + 1;
  return 0;
}

// Opening the same path again gives the same id. Ids are places in the vector, so a single lexicon
// must not be removed while ids are in use.
int SSCE_OpenLex(int, const std::string& path, int) {
  for (size_t i = 0; i < g_lexicons.size(); ++i)
    if (g_lexicons[i].path == path) return static_cast<int>(i) + 1;
  Lexicon lex;
  lex.path = path;
  ReadLexicon(lex);
  g_lexicons.push_back(lex);
  VerdictsChanged();
  return static_cast<int>(g_lexicons.size());
}

int SSCE_AddToLex(int, int lexId, const std::string& word, int action, const std::string& otherWord) {
  Lexicon* lex = LexiconById(lexId);
  if (!lex || word.empty()) return -1;
  // One entry is one line: a word with a line break or a tab would make another entry.
  for (char c : word + otherWord)
    if (c == '\r' || c == '\n' || c == '\t') return -1;
  if (action == SpellActionAutoCorrect && otherWord.empty()) return -1;
  // Reads changed lexicons again in place, so lex stays valid.
  RefreshLexicons();
  std::string line = action == SpellActionAutoCorrect ? word + "\t" + otherWord : word;
  int f = OpenDataFileForAppend(plat::ResolveName(lex->path));
  if (!f) return -1;
  WriteTextLine(f, line);
  CloseDataFile(f);
  // Reading the file back, rather than only inserting the word, also brings its identity up to
  // date.
  ReadLexicon(*lex);
  VerdictsChanged();
  return 0;
}

int SSCE_CheckWord(int, const std::string& word, int, int) {
  if (word.empty() || PassedOver(word)) return 0;
  // The autocorrect list comes before the lexicons: a word with a correction counts as misspelt
  // even if a dictionary accepts it.
  if (!AutoCorrection(word).empty()) return 1;
  std::string lower = Lower(word);
  // An entry "fred" accepts "Fred" and "FRED" too, but an entry "Fred" does not accept "fred".
  for (const Lexicon& lex : g_lexicons)
    if (lex.words.count(word) || lex.words.count(lower)) return 0;
  return plat::SpellWordKnown(word) ? 0 : 1;
}

int SSCE_Suggest(int, const std::string& word, int, std::vector<SpellSuggestion>& suggestions, int maxCount) {
  suggestions.clear();
  if (!plat::SpellDictionaryReady()) return -1;
  // The dictionary's order is kept; the score is only passed on, not sorted by.
  for (const std::string& s : plat::SpellSuggestions(word)) {
    if (static_cast<int>(suggestions.size()) >= maxCount) break;
    suggestions.push_back({s, SuggestionScore(word, s)});
  }
  return static_cast<int>(suggestions.size());
}

int SSCE_CheckCtrlBackground(plat::Hwnd editor, int, int) {
  if (!plat::IsWindow(editor)) return -1;
  g_backgroundEditors.insert(editor);
  plat::SetRichEditSpellMarks(editor, WordMisspelt);
  return 0;
}

// Lexicon ids handed out before are void afterwards, and editors must be registered again to be
// rechecked.
void ResetSpellingEngine() {
  g_lexicons.clear();
  g_userLexicon.clear();
  g_iniFile = "ssce.ini";
  g_options = SpellOptions();
  g_optionsRead = false;
  g_verdicts.clear();
  g_backgroundEditors.clear();
}

bool SpellCheckingInBackground(plat::Hwnd editor) {
  // Closed editors stay in the set until the next VerdictsChanged, hence the window test.
  return g_backgroundEditors.count(editor) && plat::IsWindow(editor);
}

std::string AutoCorrection(const std::string& word) {
  // The lexicon opened last wins. The word must match in case: an entry "teh" does not correct
  // "Teh".
  for (auto it = g_lexicons.rbegin(); it != g_lexicons.rend(); ++it) {
    auto c = it->corrections.find(word);
    if (c != it->corrections.end()) return c->second;
  }
  return "";
}

bool WordMisspelt(const std::string& word) {
  auto it = g_verdicts.find(word);
  if (it != g_verdicts.end()) return it->second;
  bool bad = SSCE_CheckWord(kSessionId, word, 0, 0) != 0;
  // Kept under the exact spelling, as case can change the verdict.
  g_verdicts.emplace(word, bad);
  return bad;
}
