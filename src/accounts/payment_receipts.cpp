/*
 * Prints receipts one after another: each payment is written as print commands into one scratch
 * file, which is closed, handed to the print engine and emptied again before the next payment uses
 * it. The client record is read once and serves every receipt of the call, while the outstanding
 * balance is worked out anew for each payment from that payment's own date.
 */
#include "accounts/payment_receipts.h"

#include <vector>

#include "accounts/payments_store.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/printfile.h"
#include "core/record.h"
#include "core/tax.h"
#include "print/printengine.h"
#include "ui/metrics.h"

namespace {

// Takes its own copy because FormatDate rewrites the string it is given.
std::string DateInWords(std::string date) { return FormatDate(date, 6); }

// The balance line's figure: a credit is shown without its sign and named.
std::string BalanceText(const std::string& clientFile, const std::string& date) {
  std::string total = GetField(ClientAgedBalance(clientFile, date), 1);
  // Leading blanks have to go before the sign is tested: "  -12.50" becomes "-12.50" and prints as
  // "12.50  Credit". A figure that is empty or all blanks prints as 0.00.
  size_t b = total.find_first_not_of(' ');
  total = b == std::string::npos ? "" : total.substr(b);
  if (total.empty()) return "0.00";
  if (total[0] == '-') return total.substr(1) + "  Credit";
  return total;
}

void WriteReceipt(int out, const std::string& clientFile, const std::string& client, const std::string& name,
                  const std::string& payment) {
  WritePrintLine(out, PdLetterhead() + PdFont(12) + "PAYMENT RECEIPT" + PdRight(99) + DateInWords(TodayYmd()) +
                          PdStep(6) + PdRule() + PdNewLine() + PdFont(11) + PdNewLine() + PdLeft(7) +
                          "CUSTOMER DETAILS");
  WritePrintLine(out, PdStep(3) + PdLeft(10) + name);
  // Street and suburb take a line only when filled in, so no gap appears in the address; the state
  // and postcode line is printed regardless.
  for (int f : {ClientStreet, ClientSuburb}) {
    std::string line = GetField(client, f);
    if (!line.empty()) WritePrintLine(out, PdLeft(10) + line);
  }
  WritePrintLine(out, PdLeft(10) + GetField(client, ClientState) + " " + GetField(client, ClientPostcode));
  std::string businessId = GetField(client, ClientBusinessId);
  if (!businessId.empty()) WritePrintLine(out, PdLeft(10) + BusinessIdCaption + ": " + businessId);
  WritePrintLine(out, PdStep(9) + PdRule());
  std::string date = GetField(payment, PayDate);
  WritePrintLine(out, PdStep(6) + PdRight(25) + "Date:" + PdLeft(26) + DateInWords(date));
  WritePrintLine(out, PdStep(3) + PdRight(25) + "Method:" + PdLeft(26) + GetField(payment, PayMethod));
  WritePrintLine(out, PdStep(3) + PdRight(25) + "Amount:" + PdLeft(26) + FormatMoneyWithSymbol(PaymentTotal(payment)));
  WritePrintLine(out, PdStep(9) + PdRight(25) + "Outstanding Balance:" + PdLeft(26) + CurrencySymbol + " " +
                          BalanceText(clientFile, date));
  WritePrintLine(out, PdStep(9) + PdDoubleRule());
  WritePrintLine(out, PdPageEnd(2));
}

}  // namespace

void PrintPaymentReceipts(const std::string& clientFile, const std::string& payments) {
  std::string client = ReadClientRecord(clientFile);
  std::string name = ClientDisplayName(client);
  // The name is shortened in place, so the receipt itself shows the shortened form as well as the
  // job title.
  FitTextWithEllipsis(name, 700);
  std::string title = "Receipt for ";
  // Only the job title loses its ampersands; the name printed on the receipt keeps them.
  for (char c : name)
    if (c != '&') title += c;
  std::vector<std::string> records;
  SplitOn(payments, SegmentSeparator, records);
  for (const std::string& payment : records) {
    if (payment.empty()) continue;
    int out = OpenDataFileForWrite(TempFileName);
    if (out == 0) return;  // the layer has told the user
    WriteReceipt(out, clientFile, client, name, payment);
    // A file that did not close properly is not printed, and the remaining payments are given up
    // with it.
    if (!CloseDataFile(out)) return;
    PrintDocumentFile(TempFileName, title);
    // The scratch name stays this process's; only its content goes.
    CloseDataFile(OpenDataFileForWrite(TempFileName));
  }
}
