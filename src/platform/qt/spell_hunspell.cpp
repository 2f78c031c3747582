// The spelling dictionary on hunspell.
#include <hunspell/hunspell.hxx>

#include <memory>
#include <set>

#include "platform/files.h"
#include "platform/spell.h"

namespace plat {
namespace {

// Where Debian's dictionary packages put their files (hunspell-en-au uses the first).
const char* const kDictionaryFolders[] = {"/usr/share/hunspell/", "/usr/share/myspell/", "/usr/share/myspell/dicts/"};
// Appended to a folder it gives the base path, such as /usr/share/hunspell/en_AU, that both file
// names are built from.
const char* const kLanguage = "en_AU";

struct Dictionary {
  bool tried = false;
  std::string why;
  std::string path;
  std::unique_ptr<Hunspell> engine;
  // The words added while running, kept so that they can be taken out of the engine again.
  std::set<std::string> accepted;
};

// The first call does the search and the outcome is kept, failure included, so a dictionary
// installed later is not noticed until the program restarts.
Dictionary& Dict() {
  static Dictionary d;
  if (!d.tried) {
    d.tried = true;
    for (const char* folder : kDictionaryFolders) {
      std::string base = std::string(folder) + kLanguage;
      // Both files must be in the same folder, and the first such folder wins.
      if (FileExists(base + ".aff") && FileExists(base + ".dic")) {
        d.path = base;
        break;
      }
    }
    if (d.path.empty()) d.why = std::string("no ") + kLanguage + " dictionary in the dictionary folders";
    else d.engine = std::make_unique<Hunspell>((d.path + ".aff").c_str(), (d.path + ".dic").c_str());
  }
  return d;
}

}  // namespace

bool SpellDictionaryReady(std::string* why) {
  Dictionary& d = Dict();
  if (why) *why = d.why;
  return d.engine != nullptr;
}

std::string SpellDictionaryPath() { return Dict().path; }

bool SpellWordKnown(const std::string& word) {
  Dictionary& d = Dict();
  // Without a dictionary each word passes as known, so nothing is reported as misspelt.
  if (!d.engine) return true;
  return d.engine->spell(word);
}

std::vector<std::string> SpellSuggestions(const std::string& word) {
  Dictionary& d = Dict();
  if (!d.engine) return {};
  return d.engine->suggest(word);
}

void SpellAcceptWord(const std::string& word) {
  Dictionary& d = Dict();
  if (!d.engine || word.empty() || d.accepted.count(word)) return;
  d.engine->add(word);
  d.accepted.insert(word);
}

void SpellForgetAcceptedWords() {
  Dictionary& d = Dict();
  if (!d.engine) return;
  // The set is the only list of these words, so it is cleared last.
  for (const std::string& w : d.accepted) d.engine->remove(w);
  d.accepted.clear();
}

}  // namespace plat
