// The six searches that pick a purchase order: one read of "Orders.wsd", one row per order (or
// per client of an order), sorted as the list shows them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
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

// Field 10 (the mark) of a line is empty: a line of fewer fields has none, and in a line of ten
// fields it is what follows the last separator.
bool MarkIsEmpty(std::string_view line) {
  size_t separators = static_cast<size_t>(std::count(line.begin(), line.end(), FieldSeparator));
  if (separators < OrderLineMark - 1) return true;
  if (separators == OrderLineMark - 1) return line.back() == FieldSeparator;
  return FieldOf(line, OrderLineMark).empty();
}

// Fields 2 and 3 of an order's header (its number and its supplier), read from the record's
// beginning: they lie in its first few bytes, and the header ends at the first SegmentSeparator,
// which no field holds.
static_assert(OrderNumber == 2 && OrderSupplier == 3);
void OrderFields(std::string_view r, std::string_view& po, std::string_view& supplier) {
  std::string_view f[3];
  size_t at = 0;
  for (int n = 0; n < 3; ++n) {
    size_t end = at;
    while (end < r.size() && r[end] != FieldSeparator && r[end] != SegmentSeparator) ++end;
    f[n] = r.substr(at, end - at);
    if (end >= r.size() || r[end] == SegmentSeparator) break;  // the header has no more fields
    at = end + 1;
  }
  po = f[1];
  supplier = f[2];
}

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

// The first sixteen bytes of a row under ProgramCollation as two numbers, so that most
// comparisons of the sort are two integer compares (a shorter text pads with 0, which no
// collated byte of a row is, so it sorts first as CollateTexts has it).
struct SortKey {
  unsigned long long high = 0, low = 0;
  unsigned index = 0;
};
SortKey KeyOf(const char* text, size_t size, unsigned index) {
  const unsigned char* table = reinterpret_cast<const unsigned char*>(ProgramCollation.data());
  SortKey k;
  k.index = index;
  for (size_t i = 0; i < 16 && i < size; ++i) {
    unsigned long long b = table[static_cast<unsigned char>(text[i])];
    if (i < 8) k.high |= b << (8 * (7 - i));
    else k.low |= b << (8 * (15 - i));
  }
  return k;
}

// The first eight bytes of an order number and the separator after it under ProgramCollation,
// as KeyOf makes them, without a copy of the number per row.
unsigned long long NumberKey(std::string_view po) {
  const unsigned char* table = reinterpret_cast<const unsigned char*>(ProgramCollation.data());
  unsigned long long k = 0;
  size_t i = 0;
  for (; i < 8 && i < po.size(); ++i) k |= static_cast<unsigned long long>(table[static_cast<unsigned char>(po[i])]) << (8 * (7 - i));
  if (i < 8) k |= static_cast<unsigned long long>(table[static_cast<unsigned char>(FieldSeparator)]) << (8 * (7 - i));
  return k;
}

