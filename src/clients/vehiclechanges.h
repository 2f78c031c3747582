// Change Vehicle Rego and Change Vehicle Owner: the vehicle's open business follows it, its
// finished business stays where and as it was written; its vehicle number never changes.
#pragma once
#include <string>
#include <vector>

// Menu 203.
void ChangeVehicleRego();
// Menu 204.
void ChangeVehicleOwner();

// The rewrite of the rego change: 0 done (index refreshed), 1 not done (told).
int RenameVehicleRego(const std::string& clientFile, const std::string& oldRego, const std::string& newRego);
// The move of the owner change, after the questions. 0 done (both index lines refreshed), 1 not
// done: both files are as they were, and the user was told which file failed.
int MoveVehicle(const std::string& oldFile, const std::string& newFile, const std::string& rego);
// True for the records that move with the vehicle: its record, its service notes, its work
// orders and quotes, its reminders.
bool RecordMovesWithVehicle(const std::string& record, const std::string& rego);
