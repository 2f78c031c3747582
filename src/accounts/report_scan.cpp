/*
 * Walks the client files found at the start, passing each name to the caller's visitor and
 * checking for Cancel before each one.
 */
#include "accounts/report_scan.h"

#include <vector>

#include "core/layouts.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/progress.h"

int ScanEveryClientFile(const std::string& title, const std::string& text,
                        const std::function<void(const std::string& clientFile)>& visit,
                        const std::function<void(bool progressShown)>& then) {
  std::vector<std::string> files = plat::ListFiles(plat::CurrentDirectory(), ClientFilePattern);
  const bool progress = files.size() > 10;
  if (progress) ShowProgress(ProgressOpenWithCancel, title);
  for (size_t k = 0; k < files.size(); ++k) {
    if (progress && ShowProgress(static_cast<double>(k) / files.size(), text) == 2) {
      ShowProgress(ProgressClose, "");
      return ClientScanCancelled;
    }
    visit(files[k]);
  }
  // A cancelled scan never gets here, so the caller must use the result to decide what becomes of
  // figures its visits have already gathered.
  if (then) then(progress);
  if (progress) ShowProgress(ProgressClose, "");
  return ClientScanDone;
}
