// Suppliers: the firms the workshop buys parts and sublet work from, records of kind "n" in
// "Orders.wsd" beside the purchase orders (documents/purchaseorders.h). Between the supplier
// operations a supplier travels as its body: the record without its field 1 (kind and id), so
// body field n is record field n + 1.
//
// A deleted supplier leaves "N" + its id behind and nothing else: ids are never given twice, so
// an old order never shows a later supplier under its own one's id. The purchase-order lists
// read that mark as a supplier without name or address.
#pragma once
#include <string>

inline constexpr const char* OrdersFileName = "Orders.wsd";

constexpr char SupplierKind = 'n';
constexpr char DeletedSupplierKind = 'N';

// Fields of the supplier body (record field = body field + 1).
enum SupplierBodyField {
  SupplierCompany = 1,
  SupplierContact = 2,
  SupplierPostalName = 3,
  SupplierUnit = 4,
  SupplierStreet = 5,
  SupplierSuburb = 6,
  SupplierState = 7,
  SupplierPostcode = 8,
  SupplierPhone1 = 9,
  SupplierPhone2 = 10,
  SupplierMobile = 11,
  SupplierFax = 12,
  SupplierEmail = 13,       // where an e-mailed purchase order goes
  SupplierBusinessId = 14,
  SupplierKept = 15,        // not shown; saved again unchanged
  SupplierAltFirst = 16,    // 16 to 20: the alternate address, five free lines
  SupplierAltLast = 20
};

// The id of a supplier record ("n5" gives "5"); "" for a record of another kind.
std::string SupplierIdOf(const std::string& record);
// The unit and street joined by a blank, outer blanks removed (the lists' Address cell).
std::string SupplierAddressLine(const std::string& body);

// The body of the supplier with that id (exact); "" when no supplier carries it.
std::string FindSupplier(const std::string& id);

// The next id: one above every id the file has ever given (live and deleted suppliers, and the
// suppliers that orders name), 1 for the first.
std::string NextSupplierId();

enum SaveSupplierResult { SupplierSaved = 0, SupplierDuplicateDeclined = 1, SupplierNotSaved = 2 };
// An empty id adds a new supplier (after the duplicate-name check; the id is drawn as the file
// is rewritten, and given back in id); a body replaces the supplier of the id; an empty body
// deletes it. The saved supplier becomes the file's first record; the others keep their order.
// SupplierNotSaved when the file could not be read or written (the user has been told).
int SaveSupplier(std::string& id, const std::string& body);

// The duplicate-name check of a new supplier: 1 when the user answered No, else 0.
int ConfirmNewSupplierName(const std::string& body);

// The supplier list; id is set to the chosen supplier's, unchanged after Cancel.
void SelectSupplier(std::string& id);

// Writes the supplier's address, in the client-record layout, into a new file of this
// process's own name (created exclusively, so no other workstation takes or deletes it) and
// gives its name; "" when no file could be written (the user has been told). The caller deletes
// it with DeleteSupplierAddressFile after printing.
std::string WriteSupplierAddressFile(const std::string& body);
void DeleteSupplierAddressFile(const std::string& name);

// The supplier dialog: an empty id for a new supplier; mode 0 editable, 1 read-only.
enum SupplierDialogMode { SupplierEditable = 0, SupplierViewOnly = 1 };
void EditSupplier(const std::string& id, int mode);

// Letters (flag 0) or envelopes (flag 1) to the suppliers the user marks.
void PrintSupplierLettersOrEnvelopes(int flag);

// The Orders menu's supplier commands.
void NewSupplier();
void LoadSupplier();
void PrintSupplierLetters();
void PrintSupplierEnvelopes();
