// The start-up step that gives the spelling engine its settings file.
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "support/testdir.h"
#include "ui/spelling.h"

// Writes a spelling settings file, runs the start-up step, and checks that the options and a word
// check follow it.
class SpellingStartup : public DataDirTest {};

TEST_F(SpellingStartup, TheSettingsFileIsReadAtStartUp) {
  ResetSpellingEngine();
  WriteWholeFile("ssce.ini", "[Options]\r\nIgnoreCapitals=0\r\nIgnoreDigits=1\r\nIgnoreMixedCase=1\r\n");
  SetSpellingSettingsFile();
  SpellOptions o = GetSpellOptions();
  EXPECT_FALSE(o.ignoreCapitals);
  EXPECT_TRUE(o.ignoreWithDigits);
  EXPECT_TRUE(o.ignoreMixedCase);
  // The mixed-case word is accepted because IgnoreMixedCase is 1.
  EXPECT_EQ(SSCE_CheckWord(SSCE_GetSid(), "McZqxw", 0, 0), 0);
  ResetSpellingEngine();
}
