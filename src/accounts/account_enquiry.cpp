/*
 * Turns one client's file into an account history for a period, with a running balance, and shows
 * or prints it. BuildAccountEnquiry reads the records once, sums what precedes the period into a
 * carried row, sorts the rest and adds totals. Each finished row is one text: an optional "~",
 * "/", six fields, then a segment separator and a key letter. The dialog, the printout and the
 * invoice button all take such rows apart again with RowKey and RowBody, so a change to the format
 * must reach all of them. A positive amount is owed by the client, a negative one is in the
 * client's favour.
 */
#include "accounts/account_enquiry.h"

#include <algorithm>

#include "accounts/ledger_columnview.h"
#include "accounts/payment_receipts.h"
#include "accounts/statements.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/envelopes.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/doceditor.h"
#include "documents/docprint.h"
#include "platform/dialog.h"
#include "print/printengine.h"
#include "ui/daterange.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

const std::string S(1, FieldSeparator);
// Puts the field separator before a layout directive, so D("L02") can stand anywhere inside a
// print record.
std::string D(const std::string& directive) { return S + directive; }

// SelectionChanged belongs to no control: EnquiryProc posts it as a command of its own, so its
// number must stay clear of the real ids and of 1 and 2.
enum EnquiryControl {
  HeaderId = 101,
  ListId = 102,
  ViewInvoiceButton = 111,
  OutstandingButton = 112,
  PrintButton = 113,
  PrintInvoicesButton = 114,
  PrintReceiptsButton = 115,
  PrintStatementButton = 116,
  SelectionChanged = 121
};

// The date is the eight characters after the kind letter: a record starting "i20250701" gives
// "20250701". As yyyymmdd, dates compare correctly as text.
std::string RecordDate(const std::string& record) { return record.size() > 1 ? record.substr(1, 8) : ""; }

// Kinds 'a' and 'p' spread their amount over fields 3 to 7; the result is the net of all five.
double FieldsSum(const std::string& record) {
  double s = 0;
  for (int f = 3; f <= 7; ++f) s += GetFieldValue(record, f);
  return s;
}

// Enter and a double click view the invoice, a new selection settles whether one can be viewed.
std::intptr_t EnquiryProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam) {
  if (msg == plat::WM_COMMAND) {
    unsigned id = plat::LoWord(wParam), code = plat::HiWord(wParam);
    if (id == ListId && code == plat::LBN_SELCHANGE) {
      // The procedure only leaves a command for the loop in ShowAccountEnquiry, which does the
      // work outside the message handler.
      SetDialogCommandCell(hwnd, SelectionChanged);
      return 0;
    }
    if (id == ListId && code == plat::LBN_DBLCLK) {
      SetDialogCommandCell(hwnd, ViewInvoiceButton);
      return 0;
    }
    // Enter arrives as id 1 although the dialog has no button of that number.
    if (id == 1 && code == plat::BN_CLICKED) {
      SetDialogCommandCell(hwnd, ViewInvoiceButton);
      return 0;
    }
  }
  return ListDialogCallback(hwnd, msg, wParam, lParam);
}

// The key is the record kind, such as 'i' or 'p'. The blank first list item and the Carried
// Forward row both give a space, so neither can be viewed or printed as an invoice.
char RowKey(const std::string& row) {
  size_t at = row.find(SegmentSeparator);
  return at == std::string::npos || at + 1 >= row.size() ? ' ' : row[at + 1];
}

// The row's fields without the red mark and the date's "/" prefix.
std::string RowBody(const std::string& row) {
  // For "~/20250704" and its further fields, the result starts at "20250704", so field 1 is the
  // date, 2 the reference, 5 the amount and 6 the running total.
  std::string body = row.substr(0, row.find(SegmentSeparator));
  size_t slash = body.find('/');
  return slash == std::string::npos ? body : body.substr(slash + 1);
}

void AskEnvelope(const std::string& clientFile) {
  // 6 is the answer Yes; any other answer prints nothing.
  if (ShowMessage("Print " + LabelOrEnvelopeWord(1) + "?", "yn", "") == 6) PrintEnvelopes(clientFile);
}

}  // namespace

// Gives the record's effect on the balance: an initial balance and an invoice add, a tax
// adjustment and a payment subtract. An invoice of 100 and a payment of 60 leave 40 owed. For an
// empty record or another kind it returns false and leaves amount as it was.
bool AccountRecordAmount(const std::string& record, double& amount) {
  if (record.empty()) return false;
  switch (record[0]) {
    case 'a': amount = FieldsSum(record); return true;
    case 'i': amount = GetFieldValue(record, 5); return true;
    case 'q': amount = -GetFieldValue(record, 5); return true;
    case 'p': amount = -FieldsSum(record); return true;
    default: return false;
  }
}

