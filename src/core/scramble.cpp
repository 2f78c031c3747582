// The two fixed transformations of the stored data: the record scrambler of the record files
// and the digit encoding of the settings line. Every data directory ever written depends on the
// constants below, and every workstation sharing a directory must use the same ones:
// NEVER CHANGE ANYTHING IN THIS FILE'S GENERATORS, SEEDS, RANGES OR BYTE CLASSES.
// (Neither is protection: the key is built in. They only keep the files from being read at a glance.)
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif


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

// The offsets depend only on the length, so each length's sequence is drawn once: shorter
// lengths in a table shared by all threads (a sequence, once published, never changes), longer
// ones per thread. Each sequence has kPad bytes after it, so a vector load past its end stays
// inside.
constexpr size_t kCachedLengths = 2048;  // at most 2 MB of offsets
constexpr size_t kPad = 32;

unsigned char* DrawOffsets(size_t length, unsigned char* out) {
  Lcg g{RecordSeed(length)};
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(1 + g.Draw(kScrambleRange));
  std::memset(out + length, 0, kPad);
  return out;
}

std::atomic<unsigned char*> g_offsets[kCachedLengths];

__attribute__((noinline)) const unsigned char* DrawnOffsets(size_t length) {
  if (length < kCachedLengths) {
    unsigned char* p = nullptr;
    unsigned char* fresh = DrawOffsets(length, new unsigned char[length + kPad]);
    if (g_offsets[length].compare_exchange_strong(p, fresh, std::memory_order_acq_rel)) return fresh;
    delete[] fresh;  // another thread drew the same sequence first
    return p;
  }
  thread_local std::vector<unsigned char> big;
  thread_local size_t bigLength = 0;
  if (bigLength != length || big.empty()) {
    big.resize(length + kPad);
    DrawOffsets(length, big.data());
    bigLength = length;
  }
  return big.data();
}

// A length met before, the usual case, stays inline in the reader.
inline const unsigned char* Offsets(size_t length) {
  if (length < kCachedLengths) {
    const unsigned char* p = g_offsets[length].load(std::memory_order_acquire);
    if (p) return p;
  }
  return DrawnOffsets(length);
}

// Classes A and B: one place of the cycle.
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

// Any byte of any class, one at a time; from may be to.
template <bool Add>
inline void TransformBytes(const unsigned char* from, unsigned char* to, const unsigned char* off, size_t n) {
  const ControlTables& c = Controls();
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = from[i];
    to[i] = b >= 0x20 ? Cycle<Add>(b, off[i]) : (Add ? c.add[off[i]][b] : c.sub[off[i]][b]);
  }
}

// The same cycle on 32 bytes at once, in the compiler's vector types: built twice, for AVX2
// (chosen at run time where the processor has it) and for the baseline instruction set. Records
// are short (a hundred bytes or two), so a record is a few vectors; the last one overlaps the one
// before instead of a byte-by-byte tail. Control bytes (class C) are rare: a vector that holds
// one goes byte by byte.
typedef unsigned char Bytes32 __attribute__((vector_size(32)));
constexpr size_t kWidth = 32;
constexpr unsigned char U8(int v) { return static_cast<unsigned char>(v); }

// Every function passing vectors is inlined into one of the clones below, so no vector crosses
// between code of different instruction sets (what the ABI warning, given for the whole file
// at its end, is about).
#pragma GCC diagnostic ignored "-Wpsabi"

#define BV_INLINE __attribute__((always_inline)) inline

BV_INLINE Bytes32 LoadBytes(const unsigned char* p) {
  Bytes32 v;
  std::memcpy(&v, p, kWidth);
  return v;
}
BV_INLINE void StoreBytes(unsigned char* p, const Bytes32& v) { std::memcpy(p, &v, kWidth); }

}  // namespace

struct UnscrambleConstants {
  Bytes32 lastOfA, one, shiftAPart, sizeB, sizeAPart, controlEnd;
};

// The constants of the unscrambling cycle, read from memory: made in registers they cost more
// instructions than a short record's whole cycle. Not const and not file-local, so that the
// compiler cannot fold them back into instructions.
alignas(32) UnscrambleConstants g_unscrambleConstants = {U8(0x7E) + Bytes32{}, U8(1) + Bytes32{},     U8(96 - 1) + Bytes32{},
                                                    U8(129) + Bytes32{},  U8(129 - 95) + Bytes32{}, U8(0x20) + Bytes32{}};

