// Owner-drawn list rows: the row text with its row and cell prefixes, the column
// layout ("100,400", "65C,80R,...", a final "s" for parts lists) and the painter
// that every list dialog of the program shares.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/draw.h"

// Colours as 0x00RRGGBB.
constexpr unsigned int ListRgb(int r, int g, int b) {
  return (static_cast<unsigned int>(r) << 16) | (static_cast<unsigned int>(g) << 8) | static_cast<unsigned int>(b);
}
constexpr unsigned int ListRedText = ListRgb(255, 32, 32);
constexpr unsigned int ListBlackText = ListRgb(0, 0, 0);
constexpr unsigned int ListHeaderText = ListRgb(0, 0, 255);
constexpr unsigned int ListSelectedBack = ListRgb(96, 192, 192);
constexpr unsigned int ListOddBack = ListRgb(192, 255, 255);
constexpr unsigned int ListEvenBack = ListRgb(128, 255, 255);
constexpr unsigned int ListHeaderBack = ListRgb(128, 255, 255);

constexpr int ListRowHeight = 17;  // pixels

enum ListAlign { ListAlignLeft = 'L', ListAlignRight = 'R', ListAlignCentre = 'C' };

// One item of a column layout. An empty item hides its field.
struct ListColumn {
  int width = 0;
  int align = ListAlignLeft;
  bool hidden = false;
};

struct ColumnLayout {
  std::vector<ListColumn> columns;  // one per item, in order (the "s" item included, width 0)
  bool partsList = false;           // the last item is "s"
};

ColumnLayout ParseColumnLayout(const std::string& columns);
// The layout items as texts, in order ("65C", "", "s", ...).
std::vector<std::string> SplitColumnLayout(const std::string& columns);

// One cell as the painter places it.
struct ListCellPaint {
  std::string text;      // after prefixes and shortening
  int x = 0;             // left edge (left-aligned), right end (right-aligned) or centre (centred)
  int y = 0;
  int align = ListAlignLeft;
  unsigned int colour = ListBlackText;
};

// The measurement the painter shortens cells with; CutTextWithEllipsis of the toolkit by default.
// A cell with a column after it is given the room up to that column's start.
using ListTextFitter = std::string& (*)(std::string& text, int maxWidth);

// Computes where and how DrawListRow paints the row: rowColour is the text colour of the row
// (black for list rows, blue for the header); fit shortens cells (nullptr: CutTextWithEllipsis).
void LayoutListRow(const std::string& text, int x, int y, const std::string& columns, unsigned int rowColour,
                   std::vector<ListCellPaint>& cells, ListTextFitter fit = nullptr);

// The cell texts as shown, unshortened (the type-ahead of the pickers searches the first one).
std::vector<std::string> ListRowCellTexts(const std::string& text, const std::string& columns);

// Background and text colour of an owner-drawn item: row is zero-based; header for the label.
unsigned int ListRowBackground(int row, bool selected, bool header);

// Byte-wise comparison under ProgramCollation (case folded, 0x86 below the blank): <0, 0, >0.
int CollateCompare(const std::string& a, const std::string& b);
// Sorts rows[first..last] (0-based, inclusive) under ProgramCollation.
void SortRowsCollated(std::vector<std::string>& rows, bool descending, size_t first = 0,
                      size_t last = static_cast<size_t>(-1));

// Paints the row's cells on dc with the text's top at y; the context's text colour is the row
// colour (cells may paint red or black) and is restored afterwards.
void DrawListRow(plat::Dc dc, const std::string& text, int x, int y, const std::string& columns);
// Paints one owner-draw request of a list dialog: a list row or the header label (an owner-drawn
// static), with the column layout of the control's dialog. Returns 1 (painted).
int DrawListItem(const plat::DrawItemInfo& item);

// The column layout of a dialog, where DrawListItem finds it. Kept until the dialog is
// released with ForgetListColumns (or for the process when never released).
void SetListColumns(plat::Hwnd dlg, const std::string& columns);
std::string ListColumns(plat::Hwnd dlg);
void ForgetListColumns(plat::Hwnd dlg);

// The header label's captions. The label is an owner-drawn static, which keeps no text of its
// own: set and read its captions here (DrawListItem paints them).
void SetHeaderLabelText(plat::Hwnd header, const std::string& text);
std::string HeaderLabelText(plat::Hwnd header);

// The builders of list dialogs (dialog units). items are 1-based (element 0 unused).
// A header: an owner-drawn static DialogLineHeight high holding the captions.
plat::Hwnd AddHeaderLabel(plat::Hwnd dlg, int id, const std::string& header, int x, int y, int width);
// The height in dialog units of an owner-drawn list of that many rows.
int OwnerDrawListHeight(int rows);
// An owner-drawn list of 17-pixel rows, 320 units high for 30 rows, else rows x 11.2; holds the
// items in order with the first selected; typed characters go to the dialog's command queue as
// minus their code (ListBoxKeyProc). extraStyle: plat::CsExtendedSel and the like.
plat::Hwnd AddOwnerDrawList(plat::Hwnd dlg, int id, const std::vector<std::string>& items, int x, int y, int width,
                            int rows, unsigned extraStyle = 0);
// A drop-down list whose list is rows x 11.1 + 12 units high; the first item selected.
plat::Hwnd AddComboList(plat::Hwnd dlg, int id, const std::vector<std::string>& items, int x, int y, int width,
                        int rows, unsigned style = 0);
// Refills a list from rows (0-based here) with the list hidden, selecting the first row.
void FillListRows(plat::Hwnd list, const std::vector<std::string>& rows);

// The key procedures of list dialogs: the list's (typed characters are reported, not handled)
// and the search box's (Up, Down, Page Up, Page Down, Home, End go to the list, id 103; F12 posts
// the dialog WM_COMMAND with id 0 and code 111).
plat::LResult ListBoxKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
plat::LResult SearchBoxKeyProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
constexpr unsigned NextMatchCode = 111;
