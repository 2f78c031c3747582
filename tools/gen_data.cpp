// Writes a data directory of N clients of a made-up workshop through the program's own record
// writers, from a fixed seed, so that two runs give the same data:
//   gen_data <dir> <N> [catalogue items, 20000] [ledger entries, 0] [fleet invoices, 0] [bookings, 0]
//            [dockets a day, 0] [purchase orders, 0]
// Each client has 1 to 3 vehicles (some with service notes and reminders), invoices with
// parts and labour lines, payments (most banked), and now and then a work order, a quote, a
// tax adjustment, an opening account, a discount and notes. The ledger gets the opening
// balances and a deposit entry per banked payment; "Parts.wsd" gets the catalogue; the index
// files are rebuilt at the end; "Macro.wsd" gets a few FastText snippets; "Docket.wsd" gets, with
// dockets a day K, K dockets on every day of the fiscal year to 30 June 2026, otherwise, with
// ledger entries, one docket for every ten of them over all the years. With fleet invoices
// D, the last client is a fleet account that also holds D invoices of 20 lines each. With
// bookings B, "Booking.wsd" holds B bookings over the 300 days before today and the 100 after
// it, some day marks and a months-to-keep entry of 12. With purchase orders O, "Orders.wsd" holds
// 500 suppliers and O purchase orders (open, complete and now and then deleted) of one to five
// lines each, for work orders, clients and stock.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "accounts/ledger_store.h"
#include "accounts/payments_store.h"
#include "clients/bookingstore.h"
#include "clients/clientfile.h"
#include "clients/reminders.h"
#include "clients/vehicles.h"
#include "core/datafile.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"
#include "documents/catalogue.h"
#include "documents/docrecords.h"
#include "documents/dockets.h"
#include "documents/purchaseorders.h"
#include "documents/suppliers.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/fasttext.h"

