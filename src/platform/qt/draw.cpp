// Drawing contexts over QPainter (windows, bitmaps, printer pages), the measuring context of a
// window, the recording context for tests, fonts and bitmaps.
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/qt/qtbridge.h"

namespace plat::qtb {
namespace {

// State behind one context handle. Colours, pen, font and position are kept here and handed to the
// painter at each drawing call, so a context without a painter still holds them. Measuring and
// recording contexts have a null painter: drawing calls on them stop after the log step.
struct DcImpl {
  QPainter* painter = nullptr;
  bool ownsPainter = false;
  bool recording = false;
  std::vector<std::string> log;
  int dpi = 96, width = 0, height = 0;
  Color text = kBlack, back = kWhite;
  bool transparent = false;
  int align = AlignLeft;
  Color pen = kBlack;
  int penWidth = 1;
  Color brush = kWhite;
  FontHandle font = 0;
  QPoint cur;
  bool clipped = false;
};

// A font as requested, not as resolved: Resolve turns it into pixels at each use. A positive
// points value wins over height. A negative height is the pixel size itself, a positive one the
// full line height (ascent plus descent), and 0 takes the dialog font's size.
struct FontRec {
  std::string face;
  int height = 0;
  double points = 0;  // > 0: sized in points for the context's resolution
  int weight = 400;
  bool italic = false, underline = false;
};

std::map<Dc, DcImpl*> g_dcs;
std::map<FontHandle, FontRec> g_fonts;
std::map<BitmapHandle, QImage*> g_bitmaps;
// The context and update rectangle of each window being painted. SetPaintContext fills an entry
// before BeginPaint can find it and removes it when called with a zero context.
std::map<Hwnd, std::pair<Dc, Rect>> g_paint;
// Handles count up from 1 and are not reused, so 0 can mean "none", or the dialog font in the case
// of fonts.
int g_nextDc = 1, g_nextFont = 1, g_nextBitmap = 1;

DcImpl* D(Dc dc) {
  auto it = g_dcs.find(dc);
  return it == g_dcs.end() ? nullptr : it->second;
}

QColor Q(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// The mask holds the value to six digits, which with the terminator take 7 of the 8 bytes. It also
// drops anything above the colour bits.
std::string Hex(Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "%06X", c & 0xFFFFFF);
  return b;
}

// Compares in lower case, so "Arial" and "ARIAL" give the same family. An empty face and the
// common sans-serif names take the dialog font's family; a name not listed goes to Qt in its
// original spelling.
QString MappedFace(const std::string& face) {
  std::string f;
  for (char c : face) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (f == "times new roman" || f == "times" || f == "serif") return "Liberation Serif";
  if (f == "courier new" || f == "courier" || f == "monospace") return "Liberation Mono";
  if (f.empty() || f == "ms sans serif" || f == "microsoft sans serif" || f == "arial" || f == "tahoma" ||
      f == "helvetica" || f == "ms shell dlg" || f == "sans")
    return DialogQFont().family();
  return ToQ(face);
}

// Turns a handle into a font with a pixel size for the given resolution. Handle 0 and a deleted
// font both give the dialog font, so a context may outlive the font selected into it.
QFont Resolve(FontHandle font, int dpi) {
  auto it = g_fonts.find(font);
  if (font == 0 || it == g_fonts.end()) return DialogQFont();
  const FontRec& fr = it->second;
  QFont f(MappedFace(fr.face));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(fr.weight, 100, 900)));
  f.setItalic(fr.italic);
  f.setUnderline(fr.underline);
  int px;
  if (fr.points > 0) {
    // A point is 1/72 inch: 10 points give 13 pixels at 96 dpi and 83 at 600, so one handle serves
    // both screen and printer page.
    px = static_cast<int>(std::lround(fr.points * dpi / 72.0));
  } else if (fr.height < 0) {
    px = -fr.height;
  } else if (fr.height > 0) {
    // Qt sizes fonts by em, not by line height, so a trial at 100 pixels gives the ratio. If the
    // trial's ascent plus descent is 115, a height of 16 becomes 1600 / 115, rounded to 14 pixels.
    QFont ref = f;
    ref.setPixelSize(100);
    QFontMetricsF fm(ref);
    double cell = fm.ascent() + fm.descent();
    px = static_cast<int>(std::lround(fr.height * 100.0 / (cell > 0 ? cell : 100.0)));
  } else {
    px = DialogQFont().pixelSize();
  }
  // Qt rejects a pixel size of zero or less, and a tiny point size can round down to 0.
  f.setPixelSize(std::max(px, 1));
  return f;
}

