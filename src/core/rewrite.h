// The rewrite of a whole record file through the scratch file, with its retry: a rewrite whose
// commit is refused because another workstation changed the file in the meantime reads the file
// again and makes its change again, so neither workstation's change is lost.
#pragma once
#include <functional>
#include <string>

enum RewriteResult {
  RewriteDone = 0,
  RewriteNotRead = 1,    // refused for reading (told), or missing when it must exist (nothing told)
  RewriteFailed = 2,     // the scratch file or the replace failed (told); the file is as it was
  RewriteAbandoned = 3,  // the body found nothing to change; the file is as it was
};

// body reads the records of the target from in (0 for a missing target) and writes the new file
// to out; it returns false to leave the file as it is. It may run more than once.
int RewriteRecordFile(const std::string& target, bool mustExist, const std::function<bool(int in, int out)>& body);
