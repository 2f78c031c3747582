// Where one catalogue item was used in a period: its history window and its printout.
#include "documents/parthistory.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/message.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/docket_window.h"
#include "documents/doceditor.h"
#include "documents/dockets.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/listrows.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"
#include "ui/progress.h"

namespace {

// Strings rather than chars, so that joining them with a literal builds text; a char added to a
// literal would move a pointer instead.
const std::string S(1, FieldSeparator);
const std::string P(1, PrintDirective);

enum PartHistoryIds { HeaderId = 101, ListId = 102, TotalsId = 103, PrintButton = 104, ViewButton = 105 };

std::string ItemWord(const std::string& record) {
  return !record.empty() && record[0] == 'w' ? "Widget" : "Part";
}

// The key as "ParIndex" holds it: code + the kind's first character, blanks removed, lower case.
std::string UsageNeedle(const std::string& record) {
  // Code "AB 12" with kind "p" gives "ab12p" between two separators. The separators stop a match
  // inside a longer key such as "xab12p".
  std::string kind = GetField(record, ItemKind);
  std::string key = GetField(record, ItemCode) + kind.substr(0, kind.empty() ? 0 : 1);
  std::string needle = S;
  for (char c : key)
    if (c != ' ') needle += static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return needle + S;
}

// Character 0 is the record's kind and the next eight are its date, compared as text, so both
// bounds must use the same year-first form. Both ends belong to the period, an empty start admits
// any date, and a record too short to hold a date is left out.
bool InPeriod(const std::string& record, const std::string& start, const std::string& end) {
  if (record.size() < 9) return false;
  return record.compare(1, 8, start) >= 0 && record.compare(1, 8, end) <= 0;
}

// One row of the history: the line total rounds as the documents round it, so an invoice and
// its history show the same amount.
std::string HistoryRow(const std::string& date, const std::string& number, const std::string& quantity,
                       const std::string& price, const std::string& name) {
  // Seven fields: date, number, quantity, price, total, an empty spacer and the name. The totals,
  // the printout and the list columns read them by position, so a change here must be made there
  // too. The "/" before the date is cut off again when printing.
  return "/" + date + S + number + S + quantity + S + price + S +
         FormatMoney(GetFieldValue(quantity, 1) * GetFieldValue(price, 1)) + S + S + name;
}

// The matching lines of one client file's invoices in the period.
void AddClientRows(const std::string& clientFile, const std::string& model, const std::string& code,
                   const std::string& start, const std::string& end, std::vector<std::string>& rows) {
  struct Found {
    std::string date, number, quantity, price;
  };
  std::string name;
  std::vector<Found> found;  // the rows wait for the name, which need not come first
  std::vector<std::string> segments;
  ForEachRecord(clientFile, [&](const std::string& record) {
    char kind = record[0];
    // The first client record with a usable name wins. A deleted client counts as well, so its
    // invoices still appear with a name.
    if ((kind == ClientKind || kind == DeletedClientKind) && name.empty()) {
      name = ClientDisplayName(record.substr(1));
    } else if (kind == InvoiceKind && InPeriod(record, start, end)) {
      SplitOn(record, SegmentSeparator, segments);
      // Item lines are looked for from the third segment on. An invoice with the item on two lines
      // gives two rows.
      for (size_t k = 2; k < segments.size(); ++k) {
        const std::string& line = segments[k];
        if (CatalogueKeysMatch(line, model, code))
          found.push_back({record.substr(1, 8), GetField(record, DocNumber), GetField(line, LineQuantity),
                           GetField(line, LineUnitPrice)});
      }
    }
    return true;
  });
  // The client file follows the visible row behind a SegmentSeparator. HiddenClientFile takes it
  // out again, so a row can be opened or printed without a second table.
  for (const Found& f : found)
    rows.push_back(HistoryRow(f.date, f.number, f.quantity, f.price, name) + SegmentSeparator + clientFile);
}

// The cash sales of the item in the period (returns are never listed).
void AddDocketRows(const std::string& model, const std::string& code, const std::string& start,
                   const std::string& end, std::vector<std::string>& rows) {
  // Docket rows carry no client file; that absence is how ViewHistoryRow tells them from invoices.
  // Returning true for records that don't fit keeps the walk going.
  ForEachDocketRecord([&](const std::string& record) {
    if (!IsDocketSale(record) || !InPeriod(record, start, end)) return true;
    for (const std::string& item : DocketItemsOf(record)) {
      if (!CatalogueKeysMatch(item, model, code)) continue;
      rows.push_back(HistoryRow(DocketDateOf(record), GetField(record, DocketNumberField),
                                GetField(item, DocketItemQuantity), GetField(item, DocketItemPrice), "Docket"));
    }
    return true;
  });
}

std::string HiddenClientFile(const std::string& row) {
  size_t p = row.find(SegmentSeparator);
  return p == std::string::npos ? "" : row.substr(p + 1);
}

// Counts the characters after the point: "2.50" gives 2, while "3" and "3." give 0.
int DecimalsOf(const std::string& quantity) {
  size_t p = quantity.find('.');
  return p == std::string::npos ? 0 : static_cast<int>(quantity.size() - p - 1);
}

// A docket row opens the docket in its view form.
void ViewDocketOfHistory(const std::string& number) {
  DocketLines lines;
  std::string date, time, tendered;
  // Nothing opens when the docket can't be read.
  if (ReadDocketRecord(lines, number, date, time, tendered)) EditDocket(lines, number, date, time, tendered);
}

void ViewHistoryRow(const std::string& row) {
  std::string file = HiddenClientFile(row);
  if (file.empty()) {
    ViewDocketOfHistory(GetField(row, 2));
    return;
  }
  OpenDocumentInEditor(file, GetField(row, 2), EditorViewOnly);
}

}  // namespace

