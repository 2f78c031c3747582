#include "accounts/conversions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "accounts/deposit_numbers.h"
#include "accounts/payments_store.h"
#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"

namespace {

// The highest deposit number the ledger already holds, so that a run that finishes an
// interrupted conversion goes on from there instead of giving a number twice.
long long HighestLedgerDeposit() {
  long long n = 0;
  int in = OpenDataFileForRead(LedgerFileName);
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (record.empty() || record[0] != 'p') continue;
    long long v = std::llround(GetFieldValue(record, DepNumber));
    if (v > n) n = v;
  }
  CloseDataFile(in);
  return n;
}

// Takes back the ledger entries made for a client file that was not replaced.
void WithdrawDeposits(const std::vector<std::string>& posted) {
  for (const std::string& p : posted) UpdateLedgerDeposit(p, 1);
}

}  // namespace

void UpgradePartsFile() {
  int in = 0, out = 0;
  if (OpenRewrite("Parts.wsd", false, in, out)) return;
  std::string record;
  while (DataFileHasMore(in)) {
    ReadRecord(in, record);
    if (record.empty()) continue;
    std::string notes = GetField(record, 6);
    size_t bar = notes.find('|');
    // A notes field that already holds its location separator is in the current form: a
    // second run must not split the notes again at a "|" the user typed.
    if (bar != std::string::npos && notes.find(InFieldSeparator) == std::string::npos) {
      notes[bar] = InFieldSeparator;
      std::string stock = GetSegment(record, 2);
      std::string rebuilt = GetFields(record, 1, 5) + FieldSeparator + notes + FieldSeparator + GetFields(record, 7, 2);
      if (!stock.empty()) rebuilt += SegmentSeparator + stock;
      record = rebuilt;
    }
    WriteRecord(out, record);
  }
  CloseDataFile(in);
  CloseDataFile(out);
  CommitTempFile("Parts.wsd");
}

int UpgradePayments() {
  if (!ReadSetting("pay").empty()) return 0;
  // Numbered payments whose client files are in the index count too: a number given twice would
  // let one deposit replace the other.
  long long n = std::max(HighestLedgerDeposit(), HighestIndexedDepositNumber());
  bool allConverted = true;
  // A scratch file of this run's own, reserved when drawn: under one fixed name ("fptb.tmp") two
  // workstations converting at the same start would write into one file, and one of them would
  // put the other's client over its own.
  const std::string scratch = ChooseTempFileName();
  for (const std::string& file : plat::ListFiles(".", ClientFilePattern)) {
    bool refused = false;
    int in = OpenDataFileForReadEx(file, &refused);
    if (refused) {
      allConverted = false;  // the layer named the file
      continue;
    }
    if (in == 0) continue;
    int out = OpenDataFileForWrite(scratch);
    if (out == 0) {
      CloseDataFile(in);
      allConverted = false;
      continue;
    }
    std::vector<std::string> posted;
    bool ledgerFailed = false;
    std::string record;
    while (DataFileHasMore(in)) {
      ReadRecord(in, record);
      if (record.empty()) continue;
      if (!ledgerFailed && record[0] == 'p' && GetField(record, 9) == "x") {
        std::string numbered = GetFields(record, 1, 8) + FieldSeparator + std::to_string(++n);
        if (UpdateLedgerDeposit(numbered.substr(1), 0) != 0) {
          ledgerFailed = true;
        } else {
          posted.push_back(numbered.substr(1));
          record = numbered;
        }
      }
      WriteRecord(out, record);
    }
    CloseDataFile(in);
    CloseDataFile(out);
    if (ledgerFailed) {
      // The ledger could not take a deposit: leave this client file as it was.
      WithdrawDeposits(posted);
      plat::DeleteFile(scratch);
      allConverted = false;
      continue;
    }
    if (posted.empty()) {
      plat::DeleteFile(scratch);
      continue;
    }
    if (CommitScratchFile(scratch, file) != 0) {
      // "Error writing file " + the client file was shown; its payments stay unnumbered.
      WithdrawDeposits(posted);
      plat::DeleteFile(scratch);
      allConverted = false;
    }
  }
  plat::DeleteFile(scratch);
  if (!allConverted) return 1;
  WriteSetting("pay", "x");
  return 0;
}
