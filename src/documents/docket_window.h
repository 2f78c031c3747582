// The docket window (a new docket, a cash return and the view forms of stored ones), Print and
// Save on the docket printer, the printout, and the Docket menu's commands.
#pragma once
#include <string>
#include <vector>

#include "documents/dockets.h"

// The print records of a docket for a printer of linesPerPage lines (pages break safely for any
// number, also 0 or less: at most max(1, linesPerPage - 24) items a page).
std::vector<std::string> DocketPrintRecords(const DocketLines& lines, const std::string& number,
                                            const std::string& date, const std::string& time,
                                            const std::string& tendered, int linesPerPage);

// "Written at 9:05 am on Mar 15, 2024" from a stored time hh:mm and date yyyymmdd.
std::string DocketWrittenAt(const std::string& time, const std::string& date);

enum DocketSaveResult {
  DocketSaveDone = 0,     // printed and stored (a view form: printed); the window closes
  DocketSaveRefused = 1   // short payment, or nothing could be printed or stored; the window stays
};
// Prints the docket on the docket printer and, unless view, appends it to "Docket.wsd" under the
// next number and moves stock. An empty date is today.
int PrintAndSaveDocket(DocketLines& lines, const std::string& number, const std::string& date,
                       const std::string& tendered, bool view);

// The docket window: an empty number opens a new docket (a cash return when tendered is "q");
// a number opens the view form of that stored docket with the other arguments as read.
void EditDocket(DocketLines& lines, const std::string& number, const std::string& date, const std::string& time,
                const std::string& tendered);

// The Docket menu: New Docket (901), Load Docket (902), Cash Return (903).
void NewDocket();
void LoadDocket();
void NewCashReturn();