// Translates the one-letter kinds for display; any other kind is a model name and is shown as it
// is.
std::string PartModelWord(const std::string& kind) {
  if (kind == "p") return "Global";
  if (kind == "l") return "Labour";
  if (kind == "s") return "Sublet";
  if (kind == "o") return "Other";
  return kind;
}

// Fills list with the first field of each matching index line, separated by commas, and returns
// how many there are. The index keeps just the first character of the kind, so a hit may belong to
// another model; AddClientRows settles that with the full key.
int FindClientFilesUsingPart(std::string& list, const std::string& record) {
  list.clear();
  const std::string needle = UsageNeedle(record);
  // The needle without its last separator ends a line whose last key is the item's.
  const std::string_view tail(needle.data(), needle.size() - 1);
  int count = 0;
  ForEachRecord(PartIndexFileName, [&](const std::string& line) {
    // A key inside the line has a separator on both sides. The last key has none after it, so it
    // is compared with the line's end instead.
    bool holds = memmem(line.data(), line.size(), needle.data(), needle.size()) != nullptr ||
                 (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
    if (!holds) return true;
    if (count++) list += ',';
    list += GetField(line, 1);
    return true;
  });
  return count;
}

// The index narrows the search to a few client files, which are then read line by line; docket
// sales are added after them. After a cancelled scan rows is empty, so a partial history can't be
// taken for a whole one.
int CollectPartHistory(const std::string& record, const std::string& start, const std::string& end,
                       std::vector<std::string>& rows) {
  rows.clear();
  const std::string model = GetField(record, ItemKind), code = GetField(record, ItemCode);
  std::string list;
  FindClientFilesUsingPart(list, record);
  std::vector<std::string> numbers;
  if (!list.empty()) SplitOn(list, ',', numbers);
  const int n = static_cast<int>(numbers.size());
  // Up to five files are scanned without a progress window.
  const bool progress = n > 5;
  if (progress) ShowProgress(ProgressOpenWithCancel, "Part History");
  // Starts below 0 so that the first file already updates the window. With 400 files, the first
  // four stand at 0 percent and ask once; the fifth reaches 1 percent and asks again.
  int shownPercent = -1;
  for (int i = 0; i < n; ++i) {
    // The window moves by whole percents: it is asked (and its Cancel looked at) once a percent.
    int percent = static_cast<int>(100LL * i / n);
    if (progress && percent != shownPercent) {
      shownPercent = percent;
      // An answer of 2 is Cancel. The window has to be closed here too, since this return skips
      // the close after the loop.
      if (ShowProgress(static_cast<double>(i) / n, "Scanning Client Files") == 2) {
        ShowProgress(ProgressClose, "");
        rows.clear();
        return PartHistoryCancelled;
      }
    }
    // A number from the index names a file only as digits: nothing else becomes a path.
    std::string file = ClientFileOfNumber(numbers[i]);
    if (!file.empty()) AddClientRows(file, model, code, start, end, rows);
  }
  if (progress) ShowProgress(ProgressClose, "");
  AddDocketRows(model, code, start, end, rows);
  // The date leads each row, so sorting by row text mixes invoices and dockets by date and then by
  // number.
  SortRowsCollated(rows, true);
  return PartHistoryScanned;
}

// Adds up the line totals already rounded in the rows, so the sum agrees with the figures shown.
// The quantity takes the largest number of decimals found: 1.5 and 2.25 give 3.75.
void PartHistoryTotals(const std::vector<std::string>& rows, std::string& quantity, std::string& amount) {
  double q = 0, a = 0;
  int decimals = 0;
  for (const std::string& row : rows) {
    std::string qt = GetField(row, 3);
    q += GetFieldValue(qt, 1);
    a += GetFieldValue(GetField(row, 5), 1);
    decimals = std::max(decimals, DecimalsOf(qt));
  }
  amount = FormatMoney(a);
  // A quantity sum of zero or less is shown as nothing.
  if (!(q > 0)) quantity.clear();
  else if (decimals > 0) quantity = FormatNumber(q, decimals);
  else quantity = " " + FormatNumber(q, 0);
}

// Writes the pages with their print directives to the scratch file, prints that file and empties
// it. Without a usable page length, or if the file can't be opened, it returns without printing.
void PrintPartHistory(const std::string& record, const std::vector<std::string>& rows, const std::string& period,
                      const std::string& quantityTotal, const std::string& amountTotal) {
  int perPage = 0, width = 0;
  GetPrintPageMetrics(10, perPage, width);
  if (perPage <= 0) return;
  std::string today = TodayYmd();
  // Kept as one text because it is repeated at the top of each page. Its column positions R22,
  // R34, R46, R58 and L64 must match those of the rows and the totals line.
  const std::string heading = P + "H" + P + "F12" + "PART HISTORY" + P + "R99" + FormatDate(today, 6) + P + "S6" + P +
                              "-" + P + "S3" + P + "F11" + P + "/" + P + "L02Code:" + P + "L15" +
                              GetField(record, ItemCode) + P + "/" + P + "L02Model:" + P + "L15" +
                              PartModelWord(GetField(record, ItemKind)) + P + "/" + P + "L02Description:" + P +
                              "L15" + GetField(record, ItemDescription) + P + "/" + P + "L02Period:" + P + "L15" +
                              period + P + "S3" + P + "/" + P + "-" + P + "/" + P + "S3" + P + "L04Date" + P +
                              "R22Invoice" + P + "R34Quantity" + P + "R46Price" + P + "R58Total" + P + "L64Client" +
                              P + "/" + P + "-" + P + "F10";
  int out = OpenDataFileForWrite(TempFileName);
  if (out == 0) return;
  std::map<std::string, std::string> names;  // client file -> display name, each file read once
  WritePrintLine(out, heading);
  // The heading is counted as 12 lines. With 60 lines to a page, the 48th row brings count to 60
  // and ends the page.
  int count = 12, onPage = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    std::string name, file = HiddenClientFile(row);
    // A docket row has no client file, so its client column prints empty.
    if (!file.empty()) {
      auto it = names.find(file);
      if (it == names.end()) it = names.emplace(file, ClientDisplayName(ReadClientRecord(file))).first;
      name = it->second;
      FitTextWithEllipsis(name, 200);
    }
    // Drops the "/" that HistoryRow puts before the date.
    std::string date = GetField(row, 1).substr(1);
    // The first row of a page and every second one after it get the extra "D" directive; onPage
    // restarts with the page so that the pattern does too.
    WritePrintLine(out, (onPage % 2 == 0 ? P + "D" : "") + P + "L02" + FormatDate(date, 3) + P + "R22" +
                            GetField(row, 2) + P + "R34" + GetField(row, 3) + P + "R46" + GetField(row, 4) + P +
                            "R58" + GetField(row, 5) + P + "L64" + name);
    ++onPage;
    // The page is broken only if another row follows; otherwise a heading would be printed with
    // nothing under it.
    if (++count >= perPage && i + 1 < rows.size()) {
      WritePrintLine(out, P + "S3" + P + "=" + P + "P3");
      WritePrintLine(out, heading);
      count = 12;
      onPage = 0;
    }
  }
  WritePrintLine(out, P + "S3" + P + "=");
  if (!quantityTotal.empty() || !amountTotal.empty()) {
    // The totals need three lines: at 58 of 60 they would reach 61, so they move to a new page
    // under a fresh heading.
    if (count + 3 > perPage) {
      WritePrintLine(out, P + "P3");
      WritePrintLine(out, heading);
    }
    std::string amount = amountTotal.empty() ? "" : CurrencySymbol + " " + amountTotal;
    WritePrintLine(out, P + "R34" + quantityTotal + P + "R58" + amount);
  }
  WritePrintLine(out, P + "P3");
  CloseDataFile(out);
  PrintDocumentFile(TempFileName, "History for Part " + GetField(record, ItemCode));
  // Emptied rather than deleted: the scratch name stays this workstation's.
  CloseDataFile(OpenDataFileForWrite(TempFileName));
}

