/*
 * Plugs the message box and the printer's text wrapping into their slots.
 */
#include "shell/hooks.h"

#include "core/message.h"
#include "print/printengine.h"
#include "ui/message.h"
#include "ui/textviewer.h"

void InstallHooks() {
  SetShowMessageHandler(ShowMessageBox);
  SetViewTextWrapper(WrapTextForPrinter);
}
