#include "core/rewrite.h"

#include "core/datafile.h"

namespace {
// Each attempt reads afresh; a file that others rewrite this often is left to the last attempt,
// which tells the user.
constexpr int kAttempts = 5;
}  // namespace

int RewriteRecordFile(const std::string& target, bool mustExist, const std::function<bool(int in, int out)>& body) {
  for (int attempt = 1;; ++attempt) {
    int in = 0, out = 0;
    if (OpenRewrite(target, mustExist, in, out)) return RewriteNotRead;
    bool change = body(in, out);
    CloseDataFile(in);
    CloseDataFile(out);
    if (!change) return RewriteAbandoned;
    if (attempt == kAttempts) return CommitTempFile(target) == 0 ? RewriteDone : RewriteFailed;
    int r = TryCommitTempFile(target);
    if (r == CommitDone) return RewriteDone;
    if (r == CommitFailed) return RewriteFailed;
  }
}
