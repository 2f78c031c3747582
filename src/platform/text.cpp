/*
 * Converts text between Windows-1252, one byte per character, and UTF-8, and changes case within
 * the code page. Both conversions go through Unicode code points, with one table for the bytes
 * where the two numberings differ. Case changes look up tables that are built once, on first use.
 * What cannot be converted from UTF-8 becomes a question mark and is reported through a flag, not
 * by failing.
 */
#include "platform/text.h"

namespace plat {

namespace {

// Code points of 0x80..0x9F. The five codes that the code page leaves unassigned map to
// the C1 control of the same number, as Windows does, so every byte survives a round trip.
const unsigned short kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct CaseTables {
  unsigned char upper[256];
  unsigned char lower[256];
  // Every byte first maps to itself, so those without a case partner pass unchanged; the pairs
  // then overwrite their own entries.
  CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'a'; c <= 'z'; ++c) pair(c - 32, c);
    // Here too the capital lies 32 below: 0xE9 pairs with 0xC9.
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) pair(c - 32, c);  // 0xF7 is the division sign, 0xD7 the multiplication sign
    // These pairs do not lie 32 apart, so each is entered by hand.
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE ligature
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
  }
};

const CaseTables& Tables() {
  static const CaseTables t;
  return t;
}

// The size of the code point decides between one and four bytes, with 6 bits in each byte after
// the first. The euro sign, 0x20AC, takes three: E2 82 AC.
void AppendUtf8(std::string& out, unsigned int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

unsigned int Cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

// Gives -1 when the code page lacks the character. The table is searched for everything outside
// the ranges where both numbers agree: 0x20AC is its first entry and gives 0x80.
int UnicodeToCp1252(unsigned int cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string Cp1252ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (unsigned char c : s) AppendUtf8(out, Cp1252ToUnicode(c));
  return out;
}

// Decodes one character at a time: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A question mark already in
// the input leaves *ok true; ok may be null.
std::string Utf8ToCp1252(const std::string& s, bool* ok) {
  std::string out;
  out.reserve(s.size());
  bool good = true;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned int cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += '?'; good = false; ++i; continue; }
    // The last byte of the sequence, at i + extra, must still lie inside the text.
    bool valid = i + extra < n || extra == 0;
    for (int k = 1; valid && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips just the first byte, so a good character straight after a broken sequence is still
    // read.
    if (!valid) { out += '?'; good = false; ++i; continue; }
    i += extra + 1;
    int b = UnicodeToCp1252(cp);
    // A well-formed character outside the code page costs one question mark, however many bytes it
    // had.
    if (b < 0) { out += '?'; good = false; }
    else out += static_cast<char>(b);
  }
  if (ok) *ok = good;
  return out;
}

unsigned char UpperChar(unsigned char c) { return Tables().upper[c]; }
unsigned char LowerChar(unsigned char c) { return Tables().lower[c]; }

// Works byte by byte on code page text, so the length stays the same. UTF-8 must be converted
// first.
std::string UpperText(const std::string& s) {
  std::string out(s);
  const CaseTables& t = Tables();
  for (char& c : out) c = static_cast<char>(t.upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string LowerText(const std::string& s) {
  std::string out(s);
  const CaseTables& t = Tables();
  for (char& c : out) c = static_cast<char>(t.lower[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace plat
