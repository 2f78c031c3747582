#include "shell/startup.h"

#include "shell/mainwindow.h"

int ProgramMain(int argc, char** argv) {
  return RunMainWindow();
}
