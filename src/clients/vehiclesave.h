// Saving a vehicle record from the vehicle dialog, with the drawing of its permanent number.
#pragma once
#include <string>

#include "core/record.h"

// The file whose exclusive lock every workstation holds from drawing a vehicle number until the
// index shows it, so that two workstations never draw one number.
constexpr const char* VehicleNumberLockFile = "Vehicle.lck";

// fields: 1-based, field 1 the bare rego. Replaces the record "r" + oldRego (none when oldRego is
// empty) by "r" + the fields at the end of the file. An empty field 15 gets the next vehicle
// number. The index and the make and model pick lists follow. 0 saved, 1 not saved (told).
int SaveVehicle(const std::string& clientFile, const std::string& oldRego, FieldArray& fields);
