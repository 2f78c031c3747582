/*
 * Checks how a list row's text becomes painted cells, first through LayoutListRow alone and then
 * through DrawListRow and DrawListItem on a recording drawing context. A row is one string: 0x86
 * parts its fields, 0x87 ends the visible part, and a column string such as "65C,60R,250" gives
 * widths and alignments. The layout tests pass their own six-pixel fit function, so cuts can be
 * worked out by hand, and g_fitWidths keeps the widths it was given. The painting tests turn
 * expected cells into log lines by measuring with the real font.
 */
#include "ui/listrows.h"

#include <gtest/gtest.h>

#include "support/testdir.h"

namespace {

// Widths handed to SixPixelFit, in call order. A cell that is laid out without being fitted leaves
// no entry, so the list also shows which cells skipped the cut.
std::vector<int> g_fitWidths;
// Six pixels a character, so the tests know where the painter cuts; the cut text, " ..."
// included, stays within the width, as the painter's own cut does.
std::string& SixPixelFit(std::string& text, int maxWidth) {
  g_fitWidths.push_back(maxWidth);
  size_t fits = static_cast<size_t>(maxWidth / 6);
  if (text.size() > fits) {
    // Four characters are given up for " ...". At 50 pixels fits is 8, so "A rather long" keeps "A
    // ra" and becomes "A ra ...", eight characters again.
    text = text.substr(0, fits > 4 ? fits - 4 : 0);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += " ...";
  }
  return text;
}

// Lays a row out at x 5, y 2, which is why the expected x values start with 5.
std::vector<ListCellPaint> Layout(const std::string& text, const std::string& columns,
                                  unsigned int rowColour = ListBlackText) {
  std::vector<ListCellPaint> cells;
  // Cleared for each layout, so a test that lays out two rows sees the widths of the latest one.
  g_fitWidths.clear();
  LayoutListRow(text, 5, 2, columns, rowColour, cells, SixPixelFit);
  return cells;
}

struct CellWant {
  std::string text;
  int x;
  int align;
  unsigned int colour;
};

// The size check comes first because the loop indexes both vectors. A failed ASSERT leaves this
// helper but not the calling test, which carries on with its next line.
void ExpectCells(const std::vector<ListCellPaint>& got, const std::vector<CellWant>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE("cell " + std::to_string(i + 1));
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].y, 2);
    EXPECT_EQ(got[i].align, want[i].align);
    EXPECT_EQ(got[i].colour, want[i].colour);
  }
}

}  // namespace

TEST(ListRowLayout, DateCentredAmountRightRedDescriptionLeft) {
  // Nothing after 0x87 may show up in a cell. The literal is split before "Brake" because a hex
  // escape takes in all hex digits that follow, and B is one.
  auto cells = Layout("/20240305\x86-12.50\x86" "Brake pads\x87hidden 1001.wsc", "65C,60R,250");
  // A centred column takes its width plus 10 and a right one its width plus 30. So 65C centres at
  // 32 and ends at 75, 60R ends its text at 75 + 60, and the last column starts at 75 + 90. For
  // the date the room is twice the 43 from centre to next column, hence 86.
  ExpectCells(cells, {{"  5/  3/2024", 5 + 32, ListAlignCentre, ListBlackText},
                      {"12.50", 5 + 75 + 60, ListAlignRight, ListRedText},
                      {"Brake pads", 5 + 75 + 90, ListAlignLeft, ListBlackText}});
  // A cell ends where the next column starts (a centred one on both sides of its centre);
  // the last left column is cut at width x 1.1, right ones at width x 1.5 (halves to even).
  EXPECT_EQ(g_fitWidths, (std::vector<int>{86, 90, 275}));
}

