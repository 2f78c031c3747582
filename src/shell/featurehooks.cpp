#include "shell/featurehooks.h"

#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "ui/finder.h"

void InstallFeatureHooks() {
  SetFinderEditors(EditClient, EditVehicle);
  ClientFeatureHooks clients;
  SetClientFeatureHooks(clients);
}
