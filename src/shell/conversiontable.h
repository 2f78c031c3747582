// The Conversion Table: a modeless window of twenty rows of unit conversions kept in
// "Convert.wsd"; typing a number into either field of a row fills the other at once.
#pragma once
#include <string>

#include "platform/window.h"

// The open window, 0 when none.
extern plat::Hwnd ConversionTableWindow;

// Opens the window, or brings the open one to the front.
void ShowConversionTable();
// Ends the window when it is open (the program's end).
void CloseConversionTable();
// (Re)writes "Convert.wsd" with the built-in table.
void WriteDefaultConversions();
// Converts text typed into field id by the field's row. On return text holds the partner field's
// text and id the partner's id; a row that converts nothing empties text and leaves id.
void ConvertValue(int& id, std::string& text);
// A result as the table shows it: rounded to five places (a half to the even neighbour), no
// trailing zeros, "0" before a leading point ("0.5", but "-.5").
std::string FormatConversionResult(double y);
