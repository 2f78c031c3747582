// Tax Information / Currency: the checks, the stored "fyr", "abn" and "gst", and the dialog.
#include <gtest/gtest.h>

#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "platform/uitest.h"
#include "shell/dispatch.h"
#include "shell/taxinfo.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

const char S = FieldSeparator;

class TaxInfoTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitUiMetrics();
    // Business number caption, tax name and currency symbol, in that order. The setting must be
    // written before LoadTaxLabels, which fills the globals the tests compare with.
    WriteSetting("abn", std::string("ABN") + S + "GST" + S + "$");
    LoadTaxLabels();
  }
  void TearDown() override {
    UiTest::TearDown();
  }
  // Starts from the stored values and replaces only three of them, so captions and currency stay
  // valid unless a test changes them.
  TaxInfoFields Fields(const std::string& yearEnd, const std::string& rate, const std::string& effective) {
    TaxInfoFields f = LoadTaxInfoFields();
    f.yearEnd = yearEnd;
    f.rate = rate;
    f.effective = effective;
    return f;
  }
};

TEST_F(TaxInfoTest, ShownValues) {
  // The history is a list of "date,rate" entries, oldest first. The last one, 12.5 from 20240101,
  // is the one shown.
  WriteSetting("gst", std::string("20000701,10") + S + "20240101,12.5");
  TaxInfoFields f = LoadTaxInfoFields();
  // No "fyr" is written in this test; 30 June is what an unset year end shows as.
  EXPECT_EQ(f.yearEnd, "30/6");
  EXPECT_EQ(f.businessId, "ABN");
  EXPECT_EQ(f.taxName, "GST");
  EXPECT_EQ(f.rate, "12.5");
  EXPECT_EQ(f.effective, "20240101");
  EXPECT_EQ(f.currency, "$ Dollar");
  // A symbol outside the offered currencies is shown by itself, without a name.
  CurrencySymbol = "R";
  EXPECT_EQ(LoadTaxInfoFields().currency, "R");
}

TEST_F(TaxInfoTest, FiscalYearEndChecks) {
  struct {
    const char* typed;
    int result;
    const char* message;
    const char* fyr;
  } table[] = {
      {"31/3", TaxInfoSaved, "", "0331"},
      {"", TaxInfoMissingYearEnd, "Missing Year End", "0630"},
      {"29/2", TaxInfoBadYearEnd, "Invalidate date for Fiscal Year End", "0630"},
      {"31/4", TaxInfoBadYearEnd, "Invalidate date for Fiscal Year End", "0630"},
  };
  for (const auto& c : table) {
    // Emptied for each case, so that a year end saved by the case before cannot pass for this
    // one's.
    WriteSetting("fyr", "");
    messages.clear();
    EXPECT_EQ(SaveTaxInfoFields(Fields(c.typed, "10", "1/7/2000")), c.result) << c.typed;
    // An unset year end counts as 0630, so a refused entry passes when nothing was stored. 29/2 is
    // refused even though leap years have that day.
    EXPECT_EQ(ReadSetting("fyr").empty() ? "0630" : ReadSetting("fyr"), c.fyr) << c.typed;
    if (*c.message) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].title, "Error");
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

TEST_F(TaxInfoTest, NewRateDropsLaterEntries) {
  WriteSetting("gst", std::string("20000701,10") + S + "20240101,12.5");
  // The new entry starts on 20100701, so the one from 20240101 is dropped and 20000701 stays. A
  // date in 2024 then gets 15 % instead of 12.5 %, and the day before the new start still gets 10
  // %. The spaces around the slashes are accepted.
  ASSERT_EQ(SaveTaxInfoFields(Fields("30/6", "15", "1 / 7 / 2010")), TaxInfoSaved);
  EXPECT_EQ(ReadSetting("gst"), std::string("20000701,10") + S + "20100701,15");
  EXPECT_DOUBLE_EQ(GetTaxRateForDate("20240102"), 0.15);
  EXPECT_DOUBLE_EQ(GetTaxRateForDate("20100630"), 0.1);
}

TEST_F(TaxInfoTest, ClearedDateReplacesTheWholeHistory) {
  WriteSetting("gst", std::string("20000701,10") + S + "20240101,12.5");
  ASSERT_EQ(SaveTaxInfoFields(Fields("30/6", "15", "")), TaxInfoSaved);
  // An entry without a date applies from the beginning, so even 1999, before the old first entry,
  // gets 15 %.
  EXPECT_EQ(ReadSetting("gst"), ",15");
  EXPECT_DOUBLE_EQ(GetTaxRateForDate("19990101"), 0.15);
}