TEST(ListRowLayout, RedRowWithBlackCell) {
  // A leading "~" reddens the row and "+" turns its own cell black; both marks are dropped from
  // the text. The "-5" would be red in a black row as well, so it says nothing about the row
  // colour.
  auto cells = Layout("~Overdue\x86+Paid\x86-5", "100,100,50R");
  ExpectCells(cells, {{"Overdue", 5, ListAlignLeft, ListRedText},
                      {"Paid", 105, ListAlignLeft, ListBlackText},
                      {"5", 255, ListAlignRight, ListRedText}});
}

TEST(ListRowLayout, SingleNegativeNumberRowIsRedWithoutMinus) {
  auto cells = Layout("-45.10", "80R");
  ExpectCells(cells, {{"45.10", 85, ListAlignRight, ListRedText}});
  // A minus that does not begin a plain number changes nothing.
  cells = Layout("-abc\x86x", "80,20");
  ExpectCells(cells, {{"-abc", 5, ListAlignLeft, ListBlackText}, {"x", 85, ListAlignLeft, ListBlackText}});
}

TEST(ListRowLayout, EmptyColumnItemHidesItsField) {
  // The empty fourth item uses up field "d" but makes no cell and takes no width. "e" therefore
  // follows directly on the 180 column, and five fields give four cells.
  auto cells = Layout("a\x86" "b\x86" "c\x86" "d\x86" "e", "80,50R,180,,50R");
  ExpectCells(cells, {{"a", 5, ListAlignLeft, ListBlackText},
                      {"b", 5 + 80 + 50, ListAlignRight, ListBlackText},
                      {"c", 5 + 80 + 80, ListAlignLeft, ListBlackText},
                      {"e", 5 + 80 + 80 + 180 + 50, ListAlignRight, ListBlackText}});
}

TEST(ListRowLayout, PartsListExchangesFieldsAndShowsGlobal) {
  // With this layout the first two fields change places, so the code is painted first and the "p"
  // after it, shown as "Global".
  const std::string columns = "150,150,150,80,30R,25R,25R,25R,25R,40R,s";
  auto cells = Layout("p\x86" "AB100\x86" "Filter", columns);
  // The cells are indexed next, so too short a result has to stop the test here.
  ASSERT_GE(cells.size(), 3u);
  EXPECT_EQ(cells[0].text, "AB100");
  EXPECT_EQ(cells[1].text, "Global");
  EXPECT_EQ(cells[1].x, 155);
  EXPECT_EQ(cells[2].text, "Filter");
  ASSERT_EQ(cells.size(), 11u);  // the "s" item is a left column of width 0
  // Right columns advance by width + 30: 60 for 30R, 55 for each of the four 25R and 70 for 40R.
  // Three fields still give eleven cells, one for each column.
  EXPECT_EQ(cells[10].x, 5 + 450 + 80 + 60 + 4 * 55 + 70);
  // The header is exchanged too.
  cells = Layout("Supplier\x86" "Code\x86" "Description", columns, ListHeaderText);
  EXPECT_EQ(cells[0].text, "Code");
  EXPECT_EQ(cells[1].text, "Supplier");
  // The colour passed in as the row colour reaches the cell unchanged when no mark overrides it.
  EXPECT_EQ(cells[0].colour, ListHeaderText);
}

// Each case is a row of one cell. The slash makes a date only before eight digits and is otherwise
// just dropped, a minus needs a plain number after it, and a trailing plus moves to the front.
// "+Ok" shows only that the mark is removed, since the row is black already.
TEST(ListRowLayout, CellPrefixes) {
  struct Case {
    std::string cell;
    std::string shown;
    unsigned int colour;
  } cases[] = {
      {"/20241225", "25/12/2024", ListBlackText}, {"/2024", "2024", ListBlackText},
      {"/", "", ListBlackText},                   {"-12.5", "12.5", ListRedText},
      {"-12 kg", "-12 kg", ListBlackText},        {"~Late", "Late", ListRedText},
      {"+Ok", "Ok", ListBlackText},               {"Tax+", "+ Tax", ListBlackText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    auto cells = Layout(c.cell, "200");
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text, c.shown);
    EXPECT_EQ(cells[0].colour, c.colour);
  }
}

