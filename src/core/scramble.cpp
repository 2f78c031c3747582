// The two fixed transformations of the stored data: the record scrambler of the record files
// and the digit encoding of the settings line. Every data directory ever written depends on the
// constants below, and every workstation sharing a directory must use the same ones:
// NEVER CHANGE ANYTHING IN THIS FILE'S GENERATORS, SEEDS, RANGES OR BYTE CLASSES.
// (Neither is protection: the key is built in. They only keep the files from being read at a glance.)
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "core/datafile.h"
#include "core/settings.h"

namespace {

// The generator of both: a 32-bit linear congruential generator (multiplier 1664525, increment
// 1013904223, modulo 2^32). A draw in [0, n) is the top 16 bits of the new state times n, shifted
// right by 16.
struct Lcg {
  uint32_t state;
  uint32_t Draw(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return ((state >> 16) * n) >> 16;
  }
};

// Record scrambler.
// Seed: the record's length L in bytes (as stored): state = 0x9E3779B9 xor (L * 0x85EBCA6B), mod 2^32.
// Each byte, first to last, takes the next offset r = 1 + Draw(94), so 1 <= r <= 94.
// Adding modulo 256 would sooner or later turn some byte into NUL, CR or LF, which a line cannot
// hold; so the addition runs inside two cycles of byte values instead:
//   class A: the printable ASCII bytes 0x20..0x7E (95 values), in ascending order;
//   class B: every other byte but NUL, LF and CR: 0x01..0x09, 0x0B, 0x0C, 0x0E..0x1F, 0x7F..0xFF
//            (158 values), in ascending order.
// A byte at place i of its class becomes the byte at place (i + r) mod (class size). NUL, LF and CR
// (which records never hold) are left as they are. So a scrambled line never holds NUL, CR or LF, and
// plain printable text unscrambles to printable text and back to the same bytes.
constexpr uint32_t kScrambleRange = 94;

struct ScrambleTables {
  unsigned char add[kScrambleRange + 1][256];
  unsigned char sub[kScrambleRange + 1][256];
  ScrambleTables() {
    unsigned char a[95], b[158];
    int na = 0, nb = 0;
    for (int c = 1; c < 256; ++c) {
      if (c == '\n' || c == '\r') continue;
      if (c >= 0x20 && c <= 0x7E) a[na++] = static_cast<unsigned char>(c);
      else b[nb++] = static_cast<unsigned char>(c);
    }
    for (uint32_t r = 0; r <= kScrambleRange; ++r) {
      for (int c = 0; c < 256; ++c) add[r][c] = sub[r][c] = static_cast<unsigned char>(c);
      for (int i = 0; i < na; ++i) {
        unsigned char to = a[(i + r) % na];
        add[r][a[i]] = to;
        sub[r][to] = a[i];
      }
      for (int i = 0; i < nb; ++i) {
        unsigned char to = b[(i + r) % nb];
        add[r][b[i]] = to;
        sub[r][to] = b[i];
      }
    }
  }
};

const ScrambleTables& Tables() {
  static const ScrambleTables t;
  return t;
}

inline uint32_t RecordSeed(size_t length) {
  return 0x9E3779B9u ^ (static_cast<uint32_t>(length) * 0x85EBCA6Bu);
}

template <bool Add>
void Transform(std::string& s) {
  const ScrambleTables& t = Tables();
  Lcg g{RecordSeed(s.size())};
  unsigned char* p = reinterpret_cast<unsigned char*>(s.data());
  size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t r = 1 + g.Draw(kScrambleRange);
    p[i] = Add ? t.add[r][p[i]] : t.sub[r][p[i]];
  }
}

// Settings encoder.
// Seed: 5 decimal digits, 00000..99999, drawn afresh for every encoding from a clock-seeded generator.
// Generator state = the seed's value xor 0x6A09E667. Each character c becomes the 3 digits of
// c + 1 + Draw(700) (so 1..700 is added and the sum stays below 1000).
constexpr uint32_t kSettingsRange = 700;

uint32_t FreshSettingsSeed() {
  thread_local std::mt19937 engine(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::hash<std::thread::id>()(std::this_thread::get_id())));
  return engine() % 100000u;
}

}  // namespace

void ScrambleRecordInPlace(std::string& record) { Transform<true>(record); }
void UnscrambleRecordInPlace(std::string& line) { Transform<false>(line); }

std::string ScrambleRecord(const std::string& record) {
  std::string s = record;
  Transform<true>(s);
  return s;
}

std::string UnscrambleRecord(const std::string& line) {
  std::string s = line;
  Transform<false>(s);
  return s;
}

void ScrambleSettingsText(std::string& text) {
  if (text.empty()) return;
  uint32_t seed = FreshSettingsSeed();
  std::string out;
  out.reserve(5 + 3 * text.size());
  char digits[6];
  for (int i = 4; i >= 0; --i, seed /= 10) digits[i] = static_cast<char>('0' + seed % 10);
  out.append(digits, 5);
  Lcg g{static_cast<uint32_t>(std::stoul(out)) ^ 0x6A09E667u};
  for (unsigned char c : text) {
    uint32_t v = c + 1 + g.Draw(kSettingsRange);
    out += static_cast<char>('0' + v / 100);
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
  }
  text.swap(out);
}

// Anything that is not a whole encoding (wrong length, other characters, a code out of range)
// decodes to the empty text, so a damaged settings line reads as holding no entries.
void UnscrambleSettingsText(std::string& text) {
  if (text.size() < 5 || (text.size() - 5) % 3 != 0) {
    text.clear();
    return;
  }
  for (char c : text)
    if (c < '0' || c > '9') {
      text.clear();
      return;
    }
  uint32_t seed = 0;
  for (int i = 0; i < 5; ++i) seed = seed * 10 + static_cast<uint32_t>(text[i] - '0');
  Lcg g{seed ^ 0x6A09E667u};
  std::string out;
  out.reserve((text.size() - 5) / 3);
  for (size_t i = 5; i < text.size(); i += 3) {
    int v = (text[i] - '0') * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
    int c = v - 1 - static_cast<int>(g.Draw(kSettingsRange));
    if (c < 0 || c > 255) {
      text.clear();
      return;
    }
    out += static_cast<char>(c);
  }
  text.swap(out);
}
