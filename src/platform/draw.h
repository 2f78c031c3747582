// Drawing contexts: text output and measuring, rectangles, fills, pens, colours and bitmaps.
// The same operations work on a window (painting, or measuring on the main window), on a bitmap,
// on a printer page (the printing code makes such a context, print.h) and on a recording context
// that keeps a readable log of every operation for tests. Coordinates are the context's own
// pixels (device pixels of the printer on a printer page).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat {

using Dc = int;           // 0: none
using FontHandle = int;   // 0: the context's default font
using BitmapHandle = int; // 0: none

// Colours as 0x00RRGGBB.
using Color = unsigned int;
constexpr Color Rgb(int r, int g, int b) {
  return (static_cast<unsigned>(r & 255) << 16) | (static_cast<unsigned>(g & 255) << 8) | static_cast<unsigned>(b & 255);
}
constexpr int ColorRed(Color c) { return (c >> 16) & 255; }
constexpr int ColorGreen(Color c) { return (c >> 8) & 255; }
constexpr int ColorBlue(Color c) { return c & 255; }
constexpr Color kNoColor = 0xFF000000u;  // "none" where a colour is optional
constexpr Color kBlack = 0x000000, kWhite = 0xFFFFFF, kLightGrey = 0xC0C0C0;

struct Size {
  int cx = 0, cy = 0;
};

// ---- Fonts ----
// height > 0: the cell height (ascent + descent) in pixels of the context; height < 0: the
// character height (cell height less internal leading). weight 400 normal, 700 bold.
// Faces without a Linux font are mapped: "MS Sans Serif", "Arial", "Tahoma" -> Liberation Sans,
// "Times New Roman" -> Liberation Serif, "Courier New" -> Liberation Mono.
FontHandle CreateFont(const std::string& face, int height, int weight = 400, bool italic = false,
                      bool underline = false);
// Sizes the font in points for a context (a printer page's resolution).
FontHandle CreateFontPoints(Dc dc, const std::string& face, double points, int weight = 400, bool italic = false,
                            bool underline = false);
void DeleteFont(FontHandle font);
FontHandle SelectFont(Dc dc, FontHandle font);  // returns the previous one
struct FontMetrics {
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, averageWidth = 0;
};
FontMetrics GetFontMetrics(Dc dc);

// ---- Contexts ----
// The window's context for drawing outside painting and for measuring (the main window's context
// has the dialog font by default). Release it after use.
Dc GetWindowDc(Hwnd hwnd);
void ReleaseDc(Dc dc);
// Inside WM_PAINT: the painting context and the rectangle to repaint. EndPaint after drawing.
Dc BeginPaint(Hwnd hwnd, Rect* updateRect = nullptr);
void EndPaint(Hwnd hwnd, Dc dc);
// A context drawing into a bitmap (white at creation for a new bitmap). Release with ReleaseDc.
Dc CreateBitmapDc(BitmapHandle bitmap);
// A context that draws nothing and logs every operation (RecordedOperations); it measures text
// like a window context at the given resolution.
Dc CreateRecordingDc(int dotsPerInch = 96, int width = 1000, int height = 1000);
std::vector<std::string> RecordedOperations(Dc dc);
int DcWidth(Dc dc);    // pixels
int DcHeight(Dc dc);
int DcDotsPerInch(Dc dc);

// ---- State ----
void SetTextColor(Dc dc, Color c);
Color GetTextColor(Dc dc);
Color DefaultTextColor();  // the system's window text colour
void SetBackgroundMode(Dc dc, bool transparent);  // opaque text fills its cell with the background colour
void SetBackgroundColor(Dc dc, Color c);
enum TextAlign { AlignLeft = 0, AlignRight = 2, AlignCentre = 6 };  // x is the left, right or centre
void SetTextAlign(Dc dc, int align);
// Pen for lines and rectangle outlines; width in pixels; kNoColor: no outline.
void SetPen(Dc dc, Color c, int width = 1);
// Brush for rectangle interiors; kNoColor: hollow.
void SetBrush(Dc dc, Color c);
void SetClipRect(Dc dc, const Rect& r);
void ClearClip(Dc dc);

// ---- Output ----
// Text with its top at y (cp1252).
void TextOut(Dc dc, int x, int y, const std::string& text);
// Text within a rectangle, left, centred or right, vertically centred, clipped to it.
void DrawTextInRect(Dc dc, const Rect& r, const std::string& text, int align = AlignLeft);
void FillRect(Dc dc, const Rect& r, Color c);
void Rectangle(Dc dc, int left, int top, int right, int bottom);  // pen outline, brush inside
void Ellipse(Dc dc, int left, int top, int right, int bottom);
void MoveTo(Dc dc, int x, int y);
void LineTo(Dc dc, int x, int y);
void DrawFocusRect(Dc dc, const Rect& r);

// ---- Measuring ----
Size MeasureText(Dc dc, const std::string& text);
// How many leading characters of the text fit within maxWidth pixels.
int FitCharacters(Dc dc, const std::string& text, int maxWidth);
// The same in the dialog font (the main window's default font) without a device context: safe
// on any thread, so the statement worker shortens its texts as the interface thread does.
int FitDialogCharacters(const std::string& text, int maxWidth);

// ---- Bitmaps ----
// Loads a picture file at its own size; the format is found from the content (a file without an
// extension works). 0 when it cannot be read.
BitmapHandle LoadBitmapFile(const std::string& path);
BitmapHandle CreateBitmap(int width, int height, bool monochrome = false);
void DeleteBitmap(BitmapHandle bitmap);
Size GetBitmapSize(BitmapHandle bitmap);
void DrawBitmap(Dc dc, BitmapHandle bitmap, int x, int y);
void DrawBitmapScaled(Dc dc, BitmapHandle bitmap, int x, int y, int width, int height);
// Pixels as 0x00RRGGBB, row by row (for tests and for the menu-title pictures).
Color GetBitmapPixel(BitmapHandle bitmap, int x, int y);
bool SaveBitmapPng(BitmapHandle bitmap, const std::string& path);

}  // namespace plat
