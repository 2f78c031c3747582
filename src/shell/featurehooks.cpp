#include "shell/featurehooks.h"

#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "core/message.h"
#include "print/printengine.h"
#include "ui/finder.h"
#include "ui/message.h"
#include "ui/textviewer.h"

void InstallHooks() {
  SetShowMessageHandler(ShowMessageBox);
  InstallFeatureHooks();
}

void InstallFeatureHooks() {
  SetFinderEditors(EditClient, EditVehicle);
  ClientFeatureHooks clients;
  SetClientFeatureHooks(clients);
  SetViewTextWrapper(WrapTextForPrinter);
}
