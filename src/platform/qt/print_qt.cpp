// Real printers through Qt's print support (CUPS), and the PDF printer. The painter's origin is
// the printable area's corner: the page margins are set to the printer's hardware minimum, so
// the device units and the offsets are those a Windows printer DC reports.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/qt/print_backend.h"
#include "platform/qt/qtbridge.h"
#include "platform/thread.h"
#include "platform/text.h"

namespace plat {

// Draws print jobs with a QPainter on a QPrinter, which is either a system queue or the PDF
// printer named here. OpenQtBackend builds the QtBackend; StartDoc begins the painter, StartPage
// adds the pages after the first, and EndDoc or AbortDoc ends it. Drawing does nothing while the
// painter is inactive, but fonts, text widths and Caps work without a document. Each backend owns
// its printer, painter and fonts, while the picture cache, the PDF directory and the last PDF path
// are shared by the whole process behind two mutexes.
const char* const PdfPrinterName = "Print to PDF";

namespace {

// Strings outside Qt are in code page 1252. Names, paths and text go in through Q and come back
// through S, so a string passed to Qt directly would garble accented letters.
QString Q(const std::string& s) { return QString::fromUtf8(Cp1252ToUtf8(s).c_str()); }
std::string S(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }

// False both with no application object and with a plain QCoreApplication, which has no font
// support.
bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void InstallFontSubstitutes() {
  static std::once_flag once;
  // The substitution table belongs to the process and backends may be opened on several threads,
  // so it is filled once.
  std::call_once(once, [] {
    // Metric-compatible faces, so widths and line breaks come out as the writers measured them.
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  });
}

// Guards the two strings below. It is not recursive: PdfOutputDirectory takes it, so NewPdfPath
// must be called without holding it.
std::mutex g_pdfMutex;
std::string g_pdfDir;
std::string g_lastPdf;

// The bitmap cache: one read per path for the life of the process, failed reads included.
std::mutex g_bitmapMutex;
std::map<std::string, QImage> g_bitmaps;

QImage CachedBitmap(const std::string& path) {
  // The absolute path is the key, so a relative and a full spelling of one file share an entry.
  std::string key = UpperText(S(QFileInfo(Q(path)).absoluteFilePath()));
  // Held through the read as well, so two threads wanting the same picture do not both decode it.
  std::lock_guard<std::mutex> lock(g_bitmapMutex);
  auto it = g_bitmaps.find(key);
  if (it != g_bitmaps.end()) return it->second;
  QImageReader reader(Q(path));
  reader.setDecideFormatFromContent(true);  // the files are not always named by their format
  QImage image = reader.read();
  g_bitmaps[key] = image;
  return image;
}

std::string NewPdfPath() {
  std::string dir = PdfOutputDirectory();
  QDir().mkpath(Q(dir));
  LocalTime t = Now();
  char stamp[32];
  snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::string base = JoinPath(dir, std::string(ProductName) + "-" + stamp);
  // Each name is taken by creating the file, so two jobs in the same second (the statement worker
  // and the main thread, or two copies of the program) never share one.
  for (int n = 1; n < 1000; ++n) {
    std::string path = n == 1 ? base + ".pdf" : base + "-" + std::to_string(n) + ".pdf";
    QFile reserve(Q(path));
    // NewOnly makes the open fail when the file exists, and the loop then tries the next name:
    // base.pdf, base-2.pdf, base-3.pdf. The empty file stays behind as the reservation.
    if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
  }
  return base + ".pdf";
}

class QtBackend : public PrintBackend {
 public:
  QtBackend(bool pdf, const QPrinterInfo& info)
      : pdf_(pdf), printer_(QPrinter::HighResolution) {
    if (pdf) {
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setResolution(600);
      printer_.setPageSize(QPageSize(QPageSize::A4));
      printer_.setFullPage(false);
      // A sixth of an inch all round, as an office printer's unprintable edge.
      printer_.setPageMargins(QMarginsF(1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6), QPageLayout::Inch);
    } else {
      // The printer must be chosen before its layout is read, because the minimum margins are
      // those of the selected queue.
      printer_.setPrinterName(info.printerName());
      printer_.setFullPage(false);
      QPageLayout layout = printer_.pageLayout();
      printer_.setPageMargins(layout.minimumMargins(), layout.units());
    }
    InstallFontSubstitutes();
    // Twelve points at the printer's resolution: at 600 dpi MulDiv gives 100. The minus sign asks
    // MakeFont for a character height, not a cell height.
    defaultFont_ = MakeFont("Courier New", -MulDiv(12, printer_.resolution(), 72), 400);
  }
  ~QtBackend() override {
    if (painter_.isActive()) AbortDoc();
  }
  bool Valid() { return printer_.isValid(); }

