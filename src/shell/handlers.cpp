// The handlers of the command table that exist. A handler name of the table that is not bound
// here reaches CommandNotAvailableYet; a feature joins the menu by adding its line below.
#include <cstdlib>
#include <cstring>

#include "accounts/account_enquiry.h"
#include "accounts/email_send.h"
#include "accounts/ledger_categories.h"
#include "accounts/ledger_columnlisting.h"
#include "accounts/ledger_columns.h"
#include "accounts/ledger_incomeexpenditure.h"
#include "accounts/ledger_reconcile.h"
#include "accounts/ledger_creditors.h"
#include "accounts/ledger_creditorsowed.h"
#include "accounts/ledger_transactions.h"
#include "accounts/ledger_uncleared.h"
#include "accounts/ledger_columnview.h"
#include "accounts/ledger_transfers.h"
#include "accounts/outstanding_accounts.h"
#include "accounts/payment_dialogs.h"
#include "accounts/statement_batch.h"
#include "accounts/statements.h"
#include "accounts/taxreport.h"
#include "accounts/workshop_reports.h"
#include "clients/bookingswindow.h"
#include "clients/clienteditor.h"
#include "clients/clientlisting.h"
#include "clients/jobsheet.h"
#include "clients/modelmatch.h"
#include "clients/reminderlist.h"
#include "clients/vehiclechanges.h"
#include "clients/vehicleeditor.h"
#include "clients/vehiclehistory.h"
#include "core/indexfiles.h"
#include "documents/catalogue.h"
#include "documents/docket_window.h"
#include "documents/docmenu.h"
#include "documents/docprint.h"
#include "documents/inventory.h"
#include "documents/invoicenotes.h"
#include "documents/invoiceregister.h"
#include "documents/printdates.h"
#include "documents/kits.h"
#include "documents/parthistory.h"
#include "documents/restocking.h"
#include "documents/purchaseorder_editor.h"
#include "documents/suppliers.h"
#include "documents/textentries.h"
#include "shell/dispatch.h"
#include "shell/helpmenu.h"
#include "shell/mainwindow.h"
#include "print/printers.h"
#include "clients/envelopes.h"
#include "clients/letters.h"
#include "shell/about.h"
#include "shell/backup.h"
#include "shell/calculator.h"
#include "shell/company.h"
#include "shell/conversiontable.h"
#include "shell/password_dialogs.h"
#include "shell/taxinfo.h"
#include "ui/progress.h"
#include "ui/spelling.h"

