// The document editor on a work order of 200 lines, in a client file of the generated data
// (gen_data beside this program), in one run:
//   QT_QPA_PLATFORM=offscreen bench_doceditor
// - Opening: OpenDocument + the editor window up with its 200 rows, against OpenDocument plus
//   filling a list of 200 rows in the toolkit; goal under 100 ms and at most 2x.
// - A line change to the repainted totals bar: the line replaced in the list, the totals
//   recomputed and the bar painted; goal under 16 ms.
// The opening includes the in-use mark, a durable rewrite of the shared in-use list; its share is
// printed too. Each figure is the median of the runs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/message.h"
#include "core/inuse.h"
#include "core/record.h"
#include "documents/doceditor.h"
#include "documents/doceditor_state.h"
#include "documents/docstore.h"
#include "platform/dialog.h"
#include "core/datafile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/uitest.h"
#include "ui/listrows.h"
#include "ui/metrics.h"

namespace {

using bench::Clock;
using bench::Median;
constexpr int kRuns = 15;
constexpr int kLines = 200;

int Quiet(const std::string& text, const std::string&, const std::string&, int) {
  std::fprintf(stderr, "message: %s\n", text.c_str());
  return 7;
}

double Ms(Clock::time_point a, Clock::time_point b) { return bench::Ms(b - a); }

Clock::time_point g_up;

}  // namespace

int main() {
  SetShowMessageHandler(Quiet);
  char tmpl[] = "/tmp/bench-doceditor-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  if (bench::RunGenerator({dir, "50", "20", "0"}) != 0) {
    std::fprintf(stderr, "gen_data failed\n");
    return 1;
  }
  plat::SetCurrentDirectory(dir);
  TempFileName = ChooseTempFileName();
  InitUiMetrics();
  const std::string file = "1001.wsc";

  // A work order of 200 lines saved into the generated client's file.
  std::string header = std::string("o20240315") + FieldSeparator + "955555" + FieldSeparator + FieldSeparator +
                       "Fleet service";
  DocumentLines lines(1, "");
  for (int i = 0; i < kLines; ++i)
    lines.push_back(LineWithTotal(std::string("p") + FieldSeparator + "P" + std::to_string(i) + FieldSeparator +
                                  "Part number " + std::to_string(i) + FieldSeparator + "12.50" + FieldSeparator +
                                  "ea" + FieldSeparator + "2"));
  if (SaveDocument(file, header, "Notes", lines, SaveWrite) != DocumentSaved) return 1;

  std::vector<double> editor, reference, change;
  for (int run = 0; run < kRuns; ++run) {
    // The editor: from the call until its window is up with the rows.
    plat::uitest::Call([](void*) { g_up = Clock::now(); }, nullptr, "Work Order");
    plat::uitest::Click(2, "Work Order");
    auto t0 = Clock::now();
    OpenDocumentInEditor(file, "955555", EditorEdit);
    editor.push_back(Ms(t0, g_up));

    // The reference: OpenDocument and a toolkit list of the same rows.
    auto r0 = Clock::now();
    std::string h = "955555", notes, client, vehicle;
    DocumentLines loaded;
    OpenDocument(file, h, notes, loaded, client, vehicle);
    plat::Hwnd dlg = plat::CreateDialog("Reference", 525, 345, DocumentEditorDialogProc, 0);
    SetListColumns(dlg, ",155,220,40R,25R,25R,,50R");
    std::vector<std::string> items(loaded.begin(), loaded.end());
    items.push_back("");
    plat::Hwnd list = AddOwnerDrawList(dlg, 112, items, 10, 70, 425, 12);
    plat::ShowDialog(dlg);
    plat::UpdateWindow(list);
    plat::ProcessPendingMessages();
    reference.push_back(Ms(r0, Clock::now()));

    // A line change to the repainted totals, on the editor's own state.
    DocumentEditor e;
    e.header = &h;
    e.notes = &notes;
    e.lines = &loaded;
    e.headerValues.assign(7, "");
    e.dlg = dlg;
    e.list = list;
    AddHeaderLabel(dlg, EditorTotalsBar, "", 10, 198, 425);
    auto c0 = Clock::now();
    loaded[7] = LineWithTotal(std::string("p") + FieldSeparator + "P6" + FieldSeparator + "Changed" + FieldSeparator +
                              "13.00" + FieldSeparator + "ea" + FieldSeparator + std::to_string(run + 3));
    plat::ListSetItemText(list, 6, loaded[7]);
    RecomputeTotals(e);
    plat::UpdateWindow(plat::GetDlgItem(dlg, EditorTotalsBar));
    plat::ProcessPendingMessages();
    change.push_back(Ms(c0, Clock::now()));
    plat::DestroyWindow(dlg);
  }
  std::vector<double> lock;
  for (int run = 0; run < kRuns; ++run) {
    auto l0 = Clock::now();
    CheckNetworkLock("Work Order", "955555");
    AddNetworkLock("955555");
    lock.push_back(Ms(l0, Clock::now()));
    RemoveNetworkLock("955555");
  }
  double ed = Median(editor), ref = Median(reference), ch = Median(change);
  std::printf("work order of %d lines: editor up %.2f ms (goal < 100 ms), OpenDocument + list of %d rows %.2f ms: "
              "ratio %.2fx (goal <= 2x)\n",
              kLines, ed, kLines, ref, ed / ref);
  double mark = Median(lock);
  std::printf("of which the in-use mark (a durable rewrite of the shared list) %.2f ms; without it %.2f ms: "
              "ratio %.2fx\n",
              mark, ed - mark, (ed - mark) / ref);
  std::printf("a line change to the repainted totals bar %.2f ms (goal < 16 ms)\n", ch);
  plat::SetCurrentDirectory("/tmp");
  std::filesystem::remove_all(dir);
  return 0;
}