int CollateViews(std::string_view a, std::string_view b) {
  const unsigned char* table = reinterpret_cast<const unsigned char*>(ProgramCollation.data());
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = table[static_cast<unsigned char>(a[i])], y = table[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The supplier cells (company 0x86 address) by supplier id, without a copy per look-up.
class SupplierCells {
 public:
  void Add(std::string_view id, std::string cells) {
    // The first record of an id is the one the lists show.
    long n = SmallNumber(id);
    if (n >= 0) {
      if (static_cast<size_t>(n) >= byNumber_.size()) byNumber_.resize(n + 1, -1);
      if (byNumber_[n] < 0) {
        byNumber_[n] = static_cast<int>(all_.size());
        all_.push_back(std::move(cells));
      }
      return;
    }
    ids_.emplace_back(id);
    if (others_.emplace(std::string_view(ids_.back()), static_cast<int>(all_.size())).second)
      all_.push_back(std::move(cells));
  }
  // The number of an id's cells (from 0, below Count()), or -1 for an id no supplier has.
  int SlotOf(std::string_view id) const {
    long n = SmallNumber(id);
    if (n >= 0) return static_cast<size_t>(n) < byNumber_.size() ? byNumber_[n] : -1;
    auto s = others_.find(id);
    return s == others_.end() ? -1 : s->second;
  }
  // The cells of a slot; an unknown supplier shows empty cells.
  std::string_view CellsAt(int slot) const { return slot < 0 ? std::string_view(F) : std::string_view(all_[slot]); }
  size_t Count() const { return all_.size(); }

 private:
  // Ids as the program writes them (digits without a leading zero, below a million) are looked
  // up by their value; anything else by its text.
  static long SmallNumber(std::string_view id) {
    if (id.empty() || id.size() > 6 || (id.size() > 1 && id[0] == '0')) return -1;
    long n = 0;
    for (char c : id) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  std::vector<int> byNumber_;
  std::vector<std::string> all_;
  std::deque<std::string> ids_;
  std::unordered_map<std::string_view, int> others_;
};

// The distinct leads (client names, supplier cells) of the rows, found by an open-addressing
// table of their hashes: many rows share one lead.
class LeadTable {
 public:
  // Empty again, keeping its room.
  void Clear() { std::fill(slots_.begin(), slots_.end(), Slot()); }
  // The lead's number, a new one (appended to leads) the first time.
  unsigned Find(std::string_view lead, std::vector<std::string_view>& leads) {
    if ((leads.size() + 1) * 2 > slots_.size()) Grow(leads);
    unsigned long long h = Hash(lead);
    for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.lead < 0) {
        slot = {h, static_cast<int>(leads.size())};
        leads.push_back(lead);
        return static_cast<unsigned>(leads.size() - 1);
      }
      if (slot.hash == h && leads[slot.lead] == lead) return static_cast<unsigned>(slot.lead);
    }
  }

 private:
  // Eight bytes a step: a name is hashed for every row, and a byte-at-a-time hash was the largest
  // single cost of the search by client.
  static unsigned long long Hash(std::string_view s) {
    const unsigned long long m = 0x9E3779B97F4A7C15ull;
    unsigned long long h = s.size() * m;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      unsigned long long w;
      std::memcpy(&w, s.data() + i, 8);
      h = (h ^ w) * m;
      h ^= h >> 32;
    }
    if (i < s.size()) {
      unsigned long long w = 0;
      std::memcpy(&w, s.data() + i, s.size() - i);
      h = (h ^ w) * m;
      h ^= h >> 32;
    }
    h *= m;
    return h ^ (h >> 29);
  }
  void Grow(const std::vector<std::string_view>& leads) {
    size_t n = slots_.empty() ? 1024 : slots_.size() * 2;
    slots_.assign(n, Slot());
    for (size_t k = 0; k < leads.size(); ++k) {
      unsigned long long h = Hash(leads[k]);
      size_t i = h & (n - 1);
      while (slots_[i].lead >= 0) i = (i + 1) & (n - 1);
      slots_[i] = {h, static_cast<int>(k)};
    }
  }
  // A lead's hash beside its number: one look at memory per probe.
  struct Slot {
    unsigned long long hash = 0;
    int lead = -1;
  };
  std::vector<Slot> slots_;
};

// One row before the supplier is known: its working key and the order it belongs to.
struct PendingRow {
  unsigned keyAt, keySize;     // the working key in the keys text
  unsigned supplierAt, supplierSize;
  unsigned poAt, poSize;
  bool complete;
};

// The working storage of a search, kept from one search to the next: the lists are large (tens of
// thousands of rows), and memory given back and asked for again costs the kernel a page fault
// per page, as much as the search's own work.
struct SearchScratch {
  std::string keys, record;
  std::vector<PendingRow> pending;
  std::vector<std::string_view> clientsOfOrder, leads;
  std::vector<unsigned> at, size, leadOfRow, leadOfSlot, byLead, start, next;
  std::vector<unsigned long long> rank;
  std::vector<SortKey> order, placed;
  LeadTable rankOf;
};

}  // namespace

