// What the business reports share: the scan of every client file with its progress window, and
// the period test of a record's date.
#pragma once
#include <functional>
#include <string>

enum ClientScanResult { ClientScanDone = 0, ClientScanCancelled = 1 };
// Calls visit with every client file ("*.wsc") in name order. With more than 10 files a progress
// window titled title (with Cancel) shows the files done and text before each; Cancel closes it
// and stops the scan. After a complete scan then (when given) runs while the window is still up
// (progressShown says whether it is) before it closes.
int ScanEveryClientFile(const std::string& title, const std::string& text,
                        const std::function<void(const std::string& clientFile)>& visit,
                        const std::function<void(bool progressShown)>& then = nullptr);

// Characters 2 to 9 of the record (its date) within start and end, compared as texts.
inline bool RecordInPeriod(const std::string& record, const std::string& start, const std::string& end) {
  return record.size() >= 9 && record.compare(1, 8, start) >= 0 && record.compare(1, 8, end) <= 0;
}
