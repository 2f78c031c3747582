// Spelling in the rich editor over a long note: 5,000 words in paragraphs, one word in twenty
// misspelt.
//  - keystroke to repainted marks: a character typed into the middle of the note through the
//    editor's procedure (the autocorrect look-up of a blank included), until the editor has
//    painted again; median and worst of 400 keys (and the same with the note as one paragraph);
//  - the check of the whole note: every word marked afresh (no verdict kept from before), against
//    the dictionary checking the same 5,000 words in a plain loop.
//   bench_spelling
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/datafile.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/richedit.h"
#include "platform/spell.h"
#include "platform/window.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"
#include "ui/richeditor.h"
#include "ui/spelling.h"

namespace {

const char* Words[] = {
    "the",      "car",       "was",        "brought",    "in",        "with",      "a",          "noise",
    "from",     "front",     "left",       "wheel",      "bearing",   "replaced",  "and",        "checked",
    "brakes",   "pads",      "worn",       "to",         "metal",     "rotors",    "machined",   "customer",
    "advised",  "of",        "tyres",      "rear",       "needs",     "alignment", "oil",        "filter",
    "changed",  "engine",    "runs",       "rough",      "when",      "cold",      "spark",      "plugs",
    "leads",    "tested",    "battery",    "low",        "charge",    "alternator", "belt",      "tension",
    "adjusted", "coolant",   "leak",       "at",         "water",     "pump",      "hose",       "clamp",
    "radiator", "flushed",   "thermostat", "gearbox",    "clutch",    "slipping",  "under",      "load",
    "road",     "test",      "no",         "fault",      "found",     "steering",  "rack",       "boots",
    "split",    "suspension", "shock",     "absorbers",  "exhaust",   "muffler",   "rusted",     "through",
    "next",     "service",   "due",        "kilometres", "quoted",    "for",       "parts",      "labour",
    "approved", "by",        "phone",      "owner",      "will",      "collect",   "after",      "lunch",
    "windscreen", "wipers",  "lights",     "globe",      "indicator", "horn",      "registration", "inspection",
    "passed",   "safety",    "certificate", "issued",    "air",       "conditioning", "recharged", "fan",
    "motor",    "fuel",      "injectors",  "cleaned",    "idle",      "speed",     "sensor",     "warning",
    "light",    "on",        "dash",       "scanned",    "codes",     "cleared",   "power",      "window",
    "door",     "lock",      "handle",     "broken",     "ordered",   "supplier",  "arrive",     "tomorrow",
};

// A misspelling of the word that the dictionary does not know: two neighbours swapped, or a letter
// doubled.
std::string Misspelt(const std::string& w, std::mt19937& rng) {
  for (int tries = 0; tries < 20; ++tries) {
    std::string m = w;
    if (m.size() >= 4) {
      size_t i = 1 + std::uniform_int_distribution<size_t>(0, m.size() - 3)(rng);
      std::swap(m[i], m[i + 1]);
    } else {
      m.insert(m.begin() + 1, m[1]);
    }
    if (m != w && !plat::SpellWordKnown(m)) return m;
  }
  return w + "xq";
}

// Characters typed at pos through the editor's procedure, each timed until the editor has painted.
std::vector<double> Keystrokes(plat::Hwnd editor, int pos) {
  plat::SetEditSelection(editor, pos, pos);
  const std::string typed = "new bearing fitted and tested ";
  std::vector<double> keys;
  for (int i = 0; i < 400; ++i) {
    unsigned char c = static_cast<unsigned char>(typed[i % typed.size()]);
    auto t0 = bench::Clock::now();
    plat::SendMessage(editor, plat::WM_CHAR, c, 0);
    plat::UpdateWindow(editor);
    keys.push_back(bench::Ms(bench::Clock::now() - t0));
    plat::ProcessPendingMessages();
  }
  return keys;
}

}  // namespace

int main() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_spelling." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  plat::SetCurrentDirectory(dir.string());
  TempFileName = ChooseTempFileName();
  InitUiMetrics();
  if (!plat::SpellDictionaryReady()) {
    std::printf("no dictionary\n");
    return 1;
  }

  // The note: 5,000 words, paragraphs of 40 to 80 words, every twentieth word misspelt.
  std::mt19937 rng(20261226);
  const int count = sizeof(Words) / sizeof(Words[0]);
  std::vector<std::string> words;
  std::string note;
  int inParagraph = 0, paragraphLength = 60;
  for (int i = 0; i < 5000; ++i) {
    std::string w = Words[std::uniform_int_distribution<int>(0, count - 1)(rng)];
    if (i % 20 == 19) w = Misspelt(w, rng);
    words.push_back(w);
    note += w;
    if (++inParagraph == paragraphLength) {
      note += ".\r\n";
      inParagraph = 0;
      paragraphLength = std::uniform_int_distribution<int>(40, 80)(rng);
    } else {
      note += " ";
    }
  }

  plat::Hwnd dlg = plat::CreateDialog("Notes", 310, 160, EntryDialogCallback, 0);
  AddRichEditor(dlg, 101, note, 15, 15, 280, 105, RichEditorStyle);
  plat::Hwnd editor = plat::GetDlgItem(dlg, 101);
  plat::ShowDialog(dlg);
  plat::ProcessPendingMessages();
  size_t marked = plat::RichEditMarkedWords(editor).size();

  // The whole note checked afresh, against the plain loop over the same words.
  std::vector<double> whole, plain;
  for (int rep = 0; rep < 7; ++rep) {
    ResetSpellingEngine();
    SSCE_GetSid();
    SSCE_SetSelUserLexFile(UserDictionaryFile);
    auto t0 = bench::Clock::now();
    SSCE_CheckCtrlBackground(editor, 41, 255);
    whole.push_back(bench::Ms(bench::Clock::now() - t0));

    t0 = bench::Clock::now();
    int unknown = 0;
    for (const std::string& w : words) unknown += plat::SpellWordKnown(w) ? 0 : 1;
    plain.push_back(bench::Ms(bench::Clock::now() - t0));
    if (unknown == 0) std::printf("?");
  }

  std::vector<double> keys = Keystrokes(editor, static_cast<int>(note.size() / 2));

  // The same words as one paragraph: every keystroke marks the whole of it again.
  std::string flat = note;
  for (size_t p; (p = flat.find(".\r\n")) != std::string::npos;) flat.replace(p, 3, ". ");
  plat::SetWindowText(editor, flat);
  std::vector<double> flatKeys = Keystrokes(editor, static_cast<int>(flat.size() / 2));

  std::printf("note: %zu words, %zu characters, %zu marked\n", words.size(), note.size(), marked);
  std::printf("keystroke to repainted marks: median %.2f ms, worst %.2f ms (goal under 16 ms)\n", bench::Median(keys),
              *std::max_element(keys.begin(), keys.end()));
  std::printf("  the note as one paragraph: median %.2f ms, worst %.2f ms\n", bench::Median(flatKeys),
              *std::max_element(flatKeys.begin(), flatKeys.end()));
  std::printf("whole-note check %.2f ms, plain dictionary loop %.2f ms: %.2fx (goal at most 2x)\n",
              bench::Median(whole), bench::Median(plain), bench::Median(whole) / bench::Median(plain));
  plat::DestroyWindow(dlg);
  std::filesystem::remove_all(dir);
  return 0;
}
