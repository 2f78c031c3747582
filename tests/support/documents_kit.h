// Data for the tests of documents and what stands on them: client files with vehicles and
// documents written through the data-file layer, the index files built from them, and a tax
// history with a rate change. Records are built field by field as the program stores them.
#pragma once
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/record.h"
#include "core/settings.h"
#include "support/records.h"

namespace kit {

// The tax history every kit test starts with: 10 % from 1 July 2000, 15 % from 1 July 2025.
inline const std::string TaxHistory = std::string("20000701,10") + '\x86' + "20250701,15";
inline const std::string DateAtTen = "20240315";
inline const std::string DateAtFifteen = "20250801";

// Fields joined by 0x86 (trailing empty fields dropped, as the record writer stores them).
inline std::string Fields(const std::vector<std::string>& fields) {
  FieldArray f(fields.size() + 1);
  for (size_t i = 0; i < fields.size(); ++i) f[i + 1] = fields[i];
  return JoinRecord(f);
}

struct Client {
  std::string surname = "Smith", first = "John";
  bool costParts = false, taxExempt = false;
  std::string discount;  // default discount percent ("d" record), "" none
};
inline std::string ClientRecordText(const Client& c) {
  std::vector<std::string> f(17);
  f[0] = "n" + c.surname;
  f[1] = c.first;
  f[5] = "1 High St";
  f[6] = "Springfield";
  f[13] = "john@example.com";
  f[15] = c.costParts ? "x" : "";
  f[16] = c.taxExempt ? "x" : "";
  return Fields(f);
}

struct Vehicle {
  std::string rego = "ABC123", make = "Toyota", model = "Corolla", number = "1001";
  bool deleted = false;
};
inline std::string VehicleRecordText(const Vehicle& v) {
  std::vector<std::string> f(15);
  f[0] = std::string(v.deleted ? "R" : "r") + v.rego;
  f[1] = v.make;
  f[2] = v.model;
  f[3] = "GLi";
  f[5] = "1.8L";
  f[14] = v.number;
  return Fields(f);
}

// A stored line: kind, code, description, unit price, unit, quantity, exempt mark.
inline std::string Line(const std::string& kind, const std::string& code, const std::string& price,
                        const std::string& qty, bool exempt = false, const std::string& description = "Item",
                        const std::string& unit = "ea") {
  return Fields({kind, code, description, price, unit, qty, exempt ? "x" : ""});
}

struct Document {
  char kind = 'o';
  std::string date = DateAtTen, number = "900001", rego, vehicleNumber, description = "Service";
  std::string total, tax, percent, amount, taxFree, workOrder;
  std::string notes;  // lines joined by 0x86 as stored
  std::vector<std::string> lines;  // stored lines
};
inline std::string DocumentRecordText(const Document& d) {
  std::vector<std::string> h(14);
  h[0] = std::string(1, d.kind) + d.date;
  h[1] = d.number;
  h[2] = d.rego;
  h[3] = d.description;
  h[4] = d.total;
  h[5] = d.tax;
  h[6] = d.vehicleNumber;
  h[10] = d.percent;
  h[11] = d.taxFree;
  h[12] = d.amount;
  h[13] = d.workOrder;
  std::string r = Fields(h) + '\x87' + d.notes;
  for (const std::string& l : d.lines) r += '\x87' + l;
  return r;
}

struct ClientFile {
  std::string name = "1001.wsc";
  Client client;
  std::vector<Vehicle> vehicles;
  std::vector<Document> documents;
  std::vector<std::string> extra;  // further records as stored (payments, notes ...)
};
// The records in the order of a file the program has kept: client, discount, documents
// (the last saved first), vehicles, then the rest.
inline std::vector<std::string> RecordsOf(const ClientFile& c) {
  std::vector<std::string> r = {ClientRecordText(c.client)};
  if (!c.client.discount.empty()) r.push_back("d" + c.client.discount);
  for (const Document& d : c.documents) r.push_back(DocumentRecordText(d));
  for (const Vehicle& v : c.vehicles) r.push_back(VehicleRecordText(v));
  for (const std::string& e : c.extra) r.push_back(e);
  return r;
}

// Writes the records through the data-file layer; true when written.
inline bool WriteRecordFile(const std::string& name, const std::vector<std::string>& records) {
  int f = OpenDataFileForWrite(name);
  if (f == 0) return false;
  for (const std::string& r : records) WriteRecord(f, r);
  CloseDataFile(f);
  return true;
}
inline bool WriteClientFile(const ClientFile& c) { return WriteRecordFile(c.name, RecordsOf(c)); }

inline std::vector<std::string> ReadRecordFile(const std::string& name) {
  std::vector<std::string> out;
  int f = OpenDataFileForRead(name);
  std::string r;
  while (DataFileHasMore(f)) {
    ReadRecord(f, r);
    if (!r.empty()) out.push_back(r);
  }
  CloseDataFile(f);
  return out;
}

// The usual small data set: client 1001 (John Smith) with vehicle ABC123 (number 1001), a work
// order, a quote and an invoice; client 1002 (Acme Pty Ltd, tax exempt) with vehicle XYZ789
// (number 10012) and a tax adjustment; the tax history; and the index files built from them.
inline std::vector<ClientFile> StandardClients() {
  ClientFile a;
  a.name = "1001.wsc";
  a.vehicles = {Vehicle{}};
  Document wo;
  wo.kind = 'o';
  wo.number = "900001";
  wo.rego = "ABC123";
  wo.vehicleNumber = "1001";
  wo.lines = {Line("p", "OF1", "12.50", "2"), Line("l", "L1", "90.00", "1.5", false, "Labour [Tom]", "hr")};
  wo.notes = std::string("Check brakes") + '\x86' + "Rotate tyres";
  Document quote;
  quote.kind = 'u';
  quote.number = "900002";
  quote.lines = {Line("p", "WB", "30.00", "1")};
  Document inv;
  inv.kind = 'i';
  inv.number = "100001";
  inv.date = "20240110";
  inv.rego = "ABC123";
  inv.vehicleNumber = "1001";
  inv.total = "110.00";
  inv.tax = "10.00";
  inv.workOrder = "900000";
  inv.lines = {Line("p", "BP", "100.00", "1")};
  a.documents = {wo, quote, inv};

  ClientFile b;
  b.name = "1002.wsc";
  b.client.surname = "Acme Pty Ltd";
  b.client.first = "";
  b.client.taxExempt = true;
  b.vehicles = {Vehicle{"XYZ789", "Ford", "Ranger", "10012"}};
  Document adj;
  adj.kind = 'q';
  adj.number = "100002";
  adj.lines = {Line("p", "BP", "-20.00", "1")};
  b.documents = {adj};
  return {a, b};
}

inline void WriteStandardData() {
  for (const ClientFile& c : StandardClients()) WriteClientFile(c);
  WriteSetting("gst", TaxHistory);
  RebuildIndexes();
}

}  // namespace kit
