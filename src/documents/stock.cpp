#include "documents/stock.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/datafile.h"
#include "core/message.h"
#include "core/record.h"
#include "core/rewrite.h"
#include "documents/catalogue.h"
#include "documents/restocking.h"
#include "platform/text.h"
#include "ui/entrydialog.h"

std::string FormatStockQuantity(double quantity) {
  // What is left of sums that cancel out in binary arithmetic (0.3 - 0.1 - 0.2) is nothing.
  if (!std::isfinite(quantity) || std::fabs(quantity) < 1e-9) return "0";
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, quantity, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  if (s.find('e') != std::string::npos) {
    // Too large for the general form without an exponent: whole units are all that count.
    r = std::to_chars(buf, buf + sizeof buf, std::round(quantity), std::chars_format::fixed, 0);
    s.assign(buf, r.ptr);
  }
  return s;
}

namespace {

double NumberOf(const std::string& text) { return GetFieldValue(TrimBlanks(text), 1); }

std::string JoinLevels(const std::string& quantity, const std::string& minimum, const std::string& maximum) {
  FieldArray f = {"", quantity, minimum, maximum};
  return JoinRecord(f);
}

// The key as the movement compares it: blanks removed, letters folded.
std::string FoldKey(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += static_cast<char>(plat::LowerChar(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int EditInventoryLevels(std::string& levels, const std::string& code, const std::string& received,
                        const std::string& kind) {
  const bool hasMaximum = kind != "w";
  std::vector<std::string> values = {"", GetField(levels, StockQuantity), received, GetField(levels, StockMinimum),
                                     GetField(levels, StockMaximum)};
  bool receiving = !received.empty(), updated = false;
  bool focusMinimum = false;
  const std::string title = "Inventory Levels - " + code;
  for (;;) {
    std::vector<std::string> labels = {"", "#Set &Quantity"};
    std::vector<std::string> shown = {"", values[1]};
    // The Add row stays until Update Inventory has used it: read only while it holds a received
    // quantity, a number to type otherwise.
    if (!updated) {
      labels.push_back(receiving ? "!&Add to Quantity" : "#&Add to Quantity");
      shown.push_back(values[2]);
    }
    labels.push_back(std::string(focusMinimum ? ">" : "") + "#Mi&nimum");
    shown.push_back(values[3]);
    if (hasMaximum) {
      labels.push_back("#Ma&ximum");
      shown.push_back(values[4]);
    }
    int r = RunEntryDialog(labels, shown, title, receiving ? 260 : 150, receiving ? "&Update Inventory" : "");
    if (r == 2) {
      levels.clear();
      return 2;
    }
    size_t k = 1;
    values[1] = shown[k++];
    if (!updated) values[2] = shown[k++];  // read only when received: it gives back what it was given
    values[3] = shown[k++];
    if (hasMaximum) values[4] = shown[k++];
    if (r == -1) {
      values[1] = FormatStockQuantity(NumberOf(values[2]) + NumberOf(values[1]));
      values[2].clear();
      receiving = false;
      updated = true;
      continue;
    }
    if (hasMaximum && !values[4].empty() && !(NumberOf(values[4]) > NumberOf(values[3]))) {
      ShowMessage("Maximum must exceed Minimum", "", "Error");
      focusMinimum = true;
      continue;
    }
    double quantity = NumberOf(values[1]);
    if (!updated) quantity += NumberOf(values[2]);
    levels = JoinLevels(FormatStockQuantity(quantity), values[3], hasMaximum ? values[4] : "");
    return 1;
  }
}

int WriteInventoryLevels(const std::string& item, const std::string& levels) {
  std::string model = GetField(item, ItemKind), code = GetField(item, ItemCode);
  int r = RewriteRecordFile(CatalogueFileName, true, [&](int in, int out) {
    bool found = false;
    std::string read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty()) continue;
      if (CatalogueKeysEqualExactly(read, model, code)) {
        found = true;
        std::string main = MainPart(read);
        WriteRecord(out, levels.empty() ? main : main + SegmentSeparator + levels);
      } else {
        WriteRecord(out, read);
      }
    }
    return found;
  });
  if (r == RewriteAbandoned) return StockItemNotFound;
  return r == RewriteDone ? StockWritten : StockNotWritten;
}

int MoveStock(const DocumentLines& newItems, const DocumentLines& oldItems, const std::string& kind,
              std::string* restockingFilter) {
  if (restockingFilter) restockingFilter->clear();
  // Quotes never move stock, whoever asks (deleting a quote passes its lines like a work order).
  if ((newItems.empty() && oldItems.empty()) || kind == "u") return StockWritten;
  const double sign = kind == "q" ? -1 : 1;
  // What each item of the documents adds to stock, by folded code; the model is compared per
  // record (a code seldom stands under more than one model).
  struct Move {
    std::string model;
    double change;
  };
  std::unordered_map<std::string, std::vector<Move>> moves;
  for (const std::string& item : oldItems)
    moves[FoldKey(GetField(item, LineCode))].push_back(
        {FoldKey(GetField(item, LineKind)), sign * GetFieldValue(item, LineQuantity)});
  // The notice names the new items by their exact keys.
  std::unordered_set<std::string> sold;
  for (const std::string& item : newItems) {
    moves[FoldKey(GetField(item, LineCode))].push_back(
        {FoldKey(GetField(item, LineKind)), -sign * GetFieldValue(item, LineQuantity)});
    if (!item.empty()) sold.insert(GetField(item, LineKind) + FieldSeparator + GetField(item, LineCode));
  }

  bool atMinimum = false;
  int r = RewriteRecordFile(CatalogueFileName, true, [&](int in, int out) {
    bool moved = false;
    atMinimum = false;
    std::string read;
    while (DataFileHasMore(in)) {
      ReadRecord(in, read);
      if (read.empty()) continue;
      size_t seg = read.find(SegmentSeparator);
      // Only stocked items move.
      if (seg == std::string::npos || seg + 1 == read.size() || read[seg + 1] == SegmentSeparator) {
        WriteRecord(out, read);
        continue;
      }
      auto it = moves.find(FoldKey(GetField(read, ItemCode)));
      if (it == moves.end()) {
        WriteRecord(out, read);
        continue;
      }
      std::string model = FoldKey(GetField(read, ItemKind));
      bool matched = false;
      std::string stock = GetSegment(read, 2);
      double q = GetFieldValue(stock, StockQuantity);
      for (const Move& m : it->second) {
        if (m.model != model) continue;
        q += m.change;
        matched = true;
      }
      if (q <= GetFieldValue(stock, StockMinimum) &&
          sold.count(GetField(read, ItemKind) + FieldSeparator + GetField(read, ItemCode)))
        atMinimum = true;
      if (!matched) {
        WriteRecord(out, read);
        continue;
      }
      moved = true;
      WriteRecord(out, read.substr(0, seg + 1) +
                           JoinLevels(FormatStockQuantity(q), GetField(stock, StockMinimum), GetField(stock, StockMaximum)));
    }
    return moved;
  });
  bool done = r == RewriteDone || r == RewriteAbandoned;
  if (done && atMinimum && restockingFilter) *restockingFilter = RestockingFilterOf(newItems);
  return done ? StockWritten : StockNotWritten;
}

int UpdateStockFromDocument(const DocumentLines& newItems, const DocumentLines& oldItems, const std::string& kind) {
  std::string filter;
  int r = MoveStock(newItems, oldItems, kind, &filter);
  // The notice lists the items just sold that are now at or below their minimum; the movement
  // has seen whether there is any, so most movements read the catalogue only once.
  if (!filter.empty()) ShowRestocking(filter);
  return r;
}
