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
#include <vector>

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
// hold; so the addition runs inside three cycles of byte values instead:
//   class A: the printable ASCII bytes 0x20..0x7E (95 values);
//   class B: 0x7F..0xFF (129 values);
//   class C: the control bytes 0x01..0x1F but LF and CR (29 values).
// Within a class, in ascending order, the byte at place i becomes the byte at place
// (i + r) mod (class size). NUL, LF and CR (which records never hold) are left as they are.
// So a scrambled line never holds NUL, CR or LF, and plain printable text unscrambles to
// printable text that scrambles back to the same bytes.
constexpr uint32_t kScrambleRange = 94;

// Class C by table (its bytes are not contiguous); classes A and B by arithmetic.
struct ControlTables {
  unsigned char add[kScrambleRange + 1][32];
  unsigned char sub[kScrambleRange + 1][32];
  ControlTables() {
    unsigned char c[29];
    int nc = 0;
    for (int b = 1; b < 0x20; ++b)
      if (b != '\n' && b != '\r') c[nc++] = static_cast<unsigned char>(b);
    for (uint32_t r = 0; r <= kScrambleRange; ++r) {
      for (int b = 0; b < 32; ++b) add[r][b] = sub[r][b] = static_cast<unsigned char>(b);
      for (int i = 0; i < nc; ++i) {
        unsigned char to = c[(i + r) % nc];
        add[r][c[i]] = to;
        sub[r][to] = c[i];
      }
    }
  }
};

const ControlTables& Controls() {
  static const ControlTables t;
  return t;
}

inline uint32_t RecordSeed(size_t length) {
  return 0x9E3779B9u ^ (static_cast<uint32_t>(length) * 0x85EBCA6Bu);
}

// The offsets depend only on the length, so each length's sequence is drawn once per thread.
constexpr size_t kCachedLengths = 2048;  // at most 2 MB of offsets per thread

const unsigned char* Offsets(size_t length) {
  thread_local std::vector<std::vector<unsigned char>> cache;
  thread_local std::vector<unsigned char> big;
  std::vector<unsigned char>* v;
  if (length < kCachedLengths) {
    if (cache.size() <= length) cache.resize(length + 1);
    v = &cache[length];
    if (v->size() == length) return v->data();
  } else {
    v = &big;
  }
  v->resize(length);
  Lcg g{RecordSeed(length)};
  for (size_t i = 0; i < length; ++i) (*v)[i] = static_cast<unsigned char>(1 + g.Draw(kScrambleRange));
  return v->data();
}

// Classes A and B: one place of the cycle, written without branches so the loop vectorises.
template <bool Add>
inline unsigned char Cycle(unsigned char b, unsigned char r) {
  unsigned char hi = b >= 0x7F;
  unsigned char lo = hi ? 0x7F : 0x20;
  unsigned char size = hi ? 129 : 95;
  unsigned char t = static_cast<unsigned char>(b - lo);
  if (Add) {
    t = static_cast<unsigned char>(t + r);
    t = t >= size ? static_cast<unsigned char>(t - size) : t;
  } else {
    unsigned char u = static_cast<unsigned char>(t - r);
    t = t < r ? static_cast<unsigned char>(u + size) : u;
  }
  return static_cast<unsigned char>(t + lo);
}

template <bool Add>
__attribute__((optimize("tree-vectorize"))) void Transform(std::string& s) {
  unsigned char* p = reinterpret_cast<unsigned char*>(s.data());
  size_t n = s.size();
  const unsigned char* off = Offsets(n);
  unsigned char low = 0;
  for (size_t i = 0; i < n; ++i) low |= p[i] < 0x20;
  if (!low) {
    for (size_t i = 0; i < n; ++i) p[i] = Cycle<Add>(p[i], off[i]);
    return;
  }
  const ControlTables& c = Controls();
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = p[i];
    p[i] = b >= 0x20 ? Cycle<Add>(b, off[i]) : (Add ? c.add[off[i]][b] : c.sub[off[i]][b]);
  }
}

}  // namespace

void ScrambleRecordInPlace(std::string& record) { Transform<true>(record); }
void UnscrambleRecordInPlace(std::string& line) { Transform<false>(line); }

std::string UnscrambledPrefix(const std::string& line, size_t n) {
  if (n > line.size()) n = line.size();
  std::string s = line.substr(0, n);
  const unsigned char* off = Offsets(line.size());
  unsigned char* p = reinterpret_cast<unsigned char*>(s.data());
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = p[i];
    p[i] = b >= 0x20 ? Cycle<false>(b, off[i]) : Controls().sub[off[i]][b];
  }
  return s;
}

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

namespace {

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
