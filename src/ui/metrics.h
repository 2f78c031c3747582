// The metrics every dialog and list is laid out with, the sort table, and the text measuring
// helpers that make captions fit (they measure on the main window's context, whose default font
// is the dialog font).
#pragma once
#include <string>

#include "platform/window.h"

// Dialog units; set by InitUiMetrics. The document editor changes ButtonWidth and ButtonPitch
// while it builds its window.
extern int DialogLineHeight;  // baseY * 3 / 4
extern int ButtonWidth;       // 70
extern int ButtonHeight;      // 16
extern int ButtonPitch;       // ButtonWidth + 5
// 256 characters: the upper-case form of each code, with 0x86 replaced by 0x1F.
extern std::string ProgramCollation;
extern plat::WndProc EditClassProc;
extern plat::WndProc ListBoxClassProc;

// Sets the values above, in that order.
void InitUiMetrics();

// Compares two texts under ProgramCollation: <0, 0, >0.
int CollateTexts(const std::string& a, const std::string& b);

// The text's width in horizontal dialog units (pixels * 4 / baseX, truncated).
int TextWidthInDialogUnits(const std::string& text);
// Shortens the text in place so that it fits maxWidth pixels: the first (fitting count - 1)
// characters, trailing blanks removed, then " ...". Returns the text.
std::string& FitTextWithEllipsis(std::string& text, int maxWidth);
// Shortens the text in place so that it, " ..." included, is at most maxWidth pixels wide (the
// list cells, which must not reach into the next column). Returns the text.
std::string& CutTextWithEllipsis(std::string& text, int maxWidth);

// Alternates an edit control's selection (the whole text when nothing is selected) between
// UPPER CASE and sentence case, whatever the text's length.
void CycleSelectionCase(plat::Hwnd edit);
// The same on a text and a selection (characters s to e), for the edit-free part of the work.
std::string CycleCaseOfText(const std::string& text, int s, int e);
