// Part history: where one catalogue item went in a period (the invoices of the client files that
// "ParIndex" names, and the cash sales of "Docket.wsd"), shown and printed; and the items on one
// client's or one vehicle's invoices. Nothing here writes a data file.
#pragma once
#include <string>
#include <vector>

// "Global" for "p", "Labour" for "l", "Sublet" for "s", "Other" for "o", else the kind itself (a
// model name, or "w").
std::string PartModelWord(const std::string& kind);

// The client numbers whose "ParIndex" line holds the item (fields 1 and 2 of record), joined by
// ","; returns how many.
int FindClientFilesUsingPart(std::string& list, const std::string& record);

// A row of the history: "/" + date, invoice or docket number, quantity, unit price, line total,
// "", client name or "Docket"; an invoice row ends with 0x87 + its client file.
enum PartHistoryScan { PartHistoryScanned = 0, PartHistoryCancelled = 2 };
// The rows of the item's lines dated from start to end (both included), newest first. With more
// than five client files to read the progress window shows, and its Cancel gives
// PartHistoryCancelled (rows then empty).
int CollectPartHistory(const std::string& record, const std::string& start, const std::string& end,
                       std::vector<std::string>& rows);
// The two total texts: the quantity (empty when not above 0; as many decimals as the longest
// quantity, else a whole number after a blank) and the amount (the sum of the line totals).
void PartHistoryTotals(const std::vector<std::string>& rows, std::string& quantity, std::string& amount);

// Prints the history (nothing without a printer).
void PrintPartHistory(const std::string& record, const std::vector<std::string>& rows, const std::string& period,
                      const std::string& quantityTotal, const std::string& amountTotal);

// The history window of the item whose key is fields 1 and 2 of record, after the period
// question.
void ShowPartHistory(const std::string& record);
// Parts menu: choose the item by code or by model, then its history.
void ShowPartHistoryByCode();
void ShowPartHistoryByModel();

// The items on the invoices of a client, or of a vehicle under every owner it had: each is a
// document line + 0x87 + invoice number + 0x87 + client file.
std::vector<std::string> PartsUsedByClient(const std::string& clientFile, std::string& clientName);
std::vector<std::string> PartsUsedByVehicle(const std::string& clientFile, const std::string& rego,
                                            std::string& model);
// The rows of the parts-used list: code, model word, invoice, description, price, unit, quantity,
// line total, then 0x87 + client file; by code, model word and invoice.
std::vector<std::string> PartsUsedRows(const std::vector<std::string>& items);
void ShowPartsUsedList(const std::string& title, const std::vector<std::string>& items);
// Parts menu: choose a client or a vehicle, then the parts on its invoices.
void ShowPartHistoryForClient();
void ShowPartHistoryForVehicle();
