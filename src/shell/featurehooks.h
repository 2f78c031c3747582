// The one place where the shell connects the lower libraries to those above them. A lower
// library never calls upward: it offers a hook, and the shell installs it here at the start of
// the program (ProgramMain). Where the caller is the shell itself, the lower function answers
// instead: the printer dialog says whether the printer changed, and the shell repaints the
// status strip.
#pragma once

// Everything, once at the start: the toolkit's message box for ShowMessage (core), then the
// features' hooks.
void InstallHooks();
// The features' hooks alone: the finder's Add buttons, the client features' documents and
// accounts, View Text's printer wrapping. Tests of the shell install these and keep their own message handler.
void InstallFeatureHooks();
