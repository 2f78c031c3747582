/*
 * Holds one hook table for the whole program; setting it replaces every entry at once, not just
 * those filled in.
 */
#include "clients/clienthooks.h"

#include "core/message.h"

namespace {
ClientFeatureHooks g_hooks;
}

void SetClientFeatureHooks(const ClientFeatureHooks& hooks) { g_hooks = hooks; }
const ClientFeatureHooks& ClientHooks() { return g_hooks; }

void FeatureNotAvailableYet() { ShowMessage("This command is not available yet.", "o", ""); }
