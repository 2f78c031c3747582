// The program's start and end: the "Ver" answer, the data directory, the scratch file, then
// the rest of the start-up, the message loop and the shut-down steps.
#pragma once

int ProgramMain(int argc, char** argv);
