// The invoice register: the invoices of every client dated within a period, oldest first.
#pragma once
#include <string>
#include <vector>

enum InvoiceRegisterScan { RegisterScanned = 0, RegisterCancelled = 2 };
// The register's rows over every client file of the data directory: "/" + date, number, rego,
// total and the client's name joined by 0x86, then 0x87 and the client file; sorted. start and
// end are yyyymmdd texts compared as texts. With more than 10 files the progress window shows
// the scan; its Cancel gives RegisterCancelled and no rows.
int CollectInvoiceRegister(const std::vector<std::string>& clientFiles, const std::string& start,
                           const std::string& end, std::vector<std::string>& rows);
// The client files of the data directory in directory order.
std::vector<std::string> RegisterClientFiles();

// Invoice Register: the period, then the list, whose invoices open view-only.
void ShowInvoiceRegister();