namespace {
using Args = std::vector<std::string>;

// Reads argument i as a number. A missing argument gives 0, and so does text without leading
// digits ("abc"), so a handler cannot tell either from a real "0". Parsing stops at the first
// character that does not fit: "12x" gives 12. The value must fit an int.
int Number(const Args& a, size_t i) { return i < a.size() ? std::atoi(a[i].c_str()) : 0; }
// The text counterpart of Number: a missing argument becomes an empty string instead of an access
// past the end. The result is a copy, so it does not depend on the argument list staying alive.
std::string Text(const Args& a, size_t i) { return i < a.size() ? a[i] : std::string(); }

// One row of the table: the name a command is looked up by and the adapter that unpacks its
// arguments.
struct Binding {
  // Compared letter for letter, case included. The compiler does not check the spelling, so a
  // mistyped name builds without complaint and is simply not found at run time.
  const char* name;
  // A plain function pointer, so a lambda stored here cannot capture anything; whatever it needs
  // must come from its arguments or from global functions.
  CommandHandler handler;
};

// Each row turns the untyped argument list into the typed parameters of one function, by position.
// With {"2", "A"}, ShowVehicleReminders receives 2, "A", "" and "", because Number and Text fill
// the gaps. Surplus arguments are ignored, so a row never rejects a call for its argument count.
// The search stops at the first match, so a second row with the same name would never be reached.
// Results are dropped, except that SelectPrinter's decides whether the status strip is repainted.
const Binding kBindings[] = {
    {"ExitProgram", [](const Args&) { ExitProgram(); }},
    {"HelpMenu", [](const Args& a) { OpenHelpTopic(Number(a, 0)); }},
    {"SelectPrinter", [](const Args& a) { if (SelectPrinter(Number(a, 0))) PaintStatusStrip(); }},
    {"CompanyDetails", [](const Args&) { CompanyDetails(); }},
    {"CompanyLogo", [](const Args&) { CompanyLogo(); }},
    {"ChangePassword", [](const Args&) { ChangePassword(); }},
    {"EditTaxInformation", [](const Args&) { EditTaxInformation(); }},
    {"RebuildIndexes", [](const Args&) { RebuildIndexes(ShowProgress); }},
    {"SpellSetIniFile", [](const Args& a) { SSCE_SetIniFile(a.empty() ? "ssce.ini" : a[0]); }},
    {"ShowAboutBox", [](const Args& a) { ShowAboutBox(Number(a, 0)); }},
    {"EditLetter", [](const Args& a) { EditLetter(Text(a, 0), Text(a, 1), Text(a, 2)); }},
    {"LoadLetter", [](const Args& a) { LoadLetter(Text(a, 0), Text(a, 1)); }},
    {"PrintLetterhead", [](const Args&) { PrintLetterhead(); }},
    {"WriteLetterForClient", [](const Args&) { WriteLetterForClient(); }},
    {"PrintClientLettersOrEnvelopes", [](const Args& a) { PrintClientLettersOrEnvelopes(Number(a, 0)); }},
    {"EnvelopeSetup", [](const Args&) { EnvelopeSetup(); }},
    {"Backup", [](const Args&) { Backup(); }},
    {"Restore", [](const Args&) { Restore(); }},
    {"SendBackupFile", [](const Args&) { SendBackupFile(); }},
    {"AutoBackupSnapshot", [](const Args&) { AutoBackupSnapshot(); }},
    {"ShowConversionTable", [](const Args&) { ShowConversionTable(); }},
    {"CloseConversionTable", [](const Args&) { CloseConversionTable(); }},
    {"RunCalculator", [](const Args&) { RunCalculator(); }},
    {"ShowGraphics", [](const Args& a) { ShowGraphics(Number(a, 0)); }},
    {"NewLedgerTransfer", [](const Args& a) { NewLedgerTransfer(Text(a, 0), Number(a, 1)); }},
    {"EditLedgerTransfer", [](const Args& a) { EditLedgerTransfer(Text(a, 0), Number(a, 1)); }},
    {"MoveLedgerEntryColumn", [](const Args&) { MoveLedgerEntryColumn(); }},
    {"NewPayments", [](const Args&) { NewPayments(); }},
    {"LoadPaymentOrReverseCredit", [](const Args& a) { LoadPaymentOrReverseCredit(Number(a, 0)); }},
    {"EditReverseCredit", [](const Args& a) { EditReverseCredit(Text(a, 0), Text(a, 1)); }},
    {"EditPart", [](const Args& a) {
       // The record is a local copy, so the argument list stays untouched and any change made to
       // the copy ends with this call. Without arguments it is empty.
       std::string record = a.empty() ? "" : a[0];
       // The second argument is optional: a call with only the record passes 0 here.
       EditPart(record, Number(a, 1));
     }},
    {"EditServiceItem", [](const Args& a) {
       // Same pattern as EditPart: a local copy of the record, empty when no argument was given.
       std::string record = a.empty() ? "" : a[0];
       // As above, a missing second argument arrives as 0.
       EditServiceItem(record, Number(a, 1));
     }},
    {"LoadPartByCode", [](const Args&) { LoadPartByCode(); }},
    {"LoadPartByModel", [](const Args&) { LoadPartByModel(); }},
    {"ShowPartHistoryByCode", [](const Args&) { ShowPartHistoryByCode(); }},
    {"ShowPartHistoryByModel", [](const Args&) { ShowPartHistoryByModel(); }},
    {"ShowPartHistoryForClient", [](const Args&) { ShowPartHistoryForClient(); }},
    {"ShowPartHistoryForVehicle", [](const Args&) { ShowPartHistoryForVehicle(); }},
    {"ShowInventory", [](const Args& a) { ShowInventory(Text(a, 0)); }},
    {"ShowRestocking", [](const Args& a) { ShowRestocking(Text(a, 0)); }},
    {"EditTextEntry", [](const Args& a) {
       // Does for this row what Text does for the others. It may capture the arguments by
       // reference because it is used only inside this call; the outer lambda, which becomes a
       // function pointer, may not capture.
       auto at = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
       // Missing trailing arguments become empty strings: a call with two arguments passes those
       // two and then "" twice.
       EditTextEntry(at(0), at(1), at(2), at(3));
     }},
    {"LoadTextEntryByCode", [](const Args&) { LoadTextEntryByCode(); }},
    {"LoadTextEntryByModel", [](const Args&) { LoadTextEntryByModel(); }},
    {"LoadKit", [](const Args& a) { LoadKit(a.empty() ? "" : a[0]); }},
    {"NewLedgerCategory", [](const Args&) { NewLedgerCategory(); }},
    {"EditLedgerCategory", [](const Args&) { EditLedgerCategory(); }},
    {"DeleteLedgerCategory", [](const Args&) { DeleteLedgerCategory(); }},
    {"NewLedgerColumn", [](const Args& a) { NewLedgerColumn(Number(a, 0)); }},
    {"EditLedgerColumn", [](const Args& a) { EditLedgerColumn(Number(a, 0)); }},
    {"MoveLedgerColumn", [](const Args&) { MoveLedgerColumn(); }},
    {"DeleteLedgerColumn", [](const Args& a) { DeleteLedgerColumn(Number(a, 0)); }},
    {"ViewLedgerColumn", [](const Args& a) { ViewLedgerColumn(Number(a, 0)); }},
    {"ShowColumnListing", [](const Args&) { ShowColumnListing(); }},
    {"IncomeExpenditureReport", [](const Args&) { IncomeExpenditureReport(); }},
    {"TransactionsReport", [](const Args&) { TransactionsReport(); }},
    {"ShowUnclearedPayments", [](const Args&) { ShowUnclearedPayments(); }},
    {"ShowAccountEnquiry", [](const Args& a) { ShowAccountEnquiry(Text(a, 0)); }},
    {"ShowOutstandingAccounts", [](const Args& a) { ShowOutstandingAccounts(Number(a, 0)); }},
    {"ShowOutstandingDebtors", [](const Args&) { ShowOutstandingDebtors(); }},
    {"PrintStatementForClient", [](const Args&) { PrintStatementForClient(); }},
    {"PrintStatementsBatch", [](const Args&) { PrintStatementsBatch(); }},
    {"ReconcileBank", [](const Args&) { ReconcileBank(); }},
    {"ProcessCreditor", [](const Args& a) { ProcessCreditor(Text(a, 0)); }},
    {"ShowCreditorsOwed", [](const Args&) { ShowCreditorsOwed(); }},
    {"EditClient", [](const Args& a) {
       // An absent argument and an empty one look the same to EditClient: both arrive as an empty
       // file name.
       std::string file = a.empty() ? "" : a[0];
       // With {"F"} the call is EditClient("F", 0); with {"F", "3"} it is EditClient("F", 3).
       EditClient(file, Number(a, 1));
     }},
    {"LoadClient", [](const Args&) { LoadClient(); }},
    {"PrintClients", [](const Args&) { PrintClients(); }},
    {"EditMatchModels", [](const Args&) { EditMatchModels(); }},
    {"ShowVehicleReminders", [](const Args& a) { ShowVehicleReminders(Number(a, 0), Text(a, 1), Text(a, 2), Text(a, 3)); }},
    {"NewReminder", [](const Args&) { NewReminder(); }},
    {"NewDocumentForClient", [](const Args& a) { NewDocumentForClient(Number(a, 0)); }},
    {"NewDocumentForVehicle", [](const Args& a) { NewDocumentForVehicle(Number(a, 0)); }},
    {"LoadWorkOrderOrQuote", [](const Args& a) { LoadWorkOrderOrQuote(Number(a, 0)); }},
    {"ViewInvoices", [](const Args&) { ViewInvoices(); }},
    {"NewTaxAdjustment", [](const Args&) { NewTaxAdjustment(); }},
    {"LoadTaxAdjustment", [](const Args&) { LoadTaxAdjustment(); }},
    {"ShowInvoiceRegister", [](const Args&) { ShowInvoiceRegister(); }},
    {"PrintInvoices", [](const Args& a) { PrintInvoices(Text(a, 0), Text(a, 1)); }},
    {"EmailDocument", [](const Args& a) { EmailDocument(Text(a, 0), Text(a, 1), Text(a, 2)); }},
    {"ShowPrintEmailDates", [](const Args& a) { ShowPrintEmailDates(Text(a, 0)); }},
    {"EditDefaultInvoiceNotes", [](const Args&) { EditDefaultInvoiceNotes(); }},
    {"ShowBookings", [](const Args&) { ShowBookings(); }},
    {"PrintJobSheet", [](const Args& a) { PrintJobSheet(Text(a, 0)); }},
    {"NewVehicle", [](const Args& a) { NewVehicle(a.empty() ? "" : a[0]); }},
    {"LoadVehicle", [](const Args&) { LoadVehicle(); }},
    {"ChangeVehicleRego", [](const Args&) { ChangeVehicleRego(); }},
    {"ChangeVehicleOwner", [](const Args&) { ChangeVehicleOwner(); }},
    {"ShowVehicleHistory", [](const Args& a) {
       // Each argument is tested against the size on its own, so one alone is enough: {"F"} gives
       // "F" and "", and an empty list gives two empty strings.
       ShowVehicleHistory(a.size() > 0 ? a[0] : "", a.size() > 1 ? a[1] : "");
     }},
    {"ShowVehicleHistoryByDate", [](const Args&) { ShowVehicleHistoryByDate(); }},
    {"EditPurchaseOrder", [](const Args& a) { EditPurchaseOrder(Text(a, 0)); }},
    {"LoadPurchaseOrder", [](const Args& a) { LoadPurchaseOrder(Number(a, 0)); }},
    {"NewSupplier", [](const Args&) { NewSupplier(); }},
    {"LoadSupplier", [](const Args&) { LoadSupplier(); }},
    {"PrintSupplierLetters", [](const Args&) { PrintSupplierLetters(); }},
    {"PrintSupplierEnvelopes", [](const Args&) { PrintSupplierEnvelopes(); }},
    {"NewDocket", [](const Args&) { NewDocket(); }},
    {"LoadDocket", [](const Args&) { LoadDocket(); }},
    {"NewCashReturn", [](const Args&) { NewCashReturn(); }},
    {"TaxSummaryReport", [](const Args&) { TaxSummaryReport(); }},
    {"ShowTurnover", [](const Args&) { ShowTurnover(); }},
    {"ShowMonthlyStatistics", [](const Args&) { ShowMonthlyStatistics(); }},
    {"ShowTechnicianPerformance", [](const Args&) { ShowTechnicianPerformance(); }},
};
}  // namespace

// Looks a name up by walking the table from the top. The pointer returned stays valid for the
// whole run, since it refers to a function and not to table data. Callers have to test it for
// nullptr before calling through it.
CommandHandler FindCommandHandler(const std::string& name) {
  // The std::string on the left makes this a comparison of contents, not of pointers, so a name
  // built at run time matches too. The cost grows with the table, which is negligible for one
  // lookup per command.
  for (const Binding& b : kBindings)
    if (name == b.name) return b.handler;
  // A normal answer and not an error: the caller decides what an unbound name does.
  return nullptr;
}
