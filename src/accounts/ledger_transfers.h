// The transfer commands of the Ledger menu (501 to 519 and 540 to 551): new and edited
// transfers, the entry list, and moving a pay-from-bank entry to another column.
#pragma once
#include <string>

// kind: a transfer kind letter; cards 1 picks the credit card side among the cards.
void NewLedgerTransfer(const std::string& kind, int cards);
void EditLedgerTransfer(const std::string& kind, int cards);
// 518.
void MoveLedgerEntryColumn();

// kind holds a kind letter; afterwards the chosen record, or empty (Cancel, nothing found, no
// column picked).
void SelectLedgerEntry(std::string& kind, int cards);
