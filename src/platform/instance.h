// One copy of the program per computer (per user session on Linux). The first copy holds a
// lock for its whole life and listens on a local socket; a later copy asks it to come to the
// front and then ends.
#pragma once
#include <string>

namespace plat {

// 0 when this process is the first copy (it now holds the lock), 1 when another copy runs and
// was asked to come to the front. name is a short identifier; tests pass their own.
int ClaimSingleInstance(const std::string& name);
// Starts answering activation requests of later copies; handler runs on the interface thread.
// Call once the interface exists (after the main window is created).
void ServeInstanceActivation(void (*handler)());
// Releases the lock and the socket (the end of the process does this too).
void ReleaseSingleInstance();

}  // namespace plat
