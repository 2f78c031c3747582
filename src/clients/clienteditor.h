// The client dialog (new, edit, view, delete), Load Client, the duplicate-name check for new
// clients and the list of one client's vehicles, documents or payments.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/record.h"

// Modes of EditClient.
enum ClientEditMode {
  ClientEditFull = 0,      // new client, or edit from the menu and the finders
  ClientEditBookings = 1,  // edit from the Bookings window: Initial Account, Notes, OK, Cancel
  ClientEditView = -1      // view only: nothing is ever saved
};

// clientFile: in and out, empty for a new client (it then holds the new file name after OK).
// Returns 1 after Cancel or Escape, else 0.
int EditClient(std::string& clientFile, int mode);
// Menu 102: the client finder, then the client dialog.
void LoadClient();
// key: surname 0x86 first name. 0 to go on creating the client, 1 to stop.
int CheckDuplicateClient(const std::string& key);
// The box that lists records of the same name at their addresses (street to postcode) and asks
// whether to add the new one anyway: 0 for Yes, 1 for No. The view button (and a double click)
// hands the chosen row's text to view.
int AskAddDespiteMatches(const std::string& caption, const std::string& prompt, const std::vector<std::string>& rows,
                         const std::string& viewCaption, const std::function<void(const std::string&)>& view);
// kinds: "r", "ioq" or "p". Lists the client's records of those kinds and opens the chosen one.
void ListClientRecords(const std::string& clientFile, const std::string& kinds);

// The stored business-ID caption is "ABN" (an empty setting counts as its default, "ABN").
bool BusinessIdCaptionIsAbn();

// The in-memory copies the client dialog works on.
struct ClientCopies {
  FieldArray client = FieldArray(18);   // 1..17, field 1 without the kind letter
  FieldArray alt = FieldArray(6);       // the five alternate address lines
  FieldArray account = FieldArray(9);   // 1..8, field 1 the date without the kind letter
  std::string discount;
  std::string notes;  // line breaks as 0x86
  double turnover = 0;
  double balance = 0;
  bool hasWorkOrder = false;
};
// Reads the copies from the file (the figures too).
void LoadClientCopies(const std::string& clientFile, ClientCopies& copies);
// Initial Account's effect on the figures: the balance by the change of fields 3 to 7, the
// turnover by the change of field 2 when the new date lies in the current fiscal year.
void ApplyInitialAccountChange(ClientCopies& copies, const FieldArray& newAccount);
// "Matching Clients - " title words: first letter upper case, the others lower case.
std::string CapitaliseWords(const std::string& text);
