// The test support of the platform layer: it lies below ShowMessage, so there is nothing to capture.
#include "support/testdir.h"

void StartMessageCapture() {}
void StopMessageCapture() {}
