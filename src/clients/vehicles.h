// Vehicle records, service notes and the look-ups by rego and by permanent vehicle number.
#pragma once
#include <string>
#include <vector>

#include "core/indexfiles.h"  // IndexLineHasSegment
#include "core/layouts.h"  // the record's fields

// The whole record (kind letter included) of the first "r" + rego record; "" when none.
std::string ReadVehicleRecord(const std::string& clientFile, const std::string& rego);
// Field 15 of that record.
std::string VehicleNumberOfRego(const std::string& clientFile, const std::string& rego);
// The first "r" or "R" record whose vehicle number is exactly the given one (kind letter
// included); "" when none or the number is empty.
std::string ReadVehicleByNumber(const std::string& clientFile, const std::string& vehicleNumber);

// 1 + the highest vehicle number in "Index", at least 1001. "" when "Index" exists but could
// not be read: a number drawn then could repeat one already given.
std::string NextVehicleNumber();
// 1, after telling the user who holds it, when a live vehicle has the rego; else 0.
int RegoInUse(const std::string& rego);
// The client file whose "Index" line holds the live vehicle with this rego; "" when none.
std::string FindClientFileByRego(const std::string& rego);
// The client file whose "Index" line holds exactly this vehicle number (1001 never matches
// 10012); "" when none or the number is empty.
std::string FindClientFileByVehicleNumber(const std::string& vehicleNumber);

// 1 when the text is not empty and the client file holds a work order for that rego.
int VehicleHasWorkOrder(const std::string& clientFile, const std::string& rego);
// Marks the vehicle deleted unless it has an open work order or quote (then says so).
// Returns 0 when deleted, 1 when refused, 2 when the file could not be rewritten.
int DeleteVehicle(const std::string& clientFile, const std::string& rego);

// The notes with CR LF line breaks; "" when none.
std::string ReadServiceNotes(const std::string& clientFile, const std::string& rego);
// Replaces the vehicle's notes record (removes it for empty notes). Returns 0 when saved, 1 when
// not (the user has been told; a missing client file too, which is never created for notes).
int WriteServiceNotes(const std::string& clientFile, const std::string& rego, const std::string& notes);

// The client's live vehicles in file order as rego 0x86 make 0x86 model (the rows the vehicle
// picker shows).
std::vector<std::string> ClientVehicleRows(const std::string& clientFile);
// Lets the user choose one of those vehicles ("Client has no vehicles" when there is none);
// rego out is the choice or "". Returns 0.
int PickClientVehicle(const std::string& clientFile, std::string& rego);