namespace {

// Cycle on a vector of bytes that are all 0x20 or above.
template <bool Add>
BV_INLINE Bytes32 CycleBytes(const Bytes32& b, const Bytes32& r) {
  if (Add) {
    Bytes32 hi = (Bytes32)(b >= U8(0x7F));           // class B
    Bytes32 lo = U8(0x20) + (hi & U8(0x7F - 0x20));  // 0x20 or 0x7F
    Bytes32 size = U8(95) + (hi & U8(129 - 95));     // 95 or 129
    Bytes32 u = b - lo + r;                          // at most 128 + 94: no wrap
    return u - ((Bytes32)(u >= size) & size) + lo;
  }
  // x = b - r has gone below its class's first byte when it needs the class's size added back.
  // Shifted by 96 (class A) or 1 (class B), that is exactly when the sign bit is clear: class A
  // x runs from 0x20 - 94 to 0x7E - 1, class B x from 0x7F - 94 to 0xFF - 1 (mod 256).
  typedef signed char Signed32 __attribute__((vector_size(32)));
  const UnscrambleConstants& k = g_unscrambleConstants;
  Bytes32 a = (Bytes32)(b <= k.lastOfA);       // class A
  Bytes32 x = b - r;
  Bytes32 shift = k.one + (a & k.shiftAPart);  // 96 or 1
  Bytes32 size = k.sizeB - (a & k.sizeAPart);  // 95 or 129
  Bytes32 under = (Bytes32)((Signed32)(x + shift) >= (Signed32)Bytes32{});
  return x + (under & size);
}

BV_INLINE Bytes32 ControlBytes(const Bytes32& b) { return (Bytes32)(b < g_unscrambleConstants.controlEnd); }

BV_INLINE Bytes32 LowerBytes(const Bytes32& a, const Bytes32& b) { return a < b ? a : b; }

BV_INLINE bool AnySet(const Bytes32& m) {
  typedef unsigned long long Words __attribute__((vector_size(32)));
  Words w = (Words)m;
  return (w[0] | w[1] | w[2] | w[3]) != 0;
}

// off holds at least kWidth bytes. A record that holds a control byte goes byte by byte. Into
// another buffer (Apart) the vectors are worked out and stored at once and the whole record
// done again in the rare case; in place they are first only looked at for one, a cheaper pass
// than the cycle.
// The rare ways, out of the way of the usual one (whose few registers then need no saving).
template <bool Add>
__attribute__((noinline)) void TransformEachByte(const unsigned char* from, unsigned char* to, const unsigned char* off,
                                                 size_t n) {
  TransformBytes<Add>(from, to, off, n);
}

// A short record goes through one vector of a copy padded with blanks (class A).
template <bool Add>
__attribute__((noinline)) void TransformShort(const unsigned char* from, unsigned char* to, const unsigned char* off,
                                              size_t n) {
  unsigned char buf[kWidth];
  std::memset(buf, ' ', sizeof buf);
  std::memcpy(buf, from, n);
  Bytes32 b = LoadBytes(buf);
  if (AnySet(ControlBytes(b))) {
    TransformBytes<Add>(from, to, off, n);
    return;
  }
  StoreBytes(buf, CycleBytes<Add>(b, LoadBytes(off)));
  std::memcpy(to, buf, n);
}

template <bool Add, bool Apart>
BV_INLINE void TransformVectors(const unsigned char* from, unsigned char* to, const unsigned char* off, size_t n) {
  if (n < kWidth) {
    TransformShort<Add>(from, to, off, n);
    return;
  }
  size_t lastAt = n - kWidth;
  Bytes32 last = LoadBytes(from + lastAt);
  Bytes32 lowest = last;  // the lowest byte of each lane: below 0x20 there is a control byte
  if (!Apart) {
    for (size_t i = 0; i < lastAt; i += kWidth) lowest = LowerBytes(lowest, LoadBytes(from + i));
    if (AnySet(ControlBytes(lowest))) {
      TransformEachByte<Add>(from, to, off, n);
      return;
    }
  }
  // The last vector overlaps the one before: worked out first, while its bytes are as they
  // came, and stored last.
  last = CycleBytes<Add>(last, LoadBytes(off + lastAt));
  for (size_t i = 0; i < lastAt; i += kWidth) {
    Bytes32 b = LoadBytes(from + i);
    if (Apart) lowest = LowerBytes(lowest, b);
    StoreBytes(to + i, CycleBytes<Add>(b, LoadBytes(off + i)));
  }
  StoreBytes(to + lastAt, last);
  if (Apart && AnySet(ControlBytes(lowest))) TransformEachByte<Add>(from, to, off, n);
}

// The clones are chosen by a resolver that runs before a sanitizer's runtime is up: a
// ThreadSanitizer build (tools/statement_race_tsan.sh) takes the default code.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define BV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BV_CLONES
#endif

BV_CLONES void ScrambleInPlace(unsigned char* p, const unsigned char* off, size_t n) {
  TransformVectors<true, false>(p, p, off, n);
}
BV_CLONES void ScrambleApart(const unsigned char* from, unsigned char* to, const unsigned char* off, size_t n) {
  TransformVectors<true, true>(from, to, off, n);
}
BV_CLONES void UnscrambleInPlace(unsigned char* p, const unsigned char* off, size_t n) {
  TransformVectors<false, false>(p, p, off, n);
}
BV_CLONES void UnscrambleApart(const unsigned char* from, unsigned char* to, const unsigned char* off, size_t n) {
  TransformVectors<false, true>(from, to, off, n);
}

#if defined(__x86_64__)
// The read path of every scan, written out for AVX2 (its blends and its test of a whole vector
// save a good part of the instructions of the portable form above, which it otherwise follows).
#define BV_AVX2 __attribute__((target("avx2"), always_inline)) inline
BV_AVX2 __m256i Constant(const Bytes32& c) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(&c)); }
BV_AVX2 __m256i Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

