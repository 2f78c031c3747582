// The backup's payload and disk header. The payload is every data file as plain lines: a line of
// byte 0x95 and the file's name, then its records (unscrambled) or its pick-list lines. Each disk
// of a backup holds "BVauto.bkp": a 30-byte header, then its piece of the stored payload.
#pragma once
#include <string>
#include <vector>

constexpr int BackupHeaderSize = 30;
constexpr char BackupFileMarker = '\x95';

struct BackupDiskHeader {
  std::string version;  // 4 characters
  std::string stamp;    // yyyymmddhhmmss
  long long payloadSize = 0;
  int disk = 0;
};

std::string EncodeBackupHeader(const BackupDiskHeader& h);
// False unless the bytes start with "WS" and hold a whole header.
bool DecodeBackupHeader(const std::string& bytes, BackupDiskHeader& h);

// Called for the k-th of n files; true to go on, false to stop (a Cancel).
using PayloadProgress = bool (*)(void* context, int k, int n);
enum PayloadResult { PayloadDone = 0, PayloadFailed = 1, PayloadCancelled = 2 };
// Writes the payload of the data directory into dest (a work file of this process).
// "UserDic.tlx" is added even after a Cancel. PayloadFailed when dest could not be written.
int WriteBackupPayload(const std::string& dest, PayloadProgress progress = nullptr, void* context = nullptr);

// A name a backup may bring back into the data directory: a client file (digits + ".wsc"), a
// shared file of the ".wsd" or ".wst" kinds, or "UserDic.tlx"; a plain name with no folder, drive,
// leading dot or control byte. Settings, indexes, texts and anything else are refused.
bool IsRestorableName(const std::string& name);

enum ExtractResult { ExtractDone = 0, ExtractBadName = 1, ExtractWriteFailed = 2, ExtractEmpty = 3 };
// Unpacks a plain payload into the folder staging (made by the caller), every name checked
// before anything is written; names receives the files in payload order. badName gets the
// first refused name. progress gets the fraction of the payload read.
using ExtractProgress = void (*)(void* context, double fraction);
int ExtractBackupPayload(const std::string& payload, const std::string& staging, std::vector<std::string>& names,
                         std::string& badName, ExtractProgress progress = nullptr, void* context = nullptr);