AccountEnquiry BuildAccountEnquiry(const std::string& clientFile, const std::string& start, const std::string& end) {
  // The sort below compares with CollateTexts, so the collation must be loaded first, also when no
  // dialog has been opened yet.
  if (ProgramCollation.empty()) InitUiMetrics();
  AccountEnquiry e;
  double carried = 0;
  struct Row {
    std::string text;  // without its running total and mark
    double amount;
  };
  std::vector<Row> rows;
  ForEachClientRecord(clientFile, [&](const std::string& whole) {
    char kind = whole[0];
    if (kind == 'n') {
      e.name = ClientDisplayName(MainPart(whole).substr(1));
      return;
    }
    std::string record = MainPart(whole);
    double amount = 0;
    if (!AccountRecordAmount(record, amount)) return;
    // An initial balance that would round to 0.00 gets no row and is not carried either.
    if (kind == 'a' && std::abs(amount) < 0.00499) return;
    std::string date = RecordDate(record);
    // Later records are dropped entirely, so the final balance is the one at the end of the
    // period, not today's.
    if (date > end) return;
    // Earlier records only feed the carried sum. Returning here keeps them out of the payment,
    // invoice and tax adjustment totals, which cover the period alone.
    if (date < start) {
      carried += amount;
      return;
    }
    std::string ref, rego, notes;
    if (kind == 'a') {
      notes = "Initial Balance " + GetField(record, 8);
    } else if (kind == 'p') {
      ref = GetField(record, 2);
      notes = GetField(record, 8);
      if (notes.empty()) notes = "Payment";
      // Only the positive parts count towards this total, while the row shows the net: parts of 50
      // and -10 give a row of -40 but add 50 here.
      for (int f = 3; f <= 7; ++f) {
        double v = GetFieldValue(record, f);
        if (v > 0) e.paymentTotal += v;
      }
      // Kept without the kind letter, ready to be joined for PrintPaymentReceipts.
      e.payments.push_back(record.substr(1));
    } else {
      ref = GetField(record, 2);
      rego = GetField(record, 3);
      notes = GetField(record, 9);
      if (kind == 'i') {
        e.invoiceTotal += GetFieldValue(record, 5);
        e.anyInvoice = true;
      } else {
        if (notes.empty()) notes = "Tax Adjustment";
        // Summed as a positive figure for display, although the same record lowers the balance.
        e.taxAdjustmentTotal += GetFieldValue(record, 5);
      }
    }
    // The date leads the text, so sorting the texts sorts by date and then by reference. The
    // number is kept beside it so that the totals need not be read back from formatted money.
    rows.push_back({"/" + date + S + ref + S + rego + S + notes + S + FormatMoney(amount), amount});
    rows.back().text += std::string(1, SegmentSeparator) + kind;
  });
  // A period without records gives no rows even when a balance was carried into it;
  // ShowAccountEnquiry then reports no activity.
  if (rows.empty()) return e;
  // Sorted on the dated rows alone: a red mark in front would send every payment to the end.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return CollateTexts(a.text, b.text) < 0; });
  // Only a sum that shows as money earns a row of its own.
  if (std::abs(carried) > 0.001)
    rows.insert(rows.begin(), {"/" + start + S + S + S + "Carried Forward" + S + FormatMoney(carried) + SegmentSeparator +
                                   " ",
                               carried});
  // The totals can only be built after the sort and after the carried row is in front. Carried 40,
  // an invoice of 100 and a payment of 60 show +40, +140 and +80.
  double total = 0;
  for (const Row& r : rows) {
    total += r.amount;
    size_t key = r.text.find(SegmentSeparator);
    std::string totalText = FormatMoney(total);
    if (total > 0 && !totalText.empty()) totalText = "+" + totalText;
    // Judged by the formatted text, so the mark agrees with the sign that is shown.
    std::string mark = FormatMoney(r.amount).rfind('-', 0) == 0 ? "~" : "";
    // The total goes in as the sixth field, before the segment separator, so the key stays last.
    e.rows.push_back(mark + r.text.substr(0, key) + S + totalText + r.text.substr(key));
  }
  // The margin absorbs rounding left by adding doubles: 0.1 + 0.2 - 0.3 is not exactly 0 but reads
  // as "Zero". A negative balance is shown without its sign, as a credit.
  if (total > 0.001) e.finalBalance = FormatMoneyWithSymbol(total);
  else if (total < -0.001) e.finalBalance = FormatMoneyWithSymbol(-total) + "  Credit";
  else e.finalBalance = "Zero";
  return e;
}

