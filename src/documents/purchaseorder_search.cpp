// The six searches that pick a purchase order: one read of "Orders.wsd", one row per order (or
// per client of an order), sorted as the list shows them.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "documents/purchaseorders.h"
#include "documents/suppliers.h"
#include "platform/product.h"
#include "ui/daterange.h"
#include "ui/metrics.h"
#include "ui/picklist_dialog.h"

namespace {

const std::string F(1, FieldSeparator);
const std::string G(1, SegmentSeparator);

// Field n (from 1) of a piece of a record, up to the end of the piece.
std::string_view FieldOf(std::string_view piece, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    size_t at = piece.find(FieldSeparator, start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  size_t end = piece.find(FieldSeparator, start);
  return piece.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

struct WorkingRow {
  std::string key, supplierId, po, rec;
};

struct SearchInfo {
  const char* header;
  const char* widths;
  bool descending;
  bool typeAhead;
};

SearchInfo InfoOf(int mode) {
  switch (mode) {
    case OrdersByClient:
      return {"Client\x86PO Number\x86Supplier\x86" "Address\x86Rec", "200,60C,200,200,50C", false, true};
    case OrdersByNumber:
      return {"PO Number\x86Supplier\x86" "Address\x86Rec", "60C,200,200,50C", true, false};
    case OrdersByDate:
      return {"Date\x86PO Number\x86Supplier\x86" "Address\x86Rec", "65C,60C,200,200,50C", false, false};
    case OrdersBySupplier:
      return {"Supplier\x86" "Address\x86PO Number\x86Rec", "200,200,60C,50C", false, true};
    case OutstandingByClient:
      return {"Client\x86PO Number\x86Supplier\x86" "Address", "200,60C,200,200", false, true};
    default:
      return {"PO Number\x86Supplier\x86" "Address", "60C,200,200", true, false};
  }
}

// The row's text under ProgramCollation, so that the sort compares bytes.
std::string CollationKey(const std::string& text) {
  std::string key(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) key[i] = ProgramCollation[static_cast<unsigned char>(text[i])];
  return key;
}

}  // namespace

std::vector<std::string> PurchaseOrderRows(int mode, const std::string& start, const std::string& end) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool openOnly = mode == OutstandingByClient || mode == OutstandingByNumber;
  const bool byClient = mode == OrdersByClient || mode == OutstandingByClient;
  std::unordered_map<std::string, std::string> suppliers;  // id -> company 0x86 address
  std::vector<WorkingRow> rows;
  std::unordered_set<std::string> seen;

  int f = OpenDataFileForRead(OrdersFileName);
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty()) continue;
    const char kind = record[0];
    if (kind == DeletedOrderKind) continue;
    std::string_view r(record);
    size_t mainEnd = r.find(SegmentSeparator);
    std::string_view header = r.substr(0, mainEnd);
    if (kind == SupplierKind || kind == DeletedSupplierKind) {
      std::string_view id = FieldOf(header, 1).substr(1);
      size_t at = header.find(FieldSeparator);
      std::string body = at == std::string_view::npos ? std::string() : std::string(header.substr(at + 1));
      suppliers.emplace(std::string(id), GetField(body, SupplierCompany) + F + SupplierAddressLine(body));
      continue;
    }
    if (openOnly && kind != OpenOrderKind) continue;
    std::string po(FieldOf(header, OrderNumber)), supplier(FieldOf(header, OrderSupplier));
    std::string rec = kind == OpenOrderKind ? "" : "R";
    auto add = [&](std::string key) {
      if (!seen.insert(key).second) return;
      rows.push_back({std::move(key), supplier, po, rec});
    };
    if (byClient || mode == OutstandingByNumber) {
      // The lines: segments 3 onward.
      size_t at = mainEnd == std::string_view::npos ? std::string_view::npos : r.find(SegmentSeparator, mainEnd + 1);
      while (at != std::string_view::npos) {
        size_t next = r.find(SegmentSeparator, at + 1);
        std::string_view line = r.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        at = next;
        bool open = FieldOf(line, OrderLineMark).empty();
        if (mode == OutstandingByNumber) {
          if (open) {
            add(po);
            break;
          }
          continue;
        }
        if (FieldOf(line, OrderLineReference) == StockReference) continue;
        if (mode == OutstandingByClient && !open) continue;
        add(std::string(FieldOf(line, OrderLineClientName)) + F + po);
      }
    } else if (mode == OrdersByDate) {
      std::string date = record.substr(1, 8);
      if (start <= date && date <= end) add("/" + date + F + po);
    } else {
      add(po);
    }
  }
  CloseDataFile(f);

  std::vector<std::pair<std::string, std::string>> shown;  // collation key, row
  shown.reserve(rows.size());
  for (WorkingRow& w : rows) {
    auto s = suppliers.find(w.supplierId);
    std::string cells = s == suppliers.end() ? F : s->second;
    std::string text = mode == OrdersBySupplier ? cells + F + w.po : w.key + F + cells;
    text += F + w.rec;
    std::string key = CollationKey(text);
    shown.emplace_back(std::move(key), text + G + w.po);
  }
  const bool descending = InfoOf(mode).descending;
  std::sort(shown.begin(), shown.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<std::string> out;
  out.reserve(shown.size());
  for (auto& s : shown) out.push_back(std::move(s.second));
  return out;
}

std::string SelectPurchaseOrder(int mode) {
  if (mode < OrdersByClient || mode > OutstandingByNumber) return "";
  std::string start, end;
  if (mode == OrdersByDate) {
    AskDateRange(start, end, "Load Purchase Order");
    if (end.empty()) return "";
  }
  std::vector<std::string> rows = PurchaseOrderRows(mode, start, end);
  if (rows.empty()) {
    ShowMessage("No Purchase Orders found matching search criteria", "o", plat::ProductName);
    return "";
  }
  rows.insert(rows.begin(), std::string());
  SearchInfo info = InfoOf(mode);
  int chosen = PickFromList("Select Purchase Order", info.header, rows, info.widths,
                            info.typeAhead ? PickerSearch : PickerPlain, 0);
  if (chosen <= 0) return "";
  return GetSegment(rows[chosen], 2);
}
