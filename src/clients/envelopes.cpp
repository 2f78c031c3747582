/*
 * Lets the user tick clients in a list, then prints an envelope or label for each one or hands
 * them to the letter editor. Client index lines become rows with the client's file name hidden
 * behind 0x87; the dialog answers with row numbers, which are turned back into file names joined
 * by 0x86. Printing takes its layout from the setting "/lbl" and its printer from "/prl", and
 * opens the set-up dialog first when "/lbl" is empty. Both dialogs are made modal by hand: the
 * owner is disabled, commands are awaited in a loop, and EndHandMadeModal is called with the owner
 * at the end.
 */
#include "clients/envelopes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clients/clientfile.h"
#include "clients/letters.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/thread.h"
#include "platform/dialog.h"
#include "platform/print.h"
#include "print/printengine.h"
#include "print/printers.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/progress.h"

namespace {

constexpr int kSearch = 101, kHeader = 102, kList = 103, kChangeAll = 111, kAddRemove = 112, kPrint = 114;
constexpr int kNextMatch = 997;  // F12 in the search box

// Millimetres at 25 to the inch, as stored set-ups have always been read.
double MillimetresToUnits(double mm, int dpi) { return dpi * mm / 25.0; }

// Under the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return (int)std::nearbyint(v); }

std::string Mark(const std::string& row) { return GetField(MainPart(row), 4); }

// Rebuilds the part before 0x87 and puts the tail back untouched, so the hidden file name survives
// every change of the mark. With | for 0x86, "A|B|C|" becomes "A|B|C|x" when ticked; columns after
// the fourth would be dropped.
std::string WithMark(const std::string& row, bool ticked) {
  std::string main = MainPart(row), rest = row.substr(main.size());
  FieldArray f;
  SplitRecord(main, f);
  // Fields count from 1, so f[4] needs five slots; missing columns come out empty.
  f.resize(std::max<size_t>(f.size(), 5));
  f[4] = ticked ? "x" : "";
  std::string joined;
  for (size_t i = 1; i <= 4; ++i) joined += f[i] + (i < 4 ? "\x86" : "");
  return joined + rest;
}

// Does no work on the rows itself: it stores a command number, which WaitDialogCommand hands to
// the loop in SelectPrintRecipients.
std::intptr_t RecipientListProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_COMMAND) {
    unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
    // Tested before the control ids because the next-match notification is known by its code
    // alone.
    if (code == NextMatchCode) SetDialogCommandCell(hwnd, kNextMatch);
    else if (id == kSearch && code == plat::EN_CHANGE) SetDialogCommandCell(hwnd, ListEditChanged);
    else if (id == kList && code == plat::LBN_DBLCLK) SetDialogCommandCell(hwnd, kAddRemove);
    else if (code == plat::BN_CLICKED && id != kList && id != kSearch) SetDialogCommandCell(hwnd, (int)id);
    return 0;
  }
  if (msg == plat::WM_DRAWITEM) {
    DrawListItem(*reinterpret_cast<const plat::DrawItemInfo*>(lParam));
    return 1;
  }
  return 0;
}

}  // namespace

std::string LabelOrEnvelopeWord(int count) {
  // Every type but "L" counts as an envelope, an unset "/lbl" included. A count of 0 takes the
  // singular.
  std::string word = GetField(ReadSetting("/lbl"), 1) == "L" ? "Label" : "Envelope";
  return count > 1 ? word + "s" : word;
}

