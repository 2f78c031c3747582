/*
 * Adapts a yes-or-no body to RewriteDataFile and reports a missing target as one not read.
 */
#include "core/rewrite.h"

int RewriteRecordFile(const std::string& target, bool mustExist, const std::function<bool(int in, int out)>& body) {
  int r = RewriteDataFile(target, mustExist, [&](int in, int out) { return body(in, out) ? CommitCopy : NothingToChange; });
  return r == RewriteMissing ? RewriteNotRead : r;
}
