#include "shell/menustate.h"

#include <functional>
#include <map>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "documents/catalogue.h"
#include "documents/kits.h"
#include "shell/calculator.h"
#include "platform/files.h"

namespace {
bool GraphicsAvailable() { return ShowGraphics(1) == 1; }
AvailabilityProbe g_calculatorProbe = CalculatorAvailable;
AvailabilityProbe g_graphicsProbe = GraphicsAvailable;

constexpr int DistributorDetails = 811;
constexpr int About = 810;
constexpr int TaxReport = 535;
constexpr int LargeDialogs = 715;
constexpr int Calculator = 713;
constexpr int Graphics = 714;
constexpr int CashToCreditCard = 547;
constexpr int MoveColumnEntry = 518;
constexpr int LedgerMenuPosition = 4;

// During one refresh every probed file is read at most once, and only as far as the probe that
// looks furthest needs: the records read so far are kept and the file stays open for the next
// probe. About thirty probes over a large "Index" and ledger would otherwise read them again and
// again, at every start and every opening of a menu.
struct ProbedFile {
  int file = 0;
  std::vector<std::string> records;
};
std::map<std::string, ProbedFile>* g_probed = nullptr;

int NoRecordInRefresh(const char* name, const std::function<bool(const std::string&)>& test) {
  auto [it, opened] = g_probed->try_emplace(name);
  ProbedFile& p = it->second;
  if (opened) p.file = OpenDataFileForReadQuiet(name);
  for (const std::string& r : p.records)
    if (test(r)) return 0;
  while (p.file && DataFileHasMore(p.file)) {
    p.records.emplace_back();
    ReadRecord(p.file, p.records.back());
    if (test(p.records.back())) return 0;
  }
  return 1;
}

// 0 as soon as some record of the file satisfies the test, 1 when none does or the file
// cannot be read right now.
int NoRecord(const char* file, const std::function<bool(const std::string&)>& test) {
  if (g_probed) return NoRecordInRefresh(file, test);
  int f = OpenDataFileForReadQuiet(file);
  if (!f) return 1;
  int result = 1;
  std::string record;
  while (DataFileHasMore(f)) {
    ReadRecord(f, record);
    if (test(record)) {
      result = 0;
      break;
    }
  }
  CloseDataFile(f);
  return result;
}

bool BeginsWith(const std::string& record, char kind) { return !record.empty() && record[0] == kind; }

void Grey(plat::MenuHandle menu, std::initializer_list<int> ids) {
  for (int id : ids) plat::EnableMenuItem(menu, id, false);
}
}  // namespace

int IndexHasNoKind(const std::string& kind) {
  std::string marker = std::string(1, SegmentSeparator) + kind;
  return NoRecord("Index", [&](const std::string& line) { return line.find(marker) != std::string::npos; });
}

// The index rebuild leaves an empty "Payment" where no client has paid yet: that is no payment
// to load either.
int PaymentFileMissing() {
  return NoRecord("Payment", [](const std::string& r) { return !r.empty(); });
}

int PartsHaveNone(const std::string& kind) {
  if (kind.empty()) return NoRecord("Parts.wsd", [](const std::string& r) { return !r.empty(); });
  // A part of a vehicle model as the model chooser lists it: a widget or an item without a model
  // is none, so the command is offered only when the chooser has something to show.
  if (kind == "m") return NoRecord("Parts.wsd", [](const std::string& r) { return IsModelPart(r); });
  return NoRecord("Parts.wsd", [&](const std::string& r) { return BeginsWith(r, kind[0]); });
}

int KitsHaveNone(const std::string& kind) {
  if (kind.empty()) return NoRecord("Kit.wsd", [](const std::string& r) { return !r.empty(); });
  // A kit for every vehicle is stored with an empty model (older files hold "p"): neither is a
  // model kit, so Load Kit / Model is offered only when the chooser has a model kit to show.
  if (kind == "m")
    return NoRecord("Kit.wsd", [](const std::string& r) { return !r.empty() && !IsAllModelKit(GetField(r, 1)); });
  return 1;
}

int TextEntriesHaveNone(const std::string& kind) {
  if (kind.empty()) return NoRecord("Txtlib.wsd", [](const std::string& r) { return !r.empty(); });
  if (kind == "m")
    return NoRecord("Txtlib.wsd", [](const std::string& r) { return !r.empty() && !GetField(r, 1).empty(); });
  return 1;
}

int LedgerHasNoCategory() {
  return NoRecord("Ledger.wsd", [](const std::string& r) { return BeginsWith(r, 'z'); });
}

int LedgerHasNoOpenColumn(int creditCardsOnly) {
  return NoRecord("Ledger.wsd", [&](const std::string& r) {
    if (!BeginsWith(r, 'z')) return false;
    if (creditCardsOnly == 1 && MainPart(r) != "zCREDIT CARD") return false;
    // The column segments: the second segment onward; an empty field 4 means not deleted.
    size_t p = r.find(SegmentSeparator);
    while (p != std::string::npos) {
      size_t end = r.find(SegmentSeparator, p + 1);
      std::string seg = r.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
      if (GetField(seg, 4).empty()) return true;
      p = end;
    }
    return false;
  });
}

int LedgerHasNoKind(const std::string& kind) {
  return NoRecord("Ledger.wsd", [&](const std::string& r) { return BeginsWith(r, kind[0]); });
}

int DocketsHaveNone() {
  return NoRecord("Docket.wsd", [](const std::string& r) { return BeginsWith(r, 'p'); });
}

