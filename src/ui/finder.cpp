/*
 * Runs the finder as a hand-made modal dialog. FindRecord disables the owner, builds the controls,
 * fills the list from QueryIndex and then loops on WaitDialogCommand until a command ends it.
 * FinderCallback turns clicks into those commands and handles typing itself, reaching the run's
 * data through the FinderRuns map by window handle. Each list row carries its client number and
 * second key behind the visible columns, and RowKeys takes them out again after OK. The run has to
 * be registered while the dialog lives and its table entries removed before the window is
 * destroyed.
 */
#include "ui/finder.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/indexfiles.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

// ListId has to stay 103, because SearchBoxKeyProc looks the list up by that literal number. The
// search-key radios use 111 to 116, and 1 and 2 are OK and Cancel.
enum FinderIds { SearchBoxId = 101, HeaderId = 102, ListId = 103, AddId = 120 };

int NotAvailableClient(std::string&, int) {
  ShowMessage("This command is not available yet.", "", "", 0);
  return 1;
}
int NotAvailableVehicle(const std::string&, std::string&, int) {
  ShowMessage("This command is not available yet.", "", "", 0);
  return 1;
}
// Not null at any time: SetFinderEditors puts the stub back for a null argument, so the calls
// below need no check.
FinderEditClientFn g_editClient = NotAvailableClient;
FinderEditVehicleFn g_editVehicle = NotAvailableVehicle;

// Lives on FindRecord's stack; the map holds only its address.
struct FinderRun {
  bool multi = false;
  // Element i belongs to list row i, so it has to be rebuilt whenever the list is filled.
  std::vector<std::string> folded;  // the list's rows as the type-ahead compares them
};
std::map<plat::Hwnd, FinderRun*>& FinderRuns() {
  static std::map<plat::Hwnd, FinderRun*> runs;
  return runs;
}

// A multi-select list keeps its selection apart from the current row, so the other rows are
// deselected one by one first. The row also becomes the top one shown.
void SelectAlone(plat::Hwnd list, int row, bool multi) {
  if (multi) {
    for (int i : plat::ListSelectedItems(list))
      if (i != row) plat::ListSetSelected(list, i, false);
    plat::ListSetSelected(list, row, true);
  }
  plat::ListSetCurSel(list, row);
  plat::ListSetTopIndex(list, row);
}

// Without a match the selection stays where it was.
void TypeAhead(plat::Hwnd dlg, FinderRun& run) {
  plat::Hwnd list = plat::GetDlgItem(dlg, ListId);
  int row = FinderMatchRow(run.folded, plat::GetDlgItemText(dlg, SearchBoxId));
  if (row >= 0) SelectAlone(list, row, run.multi);
}

// The hidden part of a row: client number, then 0x86 and the second key for vehicle and
// document rows.
void RowKeys(const std::string& row, std::string& file, std::string& key) {
  // A row ending in 0x87 "12" 0x86 "205" gives the file of client 12 and the key "205". Without a
  // second 0x86 the key is empty.
  size_t seg = row.find(SegmentSeparator);
  std::string hidden = seg == std::string::npos ? std::string() : row.substr(seg + 1);
  size_t sep = hidden.find(FieldSeparator);
  file = ClientFileOfNumber(sep == std::string::npos ? hidden : hidden.substr(0, sep));
  key = sep == std::string::npos ? std::string() : hidden.substr(sep + 1);
}

}  // namespace

void SetFinderEditors(FinderEditClientFn editClient, FinderEditVehicleFn editVehicle) {
  g_editClient = editClient ? editClient : NotAvailableClient;
  g_editVehicle = editVehicle ? editVehicle : NotAvailableVehicle;
}

std::intptr_t FinderCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_DRAWITEM) return DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
  if (msg != plat::WM_COMMAND) return 0;
  unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
  if (id == SearchBoxId && code == plat::EN_CHANGE) {
    // A change that arrives while no run is registered for the window is ignored.
    auto it = FinderRuns().find(hwnd);
    if (it != FinderRuns().end()) TypeAhead(hwnd, *it->second);
    return 1;
  }
  if (id == ListId && code == plat::LBN_DBLCLK) {
    SetDialogCommandCell(hwnd, 1);
    return 1;
  }
  if (code == plat::BN_CLICKED && id != 0 && id != ListId && id != SearchBoxId)
    SetDialogCommandCell(hwnd, static_cast<int>(id));
  return 0;
}