namespace {

// Fills the chosen directory by turning random draws into field arrays, joining them into records
// and writing them to one data file after another. The fixed tables below supply names, places,
// cars, parts and job texts, and the single generator rng supplies the choices, so the order in
// which the writers run is part of the output. main runs the client writer first, with the ledger
// kept open beside it for deposits, then the other files, and the indexes last. Counters carries
// document numbers from client to client, and catalogue keys pass from WriteCatalogue to
// WriteTextsAndKits.
const char* FirstNames[] = {"John", "Mary", "Peter", "Susan", "David", "Karen", "Michael", "Linda", "Paul", "Helen",
                            "Mark", "Julie", "Steven", "Kerry", "Andrew", "Lisa", "Craig", "Tracey", "Brett", "Nicole",
                            "Scott", "Leanne", "Darren", "Michelle", "Wayne", "Sharon", "Glen", "Donna", "Jason", "Kylie"};
const char* Surnames[] = {"SMITH", "JONES", "WILLIAMS", "BROWN", "WILSON", "TAYLOR", "JOHNSON", "WHITE", "MARTIN",
                          "ANDERSON", "THOMPSON", "NGUYEN", "THOMAS", "WALKER", "HARRIS", "LEE", "RYAN", "ROBINSON",
                          "KELLY", "KING", "DAVIS", "WRIGHT", "EVANS", "ROBERTS", "GREEN", "HALL", "WOOD", "JACKSON",
                          "CLARKE", "PATEL", "O'BRIEN", "MURPHY", "MITCHELL", "YOUNG", "CAMPBELL", "HUGHES"};
const char* Companies[] = {"Coastal Plumbing Pty Ltd", "Ridge Electrical", "Bayside Landscapes", "Northern Couriers",
                           "Sunset Cleaning Services", "Harbour Builders", "Valley Pest Control", "Metro Florists",
                           "Greenleaf Nursery", "Summit Roofing"};
const char* Streets[] = {"High St", "Main Rd", "Station St", "Church St", "George St", "Victoria Rd", "King St",
                         "Park Ave", "Bay Rd", "Queen St", "Pacific Hwy", "Railway Pde", "Hill St", "Ocean View Dr"};
struct Place {
  const char *suburb, *state, *postcode;
};
const Place Places[] = {{"Parramatta", "NSW", "2150"}, {"Penrith", "NSW", "2750"},   {"Gosford", "NSW", "2250"},
                        {"Newcastle", "NSW", "2300"},  {"Wollongong", "NSW", "2500"}, {"Ringwood", "VIC", "3134"},
                        {"Geelong", "VIC", "3220"},    {"Frankston", "VIC", "3199"}, {"Toowoomba", "QLD", "4350"},
                        {"Ipswich", "QLD", "4305"},    {"Cairns", "QLD", "4870"},    {"Ayr", "QLD", "4807"},
                        {"Bunbury", "WA", "6230"},     {"Glenelg", "SA", "5045"},    {"Launceston", "TAS", "7250"}};
struct Car {
  const char *make, *model, *body, *engine;
};
const Car Cars[] = {{"Toyota", "Corolla", "Hatch", "1.8"},   {"Toyota", "Camry", "Sedan", "2.5"},
                    {"Toyota", "Hilux", "Ute", "2.8 TD"},    {"Holden", "Commodore", "Sedan", "3.6 V6"},
                    {"Ford", "Falcon", "Sedan", "4.0"},      {"Ford", "Ranger", "Ute", "3.2 TD"},
                    {"Mazda", "Mazda3", "Hatch", "2.0"},     {"Mazda", "CX-5", "Wagon", "2.5"},
                    {"Hyundai", "i30", "Hatch", "2.0"},      {"Mitsubishi", "Triton", "Ute", "2.4 TD"},
                    {"Nissan", "Navara", "Ute", "2.3 TD"},   {"Subaru", "Forester", "Wagon", "2.5"},
                    {"Kia", "Cerato", "Sedan", "2.0"},       {"Volkswagen", "Golf", "Hatch", "1.4 T"}};
const char* Colours[] = {"White", "Silver", "Black", "Blue", "Red", "Grey", "Green"};
struct Item {
  const char *code, *description;
  double price;
};
const Item Parts[] = {{"OF123", "Oil filter", 18.50},      {"AF200", "Air filter", 32.00},
                      {"SP4", "Spark plug", 14.90},        {"BP-F", "Front brake pads", 89.00},
                      {"BD-F", "Front brake rotor", 120.0}, {"WB16", "Wiper blade 16in", 21.00},
                      {"OIL5", "Engine oil 5L 10W-30", 54.00}, {"CL1", "Coolant 1L", 16.50},
                      {"BAT55", "Battery 55D23L", 189.00}, {"TB-K", "Timing belt kit", 245.00}};
const char* Jobs[] = {"SERVICE 15,000 km", "SERVICE 30,000 km", "LOG BOOK SERVICE", "Brake repairs",
                      "Replace battery", "Diagnose engine light", "Timing belt replacement", "Pre-purchase inspection",
                      "Air conditioning regas", "Replace wiper blades"};

// One generator serves the whole run. Adding, removing or moving a single draw shifts the values
// of the draws after it, so even a small edit in an early writer changes the later files too.
std::mt19937 rng(20261221);
// Gives 0 to n - 1. n must be at least 1, because an empty range is undefined for the
// distribution; callers that pass a container's size have to know it is not empty. How the
// distribution maps the engine's numbers is left to the standard library, so equal output is to be
// expected only between builds with the same library.
int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
// Pick(100) gives 0 to 99, so 0 percent never holds and 100 percent always does. Either way one
// draw is used up.
bool Chance(int percent) { return Pick(100) < percent; }
// The length is deduced from the array's type, so a table can grow without a count to update, but
// a plain pointer will not compile here. A longer table changes the draws' results and so the
// generated data.
template <typename T, size_t N>
const T& OneOf(const T (&a)[N]) {
  return a[Pick(int(N))];
}

// Days since a fixed day, turned into yyyymmdd without the clock (the data must not depend on today).
std::string DateFromDays(int days) {
  int y = 2022, m = 1, d = 1;
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  d += days;
  for (;;) {
    // Division by 4 is enough as a leap year test for the years reached here; the next year in
    // which it would be wrong is 2100.
    int ml = len[m - 1] + ((m == 2 && y % 4 == 0) ? 1 : 0);
    if (d <= ml) break;
    d -= ml;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  // Wide enough for three ints of any value, not just for the eight digits expected.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}
// Comes to 1790, which DateFromDays turns into 20261126. The invoices, payments, ledger entries
// and purchase orders are laid out against this length, so changing it moves their dates and the
// "recent" limits together.
constexpr int SpanDays = 4 * 365 + 330;  // 2022-01-01 to late 2026

// Makes plates of the form ABC123 in about 70 percent of cases and 1AB2CD otherwise. The letters
// leave out I, O and Q, and the 23 passed to Pick has to match the length of that string.
std::string Rego() {
  static const char* letters = "ABCDEFGHJKLMNPRSTUVWXYZ";
  std::string r;
  if (Chance(70)) {
    for (int i = 0; i < 3; ++i) r += letters[Pick(23)];
    for (int i = 0; i < 3; ++i) r += char('0' + Pick(10));
  } else {
    r += char('1' + Pick(9));
    for (int i = 0; i < 2; ++i) r += letters[Pick(23)];
    r += char('0' + Pick(10));
    for (int i = 0; i < 2; ++i) r += letters[Pick(23)];
  }
  return r;
}

// One element more than asked for, so that fields can be numbered from 1 and the highest index is
// size itself. Element 0 stays empty.
FieldArray Array(int size) { return FieldArray(size + 1); }

// The part of a written vehicle that its documents need: they repeat the rego and number, and some
// part lines carry the model in place of a kind.
struct Vehicle {
  std::string rego, number, model;
};

// Holds the last number used, and callers increment before use, so the first vehicle is 1001 and
// the first invoice 100001. Tax adjustments take numbers from invoice, and quotes from workOrder.
// The summary at the end of main subtracts the starting values of vehicle and invoice, so change
// them in both places.
struct Counters {
  int vehicle = 1000, invoice = 100000, workOrder = 900000, deposit = 0;
};

// One document line of the given kind.
std::string DocumentLineText(const std::string& kind, const std::string& code, const std::string& description,
                             double price, const std::string& unit, double quantity, double& sum) {
  FieldArray f = Array(7);
  f[LineKind] = kind;
  f[LineCode] = code;
  f[LineDescription] = description;
  f[LineUnitPrice] = FormatNumber(price, 2);
  f[LineUnit] = unit;
  // Whole quantities are written without decimals and others with one, so 2 stays "2" and 1.5
  // stays "1.5". One decimal is enough because the fractional quantities used here are half hours.
  f[LineQuantity] = FormatNumber(quantity, quantity == std::floor(quantity) ? 0 : 1);
  // The sum is added to, not set, so the caller must start it at zero and can pass the same
  // variable for each line of a document.
  sum += price * quantity;
  return JoinRecord(f);
}

// A document record of the kind, for the vehicle, with a few lines; its total out.
std::string Document(char kind, const std::string& date, int number, const Vehicle& v, double& total,
                     const std::string& workOrder = "") {
  double sum = 0;
  std::vector<std::string> lines;
  // A tax adjustment gets no lines, just an amount of 10 to 200 in steps of ten. The other kinds
  // get one labour line, one to four part lines and at times a sublet line, and their sum builds
  // up as the lines are made.
  if (kind != TaxAdjustmentKind) {
    double hours = 0.5 * (1 + Pick(6));
    lines.push_back(DocumentLineText("l", "LAB", "Labour [" + std::to_string(1 + Pick(4)) + "]", 95 + 5 * Pick(9),
                                     "hr", hours, sum));
    int parts = 1 + Pick(4);
    for (int i = 0; i < parts; ++i) {
      const Item& it = OneOf(Parts);
      // In about three cases out of ten the line's kind field holds the vehicle's model instead of
      // "p", which makes it a part for that model.
      std::string kindOrModel = Chance(30) ? v.model : "p";
      lines.push_back(DocumentLineText(kindOrModel, it.code, it.description, it.price, "ea", 1 + Pick(2), sum));
    }
    if (Chance(10)) lines.push_back(DocumentLineText("s", "SUB", "Wheel alignment", 88.00, "", 1, sum));
  } else {
    sum = 10.0 * (1 + Pick(20));
  }
  // Prices are before tax. Labour of 1.5 hours at 95 and one oil filter at 18.50 sum to 161.00, so
  // the tax is 16.10 and the total 177.10. Both are rounded to cents here because the caller uses
  // total as the payment amount, which has to agree with the document.
  double tax = std::round(sum * 0.1 * 100) / 100;
  total = std::round((sum + tax) * 100) / 100;
  FieldArray h = Array(15);
  h[DocKindDate] = std::string(1, kind) + date;
  h[DocNumber] = std::to_string(number);
  h[DocRego] = v.rego;
  h[DocDescription] = kind == TaxAdjustmentKind ? "Credit for returned part" : OneOf(Jobs);
  h[DocTotal] = FormatMoney(total);
  h[DocTax] = FormatMoney(tax);
  h[DocVehicleNumber] = v.number;
  // Written as text with a thousands comma, such as "45,300". The second part starts at 100, so it
  // has three digits without padding.
  if (kind != TaxAdjustmentKind) h[DocOdometer] = std::to_string(20 + Pick(250)) + "," + std::to_string(100 + Pick(900));
  if (kind == QuoteKind) h[DocOrderNumber] = "ESTIMATE";
  if (kind == InvoiceKind || kind == TaxAdjustmentKind) h[DocPrintDates] = date;
  h[DocWorkOrderNumber] = workOrder;
  // The separator is added even when no notes follow, so the second segment is always the notes
  // and the lines start at the third. Without it the first line would be read as notes.
  std::string record = JoinRecord(h) + SegmentSeparator;
  // The separator is a char, so it is wrapped in a string here: adding it straight to a literal
  // would move the pointer instead of joining text.
  if (Chance(30)) record += "Customer to supply own oil" + std::string(1, FieldSeparator) + "Call before extra work";
  for (const std::string& l : lines) record += SegmentSeparator + l;
  return record;
}

// An invoice of 20 lines (a fleet job: labour, parts and sublet work).
std::string FleetInvoice(const std::string& date, int number, const Vehicle& v, const std::string& workOrder) {
  double sum = 0;
  std::vector<std::string> lines;
  lines.push_back(DocumentLineText("l", "LAB", "Labour [" + std::to_string(1 + Pick(4)) + "]", 110, "hr",
                                   0.5 * (1 + Pick(8)), sum));
  // Runs for i from 1 to 18, which with the labour line before it and the sublet line after it
  // makes the 20 lines. Sums, tax and segments follow the same layout as in Document.
  for (int i = 1; i < 19; ++i) {
    const Item& it = OneOf(Parts);
    lines.push_back(DocumentLineText(Chance(30) ? v.model : "p", it.code, it.description, it.price, "ea", 1 + Pick(4), sum));
  }
  lines.push_back(DocumentLineText("s", "SUB", "Wheel alignment", 88.00, "", 1, sum));
  double tax = std::round(sum * 0.1 * 100) / 100;
  FieldArray h = Array(15);
  h[DocKindDate] = std::string(1, InvoiceKind) + date;
  h[DocNumber] = std::to_string(number);
  h[DocRego] = v.rego;
  h[DocDescription] = OneOf(Jobs);
  h[DocTotal] = FormatMoney(sum + tax);
  h[DocTax] = FormatMoney(tax);
  h[DocVehicleNumber] = v.number;
  h[DocOdometer] = std::to_string(20 + Pick(250)) + "," + std::to_string(100 + Pick(900));
  h[DocPrintDates] = date;
  h[DocWorkOrderNumber] = workOrder;
  std::string record = JoinRecord(h) + SegmentSeparator + "Fleet job" + FieldSeparator + "Invoice monthly";
  for (const std::string& l : lines) record += SegmentSeparator + l;
  return record;
}

// Returns the fields without the leading "p", because the same text goes both to the client's
// file, where the caller adds the letter, and to BuildLedgerDepositRecord. An empty deposit number
// means the payment was not banked.
std::string PaymentText(const std::string& date, const std::string& method, double amount, const std::string& deposit) {
  FieldArray p = Array(9);
  p[PayDate] = date;
  p[PayMethod] = method;
  p[PayCurrent] = FormatNumber(amount, 2);
  p[PayNotes] = Chance(20) ? "Thank you" : "";
  p[PayDepositNumber] = deposit;
  return JoinRecord(p);
}

// Writes one client's file from top to bottom: the client records, the vehicles, then the
// documents and payments that refer to them. ledger must already be open for writing, since banked
// payments add to it on the way. If the client's file cannot be opened, it returns before any draw
// or count, and the client is left out.
void WriteClient(int number, Counters& c, int ledger, int fleetInvoices = 0) {
  std::string file = std::to_string(number) + ClientFileExtension;
  int out = OpenDataFileForWrite(file);
  if (out == 0) return;
  const Place& place = OneOf(Places);
  FieldArray client = Array(17);
  bool company = Chance(12);
  // A company keeps its name in the surname field, with no first name, and gets a contact person
  // instead.
  client[ClientSurname] = company ? OneOf(Companies) : OneOf(Surnames);
  client[ClientFirstName] = company ? "" : OneOf(FirstNames);
  if (company) client[ClientContact] = std::string(OneOf(FirstNames)) + " (accounts)";
  client[ClientStreet] = std::to_string(1 + Pick(180)) + " " + OneOf(Streets);
  client[ClientSuburb] = place.suburb;
  client[ClientState] = place.state;
  client[ClientPostcode] = place.postcode;
  client[ClientPhoneHome] = "(02) 9" + std::to_string(100 + Pick(900)) + " " + std::to_string(1000 + Pick(9000));
  client[ClientPhoneMobile] = "04" + std::to_string(10 + Pick(90)) + " " + std::to_string(100 + Pick(900)) + " " +
                              std::to_string(100 + Pick(900));
  if (Chance(60)) client[ClientEmail] = "client" + std::to_string(number) + "@example.com.au";
  if (company) client[ClientBusinessId] = std::to_string(10 + Pick(89)) + " 123 456 " + std::to_string(100 + Pick(900));
  FieldArray alt = Array(5);
  if (Chance(5)) {
    alt[1] = "PO Box " + std::to_string(1 + Pick(999));
    alt[3] = place.suburb;
  }
  // The first day lies in the first half of the span, 0 to 894, which leaves room for invoices
  // after it. It is also the account's date, so the regular invoices come later than the account.
  int firstDay = Pick(SpanDays / 2);
  FieldArray account = Array(8);
  account[AccountDate] = DateFromDays(firstDay);
  if (Chance(10)) {
    account[AccountTurnover] = FormatNumber(100.0 * (1 + Pick(30)), 2);
    account[AccountCurrent] = FormatNumber(10.0 * Pick(30), 2);
  }
  std::string notes = Chance(15) ? "Prefers morning bookings\r\nCall mobile first" : "";
  // The second draw is made only for companies, because && stops early for a person. Swapping the
  // operands would change the random sequence.
  std::string discount = company && Chance(50) ? "5" : "";
  for (const std::string& r : ClientRecordGroup(client, alt, account, notes, discount)) WriteRecord(out, r);

  int vehicles = 1 + Pick(3);
  std::vector<Vehicle> cars;
  for (int k = 0; k < vehicles; ++k) {
    const Car& car = OneOf(Cars);
    Vehicle v{Rego(), std::to_string(++c.vehicle), car.model};
    FieldArray f = Array(20);
    // The kind of record is a single letter put in front of the text: "r" here, "h" for the
    // vehicle's notes, "s" for a reminder and "p" for a payment.
    f[VehRego] = "r" + v.rego;
    f[VehMake] = car.make;
    f[VehModel] = car.model;
    f[VehBody] = car.body;
    f[VehEngine] = car.engine;
    f[VehFuel] = Chance(25) ? "Diesel" : "Petrol";
    f[VehTransmission] = Chance(70) ? "Auto" : "Manual";
    f[VehAirCon] = "Yes";
    f[VehChassis] = "JT" + std::to_string(100000 + Pick(900000)) + "K";
    f[VehCompliance] = std::to_string(1 + Pick(12)) + "/" + std::to_string(2005 + Pick(20));
    f[VehColour] = OneOf(Colours);
    f[VehNumber] = v.number;
    char mmdd[32];
    // The day stops at 28 so that it exists in whichever month is drawn. The result is month and
    // day without a year, such as "0317".
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", 1 + Pick(12), 1 + Pick(28));
    f[VehRegoInspection] = mmdd;
    WriteRecord(out, JoinRecord(f));
    if (Chance(20)) WriteRecord(out, "h" + v.rego + SegmentSeparator + "Uses synthetic oil" + FieldSeparator + "Check rear tyres");
    if (Chance(40)) {
      FieldArray s = Array(3);
      // Due dates run from 60 days before the end of the span to 179 days after it, so some
      // reminders fall before the last documents and others after them.
      s[RemDueDate] = "s" + DateFromDays(SpanDays - 60 + Pick(240));
      s[2] = v.rego;
      s[3] = "6 month service due";
      WriteRecord(out, JoinRecord(s));
    }
    cars.push_back(v);
  }

  // Invoices over the years, most of them paid a few days later.
  int invoices = 1 + Pick(6);
  int day = firstDay;
  for (int k = 0; k < invoices && day < SpanDays; ++k) {
    day += 20 + Pick(300);
    if (day >= SpanDays) break;
    const Vehicle& v = cars[Pick(int(cars.size()))];
    double total = 0;
    std::string date = DateFromDays(day);
    WriteRecord(out, Document(InvoiceKind, date, ++c.invoice, v, total, std::to_string(++c.workOrder)));
    // Invoices older than the last 120 days of the span are paid 95 times in 100, newer ones 60
    // times, so the debts left open are a mix of mostly recent and a few old ones.
    bool paid = day < SpanDays - 120 ? Chance(95) : Chance(60);
    if (paid) {
      // The limit keeps a late payment inside the span: day 1785 plus 15 becomes 1790, not 1800.
      std::string payDate = DateFromDays(std::min(day + Pick(20), SpanDays));
      bool banked = Chance(75);
      std::string deposit = banked ? std::to_string(++c.deposit) : "";
      const char* methods[] = {"Cash", "Cheque", "EFTPOS", "Visa", "Mastercard", "Direct deposit"};
      std::string payment = PaymentText(payDate, OneOf(methods), total, deposit);
      WriteRecord(out, "p" + payment);
      // The ledger entry is built from the very text stored for the client, so amount, date and
      // deposit number agree on both sides. Deposit numbers run on across clients, in the order
      // the entries reach the ledger.
      if (banked) WriteRecord(ledger, BuildLedgerDepositRecord(payment));
    }
  }
  if (Chance(15)) {
    // Document sets this before it returns. The value is not needed, as no payment is written for
    // this document.
    double total;
    WriteRecord(out, Document(TaxAdjustmentKind, DateFromDays(SpanDays - Pick(200)), ++c.invoice, cars[0], total));
  }
  // These invoices get random days, so unlike the regular ones they are not in date order,
  // although their numbers rise. No payment is written for them, so they stay owing.
  for (int k = 0; k < fleetInvoices; ++k)
    WriteRecord(out, FleetInvoice(DateFromDays(Pick(SpanDays)), ++c.invoice, cars[Pick(int(cars.size()))],
                                  std::to_string(++c.workOrder)));
  if (Chance(15)) {
    double total;
    WriteRecord(out, Document(WorkOrderKind, DateFromDays(SpanDays - Pick(20)), ++c.workOrder, cars[0], total));
  }
  if (Chance(10)) {
    double total;
    WriteRecord(out, Document(QuoteKind, DateFromDays(SpanDays - Pick(60)), ++c.workOrder, cars.back(), total));
  }
  CloseDataFile(out);
}

// The catalogue: global and model parts (most of them stocked), labour codes, sublet work, other
// revenue and a few widgets, written in code order as a workshop's file grows.
void WriteCatalogue(int items, std::vector<std::string>& keys) {
  const char* words[] = {"filter", "pad", "rotor", "belt", "hose", "bulb", "seal", "gasket", "bearing", "bush",
                         "clamp", "sensor", "pump", "relay", "fuse", "mount"};
  const char* places[] = {"Front", "Rear", "Upper", "Lower", "Left", "Right", "Inner", "Outer"};
  int out = OpenDataFileForWrite("Parts.wsd");
  if (out == 0) return;
  for (int i = 0; i < items; ++i) {
    // One roll decides the kind: 0 to 4 labour, 5 and 6 sublet, 7 and 8 other revenue, 9 a widget,
    // 10 to 49 a model part and 50 to 99 a global part. The thresholds are tested in rising order,
    // so each test relies on the ones before it.
    int roll = Pick(100);
    FieldArray f = Array(8);
    char code[32];
    std::string description = std::string(OneOf(places)) + " " + OneOf(words);
    if (roll < 5) {
      std::snprintf(code, sizeof code, "LAB%04d", i);
      f[ItemKind] = "l";
      f[ItemCode] = code;
      f[ItemDescription] = "T" + std::to_string(1 + Pick(9));
      f[ItemPrice] = FormatNumber(80 + 5 * Pick(10), 2);
    } else if (roll < 9) {
      std::snprintf(code, sizeof code, roll < 7 ? "SUB%04d" : "OTH%04d", i);
      f[ItemKind] = roll < 7 ? "s" : "o";
      f[ItemCode] = code;
      f[ItemDescription] = roll < 7 ? "Sublet " + description : "Disposal " + description;
      if (roll >= 7) f[ItemPrice] = FormatNumber(5 + Pick(20), 2);
    } else {
      // The item's index is part of the code, so two items never share one, even when they draw
      // the same letters. The labour, sublet and other codes above are kept apart in the same way.
      std::snprintf(code, sizeof code, "%c%c%05d", 'A' + Pick(26), 'A' + Pick(26), i);
      f[ItemKind] = roll < 10 ? "w" : roll < 50 ? std::string(OneOf(Cars).model) : "p";
      // Model names are put in capitals, while the one-letter kinds must keep their small letter.
      // The length tells them apart, as no model in the table is a single character.
      if (f[ItemKind].size() > 1)
        for (char& ch : f[ItemKind]) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      f[ItemCode] = code;
      f[ItemDescription] = description;
      double price = 2.0 + Pick(40000) / 100.0;
      f[ItemPrice] = FormatNumber(price, 2);
      f[ItemUnit] = Chance(80) ? "ea" : "set";
      if (Chance(30)) f[ItemPartNotes] = std::string("Check fitment") + InFieldSeparator + "Bay " + std::to_string(1 + Pick(40));
      f[ItemCostPrice] = FormatNumber(price * 0.6, 2);
      if (Chance(3)) f[ItemTaxExempt] = "x";
    }
    std::string record = JoinRecord(f);
    // At 5 in 100 the sample fills after about 4000 items on average, so in a large catalogue the
    // kits draw on its early part. Once it is full, the size test comes first and no further draw
    // is made.
    if (keys.size() < 200 && Chance(5)) keys.push_back(f[ItemKind] + FieldSeparator + f[ItemCode]);
    // Adds a stock segment of three numbers for about 60 percent of the items that are not service
    // lines. The third is at least 5 above the minimum, while the first, 0 to 29, is drawn on its
    // own and may lie below it.
    if (!IsServiceLineType(f[ItemKind]) && Chance(60)) {
      int minimum = Pick(5);
      record += SegmentSeparator + std::to_string(Pick(30)) + FieldSeparator + std::to_string(minimum) +
                FieldSeparator + std::to_string(minimum + 5 + Pick(20));
    }
    WriteRecord(out, record);
  }
  CloseDataFile(out);
}

// The ledger's columns (60: five categories of eleven, and five credit cards), their initial
// balances, and entries of every transfer kind spread over the years, pay-from-bank the most.
void WriteLedgerEntries(int ledger, int entries) {
  const char* categories[] = {"PARTS SUPPLIERS", "TYRES", "OILS AND FLUIDS", "RENT AND POWER", "TOOLS"};
  const char* names[] = {"Repco", "Burson", "Coventry", "Bapcor", "Ashdown", "Penrite", "Castrol", "Sydney Tools",
                         "Supercheap", "Kincrome", "Bridgestone", "Beaurepaires", "Origin", "Telstra", "Landlord"};
  std::vector<std::string> columnIds;
  std::vector<bool> exempt;
  int id = 0;
  for (const char* category : categories) {
    std::vector<std::string> segments;
    for (int k = 0; k < 11; ++k) {
      ++id;
      bool x = Chance(15);
      // The id in the name keeps two columns apart when they draw the same supplier.
      segments.push_back(MakeColumnSegment(std::string(OneOf(names)) + " " + std::to_string(id), std::to_string(id),
                                           x ? "x" : "", ""));
      columnIds.push_back(std::to_string(id));
      exempt.push_back(x);
    }
    WriteRecord(ledger, JoinCategoryRecord(LedgerActiveCategory, category, segments));
  }
  std::vector<std::string> cards;
  for (int k = 0; k < 5; ++k) {
    ++id;
    cards.push_back(MakeColumnSegment(std::string(k % 2 ? "Visa " : "Mastercard ") + std::to_string(id),
                                      std::to_string(id), "", ""));
    columnIds.push_back(std::to_string(id));
    exempt.push_back(false);
  }
  WriteRecord(ledger, JoinCategoryRecord(LedgerActiveCategory, CreditCardCategory, cards));
  for (const std::string& c : columnIds) {
    FieldArray a = Array(4);
    a[1] = "a20220101";
    // About 30 percent of the columns start with a balance below 5000; the others get the record
    // with an empty amount.
    a[2] = Chance(30) ? FormatNumber(Pick(500000) / 100.0, 2) : "";
    a[4] = c;
    WriteRecord(ledger, JoinRecord(a));
  }
  // A letter's share is the number of times it stands here, so "b" is drawn in 10 cases of 19. The
  // 19 passed to Pick has to match the length of this string.
  const char* kinds = "bbbbbbbbbbccdieostu";
  int cheque = 100000;
  for (int i = 0; i < entries; ++i) {
    char kind = kinds[Pick(19)];
    int col = Pick(int(columnIds.size()));
    double amount = (1 + Pick(250000)) / 100.0;
    FieldArray f = Array(10);
    // Spreads the entries evenly and in date order: of 1000 entries, number 500 gets day 895. The
    // product is taken in 64 bits because two million entries times 1790 days no longer fits an
    // int.
    f[1] = std::string(1, kind) + DateFromDays(int(int64_t(i) * SpanDays / std::max(entries, 1)));
    f[2] = FormatNumber(amount, 2);
    if (Chance(40)) f[3] = OneOf(Jobs);
    // These kinds name a column in field 4; for the others fields 4 and 5 stay empty. Field 5
    // holds either the tax amount, for "b" and "c" on a taxed column, or the mark "x" when the
    // column is exempt.
    if (std::string("bcstu").find(kind) != std::string::npos) {
      f[4] = columnIds[col];
      // The tax part at the generator's fixed 10 % rate.
      if ((kind == 'b' || kind == 'c') && !exempt[col])
        f[5] = FormatMoney(std::nearbyint((amount * 0.1 / 1.1 + 0.000001) * 100) / 100);
      else
        f[5] = exempt[col] ? "x" : "";
    }
    if (kind == 'b' || kind == 'e') f[6] = std::to_string(++cheque);
    // Field 6 holds a second column for this kind, and a cheque number for "b" and "e". The step
    // added to col is 1 to 59, so after the wrap at 60 the second column is never the first one
    // again.
    if (kind == 'u') f[6] = columnIds[(col + 1 + Pick(int(columnIds.size()) - 1)) % columnIds.size()];
    // The newest tenth of the entries is left without the date and the "R", as are about a fifth
    // of the older ones, so both states occur.
    if (i < entries * 9 / 10 && Chance(80)) {
      f[7] = f[1].substr(1);
      f[8] = "R";
    }
    WriteRecord(ledger, JoinRecord(f));
  }
  // Stores the next free cheque number, one past the last used here.
  WriteSetting("chq", std::to_string(cheque + 1));
}

// Counter sales and now and then a cash return in "Docket.wsd", numbered from D1, spread evenly
// from the first day over that many days, written as the docket window stores them: a few parts
// each (a tax-exempt one now and then), paid to the next dollar up.
void WriteDockets(int count, int firstDay, int days) {
  int out = OpenDataFileForWrite(DocketFileName);
  if (out == 0) return;
  for (int i = 0; i < count; ++i) {
    bool sale = !Chance(5);
    // With 3 dockets a day, count is 3 * 365, so i * 365 / count is i / 3: dockets 0 to 2 fall on
    // the first day and 3 to 5 on the next. The offset stays below days because i stays below
    // count.
    std::string date = DateFromDays(firstDay + int(int64_t(i) * days / std::max(count, 1)));
    DocketLines lines;
    for (int k = 1 + Pick(3); k > 0; --k) {
      const Item& it = OneOf(Parts);
      lines.push_back(MakeDocketLine("p", it.code, it.description, std::to_string(1 + Pick(4)),
                                     FormatNumber(it.price, 2), Chance(3) ? "x" : ""));
    }
    double total = 0, tax = 0, taxFree = 0;
    ComputeDocketTotals(lines, date, total, tax, taxFree);
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", 8 + Pick(10), Pick(60));
    // A sale of 23.10 is paid with 24.00, and a whole amount is paid exactly. A return has a fixed
    // marker in this field instead of a sum.
    std::string tendered = sale ? FormatNumber(std::ceil(total), 2) : DocketReturnTendered;
    WriteRecord(out, BuildDocketRecord(lines, "D" + std::to_string(i + 1), tendered, date, time));
  }
  CloseDataFile(out);
}
// The fiscal year of "a year of dockets": 1 July 2025 (day 1277) to 30 June 2026.
constexpr int DocketYearFirstDay = 1277;

// A handful of FastText snippets, as a workshop keeps them.
void WriteFastText() {
  const char* snippets[][2] = {
      {"OIL", "Engine oil and filter changed.\r\nChecked all fluid levels."},
      {"BRAKES", "Front brake pads replaced, rotors machined.\r\nRoad tested."},
      {"TYRES", "Tyres rotated and balanced, pressures set."},
      {"LOGBOOK", "Log book service carried out to the maker's schedule."},
      {"CALL", "Customer called with the quote."},
      {"RWC", "Safety inspection passed, certificate issued."},
  };
  for (const auto& s : snippets) SaveFastText(s[0], s[1]);
}

// Text entries (generic and for models) and kits of catalogue items with a note each.
void WriteTextsAndKits(const std::vector<std::string>& keys) {
  const char* texts[] = {"Checked and adjusted brakes", "Road tested, no faults found",
                         "Warranty 12 months or 20,000 km", "Customer advised of worn tyres",
                         "Replaced wiper blades both sides", "Topped up all fluids"};
  int out = OpenDataFileForWrite("Txtlib.wsd");
  if (out == 0) return;
  for (int i = 0; i < 40; ++i) {
    std::string model = Chance(50) ? "" : OneOf(Cars).model;
    for (char& ch : model) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    FieldArray f = {"", model, "T" + std::to_string(100 + i), OneOf(Jobs)};
    WriteRecord(out, JoinRecord(f) + SegmentSeparator + OneOf(texts) + FieldSeparator + OneOf(texts));
  }
  CloseDataFile(out);
  // Without catalogue items no kits can be made, and Pick must not be called with 0. In that case
  // no kit file is written at all.
  if (keys.empty()) return;
  out = OpenDataFileForWrite("Kit.wsd");
  if (out == 0) return;
  for (int i = 0; i < 25; ++i) {
    std::string model = Chance(60) ? "" : OneOf(Cars).model;
    for (char& ch : model) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    FieldArray f = {"", model, "KIT" + std::to_string(10 + i), OneOf(Jobs)};
    std::string record = JoinRecord(f) + SegmentSeparator + OneOf(texts);
    // A key already holds kind and code, so each item becomes a segment of three fields: kind,
    // code and quantity. A kit has one to six of them, and the same item may come up twice.
    for (int k = 1 + Pick(6); k > 0; --k)
      record += SegmentSeparator + keys[Pick(static_cast<int>(keys.size()))] + FieldSeparator + std::to_string(1 + Pick(4));
    WriteRecord(out, record);
  }
  CloseDataFile(out);
}

// Bookings of made-up clients at the day's time slots, with notes now and then.
void WriteBookings(int bookings) {
  if (bookings <= 0) return;
  int out = OpenDataFileForWrite(BookingFile);
  if (out == 0) return;
  WriteRecord(out, "z12");
  plat::LocalTime now = plat::Now();
  std::tm base{};
  base.tm_year = now.year - 1900;
  base.tm_mon = now.month - 1;
  base.tm_mday = now.day;
  // Noon keeps the date right: a daylight saving change moves the time by an hour, which around
  // midnight could land on the neighbouring day.
  base.tm_hour = 12;
  auto dayText = [&](int offset) {
    std::tm t = base;
    // The day may fall outside the month, and mktime brings it back into range: 5 March with an
    // offset of -10 asks for day -5 and becomes 23 February, or 24 February in a leap year.
    t.tm_mday += offset;
    std::mktime(&t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return std::string(buf);
  };
  // One mark every seven days from -300 to 99, 58 in all, each "x" or "y" with equal chance.
  for (int offset = -300; offset < 100; offset += 7) WriteRecord(out, (Chance(50) ? "x" : "y") + dayText(offset));
  for (int i = 0; i < bookings; ++i) {
    const Car& car = OneOf(Cars);
    FieldArray f(11);
    f[1] = dayText(Pick(400) - 300);
    f[2] = OneOf(Surnames);
    f[3] = OneOf(FirstNames);
    f[4] = "03 9" + std::to_string(100 + Pick(900)) + " " + std::to_string(1000 + Pick(9000));
    if (Chance(60)) f[5] = "04" + std::to_string(10000000 + Pick(90000000));
    f[6] = Rego();
    f[7] = car.make;
    f[8] = car.model;
    if (Chance(40)) f[9] = std::string(OneOf(Jobs)) + InFieldSeparator + "Customer waiting";
    // About 15 bookings in 100 have a day but no time slot.
    if (Chance(85)) f[10] = BookingTimeSlot(1 + Pick(29));
    WriteRecord(out, "b" + JoinRecord(f));
  }
  CloseDataFile(out);
}

// 500 suppliers and the purchase orders, newest first as the file keeps them.
void WritePurchaseOrders(int orders, int clients) {
  if (orders <= 0) return;
  int out = OpenDataFileForWrite(OrdersFileName);
  if (out == 0) return;
  const int suppliers = 500;
  const char* trades[] = {"Auto Parts", "Spares", "Motor Factors", "Brake Supplies", "Tyres", "Batteries",
                          "Radiators", "Exhausts", "Auto Electrical", "Towing"};
  for (int id = 1; id <= suppliers; ++id) {
    const Place& p = OneOf(Places);
    FieldArray f = Array(20);
    f[1] = std::string(OneOf(Surnames)) + " " + OneOf(trades);
    f[2] = Chance(50) ? OneOf(FirstNames) : "";
    f[4] = Chance(30) ? std::to_string(1 + Pick(40)) : "";
    f[5] = std::to_string(1 + Pick(300)) + " " + OneOf(Streets);
    f[6] = p.suburb;
    f[7] = p.state;
    f[8] = p.postcode;
    f[9] = "03 9" + std::to_string(100 + Pick(900)) + " " + std::to_string(1000 + Pick(9000));
    if (Chance(60)) f[13] = "sales" + std::to_string(id) + "@example.com";
    std::string body = JoinRecord(f);
    WriteRecord(out, "n" + std::to_string(id) + FieldSeparator + body);
  }
  // Counts down to put the newest first. Number and date both come from i, so they fall together:
  // i = 1 is the first order number, and i = orders is dated at the end of the span.
  for (int i = orders; i >= 1; --i) {
    long long number = FirstPurchaseOrderNumber - 1 + i;
    std::string date = DateFromDays(static_cast<int>(static_cast<long long>(SpanDays) * i / orders));
    int lines = 1 + Pick(5);
    // The last twentieth: with 200 orders, those with i above 190. Below 20 orders the division
    // gives 0, so none is recent and none can be open.
    bool recent = i > orders - orders / 20;
    std::string record;
    bool open = false;
    for (int k = 0; k < lines; ++k) {
      const Item& part = OneOf(Parts);
      int r = Pick(10);
      // Drawn for stock lines too, where it goes unused. With no clients the range is held at 1,
      // since Pick(0) is undefined.
      int client = FirstClientNumber + Pick(clients > 0 ? clients : 1);
      std::string reference = r < 4 ? std::to_string(900001 + Pick(5000)) : r < 6 ? "Client" : "Stock";
      bool stock = reference == "Stock";
      // An empty mark is possible only in a recent order, and a single one makes the whole order
      // open. The remaining lines get "C" in 5 cases of 100 and "R" otherwise.
      std::string mark = recent && Chance(50) ? "" : Chance(5) ? "C" : "R";
      if (mark.empty()) open = true;
      double qty = 1 + Pick(4);
      FieldArray f = Array(10);
      f[1] = reference;
      f[2] = stock ? "" : std::to_string(client) + ClientFileExtension;
      f[3] = stock ? "" : std::string(OneOf(FirstNames)) + " " + OneOf(Surnames);
      f[4] = "p";
      f[5] = part.code;
      f[6] = part.description;
      f[7] = std::to_string(static_cast<int>(qty));
      f[8] = "ea";
      f[9] = FormatMoney(qty * part.price * 0.6);
      f[10] = mark;
      record += SegmentSeparator + JoinRecord(f);
    }
    // Deletion is drawn first and wins over the state of the lines, so a deleted order may still
    // hold lines without a mark.
    char kind = Chance(3) ? DeletedOrderKind : open ? OpenOrderKind : CompleteOrderKind;
    std::string notes = Chance(30) ? std::string("Deliver to the workshop") + FieldSeparator + "Ring on arrival" : "";
    // The notes segment is written even when empty, and record already begins with a separator, so
    // the lines start at the third segment.
    WriteRecord(out, std::string(1, kind) + date + FieldSeparator + std::to_string(number) + FieldSeparator +
                         std::to_string(1 + Pick(suppliers)) + SegmentSeparator + notes + record);
  }
  CloseDataFile(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 9) {
    std::fprintf(stderr,
                 "usage: gen_data <dir> <N> [catalogue items, 20000] [ledger entries, 0] [fleet invoices, 0] "
                 "[bookings, 0] [dockets a day, 0] [purchase orders, 0]\n");
    return 2;
  }
  std::string dir = argv[1];
  // atoi gives 0 for text that is not a number, so a mistyped count means none of that data rather
  // than an error. Only a negative number of clients is refused.
  int n = std::atoi(argv[2]);
  int items = argc >= 4 ? std::atoi(argv[3]) : 20000;
  int ledgerEntries = argc >= 5 ? std::atoi(argv[4]) : 0;
  int fleet = argc >= 6 ? std::atoi(argv[5]) : 0;
  int bookings = argc >= 7 ? std::atoi(argv[6]) : 0;
  int docketsADay = argc >= 8 ? std::atoi(argv[7]) : 0;
  int purchaseOrders = argc >= 9 ? std::atoi(argv[8]) : 0;
  // The order matters: an existing directory is used as it is, a missing one is created, and only
  // then is it entered. From here on the files are named without a path and land in it.
  if (n < 0 || (!plat::DirectoryExists(dir) && !plat::MakeDirectory(dir)) || !plat::SetCurrentDirectory(dir)) {
    std::fprintf(stderr, "gen_data: cannot use %s\n", dir.c_str());
    return 1;
  }
  TempFileName = ChooseTempFileName();
  // Stays open until the clients and ledger entries are written, because WriteClient and
  // WriteLedgerEntries add to it through this handle. The opening balances go in first.
  int ledger = OpenDataFileForWrite(LedgerFileName);
  WriteRecord(ledger, "a20220101" + std::string(1, FieldSeparator) + "25000.00" + FieldSeparator + FieldSeparator + "B");
  WriteRecord(ledger, "a20220101" + std::string(1, FieldSeparator) + "500.00" + FieldSeparator + FieldSeparator + "C");
  // With entries asked for, the cards come with the other columns.
  if (ledgerEntries == 0) WriteRecord(ledger, "zCREDIT CARD");
  Counters c;
  // The fleet invoices go to the last client alone; with no clients they are not written.
  for (int i = 0; i < n; ++i) WriteClient(FirstClientNumber + i, c, ledger, i == n - 1 ? fleet : 0);
  if (ledgerEntries > 0) WriteLedgerEntries(ledger, ledgerEntries);
  CloseDataFile(ledger);
  if (docketsADay > 0) WriteDockets(docketsADay * 365, DocketYearFirstDay, 365);
  else if (ledgerEntries > 0) WriteDockets(ledgerEntries / 10, 0, SpanDays);
  WriteSetting("/ver", "3.45");
  WriteSetting("pay", "x");
  // Has to follow the clients, as the counter reaches its final value with them.
  WriteSetting("wrk", std::to_string(c.workOrder));
  std::vector<std::string> itemKeys;
  WriteCatalogue(items, itemKeys);
  WriteTextsAndKits(itemKeys);
  WriteFastText();
  WriteBookings(bookings);
  WritePurchaseOrders(purchaseOrders, n);
  // Must stay behind the last writer, since an index built earlier would miss the records added
  // after it.
  RebuildIndexes();
  plat::DeleteFile(TempFileName);
  // The invoice figure is how far the shared counter moved, so it includes fleet invoices and tax
  // adjustments.
  std::printf("%d clients, %d vehicles, %d invoices, %d deposits in %s\n", n, c.vehicle - 1000, c.invoice - 100000,
              c.deposit, dir.c_str());
  return 0;
}
