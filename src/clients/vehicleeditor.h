// The vehicle dialog (new, edit, view), New Vehicle and Load Vehicle.
#pragma once
#include <string>

// rego (in and out): "" for a new vehicle, the rego of a vehicle of the client file, or rego,
// make and model joined by 0x86 for a vehicle not yet on file. mode 0 new or edit, 1 view.
// Returns 1 after Cancel in the vehicle dialog, else 0.
int EditVehicle(const std::string& clientFile, std::string& rego, int mode);
