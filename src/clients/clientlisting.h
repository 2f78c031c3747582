// Print Clients: every live client with address and phone numbers, printed or written as a
// plain text file on the desktop.
#pragma once
#include <string>
#include <vector>

// The options dialog. 1 after OK (fileName empty to print, else the full path), 2 after Cancel.
int PrintClientsOptions(std::string& fileName, int& address, int& phones);
// Menu 107.
void PrintClients();

// The three columns of one client (record without its kind letter); empty lines of the address
// and phone columns move up. A column not chosen is empty.
struct ClientListingColumns {
  std::string name[3], address[3], phones[3];
};
ClientListingColumns ClientListingColumnsOf(const std::string& client, bool address, bool phones);
// The text file's lines (without line ends) for the sorted clients.
std::vector<std::string> ClientDirectoryLines(const std::vector<std::string>& clients, bool address, bool phones);
// The live client records (without kind letter) of the data directory, sorted. Returns 2 when
// the user cancelled the scan, else 0.
int CollectClientsForListing(std::vector<std::string>& clients);
// The file name typed into the options dialog as a path: ".txt" appended without a ".", the
// desktop folder ("C:\Desktop") put before a name without a folder.
std::string ClientListPath(const std::string& typed);
