// Numbers under a user's locale with a decimal comma: the window system takes the C locale from
// the environment, and stored numbers must still read and write as on every other machine.
// The locales come from ./test (localedef); where one is missing its cases are skipped.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/dates.h"
#include "core/record.h"
#include "platform/window.h"
#include "shell/company.h"

namespace {

bool LocaleInstalled(const char* name) {
  std::string before = std::setlocale(LC_ALL, nullptr);
  bool ok = std::setlocale(LC_ALL, name) != nullptr;
  std::setlocale(LC_ALL, before.c_str());
  return ok;
}

// Switches the whole C locale for one test, as a library or the window system might.
class UnderLocale {
 public:
  explicit UnderLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, name); }
  ~UnderLocale() { std::setlocale(LC_ALL, before_.c_str()); }

 private:
  std::string before_;
};

class NumericLocaleTest : public ::testing::TestWithParam<const char*> {};

// The window system is made in a process of its own whose environment asks for the locale, as
// a user's session would: after it, the C library must still read and print numbers with a point.
TEST_P(NumericLocaleTest, TheWindowSystemLeavesNumbersAsInC) {
  const char* name = GetParam();
  if (!LocaleInstalled(name)) GTEST_SKIP() << name << " is not installed";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("LC_ALL", name, 1);
        setenv("LANG", name, 1);
        plat::GetClipboardText();  // makes the application object
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        bool ok = std::strtod("1234.5", nullptr) == 1234.5 && std::string(buf) == "0.5";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whatever the C locale, the program's own readers and writers of stored numbers do not move.
TEST_P(NumericLocaleTest, StoredNumbersReadAndWriteTheSame) {
  const char* name = GetParam();
  if (!LocaleInstalled(name)) GTEST_SKIP() << name << " is not installed";
  UnderLocale under(name);
  ASSERT_EQ(std::strtod("1234.5", nullptr), 1234.0) << "the locale should use a decimal comma";

  EXPECT_EQ(LeadingValue("1234.5"), 1234.5);
  EXPECT_EQ(LeadingValue(" 0.5 mm"), 0.5);
  EXPECT_EQ(LeadingValue("1,5"), 1.0);  // a comma is never a decimal point in a stored number
  EXPECT_EQ(GetFieldValue(std::string("a") + FieldSeparator + "12.50", 2), 12.5);
  EXPECT_EQ(FormatMoney(1234.5), "1234.50");
  EXPECT_EQ(FormatNumber(0.25, 3), "0.250");
  // A logo of half a millimetre high is kept, not dropped as zero.
  EXPECT_EQ(MakeLogoSetup("logo.bmp", false, "0.5"), std::string("logo.bmp") + FieldSeparator + FieldSeparator + "0.5");
}

INSTANTIATE_TEST_SUITE_P(DecimalComma, NumericLocaleTest, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 5);
                         });

}  // namespace