QFont CurrentFont(DcImpl* d) { return Resolve(d->font, d->dpi); }

// Does nothing unless the context records. Callers log before they test for a painter, because a
// recording context has none.
void Log(DcImpl* d, const std::string& line) {
  if (d->recording) d->log.push_back(line);
}

std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Sets both pen and brush again before a shape is drawn, since text and line calls leave their own
// pen on the shared painter. kNoColor switches off the outline or the fill; widths below 1 count
// as 1.
void ApplyPen(DcImpl* d) {
  if (!d->painter) return;
  if (d->pen == kNoColor) d->painter->setPen(Qt::NoPen);
  else d->painter->setPen(QPen(Q(d->pen), std::max(d->penWidth, 1)));
  if (d->brush == kNoColor) d->painter->setBrush(Qt::NoBrush);
  else d->painter->setBrush(Q(d->brush));
}

}  // namespace

// Registers a painter, which may be null, under a new handle that lasts until ReleaseDc. With
// ownsPainter set, ReleaseDc also ends and deletes the painter; otherwise the caller keeps it and
// must keep it alive as long as the handle is used. A resolution of zero or less becomes 96.
Dc WrapPainter(QPainter* painter, int dotsPerInch, int width, int height, bool ownsPainter) {
  auto* d = new DcImpl;
  d->painter = painter;
  d->ownsPainter = ownsPainter;
  d->dpi = dotsPerInch > 0 ? dotsPerInch : 96;
  d->width = width;
  d->height = height;
  d->text = DefaultTextColor();
  Dc h = g_nextDc++;
  g_dcs[h] = d;
  return h;
}

QPainter* PainterOf(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->painter : nullptr;
}

QFont QtFont(FontHandle font, int dotsPerInch) { return Resolve(font, dotsPerInch); }

// The returned image still belongs to the bitmap table and is gone after DeleteBitmap.
QImage* BitmapImage(BitmapHandle bmp) {
  auto it = g_bitmaps.find(bmp);
  return it == g_bitmaps.end() ? nullptr : it->second;
}

void SetPaintContext(Hwnd h, Dc dc, const Rect& update) {
  if (dc) g_paint[h] = {dc, update};
  else g_paint.erase(h);
}

}  // namespace plat::qtb

namespace plat {
using namespace qtb;

FontHandle CreateFont(const std::string& face, int height, int weight, bool italic, bool underline) {
  FontHandle h = g_nextFont++;
  g_fonts[h] = FontRec{face, height, 0, weight, italic, underline};
  return h;
}

// The context argument is not used: the points are stored as given and converted with the
// resolution of whichever context the font is later used in.
FontHandle CreateFontPoints(Dc, const std::string& face, double points, int weight, bool italic, bool underline) {
  FontHandle h = g_nextFont++;
  g_fonts[h] = FontRec{face, 0, points, weight, italic, underline};
  return h;
}

void DeleteFont(FontHandle font) { g_fonts.erase(font); }

FontHandle DialogFont() {
  EnsureApp();
  return 0;
}

// Returns the previous font so that the caller can select it back. The handle is not checked here;
// an unknown one is logged as "font default" and resolves to the dialog font.
FontHandle SelectFont(Dc dc, FontHandle font) {
  DcImpl* d = D(dc);
  if (!d) return 0;
  FontHandle old = d->font;
  d->font = font;
  if (d->recording) {
    auto it = g_fonts.find(font);
    Log(d, it == g_fonts.end() ? "font default"
                               : "font " + it->second.face + " " +
                                     (it->second.points > 0 ? std::to_string(it->second.points) + "pt"
                                                            : std::to_string(it->second.height)) +
                                     " " + std::to_string(it->second.weight));
  }
  return old;
}

FontMetrics GetFontMetrics(Dc dc) {
  DcImpl* d = D(dc);
  QFont f = d ? CurrentFont(d) : DialogQFont();
  QFontMetricsF fm(f);
  FontMetrics m;
  // Ascent and descent are rounded up separately and then added, so that height is exactly their
  // sum: 12.1 and 3.2 give 13 + 4 = 17, not 16. MeasureText computes its height the same way, and
  // the two must stay in step.
  m.ascent = static_cast<int>(std::ceil(fm.ascent()));
  m.descent = static_cast<int>(std::ceil(fm.descent()));
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - f.pixelSize());
  m.averageWidth = static_cast<int>(std::lround(fm.averageCharWidth()));
  return m;
}