std::string SelectPrintRecipients(const std::string& title, const std::string& header, const std::string& columns,
                                  std::vector<std::string> rows) {
  int L = rows.size() > 20 ? 335 : 320;
  plat::Hwnd owner = plat::GetActiveWindow();
  // The disabled owner is what makes this dialog modal, so the loop below must end by reaching
  // EndHandMadeModal.
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog(title, L + 20, 320, RecipientListProc, owner);
  SetListColumns(dlg, columns);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Type initial letters to search   (F12 for next match)", 10, 12, 180,
                   DialogLineHeight);
  plat::Hwnd box = plat::AddControl(dlg, plat::CtlEdit, kSearch, "", 10, 22, 180, 12);
  plat::SetWindowProc(box, SearchBoxKeyProc);
  AddHeaderLabel(dlg, kHeader, header, 10, 40, L);
  // Slot 0 stays empty so that the rows count from 1 here, while rows and the list box's own
  // indexes count from 0.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, kList, items, 10, DialogLineHeight + 41, L, 20);
  plat::AddControl(dlg, plat::CtlButton, kChangeAll, "&Change All", 10, 320 - 2 * ButtonHeight - 15, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlDefButton, kAddRemove, "&Add / Remove", 10, 320 - ButtonHeight - 10, ButtonWidth,
                   ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, kPrint, "&Print", L - ButtonWidth + 10, 320 - 2 * ButtonHeight - 15,
                   ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", L - ButtonWidth + 10, 320 - ButtonHeight - 10, ButtonWidth,
                   ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(box);
  std::string result;
  for (bool done = false; !done;) {
    // Worked out afresh before each wait, so Print is enabled just while at least one row is
    // ticked.
    bool any = std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return Mark(r) == "x"; });
    plat::EnableWindow(plat::GetDlgItem(dlg, kPrint), any);
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    switch (cmd) {
      case kChangeAll: {
        // Refilling the list loses its scroll position and selection, so both are noted first and
        // put back afterwards.
        int top = plat::ListGetTopIndex(list), sel = plat::ListGetCurSel(list);
        // Flips each mark rather than ticking every row: with rows 1 and 3 of 4 ticked, 2 and 4
        // are ticked afterwards.
        for (std::string& r : rows) r = WithMark(r, Mark(r) != "x");
        FillListRows(list, rows);
        plat::ListSetTopIndex(list, top);
        plat::ListSetCurSel(list, sel);
        plat::SetDlgItemText(dlg, kSearch, "");
        plat::SetFocus(box);
        break;
      }
      case kAddRemove: {
        int sel = plat::ListGetCurSel(list);
        // The list gives a negative index when nothing is selected; the command then changes no
        // row.
        if (sel >= 0 && sel < (int)rows.size()) {
          rows[sel] = WithMark(rows[sel], Mark(rows[sel]) != "x");
          plat::ListSetItemText(list, sel, rows[sel]);
          // Selected again after its text is replaced, so that a repeated Add / Remove works on
          // the same row.
          plat::ListSetCurSel(list, sel);
        }
        plat::SetFocus(box);
        break;
      }
      case ListEditChanged:
      case kNextMatch: {
        // Typed text searches from the top, F12 from the row after the selection. With nothing
        // selected, -1 + 1 also starts at row 0. Without a match the selection stays where it is.
        int start = cmd == ListEditChanged ? 0 : plat::ListGetCurSel(list) + 1;
        int row = PickerFindRow(rows, columns, plat::GetDlgItemText(dlg, kSearch), start);
        if (row >= 0) {
          plat::ListSetCurSel(list, row);
          plat::ListSetTopIndex(list, row);
        }
        break;
      }
      case kPrint:
        // Numbers follow the row order and count from 1: ticks at indexes 0 and 2 give "1,3".
        for (size_t i = 0; i < rows.size(); ++i)
          if (Mark(rows[i]) == "x") result += (result.empty() ? "" : ",") + std::to_string(i + 1);
        done = true;
        break;
      case 2:
        done = true;
        break;
      default:
        break;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

// Builds the rows from the "Index" file, lets the user choose, then maps the chosen numbers back
// to file names. An index that can't be opened gives an empty list.
void PrintClientLettersOrEnvelopes(int envelopes) {
  std::vector<std::string> rows;
  int in = OpenDataFileForRead("Index");
  std::string line;
  while (in && DataFileHasMore(in)) {
    ReadRecord(in, line);
    // The columns stand in the segment that begins with "n". In "12#nA|B|C#...", with # for 0x87
    // and | for 0x86, the client number is 12 and the columns are "A|B|C"; a line without that
    // segment is passed over.
    size_t at = line.find("\x87n");
    if (at == std::string::npos) continue;
    std::string number = line.substr(0, line.find('\x87'));
    std::string file = ClientFileOfNumber(number);
    if (file.empty()) continue;
    size_t end = line.find('\x87', at + 2);
    std::string columns = line.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    FieldArray f;
    SplitRecord(columns, f);
    // Makes f[1] to f[3] usable when the index holds fewer columns.
    f.resize(4);
    // The fourth column starts empty, meaning not ticked; the file name behind 0x87 is the key
    // that is read back below.
    rows.push_back(f[1] + "\x86" + f[2] + "\x86" + f[3] + "\x86" + "\x87" + file);
  }
  CloseDataFile(in);
  // Must come before the dialog, as the numbers it returns refer to this order. The dialog works
  // on its own copy of the rows, so the order here still matches afterwards.
  std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  std::string title = "Print " + (envelopes ? LabelOrEnvelopeWord(1) : std::string("Letter")) + " for Client";
  // The literals are split after \x86 because a hex escape takes in every hex digit that follows:
  // the F of "First" and the A of "Address" would become part of it.
  std::string chosen = SelectPrintRecipients(title, "Last Name\x86" "First Name\x86" "Address\x86" "Print ",
                                             "160,100,175,20C", rows);
  if (chosen.empty()) return;
  std::vector<std::string> numbers;
  SplitOn(chosen, ',', numbers);
  std::string files;
  for (const std::string& n : numbers) {
    int i = std::atoi(n.c_str());
    // Every name gets a 0x86 after it, even a single one. LoadLetter takes that character as the
    // sign of a recipient list, so letters started here are handled as a list even for one client.
    if (i >= 1 && i <= (int)rows.size()) files += GetSegment(rows[i - 1], 2) + "\x86";
  }
  if (envelopes) PrintEnvelopes(files);
  else LoadLetter(files, "");
}

// Takes the fields of "/lbl" in millimetres: left, top, width, height from field 2 on. Horizontal
// values use dpiX and vertical ones dpiY, so unequal resolutions keep the proportions. At 600 dpi
// the fallback size of 220 by 110 gives 5280 by 2640 units.
EnvelopeGeometry EnvelopeGeometryOf(const std::string& setup, int dpiX, int dpiY) {
  double width = GetFieldValue(setup, 4), height = GetFieldValue(setup, 5);
  if (width <= 0) width = 220;
  if (height <= 0) height = 110;
  return {MillimetresToUnits(GetFieldValue(setup, 2), dpiX), MillimetresToUnits(GetFieldValue(setup, 3), dpiY),
          MillimetresToUnits(width, dpiX), MillimetresToUnits(height, dpiY)};
}

int PrintEnvelopes(const std::string& list) {
  std::string files = list;
  while (!files.empty() && files.back() == '\x86') files.pop_back();
  if (files.empty()) return 0;
  std::string setup = ReadSetting("/lbl");
  if (setup.empty()) {
    // A dialog: on the interface thread, also when the statement worker prints envelopes.
    plat::RunOnUiThread([] { EnvelopeSetup(); });
    // Read again because the set-up writes the setting on OK; if it was closed from outside,
    // "/lbl" is still empty and nothing is printed.
    setup = ReadSetting("/lbl");
    if (setup.empty()) return 0;
  }
  plat::PrintDevice* dc = nullptr;
  // Read after the set-up, which may have just stored a different printer.
  std::string printer = ReadSetting("/prl");
  if (!OpenPrinterDC(dc, printer, 1) || !dc) return 0;
  plat::PrintCaps caps = plat::GetPrintCaps(dc);
  EnvelopeGeometry g = EnvelopeGeometryOf(setup, caps.logPixelsX, caps.logPixelsY);
  std::string type = GetField(setup, 1);
  std::string word = type == "L" ? "Label" : (type == "E" || type == "C") ? "Envelope" : "";
  FieldArray company;
  if (type == "C") SplitRecord(ReadSetting("cpy"), company);
  // The sender's lines below read up to company[5], so six slots must exist.
  company.resize(6);
  // Points become device units at 72 to the inch: at 600 dpi, 11 points give 92 units and the 14
  // of the address give 117.
  int font = plat::PrintCreateFont(dc, "Times New Roman", plat::MulDiv(11, caps.logPixelsY, 72), 100);
  int address = plat::PrintCreateFont(dc, "Times New Roman", plat::MulDiv(14, caps.logPixelsY, 72), 100);
  bool ok = plat::PrintStartDoc(dc, ProductName);
  std::vector<std::string> names;
  SplitOn(files, '\x86', names);
  int n = (int)names.size();
  ShowProgress(ProgressOpenWithCancel, "Printing " + word);
  for (int i = 1; ok && i <= n; ++i) {
    // An answer of 2 is the user's cancel. It leaves ok true, so the pages already made are
    // finished by PrintEndDoc and no error is shown.
    if (ShowProgress((double)i / n, std::to_string(i) + " of " + std::to_string(n)) == 2) break;
    ok = plat::PrintStartPage(dc);
    if (!ok) break;
    std::string c = ReadClientRecord(names[i - 1]);
    if (type == "C") {
      plat::PrintSelectFont(dc, font);
      int step = plat::MulDiv(11, caps.logPixelsY, 72), k = 0;
      for (int f : {1, 3, 4, 5}) {
        // k counts printed lines, not fields, so an empty field leaves no gap.
        if (company[f].empty()) continue;
        plat::PrintText(dc, RoundHalfEven(g.left), RoundHalfEven(g.top + k * step), company[f], plat::PrintAlignLeft);
        ++k;
      }
    }
    plat::PrintSelectFont(dc, address);
    // The recipient's block is placed by the envelope's size alone; the margins move just the
    // sender's lines. At 600 dpi and 220 by 110 mm, s is 146, x is 2112 and y is 1320 - 292 =
    // 1028.
    int h = plat::MulDiv(14, caps.logPixelsY, 72), s = RoundHalfEven(h * 1.25);
    int x = RoundHalfEven(g.width * 2 / 5), y = RoundHalfEven(g.height / 2 - 2 * s);
    std::string first = GetField(c, ClientPostalName);
    if (first.empty() && !c.empty()) first = ClientDisplayName(c);
    std::vector<std::string> lines{first};
    for (int f : {ClientUnit, ClientStreet, ClientSuburb})
      if (!GetField(c, f).empty()) lines.push_back(GetField(c, f));
    // Trimming removes the joining blank when the state or the postcode is missing.
    lines.push_back(TrimBlanks(GetField(c, ClientState) + " " + GetField(c, ClientPostcode)));
    for (size_t k = 0; k < lines.size(); ++k) plat::PrintText(dc, x, y + (int)k * s, lines[k], plat::PrintAlignLeft);
    ok = plat::PrintEndPage(dc);
  }
  ShowProgress(ProgressClose, "");
  // A document is ended only if every step succeeded; a failed start or page aborts it.
  if (ok) ok = plat::PrintEndDoc(dc);
  else plat::PrintAbortDoc(dc);
  plat::PrintDeleteFont(dc, font);
  plat::PrintDeleteFont(dc, address);
  plat::ClosePrinter(dc);
  if (!ok) ShowMessage("Error printing " + LabelOrEnvelopeWord(n), "o", "Error");
  return 0;
}

void EnvelopeSetup() {
  FieldArray f;
  SplitRecord(ReadSetting("/lbl"), f);
  f.resize(6);
  // A first set-up starts with the company address ticked.
  if (f[1].empty()) f[1] = "C";
  std::string current = ReadSetting("/prl");
  if (current.empty()) current = ReadSetting("/prn");
  int count = 0;
  std::string list;
  ListPrinters(count, list);
  std::vector<std::string> printers;
  SplitOn(list, '\0', printers);
  // Splitting at NUL leaves empty names, for instance after a closing NUL, which would become
  // blank radio buttons.
  printers.erase(std::remove(printers.begin(), printers.end(), std::string()), printers.end());
  std::sort(printers.begin(), printers.end(),
            [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  // With one printer or none there is no choice to show: the group is left out and "/prl" is not
  // written.
  bool many = printers.size() > 1;
  int width = many ? 300 : 140, height = many ? std::max(150, 15 * (int)printers.size() + 45) : 150;
  int xo = many ? 170 : 10;
  plat::Hwnd owner = plat::MainWindowHandle();
  plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Envelope Setup", width, height, EntryDialogCallback, plat::kActiveOwner);
  if (many) {
    plat::AddControl(dlg, plat::CtlGroupBox, -1, " Available &Printers ", 10, 10, 150, 15 * (int)printers.size() + 20);
    // If the current printer is not in the list, the first one is preselected, and OK then stores
    // it.
    int chosen = 1;
    for (size_t i = 1; i <= printers.size(); ++i)
      if (printers[i - 1] == current) chosen = (int)i;
    for (size_t i = 1; i <= printers.size(); ++i) {
      plat::Hwnd b = plat::AddControl(dlg, plat::CtlRadio, 100 + (int)i, printers[i - 1], 20, 15 * (int)i + 10, 135,
                                      DialogLineHeight, (i == 1 ? plat::CsGroup : 0u) | plat::CsNoPrefix);
      if ((int)i == chosen) plat::SetCheck(b, 1);
    }
  }
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Envelope Options ", xo, 10, 120, 105);
  const char* labels[] = {"#&Left Margin (mm)", "#&Top Margin (mm)", "#&Width (mm)", "#&Height (mm)"};
  // Controls 121 to 124 stand for fields 2 to 5 of "/lbl"; the loop after OK reads them back by
  // the same numbering.
  for (int i = 1; i <= 4; ++i) AddEntryField(dlg, 120 + i, labels[i - 1], f[i + 1], xo + 75, 15 * i + 10, 30);
  plat::Hwnd box = plat::AddControl(dlg, plat::CtlCheckBox, 113, "Print Company &Address", xo + 15, 90, 100, ButtonHeight);
  plat::SetCheck(box, f[1] == "C");
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", width - ButtonPitch - 5, height - ButtonHeight - 10, ButtonWidth,
                   ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(plat::GetDlgItem(dlg, 121));
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    if (!plat::IsWindow(dlg)) {  // taken down from outside: nothing was confirmed
      EndHandMadeModal(owner);
      return;
    }
    if (cmd == 1) break;  // only OK ends the set-up
  }
  // The controls have to be read before DestroyWindow below.
  FieldArray out(6);
  out[1] = plat::GetCheck(plat::GetDlgItem(dlg, 113)) ? "C" : "E";
  for (int i = 1; i <= 4; ++i) out[i + 1] = GetControlTextTrimmed(dlg, 120 + i);
  // Written as "not above 0" so that blank or unreadable text gets the default too, the same size
  // that EnvelopeGeometryOf falls back to.
  if (!(GetFieldValue(out[4], 1) > 0)) out[4] = "220";
  if (!(GetFieldValue(out[5], 1) > 0)) out[5] = "110";
  std::string printer;
  for (size_t i = 1; many && i <= printers.size(); ++i)
    if (plat::GetCheck(plat::GetDlgItem(dlg, 100 + (int)i))) printer = printers[i - 1];
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  WriteSetting("/lbl", JoinRecord(out));
  if (!printer.empty()) WriteSetting("/prl", printer);
}
