/*
 * Holds one program-wide set of editor hooks, replaced as a whole by each install, and sends the
 * order-item check through it, answering 0 when that hook is null.
 */
#include "documents/editorhooks.h"

#include "core/message.h"

namespace {
DocumentEditorHooks g_hooks;
}

void SetDocumentEditorHooks(const DocumentEditorHooks& hooks) { g_hooks = hooks; }
const DocumentEditorHooks& DocumentEditorHooksInstalled() { return g_hooks; }

int CheckWorkOrderOrderItems(const std::string& clientFile, const std::string& workOrder, int mode) {
  if (g_hooks.checkUnreceiptedOrderItems) return g_hooks.checkUnreceiptedOrderItems(clientFile, workOrder, mode);
  if (mode == CheckForOrders) ShowMessage("There are no Unreceipted Items assigned to this Work Order", "o", "");
  return 0;
}
