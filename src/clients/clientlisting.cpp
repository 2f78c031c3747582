/*
 * Builds the client directory from the live client files and either prints it or writes it as
 * text. PrintClients asks for the options first, then scans and sorts the records, and the file
 * name from the dialog decides the output: empty means the printer. Both outputs take their
 * columns from ClientListingColumnsOf, so they show the same lines and differ only in layout. The
 * printed form passes through the scratch file, which is emptied again afterwards. A cancel in the
 * dialog or during the scan ends the run before the directory is printed or written.
 */
#include "clients/clientlisting.h"

#include <algorithm>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/printfile.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "print/printengine.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"
#include "ui/progress.h"

namespace {

const std::string P(1, FieldSeparator);

// Field a + ", " + field b with every leading and trailing comma and blank removed.
std::string JoinedPair(const std::string& a, const std::string& b) {
  // With a empty and b holding Smith, the joined text starts with the comma and is trimmed to
  // Smith. With both empty only the comma and blank are left, and the result is empty.
  std::string s = a + ", " + b;
  size_t first = s.find_first_not_of(", ");
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(", ");
  return s.substr(first, last - first + 1);
}

// Closes the gaps without changing the order: empty, X, Y becomes X, Y, empty.
void MoveUp(std::string (&lines)[3]) {
  std::vector<std::string> kept;
  for (const std::string& l : lines)
    if (!l.empty()) kept.push_back(l);
  for (int i = 0; i < 3; ++i) lines[i] = i < static_cast<int>(kept.size()) ? kept[i] : "";
}

std::string PadOrCut(const std::string& s, size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}

bool LineHasText(const ClientListingColumns& c, int i) {
  return !c.name[i].empty() || !c.address[i].empty() || !c.phones[i].empty();
}

constexpr int OptionsWidth = 230, OptionsHeight = 150, FileFieldId = 111;

}  // namespace

ClientListingColumns ClientListingColumnsOf(const std::string& client, bool address, bool phones) {
  ClientListingColumns c;
  // The name fills the first line only, so the second and third lines have text only where the
  // address or the phones reach them.
  c.name[0] = JoinedPair(GetField(client, 1), GetField(client, 2));
  if (address) {
    c.address[0] = JoinedPair(GetField(client, 5), GetField(client, 6));
    c.address[1] = GetField(client, 7);
    c.address[2] = JoinedPair(GetField(client, 8), GetField(client, 9));
    MoveUp(c.address);
  }
  if (phones) {
    // The letter is added before the lines move up, so a number keeps its label: with field 10
    // empty and 123 in field 11, the first line reads W 123.
    const char* prefix[3] = {"H ", "W ", "M "};
    for (int i = 0; i < 3; ++i) {
      std::string number = GetField(client, 10 + i);
      if (!number.empty()) c.phones[i] = prefix[i] + number;
    }
    MoveUp(c.phones);
  }
  return c;
}

std::vector<std::string> ClientDirectoryLines(const std::vector<std::string>& clients, bool address, bool phones) {
  std::vector<std::string> lines;
  std::string company = GetField(ReadSetting("cpy"), 1);
  // 80 columns plus the 15 characters of the title match the 95 dashes below. A longer company
  // name is not cut and pushes the title to the right.
  if (company.size() < 80) company.resize(80, ' ');
  lines.push_back(company + "Client Database");
  lines.push_back(std::string(95, '-'));
  lines.push_back("");
  for (const std::string& client : clients) {
    ClientListingColumns c = ClientListingColumnsOf(client, address, phones);
    for (int i = 0; i < 3; ++i) {
      if (!LineHasText(c, i)) continue;
      // Columns of 33 with 2 blanks between them start the phones at column 71 when addresses are
      // shown and at column 36 when they are not.
      std::string line = PadOrCut(c.name[i], 33);
      if (address) line += "  " + PadOrCut(c.address[i], 33);
      if (phones) line += "  " + c.phones[i];
      lines.push_back(line);
    }
    lines.push_back("");
  }
  return lines;
}

