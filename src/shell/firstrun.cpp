// The first-run set-up of a data directory: the workstation password, the opening balances of
// the bank and cash columns, the default tax labels and fiscal year, then the company details.
#include <string>

#include "core/datafile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/password.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/company.h"
#include "shell/dataversion.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace {

enum { kPasswordId = 101, kConfirmId = 102, kBankId = 103, kCashId = 104 };
constexpr const char* kLedger = "Ledger.wsd";

std::string FirstRunTitle() { return std::string("Welcome to ") + ProductName; }

void AddLabel(plat::Hwnd dlg, const std::string& text, int x, int y) {
  plat::AddControl(dlg, plat::CtlStatic, -1, text, x, y, 210, DialogLineHeight);
}

// Another workstation (or an earlier installation) set the directory up: its ledger already
// holds entries, or its shared settings do.
bool LedgerHoldsEntries() {
  int f = OpenDataFileForReadQuiet(kLedger);
  if (!f) return false;
  bool any = false;
  while (!any && DataFileHasMore(f)) {
    std::string r;
    ReadRecord(f, r);
    any = !r.empty();
  }
  CloseDataFile(f);
  return any;
}

plat::Hwnd BuildFirstRunDialog(plat::Hwnd owner, bool alreadySetUp) {
  plat::Hwnd dlg = plat::CreateDialog(FirstRunTitle(), 240, 285, EntryDialogCallback, owner);
  AddLabel(dlg, "Please supply the following information (it can be modified later)", 15, 15);
  AddLabel(dlg, "PASSWORD - Leave blank if you do not want a password", 15, 37);
  AddEntryField(dlg, kPasswordId, "*&Password", "", 55, 52, 120);
  AddEntryField(dlg, kConfirmId, "*Confirm", "", 55, 66, 120);
  if (alreadySetUp) {
    // The balances and tax information are the workshop's, shared by every workstation:
    // offering defaults here would only overwrite or duplicate them.
    AddLabel(dlg, "This data directory is already set up:", 15, 92);
    AddLabel(dlg, "its balances and tax information are kept as they are.", 15, 107);
  } else {
    AddLabel(dlg, "INITIAL BALANCES", 15, 92);
    AddEntryField(dlg, kBankId, "$&Bank", "", 55, 107, 120);
    AddEntryField(dlg, kCashId, "$&Cash", "", 55, 121, 120);
    AddLabel(dlg, "TAX INFORMATION", 15, 147);
    AddLabel(dlg, std::string(ProductName) + " is set up with the following defaults:", 25, 162);
    AddLabel(dlg, "Business ID Name = ABN", 30, 174);
    AddLabel(dlg, "Name of Tax = GST", 30, 186);
    // The rate the program applies while no rate history is stored ("20000701,10").
    AddLabel(dlg, "Tax Rate = 10%", 30, 198);
    AddLabel(dlg, "Fiscal Year End = June 30", 30, 210);
    AddLabel(dlg, "Currency = $", 30, 222);
    AddLabel(dlg, "These can be modified by selecting Utilities -> Tax Information", 25, 238);
  }
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 230 - ButtonPitch - 10, 275 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  return dlg;
}

std::string OpeningBalance(const std::string& today, const std::string& amount, const char* column) {
  return "a" + today + FieldSeparator + amount + FieldSeparator + FieldSeparator + column;
}

void WriteOpeningBalances(const std::string& bank, const std::string& cash) {
  std::string today = TodayYmd();
  int f = OpenDataFileForAppend(kLedger);
  if (!f) {
    // Set-up goes on, but the opening balances must not vanish without a word.
    ShowMessage(std::string("Error writing file ") + kLedger + " - the opening balances were not written" +
                    FieldSeparator + "Please enter them in the ledger",
                "o", "Error");
    return;
  }
  WriteRecord(f, OpeningBalance(today, bank, "B"));
  WriteRecord(f, OpeningBalance(today, cash, "C"));
  WriteRecord(f, "zCREDIT CARD");
  CloseDataFile(f);
}

}  // namespace

void RunFirstTimeSetup() {
  // A workstation joining a directory that is already in use sets only its own settings.
  bool alreadySetUp = SharedSettingsExist() || LedgerHoldsEntries();
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = BuildFirstRunDialog(owner, alreadySetUp);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, kPasswordId));

  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) {  // taken down from outside: nothing was confirmed
      EndHandMadeModal(owner);
      return;
    }
    if (cmd != 1) continue;  // no Cancel: Escape and the rest do nothing
    std::string password = GetControlTextTrimmed(dlg, kPasswordId);
    std::string confirm = GetControlTextTrimmed(dlg, kConfirmId);
    bool same = password == confirm;
    if (same && StorePassword(password) != 0) ShowMessage("Password not stored", "o", "Error");
    password.assign(password.size(), '\0');
    confirm.assign(confirm.size(), '\0');
    if (same) break;
    ShowMessage("Passwords do not match", "o", ProductName);
    plat::SetFocus(plat::GetDlgItem(dlg, kPasswordId));
  }

  if (!alreadySetUp) WriteOpeningBalances(GetControlTextTrimmed(dlg, kBankId), GetControlTextTrimmed(dlg, kCashId));
  if (ReadSetting("abn").empty()) {
    std::string abn = "ABN";
    abn += FieldSeparator;
    abn += "GST";
    abn += FieldSeparator;
    abn += "$";
    WriteSetting("abn", abn);
  }
  if (ReadSetting("fyr").empty()) WriteSetting("fyr", "0630");

  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  LoadTaxLabels();
  if (ReadSetting("cpy").empty()) CompanyDetails();
}
