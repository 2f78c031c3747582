#include "shell/mainwindow.h"

int RunMainWindow() { return 0; }
