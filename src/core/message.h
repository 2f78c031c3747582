// Every message box of the program goes through ShowMessage. The shell installs the dialog
// toolkit's box as the handler at start-up (shell/featurehooks.cpp); until then (and in tests) a
// replaceable handler answers.
#pragma once
#include <string>

// text: lines joined by 0x86; buttons: letters "o","c","y","n","r" (the default is the first
// letter from the second on in upper case, else the first) then "," and extra captions;
// title; red: non-zero for the red warning form. Returns the pressed button's id.
int ShowMessage(const std::string& text, const std::string& buttons, const std::string& title, int red = 0);

using ShowMessageHandler = int (*)(const std::string& text, const std::string& buttons,
                                   const std::string& title, int red);
// Installs a handler and returns the previous one.
ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler);
