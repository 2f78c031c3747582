// The recording printer: set capabilities, a fixed character width, and a log of every call,
// so the print engine's positions and fonts can be checked exactly.
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/qt/print_backend.h"

namespace plat {
namespace {

// Each installed printer lives in one global list, under its name, with its capabilities, job
// count, step to fail and log of calls. A backend keeps only that name and its own fonts, and
// looks the printer up again under the mutex whenever it needs it, so removing the printer while a
// backend is open makes steps fail and drawing go unlogged but leaves no dangling pointer. Drawing
// goes through Call, which stamps the selected font on the entry, and Record, which appends it.
// Document and page steps go through Step, which can refuse them. Install a printer before opening
// it, since an unknown name opens nothing.
struct RecordingPrinter {
  PrintCaps caps;
  std::string failStep;
  int jobs = 0;
  std::vector<PrintCall> calls;
};

// Guards both globals below and all that the printers hold. It is not recursive, so code that
// holds it must not call Record or Step.
std::mutex g_mutex;
std::vector<std::pair<std::string, RecordingPrinter>> g_printers;  // installation order
std::string g_default;

// The caller must hold g_mutex and drop the pointer before unlocking: adding or clearing printers
// moves or destroys the vector's elements.
RecordingPrinter* Find(const std::string& name) {
  for (auto& p : g_printers)
    if (p.first == name) return &p.second;
  return nullptr;
}

struct FontInfo {
  std::string face;
  int height, weight;
};

class RecordingBackend : public PrintBackend {
 public:
  explicit RecordingBackend(const std::string& name) : name_(name) {}

  PrintCaps Caps() override {
    std::lock_guard<std::mutex> lock(g_mutex);
    RecordingPrinter* p = Find(name_);
    return p ? p->caps : PrintCaps{};
  }
  bool StartDoc(const std::string& docName) override { return Step("startdoc", docName); }
  bool StartPage() override { return Step("startpage", ""); }
  bool EndPage() override { return Step("endpage", ""); }
  bool EndDoc() override { return Step("enddoc", ""); }
  void AbortDoc() override { Step("abort", ""); }

  int CreateFont(const std::string& face, int height, int weight) override {
    // Ids start at 1 and are not reused, which leaves 0 to mean the default font.
    int id = nextFont_++;
    fonts_[id] = {face, height, weight};
    return id;
  }
  void SelectFont(int font) override {
    selected_ = fonts_.count(font) ? font : 0;
    // Built after the selection changed, so the entry shows the new font; an unknown id is logged
    // as the default one.
    PrintCall c = Call("font");
    c.text = c.face;
    Record(c);
  }
  void DeleteFont(int font) override {
    fonts_.erase(font);
    if (selected_ == font) selected_ = 0;
  }
  // Each byte is half the font height wide, and the half is rounded down before multiplying:
  // height -33 with 5 bytes gives 5 * 16 = 80.
  int TextWidth(const std::string& text) override { return (int)text.size() * (std::abs(Font().height) / 2); }
  void Text(int x, int y, const std::string& text, PrintAlign align) override {
    PrintCall c = Call("text");
    c.x = x;
    c.y = y;
    c.text = text;
    c.value = align;
    Record(c);
  }
  void Justified(int x, int y, const std::string& text, int extra) override {
    PrintCall c = Call("justify");
    c.x = x;
    c.y = y;
    c.text = text;
    c.value = extra;
    Record(c);
  }
  void Line(int x1, int x2, int y, int penWidth) override {
    PrintCall c = Call("line");
    c.x = x1;
    c.x2 = x2;
    c.y = c.y2 = y;
    c.value = penWidth;
    Record(c);
  }
  void FillRect(int left, int top, int right, int bottom, unsigned rgb) override {
    PrintCall c = Call("fill");
    c.x = left;
    c.y = top;
    c.x2 = right;
    c.y2 = bottom;
    c.value = (int)rgb;
    Record(c);
  }
  bool Bitmap(int x, int y, int w, int h, const std::string& path) override {
    int bw, bh;
    // The size serves only as a test that the picture can be read; when it cannot, nothing is
    // logged.
    if (!PrintBitmapSize(path, &bw, &bh)) return false;
    PrintCall c = Call("bitmap");
    c.x = x;
    c.y = y;
    c.x2 = x + w;
    c.y2 = y + h;
    c.text = path;
    Record(c);
    return true;
  }

 private:
  FontInfo Font() {
    auto it = fonts_.find(selected_);
    // Also the answer for selection 0, which is never a key in the map.
    return it == fonts_.end() ? FontInfo{"default", 100, 400} : it->second;
  }
  PrintCall Call(const char* op) {
    PrintCall c;
    c.op = op;
    FontInfo f = Font();
    c.face = f.face;
    c.height = f.height;
    c.weight = f.weight;
    return c;
  }
  void Record(const PrintCall& c) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (RecordingPrinter* p = Find(name_)) p->calls.push_back(c);
  }
  bool Step(const char* op, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    RecordingPrinter* p = Find(name_);
    // A refused step leaves no entry in the log, and goes on failing until another step is set.
    if (!p || p->failStep == op) return false;
    PrintCall c;
    c.op = op;
    c.text = text;
    p->calls.push_back(c);
    return true;
  }

  std::string name_;
  std::map<int, FontInfo> fonts_;
  int nextFont_ = 1;
  int selected_ = 0;
};

}  // namespace

std::unique_ptr<PrintBackend> OpenRecordingBackend(const std::string& name, bool* known) {
  std::lock_guard<std::mutex> lock(g_mutex);
  RecordingPrinter* p = Find(name);
  *known = p != nullptr;
  // With a null result, known separates a missing printer (false) from one set to fail at "open"
  // (true).
  if (!p || p->failStep == "open") return nullptr;
  return std::make_unique<RecordingBackend>(name);
}

std::vector<std::string> RecordingPrinterNames() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string> names;
  for (auto& p : g_printers) names.push_back(p.first);
  return names;
}

int RecordingPrinterJobs(const std::string& name, bool* known) {
  std::lock_guard<std::mutex> lock(g_mutex);
  RecordingPrinter* p = Find(name);
  *known = p != nullptr;
  return p ? p->jobs : 0;
}

void InstallRecordingPrinter(const std::string& name, const PrintCaps& caps) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Installing a name again wipes its log, job count and failure but keeps its place in the order.
  if (RecordingPrinter* p = Find(name)) {
    *p = RecordingPrinter{};
    p->caps = caps;
    return;
  }
  RecordingPrinter p;
  p.caps = caps;
  g_printers.emplace_back(name, p);
}

void RemoveRecordingPrinters() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_printers.clear();
  g_default.clear();
}

void SetRecordingPrinterAsDefault(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_default = name;
}

bool RecordingDefaultPrinter(std::string* name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The default may name a printer that is not installed; that counts as having no default.
  if (g_default.empty() || !Find(g_default)) return false;
  *name = g_default;
  return true;
}

void SetRecordingPrinterFailure(const std::string& name, const std::string& step) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (RecordingPrinter* p = Find(name)) p->failStep = step;
}

void SetRecordingPrinterJobCount(const std::string& name, int jobs) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (RecordingPrinter* p = Find(name)) p->jobs = jobs;
}

std::vector<PrintCall> RecordedPrintCalls(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  RecordingPrinter* p = Find(name);
  return p ? p->calls : std::vector<PrintCall>{};
}

void ClearRecordedPrintCalls(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (RecordingPrinter* p = Find(name)) p->calls.clear();
}

}  // namespace plat
