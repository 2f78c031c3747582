/*
 * Checks the conversions between cp1252, Unicode and UTF-8 and the upper and lower case of single
 * bytes. The first test covers all 256 byte values for loss in either direction; the others pin
 * chosen values and the handling of input that does not fit.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  for (int c = 0; c < 256; ++c) {
    std::string s(1, static_cast<char>(c));
    bool ok = false;
    EXPECT_EQ(plat::Utf8ToCp1252(plat::Cp1252ToUtf8(s), &ok), s) << c;
    EXPECT_TRUE(ok) << c;
    EXPECT_EQ(plat::UnicodeToCp1252(plat::Cp1252ToUnicode(static_cast<unsigned char>(c))), c);
  }
}

TEST(Cp1252, KnownCodePoints) {
  struct Case { unsigned char c; unsigned int cp; } cases[] = {
      {0x80, 0x20AC}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x95, 0x2022},
      {0x9F, 0x0178}, {0xA3, 0x00A3}, {0xE9, 0x00E9}, {'A', 'A'},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Cp1252ToUnicode(c.c), c.cp) << int(c.c);
  EXPECT_EQ(plat::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Cp1252, UnrepresentableBecomesQuestionMark) {
  bool ok = true;
  // Three UTF-8 bytes make one character and so one question mark; in the next case two stray
  // bytes give two.
  EXPECT_EQ(plat::Utf8ToCp1252("a\xE4\xB8\xAD" "b", &ok), "a?b");  // a CJK character
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(plat::Utf8ToCp1252("\xFF\xC3", &ok), "??");  // not UTF-8 at all
  EXPECT_FALSE(ok);
}

TEST(CaseTables, UpperAndLowerPairs) {
  // Most pairs lie 0x20 apart, but 0x9A, 0x9C and 0x9E lie 0x10 from their capitals, and 0xFF
  // pairs with 0x9F.
  struct Case { unsigned char lower, upper; } pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xFE, 0xDE}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(plat::UpperChar(p.lower), p.upper) << int(p.lower);
    EXPECT_EQ(plat::LowerChar(p.upper), p.lower) << int(p.upper);
  }
  // 0xD7 and 0xF7 lie 0x20 apart like a letter pair but are signs, so a plain range test would
  // wrongly change them.
  for (int same : {0xF7, 0xD7, 0xDF, 0xB5, 0x86, 0x87, int('1'), int(' ')}) {
    EXPECT_EQ(plat::UpperChar(same), same) << int(same);
    EXPECT_EQ(plat::LowerChar(same), same) << int(same);
  }
  EXPECT_EQ(plat::UpperText("caf\xE9 \x9Cuvre"), "CAF\xC9 \x8CUVRE");
  EXPECT_EQ(plat::LowerText("ABC\xC0"), "abc\xE0");
}
