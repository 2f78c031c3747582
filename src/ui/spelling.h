// The spelling engine the rich editor talks to: its operations keep the engine's classic names
// and arguments, built on the dictionary of the platform layer (hunspell, Australian English)
// with the program's own lexicon files in the data directory:
//   "UserDic.tlx"  the user dictionary: a "#LID 25202" line, then one accepted word per line;
//   "Correct.tlx"  the autocorrect list: a "#LID 25202" line, then word TAB correction per line
//                  (a later line for the same word wins).
// Both are appended to by every workstation and read again when another one has changed them.
// The options (which words are never checked) live in the settings file named at start-up.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

constexpr int SpellLanguageBritish = 25202;  // the language code lexicons are created with
constexpr int SpellActionAccept = 105;       // 'i': the word is spelt correctly
constexpr int SpellActionAutoCorrect = 65;   // 'A': the word is replaced by the other word
constexpr int SpellCheckNotCompleted = -17;  // the interactive check was closed before the end

struct SpellSuggestion {
  std::string text;
  int score = 0;
};

// The one rule for a suggestion's score, 0 to 100: 100 less 10 for each edit (a letter put in,
// left out, changed, or two neighbours swapped) between the word and the suggestion, ignoring
// case. The editor keeps suggestions scored above 78, that is two edits at most.
int SuggestionScore(const std::string& word, const std::string& suggestion);

// Which words the check passes over (the options dialog), kept in the settings file.
struct SpellOptions {
  bool ignoreCapitals = true;   // words in capitals only ("GST", "ABN")
  bool ignoreWithDigits = true;  // words holding a digit ("4WD")
  bool ignoreMixedCase = false;  // words with a capital after the first letter ("McDonald")
};
SpellOptions GetSpellOptions();
void SetSpellOptions(const SpellOptions& options);  // kept in the settings file

// The settings file of the engine (start-up gives "ssce.ini"); its options are read at once.
int SSCE_SetIniFile(const std::string& name);
// A session id (always the same one). Lexicon files changed by another workstation are read again.
int SSCE_GetSid();
// Creates an empty lexicon file (when it does not exist); 0 done, negative on failure.
int SSCE_CreateLex(int sid, const std::string& path, int language);
// The user dictionary: the lexicon that accepted words go to.
int SSCE_SetSelUserLexFile(const std::string& name);
// The id of an open lexicon by its file name (the user dictionary is opened by naming it), 0 when none.
int SSCE_GetLexId(const std::string& name);
// Opens a lexicon file; its id (positive), negative when it cannot be read.
int SSCE_OpenLex(int sid, const std::string& path, int flags);
// Adds a word (action SpellActionAccept into a dictionary, SpellActionAutoCorrect with its
// correction into the autocorrect list); the file is appended to. 0 done, negative on failure.
int SSCE_AddToLex(int sid, int lexId, const std::string& word, int action, const std::string& otherWord);
// 0 when the word is spelt correctly (or passed over by the options), 1 when it is not.
int SSCE_CheckWord(int sid, const std::string& word, int, int);
// Suggestions for the word, best first, at most maxCount; their number, or -1 when the engine has
// no dictionary.
int SSCE_Suggest(int sid, const std::string& word, int depth, std::vector<SpellSuggestion>& suggestions, int maxCount);
// Marks the misspelt words of the editor as the user types, and corrects the words of the
// autocorrect list as they are finished.
int SSCE_CheckCtrlBackground(plat::Hwnd editor, int, int);
// The interactive check of the whole editor ("Check Spelling"): 0 when it went to the end,
// SpellCheckNotCompleted when it was closed before.
int SSCE_CheckCtrlDlgTmplt(plat::Hwnd parent, plat::Hwnd editor, int, int, const std::string& checkTemplate, int,
                           const std::string& optionsTemplate, int);
// The options dialog ("Spelling Options").
int SSCE_OptionsDlgTmplt(plat::Hwnd parent, int, const std::string& optionsTemplate);
// What the last interactive check did: words checked, words changed, words passed over.
void SSCE_GetStatistics(int* wordsChecked, int* wordsChanged, int* wordsIgnored);

// Forgets what the engine has read (lexicons, options, verdicts), as a new run of the program
// starts without it.
void ResetSpellingEngine();

// For the editor: whether background checking runs in the editor, and the correction the
// autocorrect list gives a word ("" when none).
bool SpellCheckingInBackground(plat::Hwnd editor);
std::string AutoCorrection(const std::string& word);
// The misspelt test of the background marks (options, user dictionary and dictionary applied).
bool WordMisspelt(const std::string& word);