TEST_F(TaxInfoTest, BadEffectiveDateStoresNoHistory) {
  WriteSetting("gst", "20000701,10");
  // Only the effective date is wrong here. The year end and the caption are stored all the same,
  // while the rate history stays as it was.
  TaxInfoFields f = Fields("31/3", "15", "31 / 2 / 2024");
  f.businessId = "NZBN";
  EXPECT_EQ(SaveTaxInfoFields(f), TaxInfoBadEffectiveDate);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invalidate date for Tax Rate");
  EXPECT_EQ(ReadSetting("gst"), "20000701,10");
  EXPECT_EQ(ReadSetting("fyr"), "0331");
  EXPECT_EQ(BusinessIdCaption, "NZBN");
}

TEST_F(TaxInfoTest, LabelsAndCurrency) {
  TaxInfoFields f = Fields("30/6", "10", "1/7/2000");
  // Empty captions fall back to ABN and GST, and an empty currency further down falls back to the
  // dollar.
  f.businessId = "";
  f.taxName = "";
  // Only the symbol before the space is stored, as a single byte; the name merely labels the
  // choice.
  f.currency = "\xa3 Pound";
  ASSERT_EQ(SaveTaxInfoFields(f), TaxInfoSaved);
  EXPECT_EQ(ReadSetting("abn"), std::string("ABN") + S + "GST" + S + "\xa3");
  EXPECT_EQ(CurrencySymbol, "\xa3");
  f.currency = "\x80 Euro";
  ASSERT_EQ(SaveTaxInfoFields(f), TaxInfoSaved);
  EXPECT_EQ(CurrencySymbol, "\x80");
  f.currency = "";
  ASSERT_EQ(SaveTaxInfoFields(f), TaxInfoSaved);
  EXPECT_EQ(CurrencySymbol, "$");
}

struct Seen {
  ut::DialogInfo d;
};
// Called from the script while the dialog is open, and copies its description so that it can be
// checked after the dialog has closed.
void ReadDialog(void* arg) { static_cast<Seen*>(arg)->d = ut::DescribeDialog(plat::InnermostDialog()); }

TEST_F(TaxInfoTest, DialogStoresWhatIsTyped) {
  WriteSetting("gst", "20000701,10");
  Seen seen;
  // The steps are queued first, because EditTaxInformation returns only when the dialog closes.
  // This one comes before any typing, so it sees the values as loaded.
  ut::Call(ReadDialog, &seen);
  ut::TypeText(101, "31/3");
  ut::TypeText(102, "");
  ut::PressKey(plat::VK_DELETE);
  ut::TypeText(103, "vat");
  ut::TypeText(104, "15");
  ut::TypeText(105, "1/10/2024");
  // Rows count from 0, so this picks the pound.
  ut::PickRow(106, 1);
  ut::Click(1);
  EditTaxInformation();
  EXPECT_EQ(seen.d.title, "Tax Information / Currency");
  EXPECT_EQ(seen.d.width, 180);
  EXPECT_EQ(seen.d.height, 145);
  const ut::ControlInfo* currency = ut::FindControl(seen.d, 106);
  ASSERT_NE(currency, nullptr);
  // A list to choose from, not a box to type into.
  EXPECT_EQ(currency->kind, "combolist");
  EXPECT_EQ(currency->items, (std::vector<std::string>{"$ Dollar", "\xa3 Pound", "\x80 Euro"}));
  EXPECT_EQ(currency->selection, 0);
  // The stored 20000701 appears as day, month and year.
  EXPECT_EQ(ut::FindControl(seen.d, 105)->text, "1 / 7 / 2000");
  EXPECT_TRUE(ut::FindControl(seen.d, 101)->focused);

  EXPECT_EQ(ReadSetting("fyr"), "0331");
  // The tax name typed as "vat" is stored in capitals.
  EXPECT_EQ(ReadSetting("abn"), std::string("ABN") + S + "VAT" + S + "\xa3");
  // 1 October 2024 is later than the existing entry, so the history grows and nothing is dropped.
  EXPECT_EQ(ReadSetting("gst"), std::string("20000701,10") + S + "20241001,15");
  EXPECT_EQ(TaxName, "VAT");
}

TEST_F(TaxInfoTest, DialogStaysOpenOnABadYearEndAndCancelKeepsEverything) {
  WriteSetting("fyr", "0630");
  ut::TypeText(101, "29/2");
  ut::Click(1);
  // Reached only if the refused OK left the dialog open; this Cancel is then what closes it.
  ut::Click(2);
  messageAnswers = {1};
  EditTaxInformation();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Invalidate date for Fiscal Year End");
  EXPECT_EQ(ReadSetting("fyr"), "0630");
}

TEST_F(TaxInfoTest, MenuCommand707OpensTheDialog) {
  // Each step names the dialog it is meant for, which ties the script to the window that command
  // 707 has to open.
  ut::TypeText(101, "31/12", "Tax Information / Currency");
  ut::Click(1, "Tax Information / Currency");
  DispatchMenuCommand(707);
  EXPECT_EQ(ReadSetting("fyr"), "1231");
}

}  // namespace
