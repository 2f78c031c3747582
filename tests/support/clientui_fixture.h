// Tests of the client and vehicle features through their dialogs: a fresh data directory with
// a scratch file, the tax labels "ABN", "GST", "$", and of the hooks the shell installs at
// start-up those that the libraries up to clients can fill (the others keep their defaults).
#pragma once
#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/finder.h"
#include "ui/metrics.h"

class ClientUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    WriteSetting("abn", "ABN" + S + "GST" + S + "$");
    LoadTaxLabels();
    InitUiMetrics();
    SetFinderEditors(EditClient, EditVehicle);
    SetClientFeatureHooks(ClientFeatureHooks());
  }
  // The text of a control of the innermost open dialog (called from a script step).
  static std::string ControlText(int id) {
    std::vector<plat::uitest::DialogInfo> open = plat::uitest::OpenDialogs();
    if (open.empty()) return "<no dialog>";
    const plat::uitest::ControlInfo* c = plat::uitest::FindControl(open.back(), id);
    return c ? c->text : "<no control>";
  }
};