TEST(ListRowLayout, EllipsisExceptColonCells) {
  auto cells = Layout("A rather long description here\x86:A rather long description here", "50,50");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, "A ra ...");  // 50 pixels up to the next column: eight characters
  // The leading colon is a mark too: it is dropped, and the text goes out uncut though it is far
  // wider than its column.
  EXPECT_EQ(cells[1].text, "A rather long description here");
  // A single width means the colon cell never reached the fit function.
  EXPECT_EQ(g_fitWidths, (std::vector<int>{50}));
  // Marks can be combined: "~" is taken first, and the colon behind it still prevents the cut.
  cells = Layout("~:Never cut at all in any list", "20");
  EXPECT_EQ(cells[0].text, "Never cut at all in any list");
  EXPECT_EQ(cells[0].colour, ListRedText);
}

TEST(ListRowLayout, MissingFieldsPaintEmptyCells) {
  // The second column has no field but keeps its cell, with empty text at its right end, 5 + 100 +
  // 60.
  auto cells = Layout("only", "100,60R");
  ExpectCells(cells, {{"only", 5, ListAlignLeft, ListBlackText}, {"", 165, ListAlignRight, ListBlackText}});
}

// Even and odd rows have different shades, selection replaces the shade, and focus alone leaves it
// as it was.
TEST(ListRowLayout, Backgrounds) {
  EXPECT_EQ(ListRowBackground(0, false, false), ListRgb(128, 255, 255));
  EXPECT_EQ(ListRowBackground(1, false, false), ListRgb(192, 255, 255));
  EXPECT_EQ(ListRowBackground(1, true, false), ListRgb(96, 192, 192));
  EXPECT_EQ(ListRowBackground(0, false, true), ListRgb(128, 255, 255));
}

TEST(ListRowLayout, CollationFoldsCaseAndPutsFieldSeparatorFirst) {
  // After case folding no two rows are equal, so the expected order doesn't depend on how the sort
  // treats ties.
  std::vector<std::string> rows = {"smith\x86z", "Smith Anne", "SMITH\x86" "a", "adams"};
  SortRowsCollated(rows, false);
  EXPECT_EQ(rows[0], "adams");
  // "smith" + 0x86 sorts before "Smith Anne" because 0x86 counts below the blank.
  EXPECT_EQ(rows[1], "SMITH\x86" "a");
  EXPECT_EQ(rows[2], "smith\x86z");
  EXPECT_EQ(rows[3], "Smith Anne");
  EXPECT_EQ(CollateCompare("abc", "ABC"), 0);
  EXPECT_LT(CollateCompare("ab", "abc"), 0);
}

// ---- The painter on a recording drawing context ----

#include "platform/draw.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

namespace {

// Masks to the low four bits, so callers can pass a shifted colour without trimming it.
char Hex(int v) { return "0123456789ABCDEF"[v & 15]; }
// Writes the low 24 bits as six hex digits, highest first, as the drawing log does: 0x00FF00 gives
// "00FF00".
std::string ColourText(unsigned int c) {
  std::string s;
  for (int shift = 20; shift >= 0; shift -= 4) s += Hex(static_cast<int>(c >> shift));
  return s;
}

// Keeps the text operations in the order they were painted, so tests can index them by cell.
std::vector<std::string> TextOps(plat::Dc dc) {
  std::vector<std::string> out;
  for (const std::string& op : plat::RecordedOperations(dc))
    if (op.rfind("text ", 0) == 0) out.push_back(op);
  return out;
}

// The log line of a text whose anchor is x (left, right end or centre by align).
std::string TextAt(plat::Dc dc, int x, int y, int align, unsigned int colour, const std::string& text) {
  int w = plat::MeasureText(dc, text).cx;
  // Integer halving puts the odd pixel of a centred text on the right: a width of 13 starts 6 left
  // of x and ends 7 right of it.
  int left = align == ListAlignRight ? x - w : align == ListAlignCentre ? x - w / 2 : x;
  return "text " + std::to_string(left) + "," + std::to_string(y) + " " + ColourText(colour) + " \"" + text + "\"";
}

}  // namespace

