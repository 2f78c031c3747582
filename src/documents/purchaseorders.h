// Purchase orders in "Orders.wsd", beside the suppliers (documents/suppliers.h): records of kind
// "p" (open: a line is not yet receipted or cancelled), "r" (complete, also an order without
// lines) and "P" (deleted; kept so its number is never issued again).
//
// A record: the header (kind + order date yyyymmdd, order number, supplier id), then 0x87 and
// the notes with each line break as 0x86, then one segment per line. A saved order is always the
// file's first record.
#pragma once
#include <string>
#include <vector>

constexpr char OpenOrderKind = 'p';
constexpr char CompleteOrderKind = 'r';
constexpr char DeletedOrderKind = 'P';

constexpr long long FirstPurchaseOrderNumber = 100001;
constexpr long long LastPurchaseOrderNumber = 899999;  // above it the work orders' numbers

enum PurchaseOrderHeaderField { OrderKindDate = 1, OrderNumber = 2, OrderSupplier = 3 };

// A line of an order.
enum PurchaseOrderLineField {
  OrderLineReference = 1,  // the work order (later the invoice that replaced it), "Client" or "Stock"
  OrderLineClientFile = 2, // client number + ".wsc"; empty for stock
  OrderLineClientName = 3, // first name and surname; empty for stock
  OrderLineModel = 4,      // the catalogue record's field 1: "p", "w", "s" or a vehicle model
  OrderLineCode = 5,
  OrderLineDescription = 6,
  OrderLineQuantity = 7,   // as typed
  OrderLineUnit = 8,
  OrderLineCost = 9,       // FormatMoney(quantity x unit cost), excluding tax
  OrderLineMark = 10,      // "" open, "R" receipted, "C" cancelled
  OrderLineUnitCost = 11   // the unit cost the line was made with, so a new quantity costs the same
};
inline constexpr const char* ClientReference = "Client";
inline constexpr const char* StockReference = "Stock";

// One order in memory. lines are numbered from 1 (element 0 unused); notes have CR LF breaks.
struct PurchaseOrder {
  std::string number, supplierId, date, notes;
  std::vector<std::string> lines = std::vector<std::string>(1);
};

// The next number: one above every order on file (deleted ones included), 100001 for the first.
// "" when the numbers up to 899999 are used up (the user has been told).
std::string NextPurchaseOrderNumber();

// Reads the open or complete order of that number (exact); false when there is none, the
// order left as it was. number is the order's own field.
bool ReadPurchaseOrder(const std::string& number, PurchaseOrder& order);

enum WriteOrderResult { OrderWritten = 0, OrderNotWritten = 1, OrderNumbersUsedUp = 2 };
// Saves the order as the file's first record in place of every record of its number (a deleted
// one too); the kind is "p" while a line's mark is empty, else "r". An empty supplier id deletes
// it: every record of the number becomes "P". A new order (isNew) whose number another
// workstation has saved meanwhile takes the next free one, drawn as the file is rewritten;
// order.number then holds it. OrderNotWritten when the file could not be read or written (the
// user has been told); the file is as it was.
int WritePurchaseOrder(PurchaseOrder& order, bool isNew = false);

// Every line, of open, complete and deleted orders alike, whose reference is the old one
// exactly gets the new one. 0 when written (or nothing to change), 1 when not (told).
int MovePurchaseOrderReferences(const std::string& oldReference, const std::string& newReference);

// The searches of the Orders menu (modes 0 to 5: by client, by number, by date, by supplier,
// outstanding by client, outstanding by number).
enum PurchaseOrderSearch {
  OrdersByClient = 0,
  OrdersByNumber = 1,
  OrdersByDate = 2,
  OrdersBySupplier = 3,
  OutstandingByClient = 4,
  OutstandingByNumber = 5
};
// The rows of a search as the list shows them (display cells, 0x87, the order number), in the
// list's order, held in one text: row k is text.substr(at[k], size[k]). Mode 2 takes the orders
// dated from start to end.
struct PurchaseOrderRowTable {
  std::string text;
  std::vector<unsigned> at, size;
  size_t count() const { return at.size(); }
  std::string row(size_t k) const { return text.substr(at[k], size[k]); }
};
PurchaseOrderRowTable SearchPurchaseOrders(int mode, const std::string& start = "", const std::string& end = "");
// The same rows as texts.
std::vector<std::string> PurchaseOrderRows(int mode, const std::string& start = "", const std::string& end = "");
// The chosen order's number, or "" (Cancel, or nothing found: the user has been told).
std::string SelectPurchaseOrder(int mode);

// The printed order ("REQUISITION ORDER"). supplierBody as FindSupplier gives it. 1 when the user
// cancelled at the price question, else 0 (printed, cancelled in printing, or no printer).
int PrintPurchaseOrder(const PurchaseOrder& order, const std::string& supplierBody);
// The print records of the order for a page of linesPerPage lines and width (device units), for
// the tests and the printout.
std::vector<std::string> PurchaseOrderPrintRecords(const PurchaseOrder& order, const std::string& supplierBody,
                                                   bool prices, int linesPerPage, int width);