struct Avx2Unscramble {
  __m256i lastOfA, one, shiftA, sizeA, sizeB;
  BV_AVX2 Avx2Unscramble()
      : lastOfA(Constant(g_unscrambleConstants.lastOfA)),
        one(Constant(g_unscrambleConstants.one)),
        shiftA(_mm256_add_epi8(one, Constant(g_unscrambleConstants.shiftAPart))),
        sizeA(_mm256_sub_epi8(Constant(g_unscrambleConstants.sizeB), Constant(g_unscrambleConstants.sizeAPart))),
        sizeB(Constant(g_unscrambleConstants.sizeB)) {}
  BV_AVX2 __m256i Cycle(__m256i b, __m256i r) const {
    __m256i a = _mm256_cmpeq_epi8(_mm256_min_epu8(b, lastOfA), b);  // class A
    __m256i x = _mm256_sub_epi8(b, r);
    __m256i shifted = _mm256_add_epi8(x, _mm256_blendv_epi8(one, shiftA, a));
    __m256i size = _mm256_blendv_epi8(sizeB, sizeA, a);
    // The size goes back on where the shifted value's sign bit is clear.
    return _mm256_add_epi8(x, _mm256_blendv_epi8(size, _mm256_setzero_si256(), shifted));
  }
};

__attribute__((target("avx2"))) void UnscrambleApartAvx2(const unsigned char* from, unsigned char* to,
                                                         const unsigned char* off, size_t n) {
  if (n < kWidth) {
    TransformShort<false>(from, to, off, n);
    return;
  }
  Avx2Unscramble u;
  size_t lastAt = n - kWidth;
  __m256i last = Load(from + lastAt);
  __m256i lowest = last;
  __m256i lastOut = u.Cycle(last, Load(off + lastAt));
  for (size_t i = 0; i < lastAt; i += kWidth) {
    __m256i b = Load(from + i);
    lowest = _mm256_min_epu8(lowest, b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), u.Cycle(b, Load(off + i)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + lastAt), lastOut);
  __m256i controlTop = _mm256_sub_epi8(Constant(g_unscrambleConstants.controlEnd), u.one);  // 0x1F
  __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(lowest, controlTop), lowest);
  if (!_mm256_testz_si256(control, control)) TransformEachByte<false>(from, to, off, n);
}