PurchaseOrderRowTable SearchPurchaseOrders(int mode, const std::string& start, const std::string& end) {
  if (ProgramCollation.size() != 256) InitUiMetrics();
  const bool openOnly = mode == OutstandingByClient || mode == OutstandingByNumber;
  const bool byClient = mode == OrdersByClient || mode == OutstandingByClient;
  SupplierCells suppliers;
  thread_local SearchScratch scratch;
  // The working keys and the orders' numbers and supplier ids, all in one text: the file's
  // records go by one at a time, and the rows are made once every supplier has been read.
  std::string& keys = scratch.keys;
  keys.clear();
  keys.reserve(1 << 20);
  std::vector<PendingRow>& pending = scratch.pending;
  pending.clear();
  std::vector<std::string_view>& clientsOfOrder = scratch.clientsOfOrder;

  int f = OpenDataFileForRead(OrdersFileName);
  std::string& record = scratch.record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (record.empty()) continue;
    const char kind = record[0];
    if (kind == DeletedOrderKind) continue;
    std::string_view r(record);
    if (kind == SupplierKind || kind == DeletedSupplierKind) {
      std::string_view header = r.substr(0, r.find(SegmentSeparator));
      size_t at = header.find(FieldSeparator);
      std::string body = at == std::string_view::npos ? std::string() : std::string(header.substr(at + 1));
      suppliers.Add(FieldOf(header, 1).substr(1), GetField(body, SupplierCompany) + F + SupplierAddressLine(body));
      continue;
    }
    if (openOnly && kind != OpenOrderKind) continue;
    std::string_view po, supplier;
    OrderFields(r, po, supplier);
    const unsigned orderAt = static_cast<unsigned>(keys.size());
    keys.append(po);
    keys.append(supplier);
    const unsigned poAt = orderAt, supplierAt = orderAt + static_cast<unsigned>(po.size());
    auto add = [&](unsigned keyAt, unsigned keySize) {
      pending.push_back({keyAt, keySize, supplierAt, static_cast<unsigned>(supplier.size()), poAt,
                         static_cast<unsigned>(po.size()), kind != OpenOrderKind});
    };
    if (byClient || mode == OutstandingByNumber) {
      clientsOfOrder.clear();
      size_t mainEnd = r.find(SegmentSeparator);
      size_t at = mainEnd == std::string_view::npos ? std::string_view::npos : r.find(SegmentSeparator, mainEnd + 1);
      while (at != std::string_view::npos) {
        size_t next = r.find(SegmentSeparator, at + 1);
        std::string_view line = r.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        at = next;
        if (mode == OutstandingByNumber) {
          if (MarkIsEmpty(line)) {
            add(poAt, static_cast<unsigned>(po.size()));
            break;
          }
          continue;
        }
        // Fields 1 and 3 in one pass over the line's beginning.
        size_t end1 = std::min(line.find(FieldSeparator), line.size());
        if (line.substr(0, end1) == StockReference) continue;
        if (mode == OutstandingByClient && !MarkIsEmpty(line)) continue;
        size_t from3 = end1 + 1 < line.size() ? std::min(line.find(FieldSeparator, end1 + 1), line.size()) : line.size();
        ++from3;
        size_t end3 = from3 < line.size() ? std::min(line.find(FieldSeparator, from3), line.size()) : line.size();
        // An order with several lines for one client gives one row.
        std::string_view name = from3 < line.size() ? line.substr(from3, end3 - from3) : std::string_view();
        if (std::find(clientsOfOrder.begin(), clientsOfOrder.end(), name) != clientsOfOrder.end()) continue;
        clientsOfOrder.push_back(name);
        unsigned keyAt = static_cast<unsigned>(keys.size());
        keys.append(name);
        keys += FieldSeparator;
        keys.append(po);
        add(keyAt, static_cast<unsigned>(keys.size()) - keyAt);
      }
    } else if (mode == OrdersByDate) {
      std::string date = record.substr(1, 8);
      if (start <= date && date <= end) {
        unsigned keyAt = static_cast<unsigned>(keys.size());
        keys += '/';
        keys += date;
        keys += FieldSeparator;
        keys.append(po);
        add(keyAt, static_cast<unsigned>(keys.size()) - keyAt);
      }
    } else {
      add(poAt, static_cast<unsigned>(po.size()));
    }
  }
  CloseDataFile(f);

  // The display form of every row, then the list's order.
  PurchaseOrderRowTable rows;
  rows.text.reserve(keys.size() * 3 + pending.size() * 48);
  std::vector<unsigned>&at = scratch.at, &size = scratch.size;
  at.clear();
  size.clear();
  at.reserve(pending.size());
  size.reserve(pending.size());
  const std::string_view all(keys);
  // By client and by supplier the rows begin with a client name or the supplier's cells, which
  // many rows share: each distinct one is ranked once, and a row's place is its rank, then its
  // order number.
  const bool ranked = byClient || mode == OrdersBySupplier;
  LeadTable& rankOf = scratch.rankOf;
  rankOf.Clear();
  std::vector<std::string_view>& leads = scratch.leads;
  leads.clear();
  std::vector<unsigned>& leadOfRow = scratch.leadOfRow;
  leadOfRow.clear();
  if (ranked) leadOfRow.reserve(pending.size());
  // The lead of each supplier's cells (the first for an unknown supplier), found on first use.
  const unsigned NoLead = ~0u;
  std::vector<unsigned>& leadOfSlot = scratch.leadOfSlot;
  leadOfSlot.assign(mode == OrdersBySupplier ? suppliers.Count() + 1 : 0, NoLead);
  std::vector<SortKey>& order = scratch.order;
  order.clear();
  order.reserve(pending.size());
  for (const PendingRow& p : pending) {
    std::string_view key = all.substr(p.keyAt, p.keySize), po = all.substr(p.poAt, p.poSize);
    const int slot = suppliers.SlotOf(all.substr(p.supplierAt, p.supplierSize));
    std::string_view cells = suppliers.CellsAt(slot);
    unsigned from = static_cast<unsigned>(rows.text.size());
    if (mode == OrdersBySupplier) {
      rows.text.append(cells);
      rows.text += FieldSeparator;
      rows.text.append(po);
    } else {
      rows.text.append(key);
      rows.text += FieldSeparator;
      rows.text.append(cells);
    }
    rows.text += FieldSeparator;
    if (p.complete) rows.text += 'R';
    rows.text += SegmentSeparator;
    rows.text.append(po);
    const unsigned index = static_cast<unsigned>(at.size());
    at.push_back(from);
    size.push_back(static_cast<unsigned>(rows.text.size()) - from);
    if (ranked) {
      if (mode == OrdersBySupplier) {
        // Many orders share a supplier: its cells are looked up among the leads once.
        unsigned& lead = leadOfSlot[slot + 1];
        if (lead == NoLead) lead = rankOf.Find(cells, leads);
        leadOfRow.push_back(lead);
      } else {
        leadOfRow.push_back(rankOf.Find(key.substr(0, key.size() - po.size() - 1), leads));
      }
      // The order number and the separator after it; the lead's rank comes below.
      SortKey k;
      k.index = index;
      k.low = NumberKey(po);
      order.push_back(k);
    } else {
      order.push_back(KeyOf(rows.text.data() + from, size.back(), index));
    }
  }
  if (ranked) {
    // A lead never holds a byte that collates below the separator after it, so leads compare as
    // the rows that begin with them do.
    std::vector<unsigned>& byLead = scratch.byLead;
    byLead.resize(leads.size());
    for (unsigned i = 0; i < byLead.size(); ++i) byLead[i] = i;
    std::sort(byLead.begin(), byLead.end(), [&](unsigned a, unsigned b) {
      return CollateViews(leads[a], leads[b]) < 0;
    });
    std::vector<unsigned long long>& rank = scratch.rank;
    rank.resize(leads.size());
    for (unsigned i = 0; i < byLead.size(); ++i) rank[byLead[i]] = i;
    for (SortKey& k : order) k.high = rank[leadOfRow[k.index]];
  }
  const char* text = rows.text.data();
  const bool descending = InfoOf(mode).descending;
  auto before = [&](const SortKey& a, const SortKey& b) {
    int r;
    if (a.high != b.high) r = a.high < b.high ? -1 : 1;
    else if (a.low != b.low) r = a.low < b.low ? -1 : 1;
    else
      r = CollateViews(std::string_view(text + at[a.index], size[a.index]),
                       std::string_view(text + at[b.index], size[b.index]));
    return descending ? r > 0 : r < 0;
  };
  if (ranked) {
    // The rows of one lead together (a counting pass over the ranks), then each lead's few rows
    // by number.
    std::vector<unsigned>& start = scratch.start;
    start.assign(leads.size() + 1, 0);
    for (const SortKey& k : order) ++start[k.high + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<SortKey>& placed = scratch.placed;
    placed.resize(order.size());
    std::vector<unsigned>& next = scratch.next;
    next.assign(start.begin(), start.end() - 1);
    for (const SortKey& k : order) placed[next[k.high]++] = k;
    order.swap(placed);
    for (size_t i = 0; i + 1 < start.size(); ++i)
      if (start[i + 1] - start[i] > 1) std::sort(order.begin() + start[i], order.begin() + start[i + 1], before);
  } else if (!std::is_sorted(order.begin(), order.end(), before)) {
    // The file keeps its newest orders first, so the rows by number or by date often come in
    // order already, or in the reverse order.
    auto after = [&](const SortKey& a, const SortKey& b) { return before(b, a); };
    if (std::is_sorted(order.begin(), order.end(), after)) std::reverse(order.begin(), order.end());
    else std::sort(order.begin(), order.end(), before);
  }
  rows.at.reserve(order.size());
  rows.size.reserve(order.size());
  for (const SortKey& k : order) {
    rows.at.push_back(at[k.index]);
    rows.size.push_back(size[k.index]);
  }
  return rows;
}

std::vector<std::string> PurchaseOrderRows(int mode, const std::string& start, const std::string& end) {
  PurchaseOrderRowTable t = SearchPurchaseOrders(mode, start, end);
  std::vector<std::string> out;
  out.reserve(t.count());
  for (size_t k = 0; k < t.count(); ++k) out.push_back(t.row(k));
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
