// Tests of the ledger screens: a fresh data directory with the scratch file chosen, the toolkit's
// metrics, the tax labels and rate, the driving interface, and helpers that write and read
// "Ledger.wsd" and answer the list pickers.
#pragma once
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

// A ledger record from its fields, joined by 0x86 as they are given.
inline std::string LedgerLine(std::initializer_list<std::string> fields) {
  std::string out;
  for (const std::string& f : fields) out += (out.empty() ? "" : S) + f;
  return out;
}

class LedgerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    WriteSetting("gst", "20000701,10");
    LoadTaxLabels();
  }
  void Ledger(const std::vector<std::string>& records) { WriteRecords("Ledger.wsd", records); }
  std::vector<std::string> Ledger() { return ReadRecords("Ledger.wsd"); }
  // Chooses row (0-based) of the picker with that title and presses OK.
  static void Pick(const std::string& title, int row) {
    plat::uitest::PickRow(103, row, title);
    plat::uitest::Click(1, title);
  }
  static void CancelPicker(const std::string& title) { plat::uitest::Click(2, title); }
  // The texts of the messages shown so far.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const CapturedMessage& m : messages) out.push_back(m.text);
    return out;
  }
};