// Lays the rows out as print records, with L the number of lines on a page. The same heading
// record opens each page, and a rule with the directive P3 closes it.
std::vector<std::string> AccountEnquiryRecords(const std::vector<std::string>& rows, const std::string& clientName,
                                               const std::string& period, const std::string& paymentTotal,
                                               const std::string& invoiceTotal, const std::string& taxTotal,
                                               const std::string& finalBalance, int L) {
  std::vector<std::string> out;
  // Without this check a page length of zero would start a new page after each row.
  if (L <= 0) return out;
  std::string today = TodayYmd();
  FormatDate(today, 6);
  std::string heading = D("H") + D("F12") + "ACCOUNT ENQUIRY for Period:  " + period + D("R99") + today + D("S6") +
                        D("-") + D("S9") + D("F11") + D("L02") + "Client:" + D("L17") + clientName + D("L72") +
                        "Payment:" + D("R97") + paymentTotal + D("/") + D("L02") + "Period:" + D("L17") + period +
                        D("L72") + "Invoice:" + D("R97") + invoiceTotal + D("/") + D("L02") + "Final Balance:" +
                        D("L17") + finalBalance;
  if (!taxTotal.empty()) heading += D("L72") + "Tax Adjustment:" + D("R97") + taxTotal;
  heading += D("S9") + D("=") + D("/") + D("L04") + "Date" + D("R22") + "Ref" + D("R34") + "Rego" + D("L40") +
             "Order # / Notes" + D("R85") + "Amount" + D("R97") + "Total" + D("/") + D("-") + D("F9");
  out.push_back(heading);
  // The count starts with the lines charged to the heading, 7 on the first page and 6 on later
  // ones. With L = 60 the first page holds 53 rows and the others 54.
  int count = 7, onPage = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    std::string body = RowBody(rows[k]);
    std::string date = GetField(body, 1), notes = GetField(body, 4), total = GetField(body, 6);
    FormatDate(date, 3);
    FitTextWithEllipsis(notes, 200);
    // The plus sign is meant for the list on screen and is not printed.
    if (!total.empty() && total[0] == '+') total.erase(0, 1);
    // Alternate rows carry the directive D. Since onPage restarts with the page, the first row
    // under a heading always has it.
    out.push_back((onPage % 2 == 0 ? D("D") : "") + D("L02") + date + D("R22") + GetField(body, 2) + D("R34") +
                  GetField(body, 3) + D("L40") + notes + D("R85") + GetField(body, 5) + D("R97") + total);
    ++onPage;
    ++count;
    // The second condition prevents a last page with a heading and no rows when the final row just
    // fills its page.
    if (count >= L && k + 1 < rows.size()) {
      out.push_back(D("=") + D("P3"));
      out.push_back(heading);
      count = 6;
      onPage = 0;
    }
  }
  out.push_back(D("=") + D("P3"));
  return out;
}

void PrintAccountEnquiry(const std::vector<std::string>& rows, const std::string& clientName, const std::string& period,
                         const std::string& paymentTotal, const std::string& invoiceTotal, const std::string& taxTotal,
                         const std::string& finalBalance) {
  // Should the metrics leave lines at 0, AccountEnquiryRecords returns an empty list.
  int lines = 0, width = 0;
  GetPrintPageMetrics(10, lines, width);
  PrintRecordsAsDocument(
      AccountEnquiryRecords(rows, clientName, period, paymentTotal, invoiceTotal, taxTotal, finalBalance, lines),
      "Account Enquiry");
}

