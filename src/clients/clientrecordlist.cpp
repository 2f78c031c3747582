// One client's vehicles, documents or payments in a list, the chosen one opened in its editor.
#include <algorithm>
#include <vector>

#include "clients/clienteditor.h"
#include "clients/clientfile.h"
#include "clients/recordtextview.h"
#include "clients/vehicleeditor.h"
#include "core/dates.h"
#include "core/message.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

// Turns the matching records into rows, sorts them and opens the picked one. For payments and
// documents, what the opening call needs beyond the shown columns follows a SegmentSeparator in
// the row.
void ListClientRecords(const std::string& clientFile, const std::string& kinds) {
  std::vector<std::string> rows;
  const std::string S(1, FieldSeparator);
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    // kinds serves as a set of letters and case matters, so a deleted vehicle, stored as R, is not
    // matched by r.
    if (kinds.find(record[0]) == std::string::npos) return;
    std::string body = record.substr(1);
    if (kinds == "r") {
      rows.push_back(GetFields(body, 1, 3));
    } else if (kinds == "p") {
      double sum = 0;
      for (int f = 3; f <= 7; ++f) sum += GetFieldValue(body, f);
      // The whole payment record follows the separator, so the chosen payment is opened even when
      // two rows look alike.
      rows.push_back("/" + GetField(body, 1) + S + GetField(body, 2) + S + FormatMoney(sum) + S + GetField(body, 8) +
                     SegmentSeparator + body);
    } else {
      // The kind letter rides along hidden: numbers of different kinds may be equal.
      rows.push_back("/" + GetField(body, 1) + S + GetField(body, 2) + S + GetField(body, 4) + SegmentSeparator +
                     record[0]);
    }
  });
  if (rows.empty()) {
    ShowMessage(std::string("Client has no ") + (kinds == "r" ? "vehicles" : kinds == "p" ? "payments" : "invoices"), "o", "");
    return;
  }
  // Vehicles are sorted upward by the collation. The other kinds are sorted downward as plain
  // text, so their leading field 1 decides first.
  if (kinds == "r")
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return CollateTexts(a, b) < 0; });
  else
    std::sort(rows.begin(), rows.end(), std::greater<std::string>());

  // The empty first item makes the list one-based, which leaves a result of 0 or less to mean that
  // nothing was picked.
  std::vector<std::string> items(1);
  items.insert(items.end(), rows.begin(), rows.end());
  int chosen = 0;
  if (kinds == "r") {
    chosen = PickFromList("Vehicle", "Rego" + S + "Make" + S + "Model", items, "100,150,150", PickerPlain, 0);
    if (chosen <= 0) return;
    std::string rego = GetField(items[chosen], 1);
    EditVehicle(clientFile, rego, 0);
  } else if (kinds == "p") {
    chosen = PickFromList("Payment", "   Date" + S + "Method" + S + "Amount" + S + "Notes", items, "65C,100R,50R,200",
                          PickerPlain, 0);
    if (chosen <= 0) return;
    ViewClientPayment(clientFile, items[chosen].substr(items[chosen].find(SegmentSeparator) + 1));
  } else {
    chosen = PickFromList("Invoice", "Date" + S + "Invoice" + S + "Description", items, "65C,60R,250", PickerPlain, 0);
    if (chosen <= 0) return;
    const std::string& row = items[chosen];
    // The letter behind the separator gives the kind and field 2 of the part before it the number:
    // a row with 57 there and i behind the separator opens document 57 of kind i.
    char kind = row[row.find(SegmentSeparator) + 1];
    // The client's own list edits; the editor opens a tax adjustment locked.
    ViewClientDocument(clientFile, kind, GetField(row.substr(0, row.find(SegmentSeparator)), 2), 0);
  }
}
