// Standard letters: "Letter.wsd" (code, description and text), the merge of a recipient's and a
// vehicle's details into a letter, its printing under the letterhead, and Print Letterhead.
#pragma once
#include <string>
#include <vector>

// The date confirmed for the first letter of a batch, used for the rest of that batch.
extern std::string LetterBatchDate;

// -1 when a letter of the code (blanks and case ignored) is stored, else 0.
int LetterCodeExists(const std::string& code);
// code in/out (the stored spelling); text with CR LF line breaks. Nothing changes when none.
void ReadLetter(std::string& code, std::string& description, std::string& text);
// Replaces the letter of the code; the description "\x86" alone deletes it. False when the
// file could not be written (the user has been told).
bool SaveLetter(const std::string& code, const std::string& description, const std::string& text);
// Every stored letter, as stored (code 0x86 description 0x87 text).
std::vector<std::string> ReadAllLetters();

// Merge values 1..9 (element 0 unused): 2 to 6 from the client file's client record, 7 to 9
// from the vehicle of the rego when one is given; 1 is not touched.
void FillLetterFields(std::vector<std::string>& values, const std::string& clientFile, const std::string& rego);
// Every merge code of the text replaced by its value in one pass, so a value that holds a code
// ("%r" in a client's name) is printed as it stands.
std::string MergeLetterText(const std::string& text, const std::vector<std::string>& values);
// Merges and prints one letter. mode 0: one recipient (or none yet); 1: the first of a list
// (asks only the date); 2: a later letter of a list (no dialog). Returns 1 when the user
// cancelled, else 0. A letter of a list whose recipient lacks a value the letter uses is offered
// to be skipped rather than printed with a gap.
// printed (optional) tells whether the letter went to a printer.
int SubstituteLetterFields(std::string& clientFile, std::string rego, const std::string& text, int mode,
                           bool* printed = nullptr);
// 1 when there is no printer (nothing printed), else 0.
int PrintLetter(const std::string& date, const std::string& text);
// Menu command 806.
void PrintLetterhead();

// The letter editor (menu 807 and the client menu) and the letter picker (menu 812).
// recipients: "" none yet, one client file, or client files each followed by 0x86.
void EditLetter(const std::string& recipients, const std::string& rego, const std::string& letter);
int LoadLetter(const std::string& recipients, const std::string& rego);
// Client menu 103: the client finder, then the editor for that client.
void WriteLetterForClient();