void ShowAccountEnquiry(const std::string& clientFileIn) {
  if (ProgramCollation.empty()) InitUiMetrics();
  // A copy, because the finder writes the chosen client into it when the caller named none.
  std::string clientFile = clientFileIn;
  if (clientFile.empty()) {
    std::string keys;
    if (FindRecord("n", clientFile, keys, "Account Enquiry", 0, 0) != FinderOk || clientFile.empty()) return;
  }
  std::string start, end;
  AskDateRange(start, end, "Account Enquiry");
  // An empty end is taken as no period chosen, and the command stops without a message.
  if (end.empty()) return;
  AccountEnquiry e = BuildAccountEnquiry(clientFile, start, end);
  if (e.rows.empty()) {
    ShowMessage("No Account activity in selected period", "", "");
    return;
  }
  const std::string period = DateRangeCaption(start, end);
  // Formatted once, so that the dialog and its printout show the same texts.
  const std::string paymentText = FormatMoneyWithSymbol(e.paymentTotal),
                    invoiceText = FormatMoneyWithSymbol(e.invoiceTotal),
                    taxText = e.taxAdjustmentTotal > 0 ? FormatMoneyWithSymbol(e.taxAdjustmentTotal) : "";
  bool many = e.rows.size() > 20, tall = many && ReadSetting("/scr") == "x";
  int W = many ? 350 : 335, H = tall ? 430 : 325;
  // Taken before the dialog is created, while the calling window is still the active one.
  // Disabling it makes the dialog modal by hand; EndHandMadeModal closes that bracket at the end.
  plat::Hwnd owner = plat::GetActiveWindow();
  if (owner) plat::EnableWindow(owner, false);
  plat::Hwnd dlg = plat::CreateDialog("Account Enquiry", W + 10, H + 10, EnquiryProc, owner);
  SetListColumns(dlg, "65C,60,60,150,35R,40R");
  auto label = [&](const std::string& text, int x, int y, int w, plat::ControlKind kind) {
    plat::AddControl(dlg, kind, -1, text, x, y, w, DialogLineHeight, plat::CsNoPrefix);
  };
  label("Client:  " + e.name, 20, 10, 200, plat::CtlStatic);
  label("Period:  " + period, 20, 22, 200, plat::CtlStatic);
  label("Final Balance:  " + e.finalBalance, 20, 34, 150, plat::CtlStatic);
  label("Invoice:", W - 140, 10, 80, plat::CtlStaticRight);
  label(invoiceText, W - 50, 10, 40, plat::CtlStaticRight);
  label("Payment:", W - 140, 22, 80, plat::CtlStaticRight);
  label(paymentText, W - 50, 22, 40, plat::CtlStaticRight);
  if (!taxText.empty()) {
    label("Tax Adjustment:", W - 140, 34, 80, plat::CtlStaticRight);
    label(taxText, W - 50, 34, 40, plat::CtlStaticRight);
  }
  AddHeaderLabel(dlg, HeaderId,
                 "Date" + S + "Ref" + S + "Rego" + S + "Order # / Notes" + S + "Amount" + S + "Total", 15, 53, W - 20);
  // One blank item stands above the rows, so list position n holds e.rows[n - 1]. The code below
  // reads the item's text instead of indexing e.rows.
  std::vector<std::string> items(1);
  items.insert(items.end(), e.rows.begin(), e.rows.end());
  plat::Hwnd list = AddOwnerDrawList(dlg, ListId, items, 15, 53 + DialogLineHeight, W - 20, tall ? 30 : 20);
  const int upper = H - 2 * ButtonHeight - 5, lower = H - ButtonHeight;
  auto button = [&](int id, const char* caption, int x, int y) {
    plat::AddControl(dlg, plat::CtlButton, id, caption, x, y, ButtonWidth, ButtonHeight);
  };
  button(ViewInvoiceButton, "&View Invoice", 15, upper);
  button(OutstandingButton, "&Outstanding", 15 + ButtonPitch, upper);
  button(PrintStatementButton, "Print &Statement", 15 + 2 * ButtonPitch, upper);
  button(PrintInvoicesButton, "Print &Invoices", 15, lower);
  button(PrintReceiptsButton, "Print &Receipts", 15 + ButtonPitch, lower);
  button(PrintButton, "&Print", 15 + 2 * ButtonPitch, lower);
  button(2, "&Quit", W - ButtonPitch, lower);
  plat::EnableWindow(plat::GetDlgItem(dlg, PrintInvoicesButton), e.anyInvoice);
  plat::EnableWindow(plat::GetDlgItem(dlg, PrintReceiptsButton), !e.payments.empty());
  auto selectedKey = [&]() {
    int sel = plat::ListGetCurSel(list);
    return sel < 0 ? ' ' : RowKey(plat::ListItemText(list, sel));
  };
  auto settleViewButton = [&]() {
    char k = selectedKey();
    plat::EnableWindow(plat::GetDlgItem(dlg, ViewInvoiceButton), k == 'i' || k == 'q');
  };
  // Sets the button for the initial selection, before any change of selection has been reported.
  settleViewButton();
  plat::ShowDialog(dlg);
  plat::SetFocus(list);
  for (;;) {
    int cmd = 0;
    WaitDialogCommand(dlg, cmd);
    // The window is tested first because it may be gone when the wait returns; 2 is Quit.
    if (!plat::IsWindow(dlg) || cmd == 2) break;
    switch (cmd) {
      case SelectionChanged: settleViewButton(); break;
      case ViewInvoiceButton: {
        char k = selectedKey();
        // Checked again because Enter and a double click send this command without the button, so
        // disabling the button does not stop them.
        if (k != 'i' && k != 'q') break;
        std::string number = GetField(RowBody(plat::ListItemText(list, plat::ListGetCurSel(list))), 2);
        OpenDocumentInEditor(clientFile, number, 1);
        plat::SetFocus(list);
        break;
      }
      case OutstandingButton: ShowOutstandingAccount(clientFile); break;
      case PrintButton:
        PrintAccountEnquiry(e.rows, e.name, period, paymentText, invoiceText, taxText, e.finalBalance);
        break;
      case PrintInvoicesButton: {
        // Two parallel lists: the client file is repeated for each invoice number, so invoices 12
        // and 15 give the file twice and "12", "15" in the same order. Tax adjustments are left
        // out.
        std::string files, numbers;
        for (const std::string& r : e.rows) {
          if (RowKey(r) != 'i') continue;
          files += (files.empty() ? "" : S) + clientFile;
          numbers += (numbers.empty() ? "" : S) + GetField(RowBody(r), 2);
        }
        if (numbers.empty()) break;
        // The envelope is offered only when PrintInvoices returns 0.
        if (PrintInvoices(files, numbers) == 0) AskEnvelope(clientFile);
        break;
      }
      case PrintReceiptsButton: {
        std::string payments;
        // Each payment is followed by a segment separator, the last one included.
        for (const std::string& p : e.payments) payments += p + SegmentSeparator;
        PrintPaymentReceipts(clientFile, payments);
        AskEnvelope(clientFile);
        break;
      }
      case PrintStatementButton: {
        std::string inOut;
        StatementDialog(clientFile, inOut);
        break;
      }
      default: break;
    }
    // A command may have ended with the dialog closed, hence the test. After a mere change of
    // selection the focus is left where it is.
    if (cmd != SelectionChanged && plat::IsWindow(dlg)) plat::SetFocus(list);
  }
  // The columns were registered under this window's handle, so they are dropped while the handle
  // is still valid.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
  EndHandMadeModal(owner);
}

