// Tests of the rich editor and what it opens (FastText, spelling): a scratch file for rewrites,
// a spelling engine that has read nothing yet, and no FastText code left from another test.
#pragma once
#include "core/datafile.h"
#include "support/uitest_fixture.h"
#include "ui/richeditor.h"
#include "ui/spelling.h"

class EditorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    ResetSpellingEngine();
    FastTextCodeBuffer.clear();
  }
  void TearDown() override {
    RichEditLibrary = true;
    UiTest::TearDown();
  }
};
