#include "shell/featurehooks.h"

#include "clients/clienteditor.h"
#include "clients/clienthooks.h"
#include "clients/vehicleeditor.h"
#include "core/message.h"
#include "documents/doceditor.h"
#include "print/printengine.h"
#include "print/printers.h"
#include "shell/mainwindow.h"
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
  clients.viewDocument = [](const std::string& clientFile, char, const std::string& number, int mode) {
    OpenDocumentInEditor(clientFile, number, mode);
  };
  SetClientFeatureHooks(clients);
  SetViewTextWrapper(WrapTextForPrinter);
  SetPrinterChangedHandler(PaintStatusStrip);
}