int CollectClientsForListing(std::vector<std::string>& clients) {
  clients.clear();
  std::vector<std::string> files = plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern);
  int count = static_cast<int>(files.size());
  bool progress = count > 10, cancelled = false;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Print Clients");
  int done = 0;
  for (const std::string& file : files) {
    // The client record stands first: nothing after it is read.
    int in = OpenDataFileForRead(file);
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (record[0] == 'n') {
        clients.push_back(record.substr(1));
        break;
      }
      // An N record marks a deleted client, so the file is left without adding anything to the
      // list.
      if (record[0] == 'N') break;
    }
    CloseDataFile(in);
    ++done;
    if (progress && ShowProgress(static_cast<double>(done) / count, "Scanning Client Files") == 2) cancelled = true;
  }
  if (progress) ShowProgress(ProgressClose, "");
  if (cancelled) return 2;
  // The whole record text is compared, and it begins with field 1, so that field decides first.
  std::sort(clients.begin(), clients.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  return 0;
}

std::string ClientListPath(const std::string& typed) {
  std::string name = typed;
  // A bare name gets both additions: list becomes list.txt and then C:\Desktop\list.txt before it
  // is mapped.
  if (name.find('.') == std::string::npos) name += ".txt";
  if (name.find('\\') == std::string::npos && name.find('/') == std::string::npos)
    name = "C:\\Desktop\\" + name;
  return plat::MapWindowsPath(name);
}

int PrintClientsOptions(std::string& fileName, int& address, int& phones) {
  if (ProgramCollation.empty()) InitUiMetrics();
  plat::Hwnd owner = plat::GetActiveWindow();
  // Disabling the owner makes the dialog modal by hand; EndHandMadeModal is the counterpart at the
  // end, reached after OK and Cancel alike.
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Print Clients", OptionsWidth, OptionsHeight, EntryDialogCallback, owner);
  plat::AddControl(dlg, plat::CtlGroupBox, -1, " Options ", 10, 15, 85, 50);
  plat::SetCheck(plat::AddControl(dlg, plat::CtlCheckBox, 101, "&Address", 20, 27, 65, 15), 1);
  plat::SetCheck(plat::AddControl(dlg, plat::CtlCheckBox, 102, "&Phone Numbers", 20, 44, 65, 15), 1);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Enter a name here to create the file on the Windows Desktop, ", 10, 77,
                   205, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStatic, -1, "or leave blank to print the document", 10, 77 + DialogLineHeight, 205,
                   DialogLineHeight);
  plat::Hwnd field = plat::AddControl(dlg, plat::CtlEdit, FileFieldId, "", 10, 97, 205, 12);
  plat::AddControl(dlg, plat::CtlDefButton, 1, "OK", 70, 120, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "Cancel", 145, 120, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(field);

  int result = 0;
  while (result == 0) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // A window that has gone counts as Cancel, and this is tested first because its controls can
    // no longer be read.
    if (!plat::IsWindow(dlg) || cmd == 2) {
      result = 2;
    } else if (cmd == 1) {
      std::string typed = GetControlTextTrimmed(dlg, FileFieldId);
      std::string path;
      if (!typed.empty()) {
        path = ClientListPath(typed);
        std::string folder = path.substr(0, path.rfind('/'));
        // Only the default desktop folder is created when absent. A folder the user typed has to
        // exist already, or the creation test below fails and the dialog stays open.
        if (typed.find('\\') == std::string::npos && typed.find('/') == std::string::npos &&
            !plat::DirectoryExists(folder) && !plat::MakeDirectory(folder)) {
          ShowMessage("Error creating desktop path", "o", "");
          plat::SetFocus(field);
          continue;
        }
        if (!plat::FileExists(path)) {
          // Creating the file proves that the path can be written while the user can still correct
          // it. It is deleted again at once, so a cancelled scan leaves no empty file behind.
          if (plat::CreateExclusive(path) != plat::OpenOk) {
            ShowMessage("Error creating file " + path, "o", "");
            plat::SetFocus(field);
            continue;
          }
          plat::DeleteFile(path);
        } else if (ShowMessage("File " + path + " already exists. Overwrite?", "yn", "") == 7) {
          plat::SetFocus(field);
          continue;
        }
      }
      // The outputs are set only after OK; after Cancel the caller's values stay as they were.
      fileName = path;
      address = plat::GetCheck(plat::GetDlgItem(dlg, 101));
      phones = plat::GetCheck(plat::GetDlgItem(dlg, 102));
      result = 1;
    }
  }
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
  return result;
}