TEST(DrawListRow, PaintsCellsAtTheirPlacesAndColours) {
  InitUiMetrics();
  plat::Dc dc = plat::CreateRecordingDc();
  // A known colour is set first, so the last check can tell that the red cell's colour did not
  // stay behind.
  plat::SetTextColor(dc, ListBlackText);
  // This is the row of the first layout test. The anchors are the same although the font differs,
  // because they come from the columns and not from the text's width.
  DrawListRow(dc, "/20240305\x86-12.50\x86" "Brake pads\x87" "1001.wsc", 5, 2, "65C,60R,250");
  std::vector<std::string> ops = TextOps(dc);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0], TextAt(dc, 5 + 32, 2, ListAlignCentre, ListBlackText, "  5/  3/2024"));
  EXPECT_EQ(ops[1], TextAt(dc, 5 + 75 + 60, 2, ListAlignRight, ListRedText, "12.50"));
  EXPECT_EQ(ops[2], TextAt(dc, 5 + 165, 2, ListAlignLeft, ListBlackText, "Brake pads"));
  // The row colour is back afterwards.
  EXPECT_EQ(plat::GetTextColor(dc), ListBlackText);
  plat::ReleaseDc(dc);
}

TEST(DrawListRow, RedRowBlackCellAndHiddenColumn) {
  InitUiMetrics();
  plat::Dc dc = plat::CreateRecordingDc();
  plat::SetTextColor(dc, ListBlackText);
  // "x" and "9" carry no mark of their own, so their red can only come from the row's "~". The
  // black of "12.00" must not carry over to them.
  DrawListRow(dc, "~Late\x86+12.00\x86x\x86never\x86" "9", 5, 2, "80,50R,180,,50R");
  std::vector<std::string> ops = TextOps(dc);
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0], TextAt(dc, 5, 2, ListAlignLeft, ListRedText, "Late"));
  EXPECT_EQ(ops[1], TextAt(dc, 135, 2, ListAlignRight, ListBlackText, "12.00"));
  EXPECT_EQ(ops[2], TextAt(dc, 165, 2, ListAlignLeft, ListRedText, "x"));
  EXPECT_EQ(ops[3], TextAt(dc, 5 + 160 + 180 + 50, 2, ListAlignRight, ListRedText, "9"));
  plat::ReleaseDc(dc);
}

TEST(DrawListRow, LongCellsEndInAnEllipsis) {
  InitUiMetrics();
  plat::Dc dc = plat::CreateRecordingDc();
  DrawListRow(dc, "A very long description that cannot fit in forty pixels", 5, 2, "40");
  std::vector<std::string> ops = TextOps(dc);
  ASSERT_EQ(ops.size(), 1u);
  // The log closes the text with a quote, so finding the dots next to it means they end the cell.
  // How many letters stay depends on the real font.
  EXPECT_NE(ops[0].find(" ...\""), std::string::npos) << ops[0];
  plat::ReleaseDc(dc);
}

