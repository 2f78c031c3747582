// The picker of one of a client's vehicles (the only vehicle look-up with a window).
#include <string>
#include <vector>

#include "clients/vehicles.h"
#include "core/message.h"
#include "core/record.h"
#include "ui/picklist_dialog.h"

int PickClientVehicle(const std::string& clientFile, std::string& rego) {
  rego.clear();
  std::vector<std::string> rows = ClientVehicleRows(clientFile);
  if (rows.empty()) {
    ShowMessage("Client has no vehicles", "o", "");
    return 0;
  }
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  std::string header = std::string("Rego") + FieldSeparator + "Make" + FieldSeparator + "Model";
  int chosen = PickFromList("Vehicle", header, items, "100,150,150", PickerPlain, 0);
  if (chosen > 0) rego = GetField(items[chosen], 1);
  return 0;
}
