#include "clients/vehicleeditor.h"

#include "clients/clienthooks.h"

int EditVehicle(const std::string& clientFile, std::string& rego, int mode) {
  FeatureNotAvailableYet();
  return 1;
}
