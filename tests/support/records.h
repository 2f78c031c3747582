// What tests of record files share: the separators as strings to build records with, and a
// fixture whose process has chosen its scratch file, as start-up does, so rewrites can commit.
#pragma once
#include <string>

#include "core/datafile.h"
#include "support/testdir.h"

inline const std::string S(1, '\x86');  // field separator
inline const std::string G(1, '\x87');  // segment separator

class ScratchFileTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    TempFileName = ChooseTempFileName();
  }
};
