#include "core/rewrite.h"

#include "core/datafile.h"

int RewriteRecordFile(const std::string& target, bool mustExist, const std::function<bool(int in, int out)>& body) {
  for (int attempt = 1;; ++attempt) {
    int in = 0, out = 0;
    if (OpenRewrite(target, mustExist, in, out)) return RewriteNotRead;
    bool change = body(in, out);
    CloseDataFile(in);
    CloseDataFile(out);
    if (!change) return RewriteAbandoned;
    // Each attempt reads afresh; only the last one tells the user.
    if (attempt >= RewriteAttempts) return CommitTempFile(target) == 0 ? RewriteDone : RewriteFailed;
    int r = CommitTempFileUnlessChanged(target);
    if (r == CommitDone) return RewriteDone;
    if (r == CommitFailed) return RewriteFailed;
  }
}
