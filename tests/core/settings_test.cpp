/*
 * Runs the settings store against real files in a scratch folder, from the digit encoding up to a
 * writer killed half way. Keys that begin with a slash live in Data.wsp, a text line with the
 * version as plain prefix; the others live in Data.wsd, where prefix and body together form one
 * scrambled record. A write replaces the whole file through a scratch file, so the tests check
 * both what ReadSetting returns and what is left on disk. TempFileName and the data-changed flag
 * are shared state and are set afresh for each test.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"

#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/testdir.h"

namespace {

const std::string sep(1, FieldSeparator);
const std::string seg(1, SegmentSeparator);

class SettingsTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    TempFileName = ChooseTempFileName();
    // Cleared so that a test sees only the flag its own writes set.
    SetDataChangedFlag("");
  }
  // The decoded body of a settings file's line (prefix removed).
  std::string Body(const char* file) {
    int f = OpenDataFileForRead(file);
    std::string line;
    // Data.wsp is a plain line; Data.wsd needs ReadRecord, which undoes the record's own
    // scrambling.
    if (std::string(file) == "Data.wsp") ReadTextLine(f, line);
    else ReadRecord(f, line);
    CloseDataFile(f);
    // An encoded body is digits only, so a dot can only come from a four-character version prefix.
    if (line.find('.') != std::string::npos) line = line.substr(4);
    UnscrambleSettingsText(line);
    return line;
  }
  std::string Prefix(const char* file) {
    int f = OpenDataFileForRead(file);
    std::string line;
    if (std::string(file) == "Data.wsp") ReadTextLine(f, line);
    else ReadRecord(f, line);
    CloseDataFile(f);
    return line.substr(0, 4);
  }
};

}  // namespace

TEST(SettingsEncoder, EncodingsDifferButDecodeAndHaveFivePlusThreeDigitsPerCharacter) {
  std::string text = "cpy" + sep + "Acme Motors" + sep + "\xFF\x01\x80";
  std::string a = text, b = text;
  ScrambleSettingsText(a);
  ScrambleSettingsText(b);
  // Two encodings may match by chance, so up to five more are tried before that counts as a
  // failure.
  int differ = a != b;
  for (int i = 0; i < 5 && !differ; ++i) {
    std::string c = text;
    ScrambleSettingsText(c);
    differ = c != a;
  }
  EXPECT_TRUE(differ);
  // The 19 characters of text take 62 digits: 5 in front and 3 for each character.
  EXPECT_EQ(a.size(), 5 + 3 * text.size());
  EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
  UnscrambleSettingsText(a);
  EXPECT_EQ(a, text);
  std::string empty;
  ScrambleSettingsText(empty);
  EXPECT_EQ(empty, "");
  for (int c = 0; c < 256; ++c) {
    std::string one(1, static_cast<char>(c)), enc = one;
    ScrambleSettingsText(enc);
    UnscrambleSettingsText(enc);
    EXPECT_EQ(enc, one) << c;
  }
}

TEST(SettingsEncoder, IsFixedForever) {
  std::string known = "60674333165226";  // written once; every settings file depends on the generator
  UnscrambleSettingsText(known);
  EXPECT_EQ(known, "abc");
}

TEST(SettingsEncoder, GarbageDecodesToNothing) {
  // The cases are too short for the five leading digits, a stray letter, a group of only two
  // digits, letters throughout, a group above 255, and NUL bytes, which need the explicit length.
  for (std::string g : std::vector<std::string>{"1234", "12345x78", "1234567", "abcdefgh", "12345999",
                                               std::string("12345\0\0\0", 8)}) {
    UnscrambleSettingsText(g);
    EXPECT_EQ(g, "");
  }
}

TEST_F(SettingsTest, DefaultsAndRemoval) {
  EXPECT_EQ(ReadSetting("gst"), "20000701,10");
  EXPECT_EQ(ReadSetting("fyr"), "0630");
  EXPECT_EQ(ReadSetting("cpy"), "");
  EXPECT_EQ(ReadSetting("/ver"), "");
  EXPECT_EQ(WriteSetting("fyr", "0331"), 0);
  EXPECT_EQ(ReadSetting("fyr"), "0331");
  EXPECT_EQ(WriteSetting("fyr", ""), 0);
  EXPECT_EQ(ReadSetting("fyr"), "0630");
  // Removal takes the entry out of the file; the default comes from the reader and is not stored.
  EXPECT_EQ(Body("Data.wsd"), "");
}

TEST_F(SettingsTest, KeysGoToTheirFileAndALaterWriteMovesTheEntryToTheEnd) {
  WriteSetting("wrk", "100");
  WriteSetting("chq", "5");
  WriteSetting("wrk", "101");
  WriteSetting("/scr", "x");
  // wrk was written first but comes last: its old entry is dropped and the new one appended.
  EXPECT_EQ(Body("Data.wsd"), seg + "chq" + sep + "5" + seg + "wrk" + sep + "101");
  EXPECT_EQ(Body("Data.wsp"), seg + "/scr" + sep + "x");
  EXPECT_EQ(ReadSetting("wrk"), "101");
  EXPECT_EQ(ReadSetting("/scr"), "x");
  EXPECT_EQ(ReadSetting("scr"), "");
  EXPECT_EQ(ReadSetting("WRK"), "");  // keys compare exactly
}

TEST_F(SettingsTest, VersionIsThePrefixOfTheWorkstationFile) {
  WriteSetting("/pos", "1,2,3,4");
  // Writing another workstation setting does not bring in a version by itself.
  EXPECT_EQ(ReadSetting("/ver"), "");
  WriteSetting("/ver", "3.45");
  EXPECT_EQ(ReadWholeFile("Data.wsp").substr(0, 4), "3.45");
  EXPECT_EQ(ReadSetting("/ver"), "3.45");
  WriteSetting("/clr", "3");
  EXPECT_EQ(Prefix("Data.wsp"), "3.45");
  EXPECT_EQ(ReadSetting("/pos"), "1,2,3,4");
  EXPECT_EQ(ReadSetting("/clr"), "3");
  EXPECT_EQ(Body("Data.wsp").find("/ver"), std::string::npos);
}

TEST_F(SettingsTest, SharedFileAlwaysGetsTheProgramVersionAndIsScrambled) {
  WriteSetting("pay", "x");
  EXPECT_EQ(Prefix("Data.wsd"), "3.45");
  EXPECT_NE(ReadWholeFile("Data.wsd").substr(0, 4), "3.45");  // the whole line is a scrambled record
}

TEST_F(SettingsTest, ValuesHoldingFieldSeparatorsReadBackWhole) {
  std::string labels = "ABN" + sep + "GST" + sep + "$";
  WriteSetting("abn", labels);
  WriteSetting("cpy", "Acme" + sep + sep + "1 Main St");
  EXPECT_EQ(ReadSetting("abn"), labels);
  EXPECT_EQ(ReadSetting("cpy"), "Acme" + sep + sep + "1 Main St");
}

TEST_F(SettingsTest, AValueCannotForgeAnotherEntry) {
  WriteSetting("cpy", "Acme" + seg + "wrk" + sep + "999");
  EXPECT_EQ(ReadSetting("wrk"), "");
  // The segment separator is removed, so wrk becomes plain text inside cpy; the field separators
  // are kept because values may hold them.
  EXPECT_EQ(ReadSetting("cpy"), "Acme" + std::string("wrk") + sep + "999");
}

TEST_F(SettingsTest, DataChangedFlagOnlyForTheSharedFile) {
  WriteSetting("/clr", "2");
  EXPECT_EQ(DataChangedFlag(), "");
  WriteSetting("chq", "7");
  EXPECT_EQ(DataChangedFlag(), "x");
}

TEST_F(SettingsTest, GarbageFilesReadAsNoEntries) {
  struct Case { const char* file; std::string bytes; } cases[] = {
      {"Data.wsd", "garbage\x01\x02 not digits\r\n"},
      {"Data.wsd", std::string("\0\0\0\0\0\0\0\0", 8)},
      {"Data.wsp", "3.45xyz\r\n"},
      {"Data.wsp", "3.4512345999999\r\n"},
      {"Data.wsp", std::string(100000, '7')},
  };
  for (const auto& c : cases) {
    WriteWholeFile(c.file, c.bytes);
    EXPECT_EQ(ReadSetting("fyr"), "0630");
    EXPECT_EQ(ReadSetting("gst"), "20000701,10");
    EXPECT_EQ(ReadSetting("/pos"), "");
    EXPECT_EQ(ReadSetting("cpy"), "");
  }
  // A file that cannot be decoded must not block the next write.
  WriteWholeFile("Data.wsd", "garbage\r\n");
  EXPECT_EQ(WriteSetting("fyr", "0930"), 0);
  EXPECT_EQ(ReadSetting("fyr"), "0930");
}

TEST_F(SettingsTest, RewriteGoesThroughAScratchFileAndLeavesTempFileNameAlone) {
  WriteSetting("wrk", "1");
  // A caller is in the middle of a rewrite through TempFileName.
  int f = OpenDataFileForWrite(TempFileName);
  WriteRecord(f, "half way");
  EXPECT_EQ(WriteSetting("wrk", "2"), 0);
  EXPECT_EQ(WriteSetting("/clr", "4"), 0);
  CloseDataFile(f);
  EXPECT_EQ(ReadSetting("wrk"), "2");
  EXPECT_EQ(ReadSetting("/clr"), "4");
  f = OpenDataFileForRead(TempFileName);
  std::string r;
  ReadRecord(f, r);
  CloseDataFile(f);
  // The store used a scratch file of its own, so the caller's half-written record is untouched.
  EXPECT_EQ(r, "half way");
  std::vector<std::string> tmp = plat::ListFiles(".", "*.tmp");
  EXPECT_EQ(tmp, std::vector<std::string>{TempFileName});  // no scratch file of the store left behind
}

TEST_F(SettingsTest, AFileHeldByAnotherWriterIsNotWrittenBack) {
  WriteSetting("wrk", "1");
  WriteSetting("chq", "9");
  std::string before = ReadWholeFile("Data.wsd");
  int held = OpenDataFileForAppend("Data.wsd");  // another workstation writing it
  ASSERT_NE(held, 0);
  // 1 means nothing was written; the old file, chq included, stays byte for byte.
  EXPECT_EQ(WriteSetting("wrk", "2"), 1);
  CloseDataFile(held);
  EXPECT_EQ(ReadWholeFile("Data.wsd"), before);
  EXPECT_EQ(ReadSetting("wrk"), "1");
  EXPECT_EQ(ReadSetting("chq"), "9");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].text.rfind("Open file failed for Data.wsd", 0), 0u);
}

TEST_F(SettingsTest, AKilledWriterNeverLosesTheOtherSettings) {
  WriteSetting("cpy", "Acme Motors" + sep + "Main St");
  WriteSetting("/pos", "1,2,3,4");
  WriteSetting("/ver", "3.45");
  // The fixed seed repeats the delays, 3 to 32 ms, but not the point in the write where the kill
  // lands.
  std::mt19937 rng(99);
  for (int round = 0; round < 12; ++round) {
    pid_t p = fork();
    if (p == 0) {
      // The child never leaves this loop; only the kill ends it.
      for (int i = 0;; ++i) {
        WriteSetting("wrk", std::to_string(i));
        WriteSetting("/clr", std::to_string(i % 7 + 1));
      }
    }
    plat::SleepMs(3 + static_cast<int>(rng() % 30));
    kill(p, SIGKILL);
    int st = 0;
    // Waits until the child is gone, so no write can still be under way during the checks.
    waitpid(p, &st, 0);
    EXPECT_EQ(ReadSetting("cpy"), "Acme Motors" + sep + "Main St") << round;
    EXPECT_EQ(ReadSetting("/pos"), "1,2,3,4") << round;
    EXPECT_EQ(ReadSetting("/ver"), "3.45") << round;
  }
  EXPECT_TRUE(messages.empty());
}