// Asks for the period, collects the rows and shows them in a modal window until Quit. The rows are
// collected once; the totals, the list and the printout work from that same set.
void ShowPartHistory(const std::string& record) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const std::string word = ItemWord(record);
  // The range question leaves both texts as they were after Cancel: "-" is no date.
  std::string start = "-", end = "-";
  AskDateRange(start, end, word + " History");
  // Only end is tested for Cancel. An empty end means no upper limit and becomes "99999999", which
  // sorts after any real date.
  if (end == "-") return;
  if (start == "-") start.clear();
  if (end.empty()) end = "99999999";

  std::vector<std::string> rows;
  if (CollectPartHistory(record, start, end, rows) == PartHistoryCancelled) return;
  if (rows.empty()) {
    ShowMessage(word + " not found in selected period", "o", "");
    return;
  }
  std::string quantityTotal, amountTotal;
  PartHistoryTotals(rows, quantityTotal, amountTotal);
  const std::string period = DateRangeCaption(start, end);

  // Over 20 rows widen the window; the taller list also needs the setting "/scr" to be "x", which
  // is read only in that case.
  const bool many = rows.size() > 20, tall = many && ReadSetting("/scr") == "x";
  const int w = 410 + (many ? 15 : 0), h = 335 + (tall ? 105 : 0);
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Part History", w, h, HistoryListDialogProc, owner);
  const char* captions[] = {"Code:", "Model:", "Description:", "Period:"};
  const std::string values[] = {GetField(record, ItemCode), PartModelWord(GetField(record, ItemKind)),
                                GetField(record, ItemDescription), period};
  for (int k = 0; k < 4; ++k) {
    plat::AddControl(dlg, plat::CtlStatic, -1, captions[k], 20, 10 + 10 * k, 40, DialogLineHeight, plat::CsNoPrefix);
    plat::AddControl(dlg, plat::CtlStatic, -1, values[k], 63, 10 + 10 * k, k == 3 ? 350 : 300, DialogLineHeight,
                     plat::CsNoPrefix);
  }
  // Seven widths for the seven fields of HistoryRow, the narrow sixth being the spacer.
  SetListColumns(dlg, "65C,60,50R,50R,60R,10,180");
  AddHeaderLabel(dlg, HeaderId,
                 "Date" + S + "Invoice" + S + "Quantity" + S + "Price" + S + "Total" + S + S + "Client", 15, 60,
                 w - 30);
  const int listRows = tall ? 30 : 20, listTop = 60 + DialogLineHeight;
  // The list receives one empty entry ahead of the rows, so a position in the list need not be the
  // same position in rows.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, listTop, w - 30, listRows);
  // Under the list, so that the totals never cover its last row.
  int totalsY = std::max(60 + 19 * DialogLineHeight - 4 + (tall ? 104 : 0), listTop + OwnerDrawListHeight(listRows));
  // The leading separators put the totals into the third and fifth columns, under Quantity and
  // Total.
  AddHeaderLabel(dlg, TotalsId, S + S + quantityTotal + S + S + ":" + amountTotal, 15, totalsY, w - 30);
  const int by = (tall ? 430 : 325) - ButtonHeight;
  plat::AddControl(dlg, plat::CtlButton, ViewButton, "&View Invoice", 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, PrintButton, "&Print", ButtonPitch + 15, by, ButtonWidth, ButtonHeight);
  plat::AddControl(dlg, plat::CtlButton, 2, "&Quit", w - ButtonPitch - 10, by, ButtonWidth, ButtonHeight);
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window is checked first because it may already be gone after the wait; its controls must
    // not be used then.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    if (cmd == ViewButton) {
      int sel = plat::ListGetCurSel(list);
      // With no row selected the index is negative and the button does nothing. The text comes
      // from the list itself, not from rows, as the two may be offset.
      if (sel >= 0) ViewHistoryRow(plat::ListItemText(list, sel));
      plat::SetFocus(list);
    } else if (cmd == PrintButton) {
      PrintPartHistory(record, rows, period, quantityTotal, amountTotal);
      plat::SetFocus(list);
    }
  }
  // The columns were registered for this window handle, so they are dropped while the handle is
  // still valid.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

// An empty choice means nothing was selected, and no period is asked for.
void ShowPartHistoryByCode() {
  std::string chosen;
  SelectCatalogueItem("c", chosen, 0);
  if (!chosen.empty()) ShowPartHistory(chosen);
}

void ShowPartHistoryByModel() {
  std::string chosen;
  SelectCatalogueItem("m", chosen, 0);
  if (!chosen.empty()) ShowPartHistory(chosen);
}