// Makes a new context for measuring only, with no painter and zero width and height. Each call
// needs its own ReleaseDc.
Dc GetWindowDc(Hwnd) {
  EnsureApp();
  return WrapPainter(nullptr, 96, 0, 0);
}

void ReleaseDc(Dc dc) {
  DcImpl* d = D(dc);
  if (!d) return;
  // The painter must be ended while its target still exists, so release a bitmap's context before
  // calling DeleteBitmap on that bitmap.
  if (d->ownsPainter && d->painter) {
    d->painter->end();
    delete d->painter;
  }
  delete d;
  g_dcs.erase(dc);
}

// Hands out the context already registered for the window and creates nothing, which is why
// EndPaint has nothing to release. Outside a paint it returns 0 and leaves updateRect untouched.
Dc BeginPaint(Hwnd hwnd, Rect* updateRect) {
  auto it = g_paint.find(hwnd);
  if (it == g_paint.end()) return 0;
  if (updateRect) *updateRect = it->second.second;
  return it->second.first;
}

void EndPaint(Hwnd, Dc) {}

Dc CreateBitmapDc(BitmapHandle bitmap) {
  QImage* img = BitmapImage(bitmap);
  if (!img) return 0;
  auto* p = new QPainter(img);
  return WrapPainter(p, 96, img->width(), img->height(), true);
}

Dc CreateRecordingDc(int dotsPerInch, int width, int height) {
  EnsureApp();
  Dc h = WrapPainter(nullptr, dotsPerInch, width, height);
  D(h)->recording = true;
  // Replaces the palette's text colour set by WrapPainter, so that recorded lines do not vary with
  // the desktop theme.
  D(h)->text = kBlack;
  return h;
}

// Returns a copy of the log, which is freed with the context: read it before ReleaseDc.
std::vector<std::string> RecordedOperations(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->log : std::vector<std::string>{};
}

int DcWidth(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->width : 0;
}
int DcHeight(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->height : 0;
}
int DcDotsPerInch(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->dpi : 96;
}

void SetTextColor(Dc dc, Color c) {
  if (DcImpl* d = D(dc)) {
    d->text = c;
    Log(d, "textcolor " + Hex(c));
  }
}
Color GetTextColor(Dc dc) {
  DcImpl* d = D(dc);
  return d ? d->text : kBlack;
}
Color DefaultTextColor() {
  EnsureApp();
  QColor c = QGuiApplication::palette().color(QPalette::WindowText);
  return Rgb(c.red(), c.green(), c.blue());
}
void SetBackgroundMode(Dc dc, bool transparent) {
  if (DcImpl* d = D(dc)) d->transparent = transparent;
}
void SetBackgroundColor(Dc dc, Color c) {
  if (DcImpl* d = D(dc)) d->back = c;
}
// Alignment adds no log line of its own; it shows in the left position that TextOut records.
// DrawTextInRect takes its alignment as an argument and ignores this one.
void SetTextAlign(Dc dc, int align) {
  if (DcImpl* d = D(dc)) d->align = align;
}
void SetPen(Dc dc, Color c, int width) {
  if (DcImpl* d = D(dc)) {
    d->pen = c;
    d->penWidth = width;
  }
}
void SetBrush(Dc dc, Color c) {
  if (DcImpl* d = D(dc)) d->brush = c;
}
void SetClipRect(Dc dc, const Rect& r) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "clip " + RectText(r));
  // Replaces the previous clip rather than narrowing it. Right and bottom are exclusive, so the
  // width is simply right minus left.
  if (d->painter) d->painter->setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}
void ClearClip(Dc dc) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "noclip");
  if (d->painter) d->painter->setClipping(false);
}

Size MeasureText(Dc dc, const std::string& text) {
  DcImpl* d = D(dc);
  QFont f = d ? CurrentFont(d) : DialogQFont();
  QFontMetricsF fm(f);
  Size s;
  s.cx = static_cast<int>(std::lround(fm.horizontalAdvance(ToQ(text))));
  s.cy = static_cast<int>(std::ceil(fm.ascent()) + std::ceil(fm.descent()));
  return s;
}