// Shows the balance by age as of today, independent of the period chosen in the enquiry. It works
// from the text of ClientAgedBalance, whose field 1 is the total and fields 2 to 6 the ages from
// the oldest to the current.
void ShowOutstandingAccount(const std::string& clientFile) {
  if (ProgramCollation.empty()) InitUiMetrics();
  std::string aged = ClientAgedBalance(clientFile, TodayYmd());
  if (LeadingValue(GetField(aged, 1)) == 0) {
    ShowMessage("Client has no outstanding accounts", "", "");
    return;
  }
  std::string today = TodayYmd();
  FormatDate(today, 6);
  plat::Hwnd dlg = plat::CreateDialog(ClientDisplayName(ReadClientRecord(clientFile)), 180, 160, MessageBoxCallback);
  plat::AddControl(dlg, plat::CtlStatic, -1, "Outstanding Account as of " + today, 15, 15, 150, DialogLineHeight);
  const char* captions[] = {"120 days", "90 days", "60 days", "30 days", "Current"};
  for (int k = 1; k <= 5; ++k) {
    int y = 12 * k + 20;
    plat::AddControl(dlg, plat::CtlStaticRight, -1, captions[k - 1], 15, y, 50, DialogLineHeight);
    // Field k + 1, since the total comes first: k = 1 puts field 2 beside "120 days" at y = 32, k
    // = 5 puts field 6 beside "Current" at y = 80, above the rule at 95.
    plat::AddControl(dlg, plat::CtlStaticRight, -1, GetField(aged, k + 1), 75, y, 50, DialogLineHeight);
  }
  plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, 95, 150, 1);
  std::string total = GetField(aged, 1);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, "Total", 15, 105, 50, DialogLineHeight);
  plat::AddControl(dlg, plat::CtlStaticRight, -1, total.empty() ? "Zero" : CurrencySymbol + " " + total, 75, 105, 50,
                   DialogLineHeight);
  plat::AddControl(dlg, plat::CtlDefButton, 2, "Cancel", (180 - ButtonWidth) / 2, 160 - ButtonHeight - 10,
                   ButtonWidth, ButtonHeight);
  plat::SetFocus(plat::GetDlgItem(dlg, 2));
  plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
}