int IndexHasNoReminder() {
  return NoRecord("Index", [](const std::string& line) {
    if (line.find(std::string(1, SegmentSeparator) + "s") != std::string::npos) return true;
    std::string vehicle;
    // Only the client's first vehicle counts for the rego inspection.
    return FirstIndexSegment(line, VehicleKind, vehicle) && !GetField(vehicle, IndexRegoInspection).empty();
  });
}

int LettersHaveNone() {
  return NoRecord("Letter.wsd", [](const std::string& r) { return !r.empty(); });
}

int OrdersHaveNoSupplier() {
  return NoRecord("Orders.wsd", [](const std::string& r) { return BeginsWith(r, 'n'); });
}

int OrdersHaveNone(const std::string& kind) {
  if (kind == "p") return NoRecord("Orders.wsd", [](const std::string& r) { return BeginsWith(r, 'p'); });
  return NoRecord("Orders.wsd", [](const std::string& r) { return BeginsWith(r, 'p') || BeginsWith(r, 'r'); });
}

void SetCalculatorProbe(AvailabilityProbe probe) { g_calculatorProbe = probe ? probe : CalculatorAvailable; }
void SetGraphicsProbe(AvailabilityProbe probe) { g_graphicsProbe = probe ? probe : GraphicsAvailable; }

void RefreshMenuState(plat::MenuHandle menu) {
  using plat::EnableMenuItem;
  std::map<std::string, ProbedFile> probed;
  g_probed = &probed;
  struct EndOfRefresh {
    std::map<std::string, ProbedFile>& files;
    ~EndOfRefresh() {
      g_probed = nullptr;
      for (auto& f : files)
        if (f.second.file) CloseDataFile(f.second.file);
    }
  } end{probed};
  for (int id = 100; id <= 999; ++id) EnableMenuItem(menu, id, true);

  // Inserted once; deleting the file later leaves the item until the next start.
  if (plat::FileExists(plat::ResolveName("Distrib.txt")) && !plat::MenuHasItem(menu, DistributorDetails))
    plat::InsertMenuItemBefore(menu, About, DistributorDetails, "&Distributor Details");

  // Made again every time, so a changed tax name shows at the next opening.
  plat::DeleteMenuItem(menu, TaxReport);
  if (plat::MenuHandle ledger = plat::GetSubMenu(menu, LedgerMenuPosition))
    plat::AppendMenuItem(ledger, TaxReport, TaxName + " &Report");

  plat::CheckMenuItem(menu, LargeDialogs, !ReadSetting("/scr").empty());

  if (IndexHasNoKind("n"))
    Grey(menu, {102, 103, 104, 105, 106, 107, 201, 301, 311, 314, 315, 316, 309, 401, 403, 404, 405, 406, 407,
                408, 409, 410});
  if (IndexHasNoKind("r")) Grey(menu, {202, 203, 204, 205, 209, 206, 302, 312});
  if (IndexHasNoKind("o")) Grey(menu, {303});
  if (IndexHasNoKind("u")) Grey(menu, {313, 315});
  if (IndexHasNoKind("i")) Grey(menu, {305, 306, 307, 308, 314});
  if (IndexHasNoKind("q")) Grey(menu, {310, 316});
  if (PaymentFileMissing()) Grey(menu, {402});
  if (PartsHaveNone("")) Grey(menu, {605, 607, 609, 610, 805, 808, 809});
  if (PartsHaveNone("m")) Grey(menu, {606, 608});
  if (KitsHaveNone("")) Grey(menu, {722, 723});
  if (KitsHaveNone("m")) Grey(menu, {723});
  if (TextEntriesHaveNone("")) Grey(menu, {705});
  if (TextEntriesHaveNone("m")) Grey(menu, {706});
  if (LedgerHasNoCategory()) Grey(menu, {521, 522, 523});
  if (LedgerHasNoOpenColumn(0)) Grey(menu, {504, 506, 507, 508, 509, 524, 526, 527, 528, 537, 538});
  if (LedgerHasNoOpenColumn(1))
    Grey(menu, {540, 542, 543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553});
  struct KindRule {
    char kind;
    int id;
  };
  static const KindRule kindRules[] = {{'b', 513}, {'c', 515}, {'d', 510}, {'e', 514}, {'i', 511},
                                       {'o', 512}, {'t', 516}, {'s', 517}, {'u', 519}};
  for (const KindRule& k : kindRules) {
    if (LedgerHasNoKind(std::string(1, k.kind))) {
      plat::EnableMenuItem(menu, k.id, false);
      // Move Column Entry moves pay-from-bank entries only.
      if (k.kind == 'b') Grey(menu, {MoveColumnEntry});
    }
  }
  if (IndexHasNoReminder()) Grey(menu, {207, 208});
  if (LettersHaveNone()) Grey(menu, {812});
  if (DocketsHaveNone()) Grey(menu, {902});
  if (OrdersHaveNone("")) Grey(menu, {652, 653, 654, 655, 662});
  if (OrdersHaveNone("p")) Grey(menu, {656, 657});
  if (OrdersHaveNoSupplier()) Grey(menu, {651, 659, 660, 661});
  // This entry has no command behind it: offering it would do nothing.
  Grey(menu, {CashToCreditCard});

  if (!g_calculatorProbe()) plat::DeleteMenuItem(menu, Calculator);
  if (!g_graphicsProbe()) plat::DeleteMenuItem(menu, Graphics);
}
