// Tests of the client and vehicle features through their dialogs: a fresh data directory with
// a scratch file, the tax labels "ABN", "GST", "$", and the hooks the shell installs at start-up.
#pragma once
#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "shell/featurehooks.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

class ClientUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    LoadTaxLabels();
    InitUiMetrics();
    InstallFeatureHooks();
  }
  // The text of a control of the innermost open dialog (called from a script step).
  static std::string ControlText(int id) {
    std::vector<plat::uitest::DialogInfo> open = plat::uitest::OpenDialogs();
    if (open.empty()) return "<no dialog>";
    const plat::uitest::ControlInfo* c = plat::uitest::FindControl(open.back(), id);
    return c ? c->text : "<no control>";
  }
};