  PrintCaps Caps() override {
    PrintCaps c;
    c.logPixelsX = printer_.logicalDpiX();
    c.logPixelsY = printer_.logicalDpiY();
    QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
    QRectF page = printer_.pageRect(QPrinter::DevicePixel);
    // The offset is the margin in device units; for the PDF printer, a sixth of an inch at 600 dpi
    // is about 100.
    c.physicalOffsetX = (int)std::lround(page.left() - paper.left());
    c.physicalOffsetY = (int)std::lround(page.top() - paper.top());
    c.physicalWidth = (int)std::lround(paper.width());
    c.physicalHeight = (int)std::lround(paper.height());
    c.canStretchDib = true;
    return c;
  }

  bool StartDoc(const std::string& docName) override {
    printer_.setDocName(Q(docName));
    if (pdf_) {
      pdfPath_ = NewPdfPath();
      // The file name has to be set before the painter begins, as that is when the output is
      // opened.
      printer_.setOutputFileName(Q(pdfPath_));
    }
    if (!painter_.begin(&printer_)) {
      // NewPdfPath has already created the file, so a failed start must remove it.
      if (pdf_) QFile::remove(Q(pdfPath_));
      return false;
    }
    // Beginning a painter resets its state, so these settings come after it. A font selected
    // before the document started takes effect here.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(Qt::black);
    painter_.setFont(Current());
    firstPage_ = true;
    return true;
  }
  bool StartPage() override {
    if (!painter_.isActive()) return false;
    // Beginning the painter already opened the first page; calling newPage for it too would put a
    // blank sheet in front.
    if (!firstPage_ && !printer_.newPage()) return false;
    firstPage_ = false;
    return true;
  }
  // Nothing is ejected here, as the next StartPage or EndDoc does that; this just reports the
  // printer's state.
  bool EndPage() override { return painter_.isActive() && printer_.printerState() != QPrinter::Error; }
  void ReleasePageDc() {
    if (pageDc_) ReleaseDc(pageDc_);
    pageDc_ = 0;
  }
  bool EndDoc() override {
    // The page's device context wraps the painter, so it must go before the painter ends.
    ReleasePageDc();
    bool ok = painter_.end() && printer_.printerState() != QPrinter::Error;
    if (pdf_) {
      // An empty file counts as a failed job, and the last PDF path then keeps its earlier value.
      ok = ok && QFileInfo(Q(pdfPath_)).size() > 0;
      std::lock_guard<std::mutex> lock(g_pdfMutex);
      if (ok) g_lastPdf = pdfPath_;
    }
    return ok;
  }
  void AbortDoc() override {
    ReleasePageDc();
    // The job is aborted before the painter ends, since ending a painter normally completes the
    // job. The PDF is removed once the painter has let go of it.
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    if (pdf_ && !pdfPath_.empty()) QFile::remove(Q(pdfPath_));
  }

