// The one place where the shell connects the lower folders to the features above them: the
// finder's Add buttons, the client features' password, documents and accounts.
#pragma once

void InstallFeatureHooks();
