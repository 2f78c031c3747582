#include "core/tax.h"

#include "core/settings.h"
#include "platform/clock.h"
#include "support/testdir.h"

namespace {

class TaxTest : public DataDirTest {
 protected:
  void TearDown() override {
    plat::ResetClockForTest();
    BusinessIdCaption = "ABN";
    TaxName = "GST";
    CurrencySymbol = "$";
    DataDirTest::TearDown();
  }
};

struct RateCase {
  const char* date;
  double rate;
};

void ExpectRates(const char* history, std::initializer_list<RateCase> cases) {
  ASSERT_EQ(WriteSetting("gst", history), 0);
  for (const RateCase& c : cases) EXPECT_DOUBLE_EQ(GetTaxRateForDate(c.date), c.rate) << history << " on " << c.date;
}

TEST_F(TaxTest, RateHistory) {
  // An empty setting is the single entry 20000701,10.
  ExpectRates("", {{"20000701", 0.1}, {"20000630", 0}, {"19991231", 0}, {"20991231", 0.1}});
  ExpectRates("20000701,10\x86" "20240101,12.5", {{"20231231", 0.1}, {"20240101", 0.125}, {"20000630", 0}});
  // Stored order does not matter.
  ExpectRates("20240101,12.5\x86" "20000701,10", {{"20231231", 0.1}, {"20240101", 0.125}});
  // An entry without a date covers every date no dated entry covers.
  ExpectRates(",7", {{"19000101", 0.07}, {"20240101", 0.07}});
  ExpectRates(",7\x86" "20240101,12.5", {{"20231231", 0.07}, {"20240101", 0.125}});
  // Of two entries of one date the one whose whole text sorts last wins ("...,5" after "...,12.5").
  ExpectRates("20240101,5\x86" "20240101,12.5", {{"20240101", 0.05}});
  // A rate that is empty or no number reads as 0.
  ExpectRates("20000701,10\x86" "20240101,", {{"20240101", 0}, {"20231231", 0.1}});
  ExpectRates("20000701,10\x86" "20240101,abc", {{"20240101", 0}});
  ExpectRates("20000701,15.75", {{"20240101", 0.1575}});
}

TEST_F(TaxTest, RateOfTodayWhenNoDateIsGiven) {
  ASSERT_EQ(WriteSetting("gst", "20000701,10\x86" "20240101,12.5"), 0);
  plat::SetClockForTest({2023, 12, 31, 12, 0, 0, 0, 0});
  EXPECT_DOUBLE_EQ(GetTaxRateForDate(""), 0.1);
  plat::SetClockForTest({2024, 1, 1, 12, 0, 0, 0, 0});
  EXPECT_DOUBLE_EQ(GetTaxRateForDate(""), 0.125);
}

TEST_F(TaxTest, LabelsFromTheSharedSetting) {
  ASSERT_EQ(WriteSetting("abn", "BN\x86VAT\x86\xA3"), 0);
  LoadTaxLabels();
  EXPECT_EQ(BusinessIdCaption, "BN");
  EXPECT_EQ(TaxName, "VAT");
  EXPECT_EQ(CurrencySymbol, "\xA3");

  // Empty fields (or no setting at all) stay empty: no defaults are applied on loading.
  ASSERT_EQ(WriteSetting("abn", "\x86VAT"), 0);
  LoadTaxLabels();
  EXPECT_EQ(BusinessIdCaption, "");
  EXPECT_EQ(TaxName, "VAT");
  EXPECT_EQ(CurrencySymbol, "");
  ASSERT_EQ(WriteSetting("abn", ""), 0);
  LoadTaxLabels();
  EXPECT_EQ(BusinessIdCaption, "");
  EXPECT_EQ(TaxName, "");
  EXPECT_EQ(CurrencySymbol, "");
}

}  // namespace