  int CreateFont(const std::string& face, int height, int weight) override {
    int id = nextFont_++;
    fonts_[id] = MakeFont(face, height, weight);
    return id;
  }
  void SelectFont(int font) override {
    // An unknown id falls back to 0, the default font; ids handed out start at 1.
    selected_ = fonts_.count(font) ? font : 0;
    if (painter_.isActive()) painter_.setFont(Current());
  }
  void DeleteFont(int font) override {
    fonts_.erase(font);
    if (selected_ == font) SelectFont(0);
  }
  int TextWidth(const std::string& text) override {
    // Measured against the printer, not the screen, so the width is in the units used for drawing.
    return (int)std::lround(QFontMetricsF(Current(), &printer_).horizontalAdvance(Q(text)));
  }
  void Text(int x, int y, const std::string& text, PrintAlign align) override {
    if (!painter_.isActive()) return;
    QFontMetricsF fm(Current(), &printer_);
    QString s = Q(text);
    qreal left = x;
    if (align != PrintAlignLeft) {
      qreal w = fm.horizontalAdvance(s);
      // With x at 1000 and a text 300 wide, right alignment starts at 700 and the remaining case,
      // centring, at 850.
      left = align == PrintAlignRight ? x - w : x - w / 2;
    }
    // Callers give the top of the text but Qt draws from the baseline, hence the ascent.
    painter_.drawText(QPointF(left, y + fm.ascent()), s);
  }
  void Justified(int x, int y, const std::string& text, int extra) override {
    if (!painter_.isActive()) return;
    QFontMetricsF fm(Current(), &printer_);
    int blanks = 0;
    for (char ch : text) blanks += ch == ' ';
    if (blanks == 0) {
      Text(x, y, text, PrintAlignLeft);
      return;
    }
    // Each word at its place in the plain line, moved right by the shares of the blanks before it.
    qreal shift = 0;
    int blank = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      // Leading or doubled blanks give an empty word: nothing is drawn, but the blank still takes
      // its share below.
      if (end > start) {
        // Measuring the whole prefix each time keeps rounding from building up. For "a b c" with
        // extra 5 the shares are 3 and 2, so b moves by 3 and c by 5.
        qreal at = x + fm.horizontalAdvance(Q(text.substr(0, start))) + shift;
        painter_.drawText(QPointF(at, y + fm.ascent()), Q(text.substr(start, end - start)));
      }
      if (end >= text.size()) break;
      shift += JustifyShare(extra, blanks, blank++);
      start = end + 1;
    }
  }
  void Line(int x1, int x2, int y, int penWidth) override {
    if (!painter_.isActive()) return;
    painter_.save();
    // The width is at least one device unit. Save and restore keep this pen from leaking into
    // later text.
    painter_.setPen(QPen(Qt::black, penWidth < 1 ? 1 : penWidth, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(QPointF(x1, y), QPointF(x2, y));
    painter_.restore();
  }
  void FillRect(int left, int top, int right, int bottom, unsigned rgb) override {
    if (!painter_.isActive()) return;
    // Right and bottom are exclusive, and red is in the high byte: 0xFF8000 gives 255, 128, 0.
    painter_.fillRect(QRect(left, top, right - left, bottom - top), QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
  }
  int PageDc() override {
    // Gives 0 off the interface thread. Otherwise the context is made on first use and reused for
    // later pages until the document ends.
    if (!painter_.isActive() || !IsUiThread()) return 0;
    if (!pageDc_) {
      QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
      pageDc_ = qtb::WrapPainter(&painter_, printer_.resolution(), (int)paper.width(), (int)paper.height());
    }
    return pageDc_;
  }
  bool Bitmap(int x, int y, int w, int h, const std::string& path) override {
    QImage image = CachedBitmap(path);
    if (image.isNull() || !painter_.isActive()) return false;
    painter_.drawImage(QRect(x, y, w, h), image);
    return true;
  }

 private:
  // Zero or negative weight means normal, and others are held to 100 to 900. A negative height is
  // the character height, a positive one the cell height, and zero means twelve points.
  QFont MakeFont(const std::string& face, int height, int weight) {
    QFont f(Q(face));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(weight < 100 ? 100 : weight > 900 ? 900 : weight));
    int h = height == 0 ? MulDiv(12, printer_.resolution(), 72) : std::abs(height);
    f.setPixelSize(h < 1 ? 1 : h);
    if (height > 0) {
      // A positive height is the cell (ascent + descent): scale the character height to fit it.
      qreal cell = QFontMetricsF(f, &printer_).height();
      // For a wanted cell of 100 whose first try measures 115, the pixel size becomes 100 * 100 /
      // 115, or 87.
      if (cell > 0) f.setPixelSize(std::max(1, (int)std::lround(h * h / cell)));
    }
    return f;
  }
  QFont Current() {
    auto it = fonts_.find(selected_);
    return it == fonts_.end() ? defaultFont_ : it->second;
  }

  bool pdf_;
  QPrinter printer_;
  // Declared after the printer so that it is destroyed first; a painter must not outlive its
  // device.
  QPainter painter_;
  std::string pdfPath_;
  Dc pageDc_ = 0;
  bool firstPage_ = true;
  QFont defaultFont_;
  std::map<int, QFont> fonts_;
  int nextFont_ = 1;
  int selected_ = 0;
};

}  // namespace

std::vector<std::string> ListQtPrinterNames() {
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) {
    std::string name = S(n);
    // A queue with the PDF printer's name is left out: ListPrinters adds that name itself, and
    // OpenQtBackend would open the PDF printer for it.
    if (name != PdfPrinterName) names.push_back(name);
  }
  return names;
}

std::string QtDefaultPrinterName() { return S(QPrinterInfo::defaultPrinterName()); }

std::unique_ptr<PrintBackend> OpenQtBackend(const std::string& name) {
  // Fonts need the window system's application; only the interface thread may make it.
  if (!HaveGuiApplication() && IsUiThread()) qtb::EnsureApp();
  // A worker thread that gets here before the interface thread has made the application gets no
  // printer.
  if (!HaveGuiApplication()) return nullptr;
  if (name == PdfPrinterName) return std::make_unique<QtBackend>(true, QPrinterInfo());
  QPrinterInfo info = QPrinterInfo::printerInfo(Q(name));
  if (info.isNull()) return nullptr;
  auto backend = std::make_unique<QtBackend>(false, info);
  if (!backend->Valid()) return nullptr;
  return backend;
}

void SetPdfOutputDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_pdfMutex);
  g_pdfDir = dir;
}

std::string PdfOutputDirectory() {
  std::lock_guard<std::mutex> lock(g_pdfMutex);
  // With no directory set, PDFs go to a folder under the home root. NewPdfPath creates it when a
  // document starts.
  return g_pdfDir.empty() ? JoinPath(HomeRoot(), std::string(ProductName) + " PDF") : g_pdfDir;
}

std::string LastPdfOutputFile() {
  std::lock_guard<std::mutex> lock(g_pdfMutex);
  return g_lastPdf;
}

bool PrintBitmapSize(const std::string& path, int* width, int* height) {
  // Uses the same cache as Bitmap, so measuring a picture and then printing it decodes it once. On
  // failure the outputs are left untouched.
  QImage image = CachedBitmap(path);
  if (image.isNull()) return false;
  *width = image.width();
  *height = image.height();
  return true;
}

}  // namespace plat
