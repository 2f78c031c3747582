// The vehicle dialog (new, edit, view), New Vehicle and Load Vehicle.
#pragma once
#include <string>

// rego (in and out): "" for a new vehicle, the rego of a vehicle of the client file, or rego,
// make and model joined by 0x86 for a vehicle not yet on file. mode 0 new or edit form, 1 view.
// Returns 1 after Cancel in the vehicle dialog, else 0. On return rego is "" after Cancel or a
// cancelled new-rego question, the new rego after a new vehicle was saved, else as on entry.
int EditVehicle(const std::string& clientFile, std::string& rego, int mode);
// Menu 201: the client finder, then the vehicle dialog (prefill "" or rego 0x86 make 0x86 model).
// 1 when no client was chosen, else 0.
int NewVehicle(const std::string& prefill);
// Menu 202: the vehicle finder, then the vehicle dialog.
void LoadVehicle();

// The Rego Date row's text of field 19 (mmdd, maybe "," and a dismissal date): "15/3" for 0315.
std::string RegoDateShown(const std::string& field19);
// Field 19 from the typed Rego Date and the old field 19 (its dismissal date is kept). false when
// the text is not a day and month.
bool RegoDateField(const std::string& typed, const std::string& oldField19, std::string& field19);
