/*
 * Edits two settings through dialogs: the company details, held as one joined record, and the logo
 * set-up. Company details go from the setting through a padded field array into the entry dialog,
 * and are written back only when it returns 1. The logo dialog runs its own command loop with the
 * owner window disabled, and each way out of it passes through EndHandMadeModal before anything is
 * written.
 */
#include "shell/company.h"

#include <cstdlib>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "core/version.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/metrics.h"

namespace {
const int kCompanyFields = 9;

bool FileOpens(const std::string& name) {
  int file = OpenDataFileForRead(name);
  if (!file) return false;
  CloseDataFile(file);
  return true;
}
}  // namespace

FieldArray ReadCompanyDetails() {
  FieldArray fields;
  SplitRecord(ReadSetting("cpy"), fields);
  // Only pads a short record. A longer one keeps its extra fields here, but CompanyDetails cuts
  // them off before editing, so a save there drops them.
  if ((int)fields.size() < kCompanyFields + 1) fields.resize(kCompanyFields + 1);
  return fields;
}

int WriteCompanyDetails(const FieldArray& fields) { return WriteSetting("cpy", JoinRecord(fields)); }

void CompanyDetails() {
  std::vector<std::string> labels = {"",       "Company Name", "", "&Address", "",
                                     "",       "&Phone",       "&Fax", "&Notes", BusinessIdCaption};
  FieldArray values = ReadCompanyDetails();
  values.resize(kCompanyFields + 1);
  if (RunEntryDialog(labels, values, "Company Details", 250) != 1) return;
  values.resize(kCompanyFields + 1);
  values[0].clear();
  WriteCompanyDetails(values);
}

// The name as typed is tried first, so an existing file "logo" wins over "logo.bmp". The argument
// changes only when the second name is the one that opens.
bool FindLogoFile(std::string& fileName) {
  if (fileName.empty()) return true;
  if (FileOpens(fileName)) return true;
  if (FileOpens(fileName + ".bmp")) {
    fileName += ".bmp";
    return true;
  }
  return false;
}

std::string MakeLogoSetup(const std::string& fileName, bool noHeader, const std::string& heightText) {
  std::string value = fileName + FieldSeparator;
  if (noHeader) value += "x";
  // With "a.bmp", the header printed and "20" typed, two separators stand in a row before the 20.
  // The empty second field keeps the height in field 3, where CompanyLogo reads it.
  if (LeadingValue(heightText) > 0) value += FieldSeparator + heightText;
  return value;
}

void CompanyLogo() {
  std::string old = ReadSetting("/lgo");
  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Header", 195, 135, EntryDialogCallback, owner);
  if (!dlg) {
    // The owner is already disabled at this point, so this early exit has to end the modal state
    // as well.
    EndHandMadeModal(owner);
    return;
  }
  plat::AddControl(dlg, plat::CtlStatic, -1, "Logo &Bitmap file", 15, 15, 160, DialogLineHeight);
  AddEntryField(dlg, 102, "", GetField(old, 1), 15, 25, 165);
  AddEntryField(dlg, 103, "#Bitmap &Height (mm)", GetField(old, 3), 80, 50, 50);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Leave this blank if you don't want the bitmap scaled", 15, 65, 180,
                   DialogLineHeight);
  plat::Hwnd box = plat::AddControl(dlg, plat::CtlCheckBox, 101, "Do not print &Company Header", 15, 85, 120,
                                    DialogLineHeight);
  plat::SetCheck(box, GetField(old, 2) == "x" ? 1 : 0);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 190 - 2 * ButtonPitch - 5, 125 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 190 - ButtonPitch - 5, 125 - ButtonHeight, ButtonWidth,
                   ButtonHeight);
  plat::SetFocus(plat::GetDlgItem(dlg, 102));
  plat::ShowDialog(dlg);

  bool confirmed = false;
  std::string fileName;
  for (;;) {
    int command = 0;
    WaitDialogCommand(dlg, command);
    if (command == 2) break;
    if (command != 1) continue;
    fileName = GetControlTextTrimmed(dlg, 102);
    if (FindLogoFile(fileName)) {
      confirmed = true;
      break;
    }
    // 4 is the Retry answer: the dialog stays open with its text. Any other answer leaves with
    // confirmed still false, so the stored logo is kept.
    if (ShowMessage("File not found", "rc", "Error") != 4) break;
  }
  // The controls must be read before DestroyWindow, as they go with the dialog.
  bool noHeader = plat::GetCheck(plat::GetDlgItem(dlg, 101)) != 0;
  std::string height = GetControlTextTrimmed(dlg, 103);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  if (!confirmed) return;
  // Compared after FindLogoFile may have added ".bmp": typing "logo" when "logo.bmp" is already
  // stored gives no message.
  if (!fileName.empty() && fileName != GetField(old, 1))
    ShowMessage("Bitmap file " + fileName + " installed as Company Logo", "o", ProductName);
  WriteSetting("/lgo", MakeLogoSetup(fileName, noHeader, height));
}
