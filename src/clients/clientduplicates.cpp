// The duplicate-name check of a new client: the namesakes of "Index" with their addresses.
#include <algorithm>
#include <functional>
#include <vector>

#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "core/indexfiles.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// The client files of "Index" whose name segment equals the key, blanks and case ignored.
std::vector<std::string> NamesakeFiles(const std::string& surname, const std::string& firstName) {
  std::vector<std::string> files;
  ForEachIndexLine([&](const std::string& line) {
    // The name is the line's first segment.
    size_t a = line.find(SegmentSeparator);
    // Lines without a separator, lines ending at it and lines whose first segment is not of kind
    // "n" are passed over. The length test comes first because the next test reads the character
    // after the separator.
    if (a == std::string::npos || a + 1 >= line.size() || line[a + 1] != 'n') return true;
    size_t b = line.find(SegmentSeparator, a + 1);
    // The text starts two characters past the separator, behind the letter "n". With separators at
    // 0 and 12 it is the 10 characters from position 2; without a second separator it runs to the
    // end of the line.
    std::string segment = line.substr(a + 2, b == std::string::npos ? std::string::npos : b - a - 2);
    if (TextsDiffer(GetField(segment, IndexSurname), surname) != 0 ||
        TextsDiffer(GetField(segment, IndexFirstName), firstName) != 0)
      return true;
    std::string file = IndexLineClientFile(line);
    // An empty name must not get into the list: EditClient takes an empty file name for a new
    // client.
    if (!file.empty()) files.push_back(file);
    return true;
  });
  return files;
}

}  // namespace

// Returns 0 for Yes, and 1 for No or when the window goes away without an answer. Viewing a row
// leaves the question open.
int AskAddDespiteMatches(const std::string& caption, const std::string& prompt, const std::vector<std::string>& rows,
                         const std::string& viewCaption, const std::function<void(const std::string&)>& view) {
  int wd = rows.size() > 5 ? 345 : 330;
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(caption, wd + 10, 135, ListDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlStatic, -1, prompt, 20, 10, 300, DialogLineHeight);
  std::string header = std::string("Street") + FieldSeparator + "Suburb" + FieldSeparator + "State" + FieldSeparator + "Postcode";
  SetListColumns(dlg, "200,100,100,80");
  AddHeaderLabel(dlg, 101, header, 15, 30, wd - 20);
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, 102, items, 15, DialogLineHeight + 30, wd - 20, 6);
  int by = 125 - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, 103, viewCaption, 15, by, ButtonWidth, ButtonHeight);
  plat::Hwnd yes = plat::AddControl(dlg, plat::CtlDefButton, 1, "&Yes", wd - 2 * ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&No", wd - ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(yes);

  int result = -1;
  while (result < 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The wait can also end because the window is gone; that counts as No, so nothing is added
    // without a clear Yes.
    if (!plat::IsWindow(dlg)) {
      result = 1;
    } else if (cmd == 1) {
      result = 0;
    } else if (cmd == 2) {
      result = 1;
    } else if (cmd == 103 || cmd == ListDoubleClick) {
      int row = plat::ListGetCurSel(list);
      // With no row selected there is nothing to view, and the loop waits for the next command.
      if (row < 0) continue;
      view(plat::ListItemText(list, row));
    }
  }
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

// The key is surname, field separator, first name. The result is 0 when the client may be added,
// which includes the case of no namesakes, where no question is shown; 1 means do not add.
int CheckDuplicateClient(const std::string& key) {
  std::string surname = GetField(key, 1), firstName = GetField(key, 2);
  std::vector<std::string> files = NamesakeFiles(surname, firstName);
  if (files.empty()) return 0;

  std::vector<std::string> rows;
  for (const std::string& file : files) {
    std::string client = FirstClientRecord(file, [](const std::string& r) { return r[0] == 'n'; });
    // The file name travels behind the address in the same text, so it stays with its row through
    // the sort and the view callback can cut it off again.
    rows.push_back(GetFields(client, ClientStreet, 4) + SegmentSeparator + file);  // street to postcode
  }
  std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });

  // Trimming removes the blank left over when one of the two names is empty.
  std::string name = CapitaliseWords(TrimBlanks(firstName + " " + surname));
  return AskAddDespiteMatches("Matching Clients - " + name,
                              "Clients with this name already exist at the addresses below ...   Add new Client anyway?",
                              rows, "&View Client", [](const std::string& row) {
                                // A local copy, because EditClient takes the file name by
                                // reference and may change it.
                                std::string file = row.substr(row.find(SegmentSeparator) + 1);
                                EditClient(file, ClientEditView);
                              });
}