// A long cell ends, ellipsis and all, before the next column's text: in a left column at the
// next column's start, in a centred one as far right of its centre as the next column allows.
TEST(DrawListRow, LongCellsStopAtTheNextColumn) {
  InitUiMetrics();
  // The first cell of each row is too long. The cases cover very wide and very narrow letters, a
  // centred cell, a hidden neighbour and a right-aligned neighbour.
  struct Case {
    const char* row;
    const char* columns;
  } cases[] = {{"Mazda 3 Maxx Sport Hatchback\x86" "adams\x86" "Mary", "120,100,80"},
               {"WWWWWWWWWWWWWWWWWWWWWWWWWWWW\x86" "next", "100,100"},
               {"Centred text far too long for it\x86" "next", "60C,100"},
               {"Before a hidden column and more\x86" "gone\x86" "next", "90,,100"},
               {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii\x86" "12.00", "50,60R"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    plat::Dc dc = plat::CreateRecordingDc();
    std::vector<ListCellPaint> cells;
    // No fit function is passed, so the layout falls back on its default one, and the result is
    // measured with the real font.
    LayoutListRow(c.row, 5, 2, c.columns, ListBlackText, cells);
    ASSERT_GE(cells.size(), 2u);
    const ListCellPaint& cut = cells[0];
    EXPECT_NE(cut.text.find(" ..."), std::string::npos) << cut.text;
    int w = plat::MeasureText(dc, cut.text).cx;
    // Rounds up, because the odd pixel of a centred text lies on its right side.
    int right = cut.align == ListAlignCentre ? cut.x + (w + 1) / 2 : cut.x + w;
    ListColumn first = ParseColumnLayout(c.columns).columns[0];
    // A centred first column of 60 puts the next start at 5 + 60 + 10 = 75. Right columns would
    // need 30 more, but no case begins with one.
    int nextStart = 5 + first.width + (first.align == ListAlignCentre ? 10 : 0);
    EXPECT_LE(right, nextStart) << cut.text;
    plat::ReleaseDc(dc);
  }
}

TEST(DrawListItem, RowsAndHeaderOfAListDialog) {
  InitUiMetrics();
  plat::Hwnd dlg = plat::CreateDialog("Rows", 300, 200, ListDialogCallback, 0);
  ASSERT_NE(dlg, 0);
  plat::Hwnd header = AddHeaderLabel(dlg, 102, "Date\x86" "Amount", 15, 20, 200);
  plat::Hwnd list = AddOwnerDrawList(dlg, 103, {"", "/20241225\x86" "5.00"}, 15, 30, 200, 5);
  // The columns are set on the dialog, so its header and its list share one layout.
  SetListColumns(dlg, "65C,60R");
  // Item 3 lies beyond the list's two entries. That works because the row text comes with the draw
  // request, and the number decides only the shade.
  struct Case {
    plat::Hwnd control;
    int item;
    bool selected, focused;
    unsigned int back, text;
    int textTop;
  } cases[] = {{list, 0, false, false, ListRgb(128, 255, 255), ListBlackText, 12},
               {list, 1, false, true, ListRgb(192, 255, 255), ListBlackText, 12},
               {list, 3, true, false, ListRgb(96, 192, 192), ListBlackText, 12},
               {header, -1, false, false, ListRgb(128, 255, 255), ListRgb(0, 0, 255), 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    plat::Dc dc = plat::CreateRecordingDc();
    plat::DrawItemInfo info;
    info.control = c.control;
    info.controlId = plat::GetControlId(c.control);
    info.itemId = c.item;
    // The header is given this text as well but has to paint its own label, so "Date" is expected
    // for it below.
    info.itemText = "/20241225\x86" "5.00";
    info.rect = {0, 10, 200, 27};
    info.selected = c.selected;
    info.focused = c.focused;
    info.dc = dc;
    EXPECT_EQ(DrawListItem(info), 1);
    std::vector<std::string> ops = plat::RecordedOperations(dc);
    bool filled = false, focus = false;
    for (const std::string& op : ops) {
      // The fill must cover the whole item rectangle, given as left, top, right, bottom. Its text
      // starts two below the top in the list and one below in the header.
      if (op == "fill 0,10,200,27 " + ColourText(c.back)) filled = true;
      if (op.rfind("focus", 0) == 0) focus = true;
    }
    EXPECT_TRUE(filled);
    EXPECT_EQ(focus, c.focused);
    std::vector<std::string> texts = TextOps(dc);
    std::string first = c.control == header ? "Date" : "25/12/2024";
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], TextAt(dc, 5 + 32, c.textTop, ListAlignCentre, c.text, first));
    plat::ReleaseDc(dc);
  }
  // The layout is dropped while the dialog handle is still valid.
  ForgetListColumns(dlg);
  plat::DestroyWindow(dlg);
}
