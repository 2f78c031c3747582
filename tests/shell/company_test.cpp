// Company Details and the logo set-up.
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/tax.h"
#include "platform/uitest.h"
#include "shell/company.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace {

namespace ut = plat::uitest;
// Checks the company settings by round trip: helpers are called directly, while the two dialogs
// are driven by input queued before the call that opens them. What was stored is then read back
// from the settings "cpy" and "/lgo", whose fields are joined with P. Message boxes take their
// replies from messageAnswers and are recorded in messages, so a test fills the first before the
// call and reads the second after it.
const std::string P(1, '\x86');

class CompanyTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
  }
  void TearDown() override {
    // One test replaces this global caption, so it is put back before the next test runs.
    BusinessIdCaption = "ABN";
    UiTest::TearDown();
  }
};

// The value is the file, then "x" if the header is left out, then the height. A height of "0" or
// "-3" is dropped, while "25.5" is kept after an empty flag field, hence the two separators in a
// row.
TEST_F(CompanyTest, LogoValues) {
  struct Case {
    std::string file;
    bool noHeader;
    std::string height, value;
  } cases[] = {
      {"", true, "", P + "x"},
      {"", false, "", P},
      {"a.bmp", false, "0", "a.bmp" + P},
      {"a.bmp", false, "-3", "a.bmp" + P},
      {"a.bmp", false, "25.5", "a.bmp" + P + P + "25.5"},
      {"a.bmp", true, "12", "a.bmp" + P + "x" + P + "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeLogoSetup(c.file, c.noHeader, c.height), c.value) << c.file << c.height;
}

TEST_F(CompanyTest, TheLogoFileMayLackItsExtension) {
  WriteWholeFile("logo.bmp", "BM");
  std::string name = "logo";
  // The name is passed by reference and rewritten to the file found, so "logo" becomes "logo.bmp".
  // An empty name counts as found.
  EXPECT_TRUE(FindLogoFile(name));
  EXPECT_EQ(name, "logo.bmp");
  name = "nothing";
  EXPECT_FALSE(FindLogoFile(name));
  name = "";
  EXPECT_TRUE(FindLogoFile(name));
}

TEST_F(CompanyTest, CompanyDetailsReadAsNineFieldsAndStoreWithoutTrailingEmpties) {
  FieldArray f = ReadCompanyDetails();
  // The details start at index 1, so the ninth sits at index 9 and the array needs ten elements.
  ASSERT_GE(f.size(), 10u);
  for (const std::string& s : f) EXPECT_EQ(s, "");
  f[1] = "Acme";
  f[3] = "1 Main St";
  EXPECT_EQ(WriteCompanyDetails(f), 0);
  // Index 0 is not stored. The empty f[2] leaves two separators together, and the empty fields
  // after f[3] are cut.
  EXPECT_EQ(ReadSetting("cpy"), "Acme" + P + P + "1 Main St");
  EXPECT_EQ(ReadCompanyDetails()[3], "1 Main St");
}

TEST_F(CompanyTest, LogoDialogInstallsAFileFoundWithBmpAdded) {
  WriteWholeFile("logo.bmp", "BM");
  messageAnswers = {1};
  ut::TypeText(102, "logo", "Header");
  ut::Click(101, "Header");
  ut::Click(1, "Header");
  CompanyLogo();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Bitmap file logo.bmp installed as Company Logo");
  EXPECT_EQ(messages[0].title, "Brenvale");
  EXPECT_EQ(ReadSetting("/lgo"), "logo.bmp" + P + "x");

  // Unchanged: no message, the same value again.
  messages.clear();
  ut::Click(1, "Header");
  CompanyLogo();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadSetting("/lgo"), "logo.bmp" + P + "x");
}

TEST_F(CompanyTest, LogoDialogFileNotFoundRetryThenCancel) {
  WriteSetting("/lgo", "old.bmp" + P);
  // 4 is Retry and 2 is Cancel. Retry goes back to the dialog, where the second queued OK brings
  // the second message; Cancel then ends it with the old value kept.
  messageAnswers = {4, 2};
  ut::TypeText(102, "missing", "Header");
  ut::Click(1, "Header");
  ut::Click(1, "Header");
  CompanyLogo();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "File not found");
  EXPECT_EQ(messages[0].buttons, "rc");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(ReadSetting("/lgo"), "old.bmp" + P);
}

ut::DialogInfo g_seen;
void Look(void*) { g_seen = ut::OpenDialogs().back(); }

TEST_F(CompanyTest, CompanyDetailsDialogStoresOnOk) {
  BusinessIdCaption = "GST No";
  // Queued ahead of the typing, so that Look copies the dialog's controls and width while it is
  // still open.
  ut::Call(Look, nullptr, "Company Details");
  WriteSetting("cpy", "Old Name" + P + P + "Street");
  ut::TypeText(101, "Acme Motors", "Company Details");
  ut::TypeText(109, "12 345", "Company Details");
  ut::Click(1, "Company Details");
  CompanyDetails();
  FieldArray f = ReadCompanyDetails();
  EXPECT_NE(f[1].find("Acme Motors"), std::string::npos);
  EXPECT_EQ(f[3], "Street");
  EXPECT_EQ(f[9], "12 345");
  // The business ID's label is the current caption.
  bool captionShown = false;
  for (const ut::ControlInfo& c : g_seen.controls) captionShown |= c.text == "GST No";
  EXPECT_TRUE(captionShown);
  EXPECT_EQ(g_seen.width, 250);

  std::string before = ReadSetting("cpy");
  // 2 cancels, which must leave the stored text exactly as it was.
  ut::Click(2, "Company Details");
  CompanyDetails();
  EXPECT_EQ(ReadSetting("cpy"), before);
}

}  // namespace