// Where the processor has AVX-512BW, 64 bytes at a time: its compares give bit masks and its
// loads and stores take a mask, so a record of any length is whole vectors and one masked rest,
// with no short-record copy and no overlapping last vector. Most records are one to four vectors.
#define BV_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline
struct Avx512Unscramble {
  __m512i lastOfA, firstOfA, firstOfB, sizeA, sizeB;
  BV_AVX512 Avx512Unscramble()
      : lastOfA(_mm512_set1_epi8(0x7E)),
        firstOfA(_mm512_set1_epi8(0x20)),
        firstOfB(_mm512_set1_epi8(0x7F)),
        sizeA(_mm512_set1_epi8(95)),
        sizeB(_mm512_set1_epi8(static_cast<char>(129))) {}
  // The byte at place t of its class, less r, went below the class's first byte when t < r,
  // that is when b < first + r (at most 0x7F + 94: no wrap); then the class's size goes back on.
  BV_AVX512 __m512i Cycle(__m512i b, __m512i r) const {
    __mmask64 a = _mm512_cmple_epu8_mask(b, lastOfA);  // class A
    __m512i first = _mm512_mask_blend_epi8(a, firstOfB, firstOfA);
    __m512i size = _mm512_mask_blend_epi8(a, sizeB, sizeA);
    __m512i x = _mm512_sub_epi8(b, r);
    __mmask64 under = _mm512_cmplt_epu8_mask(b, _mm512_add_epi8(first, r));
    return _mm512_mask_add_epi8(x, under, x, size);
  }
};

__attribute__((target("avx512f,avx512bw"))) void UnscrambleApartAvx512(const unsigned char* from, unsigned char* to,
                                                                       const unsigned char* off, size_t n) {
  const Avx512Unscramble u;
  const __m512i controlEnd = _mm512_set1_epi8(0x20);
  __mmask64 control = 0;
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m512i b = _mm512_loadu_si512(from + i);
    control |= _mm512_cmplt_epu8_mask(b, controlEnd);
    _mm512_storeu_si512(to + i, u.Cycle(b, _mm512_loadu_si512(off + i)));
  }
  if (i < n) {
    // Masked-off bytes are neither read nor written.
    __mmask64 rest = ~0ull >> (64 - (n - i));
    __m512i b = _mm512_maskz_loadu_epi8(rest, from + i);
    control |= _mm512_mask_cmplt_epu8_mask(rest, b, controlEnd);
    _mm512_mask_storeu_epi8(to + i, rest, u.Cycle(b, _mm512_maskz_loadu_epi8(rest, off + i)));
  }
  if (control) TransformEachByte<false>(from, to, off, n);
}

using UnscrambleFn = void (*)(const unsigned char*, unsigned char*, const unsigned char*, size_t);
UnscrambleFn ChooseUnscramble() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f")) return UnscrambleApartAvx512;
  return __builtin_cpu_supports("avx2") ? UnscrambleApartAvx2 : UnscrambleApart;
}
// Chosen on first use, so that no reader that runs before main finds it unset.
UnscrambleFn Unscrambler() {
  static const UnscrambleFn chosen = ChooseUnscramble();
  return chosen;
}
#else
UnscrambleFn Unscrambler() { return UnscrambleApart; }
#endif

template <bool Add>
void Transform(unsigned char* p, size_t n) {
  if (n == 0) return;
  (Add ? ScrambleInPlace : UnscrambleInPlace)(p, Offsets(n), n);
}

template <bool Add>
void Transform(std::string& s) {
  Transform<Add>(reinterpret_cast<unsigned char*>(s.data()), s.size());
}

}  // namespace

void ScrambleRecordInPlace(std::string& record) { Transform<true>(record); }
void UnscrambleRecordInPlace(std::string& line) { Transform<false>(line); }

void ScrambleRecordInto(const char* record, size_t size, char* line) {
  if (size > 0)
    ScrambleApart(reinterpret_cast<const unsigned char*>(record), reinterpret_cast<unsigned char*>(line), Offsets(size),
                  size);
}

std::string UnscrambledPrefix(const std::string& line, size_t n) {
  if (n > line.size()) n = line.size();
  std::string s = line.substr(0, n);
  // The offsets are those of the whole line's length.
  if (n > 0) TransformBytes<false>(reinterpret_cast<const unsigned char*>(s.data()), reinterpret_cast<unsigned char*>(s.data()),
                                   Offsets(line.size()), n);
  return s;
}

void UnscrambleRecordFrom(const char* line, size_t size, std::string& record) {
  // The size is taken from here, not from the call: this compiler's library hands a string that
  // had to grow its capacity in place of the size asked for.
  auto unscramble = [line, size](char* to, size_t) {
    if (size > 0)
      Unscrambler()(reinterpret_cast<const unsigned char*>(line), reinterpret_cast<unsigned char*>(to), Offsets(size),
                    size);
    return size;
  };
#if defined(__cpp_lib_string_resize_and_overwrite)
  // Every byte is written by the unscrambler, so the string's new bytes are not cleared first:
  // with record lengths that vary, clearing them was a good part of the read.
  record.resize_and_overwrite(size, unscramble);
#else
  record.resize(size);
  unscramble(record.data(), size);
#endif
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
