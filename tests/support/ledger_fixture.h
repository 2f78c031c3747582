// Tests of the ledger screens: a fresh data directory with the scratch file chosen, the toolkit's
// metrics, the tax labels and rate, the driving interface, and helpers that write and read
// "Ledger.wsd" and answer the list pickers.
#pragma once
#include <functional>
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

// The ledger's list windows, read at points of a script: each snapshot keeps the innermost
// dialog as it was then, and the helpers read a control of snapshot k.
class LedgerWindowTest : public LedgerTest {
 protected:
  std::vector<plat::uitest::DialogInfo> seen;
  std::function<void()> see = [this] { seen.push_back(plat::uitest::DescribeDialog(plat::InnermostDialog())); };
  void Snap(const std::string& title) { At(&see, title); }
  const plat::uitest::ControlInfo* Control(size_t k, int id) {
    return k < seen.size() ? plat::uitest::FindControl(seen[k], id) : nullptr;
  }
  std::string Text(size_t k, int id) {
    const plat::uitest::ControlInfo* c = Control(k, id);
    return c ? c->text : "<none>";
  }
  bool Enabled(size_t k, int id) {
    const plat::uitest::ControlInfo* c = Control(k, id);
    return c && c->enabled;
  }
  std::vector<std::string> Rows(size_t k, int id = 102) {
    const plat::uitest::ControlInfo* c = Control(k, id);
    return c ? c->items : std::vector<std::string>{};
  }
  int Selection(size_t k, int id = 102) {
    const plat::uitest::ControlInfo* c = Control(k, id);
    return c ? c->selection : -99;
  }
  // An editable field's caption keeps its Alt letter; a read-only one shows it without "&".
  bool Editable(size_t k, const std::string& caption) {
    for (const plat::uitest::ControlInfo& c : seen[k].controls)
      if (c.kind == "staticright" && c.text.rfind("&" + caption, 0) == 0) return true;
    return false;
  }
};