int FindRecord(const std::string& kind, std::string& files, std::string& keys, const std::string& title,
               int multiSelect, int lastName, std::string* state) {
  char k = kind.empty() ? 'n' : kind[0];
  bool tall = ReadSetting("/scr") == "x";
  int height = tall ? 415 : 310;
  // For clients w is 515: the dialog is 525 wide and the list runs from 90 to 510.
  int w = (k == 'n' ? 435 : k == 'r' ? 420 : k == 'i' ? 500 : 450) + 80;
  bool multi = multiSelect == 1;
  // Both this and the start key read keys as the caller passed it, so they are settled before OK
  // or Cancel overwrites it.
  bool addButton = !multi && keys != std::string(1, FieldSeparator) && (k == 'n' || k == 'r');

  std::string present = IndexKindsPresent();
  std::vector<FinderKeyButton> buttons = FinderKeyButtons(kind, present);
  int startKey = FinderStartKey(kind, keys, lastName, present);
  int stateRow = -1;
  std::string stateText;
  bool replay = state != nullptr && !state->empty();
  if (replay) {
    // "113,4;smi" gives key 113, row 4 and the text "smi". The text is everything after the first
    // semicolon, so it may hold commas and semicolons of its own.
    size_t comma = state->find(','), semi = state->find(';');
    startKey = std::atoi(state->substr(0, comma).c_str());
    if (comma != std::string::npos)
      stateRow = std::atoi(state->substr(comma + 1, semi == std::string::npos ? std::string::npos : semi - comma - 1).c_str());
    if (semi != std::string::npos) stateText = state->substr(semi + 1);
  }

  // Taken before the dialog is created, since the new window may become the active one.
  plat::Hwnd owner = plat::GetActiveWindow();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, w + 10, height, FinderCallback, owner);
  FinderRun run;
  run.multi = multi;
  FinderRuns()[dlg] = &run;

  plat::AddControl(dlg, plat::CtlStatic, -1, "Type initial letters to search", 90, 15, 100, DialogLineHeight);
  plat::Hwnd box = plat::AddControl(dlg, plat::CtlEdit, SearchBoxId, "", 90, 25, w - 95, 12);
  plat::SetWindowProc(box, SearchBoxKeyProc);
  plat::Hwnd header = AddHeaderLabel(dlg, HeaderId, "", 90, 61 - DialogLineHeight, w - 95);
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, {}, 90, 60, w - 95, tall ? 30 : 20, multi ? static_cast<unsigned>(plat::CsExtendedSel) : 0u);
  if (multi) {
    // Below the list with a unit of air: at height - 27 the first line would touch the list's
    // frame, which ends at 284 in the ordinary height.
    int hintTop = std::max(height - 27, 60 + OwnerDrawListHeight(tall ? 30 : 20) + 2);
    // hintTop is max(283, 286) = 286 in the ordinary height and max(388, 382) = 388 in the tall
    // one.
    plat::AddControl(dlg, plat::CtlStatic, -1,
                     "Hold Shift key while pressing up or down arrow keys to select in consecutive order", 15,
                     hintTop, 275, DialogLineHeight);
    plat::AddControl(dlg, plat::CtlStatic, -1, "Hold Ctrl key to select individual invoices with the mouse", 15,
                     hintTop + DialogLineHeight, 275, DialogLineHeight);
  }
  plat::AddControl(dlg, plat::CtlStatic, -1, " Search by ", 15, 15, 50, DialogLineHeight);
  for (size_t i = 0; i < buttons.size(); i++)
    plat::AddControl(dlg, plat::CtlRadio, buttons[i].id, buttons[i].caption, 15, 35 + 20 * static_cast<int>(i), 50,
                     DialogLineHeight, i == 0 ? static_cast<unsigned>(plat::CsGroup) : 0u);
  int by = height - ButtonHeight - 10;
  if (addButton)
    plat::AddControl(dlg, plat::CtlButton, AddId, k == 'n' ? "&Add Client" : "&Add Vehicle", 90, by, ButtonWidth,
                     ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", w - 2 * ButtonPitch, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", w - ButtonPitch, by, ButtonWidth, ButtonHeight);
  // With an empty layout no cells are drawn; the first fill sets the real widths.
  SetListColumns(dlg, "");
  plat::ShowDialog(dlg);

  // 0 is no radio's id, so the first selectKey with a real id fills the list.
  int currentKey = 0;
  auto fillForKey = [&](int id) {
    currentKey = id;
    for (const FinderKeyButton& b : buttons) {
      plat::Hwnd radio = plat::GetDlgItem(dlg, b.id);
      plat::SetCheck(radio, b.id == id ? 1 : 0);
    }
    plat::ListSetRedraw(list, false);
    // The list and folded are emptied together, so a query without rows leaves nothing for the
    // type-ahead to select.
    plat::ListReset(list);
    run.folded.clear();
    const FinderKeyButton* chosen = nullptr;
    for (const FinderKeyButton& b : buttons)
      if (b.id == id) chosen = &b;
    std::vector<std::string> rows;
    std::string captions, widths;
    // chosen stays null when the start key has no button, such as 115 for invoices when none
    // exist; the list is then empty.
    if (chosen != nullptr && QueryIndex(kind, chosen->key, rows, captions, widths) > 0) {
      SetHeaderLabelText(header, captions);
      SetListColumns(dlg, widths);
      // FillListRows switches redrawing on again at its end, so the list is hidden around it.
      plat::ShowWindow(list, false);
      FillListRows(list, rows);
      plat::ShowWindow(list, true);
      run.folded.reserve(rows.size());
      for (const std::string& row : rows) run.folded.push_back(FinderFoldRow(row));
    }
    plat::ListSetRedraw(list, true);
  };
  // The current key chosen again keeps its list, but the search starts afresh all the same.
  auto selectKey = [&](int id) {
    if (id != currentKey) fillForKey(id);
    plat::SetDlgItemText(dlg, SearchBoxId, "");
    plat::SetFocus(box);
  };

  selectKey(startKey);
  if (replay) {
    // The text goes in before the row, because a type-ahead set off by the text would move the
    // selection away from the saved row. A row beyond the present count is ignored.
    plat::SetDlgItemText(dlg, SearchBoxId, stateText);
    if (stateRow >= 0 && stateRow < plat::ListCount(list)) SelectAlone(list, stateRow, multi);
  }

  int result = 0;
  while (result == 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // Commands that fit no branch, such as the negative ones ListBoxKeyProc sends for typed
    // characters, just lead to another wait.
    if (cmd >= 111 && cmd <= 116) {
      selectKey(cmd);
    } else if (cmd == AddId && addButton) {
      result = AddId;
    } else if (cmd == 1) {
      // OK without a selection still returns 1, with both strings empty, so a caller has to look
      // at files as well.
      files.clear();
      keys.clear();
      std::vector<int> selected;
      if (multi) {
        selected = plat::ListSelectedItems(list);
      } else if (plat::ListGetCurSel(list) >= 0) {
        selected.push_back(plat::ListGetCurSel(list));
      }
      for (size_t i = 0; i < selected.size(); i++) {
        std::string file, key;
        RowKeys(plat::ListItemText(list, selected[i]), file, key);
        // files and keys get their separators together, so the nth field of one belongs to the nth
        // of the other, even where a key is empty.
        if (i > 0) {
          files += FieldSeparator;
          keys += FieldSeparator;
        }
        files += file;
        keys += key;
      }
      if (state != nullptr) {
        int row = selected.empty() ? plat::ListGetCurSel(list) : selected.front();
        *state = std::to_string(currentKey) + "," + std::to_string(row) + ";" + plat::GetDlgItemText(dlg, SearchBoxId);
      }
      result = 1;
    } else if (cmd == 2) {
      files.clear();
      keys.clear();
      result = 2;
    }
  }

  if (result == AddId && k == 'n') {
    // The client editor runs over the finder; a saved new client comes back in files.
    g_editClient(files, 0);
    keys.clear();
  }
  // The tables are cleared before DestroyWindow because ForgetListColumns has to list the dialog's
  // controls.
  FinderRuns().erase(dlg);
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);

  // A new vehicle needs a client first. The second finder starts once this one is gone and takes
  // its owner afresh; the lone 0x86 keeps it from offering Add. If no client is chosen, files is
  // empty and the result is still 120.
  if (result == AddId && k == 'r') {
    std::string clientFile, noAdd(1, FieldSeparator);
    FindRecord("n", clientFile, noAdd, "Select Client for New Vehicle", 0, 0);
    files = clientFile;
    keys.clear();
    if (!clientFile.empty()) g_editVehicle(clientFile, keys, 0);
  }
  return result;
}