namespace {

void WriteDirectoryFile(const std::string& path, const std::vector<std::string>& clients, bool address, bool phones) {
  std::string text;
  for (const std::string& line : ClientDirectoryLines(clients, address, phones)) text += line + "\r\n";
  int fd = -1;
  bool ok = plat::OpenExclusiveWrite(path, &fd) == plat::OpenOk;
  if (ok) {
    ok = plat::WriteBytes(fd, text);
    // The close stands first in the expression so that it happens even after a failed write, and a
    // failed close counts as an error as well.
    ok = plat::CloseFile(fd) && ok;
  }
  if (!ok) ShowMessage("Error writing file " + path, "o", "Error");
}

void PrintDirectory(const std::vector<std::string>& clients, bool address, bool phones) {
  int pageLines = 0, width = 0;
  GetPrintPageMetrics(11, pageLines, width);
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  std::string company = GetField(ReadSetting("cpy"), 1);
  WritePrintLine(out, P + "H" + P + "S3");
  int c = 12;
  for (size_t k = 0; k < clients.size(); ++k) {
    // c counts the lines of the page and is 2 only right after a page end, so this heading opens
    // the second and later pages. The first page starts at 12 and goes without it.
    if (c == 2) WritePrintLine(out, P + "F12" + company + P + "R99Client Database" + P + "F11" + P + "/" + P + "-" + P + "S3");
    ClientListingColumns cols = ClientListingColumnsOf(clients[k], address, phones);
    for (int i = 0; i < 3; ++i) {
      if (!LineHasText(cols, i)) continue;
      std::string name = cols.name[i], addr = cols.address[i], phone = cols.phones[i];
      std::string line = P + "L01" + FitTextWithEllipsis(name, 200);
      if (address) line += P + "L36" + FitTextWithEllipsis(addr, 240);
      // Without addresses the phones move into the address column's place.
      if (phones) line += P + (address ? "L76" : "L36") + FitTextWithEllipsis(phone, 120);
      WritePrintLine(out, line);
      ++c;
    }
    WritePrintLine(out, " ");
    ++c;
    // The test follows a whole client, so none is split over two pages. With pageLines at 60, a
    // client that starts at 61 and takes three lines and its blank ends at 65 and needs no filler,
    // while one that ends at 62 is followed by three blank lines.
    if (k + 1 == clients.size() || c > pageLines + 1) {
      for (int n = pageLines + 5 - c; n > 0; --n) WritePrintLine(out, " ");
      WritePrintLine(out, P + "S3" + P + "-" + P + "P1");
      c = 2;
    }
  }
  // Closed before printing, so that the scratch file is complete when it is read.
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, "Print Clients");
  // Emptied rather than deleted: the scratch name stays reserved for this workstation.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}

}  // namespace

void PrintClients() {
  std::string fileName;
  int address = 1, phones = 1;
  if (PrintClientsOptions(fileName, address, phones) != 1) return;
  std::vector<std::string> clients;
  if (CollectClientsForListing(clients) == 2) return;
  if (!fileName.empty())
    WriteDirectoryFile(fileName, clients, address != 0, phones != 0);
  else
    PrintDirectory(clients, address != 0, phones != 0);
}
