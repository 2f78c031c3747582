// The catalogue "Parts.wsd": one record per item a document line can be made from. Segment 1
// holds the item's fields, an optional segment 2 its stock levels (documents/stock.h).
//
// Field 1 is the kind: "p" a global part, "l" labour, "s" sublet work, "o" other revenue, "w" a
// widget (read like a part, never created here), anything else the vehicle model of a part.
// Parts and widgets: 2 code, 3 description, 4 sell price excluding tax, 5 unit, 6 notes (then
// 0x85 and the location when set), 7 cost price, 8 "x" when exempt from tax.
// Labour: 2 code, 3 employee id, 4 hourly rate, 5 notes. Sublet: 2 code, 3 description, 4 empty,
// 5 notes. Other revenue: 2 code, 3 description, 4 cost, 5 notes.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* CatalogueFileName = "Parts.wsd";

enum CatalogueItemField {
  ItemKind = 1,          // kind letter or model
  ItemCode = 2,
  ItemDescription = 3,   // labour: the employee id
  ItemPrice = 4,         // excluding tax; labour the hourly rate, other revenue the cost
  ItemUnit = 5,          // parts; the notes of labour, sublet and other revenue
  ItemPartNotes = 6,     // parts: notes, 0x85, location
  ItemCostPrice = 7,
  ItemTaxExempt = 8,
};
constexpr int ServiceItemNotes = 5;

// True when kind begins with "l", "s" or "o" (lower case; "" is false).
bool IsServiceLineType(const std::string& kind);

// The key of a record: field 1 0x86 field 2.
std::string CatalogueKeyOf(const std::string& record);
// Finding, saving, stock movement: blanks and letter case ignored.
bool CatalogueKeysMatch(const std::string& record, const std::string& model, const std::string& code);
// Deleting, writing stock levels: the exact text.
bool CatalogueKeysEqualExactly(const std::string& record, const std::string& model, const std::string& code);

// Every record of "Parts.wsd" in file order (a file that cannot be read counts as empty).
std::vector<std::string> ReadCatalogue();

// The first record, in file order, whose key matches model and code (blanks and case ignored),
// stock segment included; "" when there is none.
std::string FindCatalogueItem(const std::string& model, const std::string& code);

enum CatalogueWriteResult { CatalogueWritten = 0, CatalogueNotWritten = 1 };
// Writes the item (segment 1) at the end of the file, in place of every record of the same key
// (blanks and case ignored), keeping the stock segment of the last record it replaces that had
// one, so saving never loses stock levels.
int SaveCatalogueItem(const std::string& record);
// Removes every record whose key equals the record's exactly.
int DeleteCatalogueItem(const std::string& record);
// A part whose code was changed, its old code to go: in one rewrite the records of the old key
// (exact) are removed and the new item saved as SaveCatalogueItem does, carrying the stock levels
// of the old item (or, when it had none, those of the item it replaces).
int RenameCatalogueItem(const std::string& oldRecord, const std::string& newRecord);

// What SelectCatalogueItem lists in a mode ("m", "c", "g", "p", "s"); modelNames is the
// comma-separated list of equivalent models for any other mode.
bool CatalogueItemListed(const std::string& record, const std::string& mode, const std::vector<std::string>& modelNames);
// A part of a vehicle model as the "m" chooser and the menu state see it: field 1 is none of
// "p", "w", "l", "s", "o" and not empty.
bool IsModelPart(const std::string& record);

// The catalogue chooser. buttons in: "" no extra button, "x" "&New Part", "xx" "&New Part" and
// "&Show All", "xxx" none. Out: "x" New Part, "xx" Show All, "" cancelled, else the chosen record
// (segment 1; a widget whole). With nothing to list it returns at once, buttons unchanged.
void SelectCatalogueItem(const std::string& mode, std::string& buttons, int sortable);
// The same; false when there was nothing to list (and nothing was shown).
bool ChooseCatalogueItem(const std::string& mode, std::string& buttons, int sortable);

// The part dialog: mode 0 from the menus (may delete), 1 from editors (no Delete), -1 view only.
// Returns the saved record; "" after Cancel or Delete; the record unchanged when the user
// cancelled at the overwrite question.
void EditPart(std::string& record, int mode);
// Labour, sublet work and other revenue (the kind is the record's first character).
void EditServiceItem(std::string& record, int mode);

// Parts menu: choose by code or by model and edit, until the chooser is cancelled.
void LoadPartByCode();
void LoadPartByModel();