// Returns how many characters of the converted QString fit, found by halving the range, which
// relies on a longer prefix not being narrower. With 10 characters of which 4 fit, it tries 5 (too
// wide), then 2, 3 and 4. A negative width gives 0.
int FitCharacters(Dc dc, const std::string& text, int maxWidth) {
  DcImpl* d = D(dc);
  QFont f = d ? CurrentFont(d) : DialogQFont();
  QFontMetricsF fm(f);
  QString q = ToQ(text);
  int lo = 0, hi = static_cast<int>(q.size());
  // Most texts fit whole: one measurement settles those (long listings shorten every cell).
  if (std::lround(fm.horizontalAdvance(q)) <= maxWidth) return hi;
  while (lo < hi) {  // the longest prefix that fits
    // Rounding up keeps the loop moving: with lo 3 and hi 4, rounding down would try 3 again
    // forever.
    int mid = (lo + hi + 1) / 2;
    if (std::lround(fm.horizontalAdvance(q.left(mid))) <= maxWidth) lo = mid;  // as MeasureText rounds
    else hi = mid - 1;
  }
  return lo;
}

// The same search as FitCharacters, always in the dialog font. It uses none of the handle maps,
// which have no lock, and holds its own lock only while copying the font, not while measuring.
int FitDialogCharacters(const std::string& text, int maxWidth) {
  // A copy per call: a QFont shared between threads is not safe, a copied one is.
  static std::mutex fontMutex;
  QFont f;
  {
    std::lock_guard<std::mutex> lock(fontMutex);
    f = DialogQFont();
  }
  QFontMetricsF fm(f);
  QString q = ToQ(text);
  int lo = 0, hi = static_cast<int>(q.size());
  if (std::lround(fm.horizontalAdvance(q)) <= maxWidth) return hi;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (std::lround(fm.horizontalAdvance(q.left(mid))) <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

void TextOut(Dc dc, int x, int y, const std::string& text) {
  DcImpl* d = D(dc);
  if (!d) return;
  Size s = MeasureText(dc, text);
  // For x = 100 and a text 31 wide, right alignment starts at 69 and centring at 85, as the half
  // is cut to 15.
  int left = d->align == AlignRight ? x - s.cx : d->align == AlignCentre ? x - s.cx / 2 : x;
  Log(d, "text " + std::to_string(left) + "," + std::to_string(y) + " " + Hex(d->text) + " \"" + text + "\"");
  if (!d->painter) return;
  QFont f = CurrentFont(d);
  QFontMetricsF fm(f);
  // The background has to go down before the text, or it would cover it.
  if (!d->transparent) d->painter->fillRect(QRect(left, y, s.cx, s.cy), Q(d->back));
  d->painter->setFont(f);
  d->painter->setPen(Q(d->text));
  // The caller's y is the top of the text but Qt draws from the baseline, so the ascent is added.
  d->painter->drawText(QPointF(left, y + fm.ascent()), ToQ(text));
}

void DrawTextInRect(Dc dc, const Rect& r, const std::string& text, int align) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "textrect " + RectText(r) + " " + std::to_string(align) + " " + Hex(d->text) + " \"" + text + "\"");
  if (!d->painter) return;
  int flags = Qt::AlignVCenter | Qt::TextSingleLine |
              (align == AlignRight ? Qt::AlignRight : align == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft);
  // The clip below narrows the caller's own clip to the rectangle; save and restore bring the old
  // clip, font and pen back afterwards.
  d->painter->save();
  d->painter->setFont(CurrentFont(d));
  d->painter->setPen(Q(d->text));
  QRect q(r.left, r.top, r.right - r.left, r.bottom - r.top);
  d->painter->setClipRect(q, Qt::IntersectClip);
  d->painter->drawText(q, flags, ToQ(text));
  d->painter->restore();
}

void FillRect(Dc dc, const Rect& r, Color c) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "fill " + RectText(r) + " " + Hex(c));
  if (d->painter) d->painter->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Q(c));
}

void Rectangle(Dc dc, int left, int top, int right, int bottom) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "rect " + RectText({left, top, right, bottom}) + " pen " + (d->pen == kNoColor ? "none" : Hex(d->pen)) +
             " brush " + (d->brush == kNoColor ? "none" : Hex(d->brush)));
  if (!d->painter) return;
  // The outline lies inside the rectangle, as the classic Rectangle draws it.
  if (d->brush != kNoColor) d->painter->fillRect(QRect(left, top, right - left, bottom - top), Q(d->brush));
  if (d->pen != kNoColor) {
    d->painter->setPen(QPen(Q(d->pen), 1));
    d->painter->setBrush(Qt::NoBrush);
    // Wide outlines are nested one-pixel frames growing inwards. Qt draws a frame one pixel larger
    // than its QRect, hence the extra 1 taken off: for a 10 by 10 rectangle and width 2, the
    // frames cover pixels 0 to 9 and then 1 to 8.
    for (int i = 0; i < std::max(d->penWidth, 1); ++i)
      d->painter->drawRect(QRect(left + i, top + i, right - left - 1 - 2 * i, bottom - top - 1 - 2 * i));
  }
}

