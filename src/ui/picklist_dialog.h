// The general list picker (PickFromList) with its type-ahead search and the optional sort
// choice, and the callback of the history lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

// The caption of the column by which the user last sorted a sortable picker ("" at start).
extern std::string PickerSortColumn;

// Modes of PickFromList.
enum PickerMode {
  PickerPlain = 0,            // a plain list
  PickerSearch = 1,           // with the type-ahead search box
  PickerSearchNew = 2,        // search box and "&New Part"
  PickerSearchNewShowAll = 3, // search box, "&New Part" and "&Show All"
  PickerSearchOnly = 4,       // the search box alone, as mode 1 (the documents' pickers ask this one)
  PickerNewLetter = -2,       // no search box, "&New Letter"
};

// items: 1-based (element 0 unused), in/out: a sortable picker leaves them in the sorted order.
// Returns the chosen row's number (1-based), or one of these (Cancel, Escape, OK without a
// selection or no items give PickedNothing).
enum PickerAnswer {
  PickedNothing = 0,
  PickedNew = -1,     // "&New Part" / "&New Letter" (id 110)
  PickedShowAll = -2  // "&Show All" (id 111)
};
int PickFromList(const std::string& title, const std::string& header, std::vector<std::string>& items,
                 const std::string& columns, int mode, int sortable);

// Sizes of the picker in dialog units: its height class, list box and buttons.
struct PickerLayout {
  bool tall = false;  // 30 rows
  int rows = 20;
  int height = 0;
  int listTop = 0;
  int width = 0;  // W; the dialog is W + 30 wide
};
PickerLayout ComputePickerLayout(const std::string& header, int itemCount, const std::string& columns, int mode,
                                 int dialogLineHeight, bool largeDialogs);

// The picker's search: blanks removed and upper-cased, "prefix*inner"; from row start (0-based),
// wrapping once through all rows, the first row whose first shown column begins with the prefix
// and contains the inner text. Returns the row or -1. An empty text gives row 0.
int PickerFindRow(const std::vector<std::string>& rows, const std::string& columns, const std::string& search,
                  int start);
// Its two halves, for a window that searches the same rows at every key: each row's first shown
// column folded once, and the search over those.
std::vector<std::string> PickerFoldRows(const std::vector<std::string>& rows, const std::string& columns);
int PickerFindFoldedRow(const std::vector<std::string>& folded, const std::string& search, int start);

// Sorting a sortable picker. rows carry the working key (a copy of the display part + 0x87).
// Moves caption k (1-based), column item k and display field k of every row to the front, then
// sorts the rows under ProgramCollation.
void PickerSortByColumn(std::string& header, std::string& columns, std::vector<std::string>& rows, int k);
// The sort at opening, by PickerSortColumn (which becomes "" when it is none of the captions).
void PickerApplyRememberedSort(std::string& header, std::string& columns, std::vector<std::string>& rows);

// The picker's dialog procedure: OK, Cancel, the extra buttons and a double click end the loop
// through the command queue; search-box changes and F12 search; the sort choice asks for a re-sort.
std::intptr_t ListPickerCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
// The callback of the history lists (vehicle history, part history, parts used): OK, Enter and a
// double click on the list store 105 ("View Invoice"), any other button its id; rows are painted
// with DrawListItem.
std::intptr_t HistoryListDialogProc(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
