// One-time conversions of data written by versions before 3.40.
#pragma once

// Rewrites "Parts.wsd": a notes field holding notes "|" location gets 0x85 as its separator.
void UpgradePartsFile();

// Numbers every banked client payment (deposit field "x") and enters it in the ledger, once
// per data directory (shared setting "pay"). A client file that cannot be converted keeps its
// payments and the ledger keeps none of the entries made for them; "pay" is then left empty
// so that the next run finishes the job. Returns 0 when every client file was converted.
int UpgradePayments();
