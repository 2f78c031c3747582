// "View Text" (ViewFieldText, entrydialog.h) wraps a field's text as the default printer would
// print it. The printer lies above the dialog toolkit, so the shell installs the wrapper at
// start-up (shell/featurehooks.cpp).
#pragma once
#include <string>

#include "core/record.h"

// WrapTextForPrinter's form (print/printengine.h): fills lines from index 1 with the text's lines
// no wider than maxWidth printer units in the given points; leaves lines unchanged when there is
// no printer to measure on.
using ViewTextWrapper = void (*)(const std::string& text, FieldArray& lines, int maxWidth, int points,
                                 bool noPrefix);
// Installs the wrapper and returns the previous one; without one (nullptr), and without a
// printer, lines of about 32 characters.
ViewTextWrapper SetViewTextWrapper(ViewTextWrapper wrap);
