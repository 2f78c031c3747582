// Utilities > Calculator and Graphics: the desktop's calculator, and a viewer of the pictures
// kept in the data directory.
#pragma once
#include <string>
#include <vector>

// True when one of the desktop calculators is installed.
bool CalculatorAvailable();
void RunCalculator();

// mode 1: 1 when the data directory holds a picture the viewer can show (the logo does not
// count), 0 otherwise; nothing is shown. mode 0: the viewer; returns 0 when it is closed.
int ShowGraphics(int mode);
// The pictures the viewer lists: lower-cased names, sorted, the company logo left out.
std::vector<std::string> GraphicsPictureNames();
// A picture's name as the list shows it: up to its first ".", each word with a capital.
std::string GraphicsDisplayName(const std::string& name);
// The page that shows one picture (seven lines, CR LF), the name made safe for the page.
std::string GraphicsPageText(const std::string& fileName, bool fitWidth, bool fitHeight);