void Ellipse(Dc dc, int left, int top, int right, int bottom) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "ellipse " + RectText({left, top, right, bottom}));
  if (!d->painter) return;
  ApplyPen(d);
  d->painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void MoveTo(Dc dc, int x, int y) {
  if (DcImpl* d = D(dc)) d->cur = QPoint(x, y);
}

void LineTo(Dc dc, int x, int y) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "line " + std::to_string(d->cur.x()) + "," + std::to_string(d->cur.y()) + "," + std::to_string(x) + "," +
             std::to_string(y) + " " + Hex(d->pen));
  if (d->painter && d->pen != kNoColor) {
    d->painter->setPen(QPen(Q(d->pen), std::max(d->penWidth, 1)));
    d->painter->drawLine(d->cur, QPoint(x, y));
  }
  // The position moves even when nothing is drawn, so a chain of LineTo calls continues from the
  // right point in every kind of context.
  d->cur = QPoint(x, y);
}

void DrawFocusRect(Dc dc, const Rect& r) {
  DcImpl* d = D(dc);
  if (!d) return;
  Log(d, "focus " + RectText(r));
  if (!d->painter) return;
  d->painter->save();
  QPen pen(Qt::black, 1, Qt::DotLine);
  d->painter->setPen(pen);
  d->painter->setBrush(Qt::NoBrush);
  d->painter->drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  d->painter->restore();
}

BitmapHandle LoadBitmapFile(const std::string& path) {
  EnsureApp();
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  // The file's content decides the format, so an image with a misleading extension still loads.
  reader.setDecideFormatFromContent(true);
  QImage img = reader.read();
  if (img.isNull()) return 0;
  BitmapHandle h = g_nextBitmap++;
  // RGB32 is also what CreateBitmap makes, so both kinds of bitmap have the same layout.
  // Transparency in the file is lost.
  g_bitmaps[h] = new QImage(img.convertToFormat(QImage::Format_RGB32));
  return h;
}

BitmapHandle CreateBitmap(int width, int height, bool) {
  if (width <= 0 || height <= 0) return 0;
  EnsureApp();
  auto* img = new QImage(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels until it is filled.
  img->fill(Qt::white);
  BitmapHandle h = g_nextBitmap++;
  g_bitmaps[h] = img;
  return h;
}

void DeleteBitmap(BitmapHandle bitmap) {
  auto it = g_bitmaps.find(bitmap);
  if (it == g_bitmaps.end()) return;
  delete it->second;
  g_bitmaps.erase(it);
}

Size GetBitmapSize(BitmapHandle bitmap) {
  QImage* img = BitmapImage(bitmap);
  return img ? Size{img->width(), img->height()} : Size{};
}

void DrawBitmap(Dc dc, BitmapHandle bitmap, int x, int y) {
  DcImpl* d = D(dc);
  QImage* img = BitmapImage(bitmap);
  if (!d || !img) return;
  Log(d, "bitmap " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(img->width()) + "x" +
             std::to_string(img->height()));
  if (d->painter) d->painter->drawImage(QPoint(x, y), *img);
}

// Stretches the image to the given size without keeping its proportions. The log shows that target
// size, where DrawBitmap logs the image's own.
void DrawBitmapScaled(Dc dc, BitmapHandle bitmap, int x, int y, int width, int height) {
  DcImpl* d = D(dc);
  QImage* img = BitmapImage(bitmap);
  if (!d || !img) return;
  Log(d, "bitmap " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
             std::to_string(height));
  if (d->painter) d->painter->drawImage(QRect(x, y, width, height), *img);
}

Color GetBitmapPixel(BitmapHandle bitmap, int x, int y) {
  QImage* img = BitmapImage(bitmap);
  // kNoColor stands for an unknown bitmap or a point outside it; QImage::pixel must not be called
  // with such a point.
  if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return kNoColor;
  QRgb p = img->pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

bool SaveBitmapPng(BitmapHandle bitmap, const std::string& path) {
  QImage* img = BitmapImage(bitmap);
  // Writes PNG whatever the file's extension, and returns false for an unknown bitmap as well as
  // for a failed write.
  return img && img->save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

}  // namespace plat
