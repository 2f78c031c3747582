// The rewrite of a whole record file through the scratch file, with its retry: a rewrite whose
// commit is refused because another workstation changed the file in the meantime reads the file
// again and makes its change again, so neither workstation's change is lost. (The results are
// the layer's RewriteResult, core/datafile.h.)
#pragma once
#include <functional>
#include <string>

#include "core/datafile.h"

// body reads the records of the target from in (0 for a missing target) and writes the new file
// to out; it returns false to leave the file as it is. It may run more than once. A target that
// must exist and does not gives RewriteNotRead, as a refused one does.
int RewriteRecordFile(const std::string& target, bool mustExist, const std::function<bool(int in, int out)>& body);
