// The invoices of one vehicle, found by its permanent vehicle number so that those written under
// earlier regos and for earlier owners are among them: Vehicle History (newest first, with a
// text search) and History by Date (a period, oldest first, printable).
#pragma once
#include <string>
#include <vector>

// Both empty: asks for the vehicle. Shows "Vehicle Service History" until Quit; returns 0.
int ShowVehicleHistory(const std::string& clientFile, const std::string& rego);
// Menu 209: the vehicle finder and the period, then the list of ShowVehicleInvoicesInPeriod.
void ShowVehicleHistoryByDate();
// The "Vehicle Invoice History" list of the vehicle's invoices dated start to end, until Quit.
void ShowVehicleInvoicesInPeriod(const std::string& clientFile, const std::string& rego, const std::string& start,
                                 const std::string& end);

// One invoice of the vehicle and the client file that holds it.
struct VehicleInvoice {
  std::string record;  // the whole invoice record
  std::string clientFile;
};
// The vehicle's invoices: the client files whose "Index" line holds an invoice of the vehicle
// number, read in "Index" order. None for an empty number.
std::vector<VehicleInvoice> CollectVehicleInvoices(const std::string& vehicleNumber);
// The rows of the history list for a search text (empty: every invoice), in list order.
std::vector<std::string> VehicleHistoryRows(const std::vector<VehicleInvoice>& invoices, const std::string& search);
// The client files whose "Index" line holds an invoice of the vehicle number, in "Index" order.
std::vector<std::string> VehicleInvoiceFiles(const std::string& vehicleNumber);
// History by Date over those files: the rows of the period, oldest first. Returns 2 when the
// scan was cancelled, else 0.
int CollectInvoicesByDate(const std::string& vehicleNumber, const std::string& start, const std::string& end,
                          std::vector<std::string>& rows);
