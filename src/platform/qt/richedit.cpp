// The rich edit control on a plain-text editor: its widget (ground colour, word-and-blanks double
// click, drops typed through the procedure), the red wavy marks of misspelt words, and the menu
// operations of an editor.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "platform/qt/qtbridge.h"
#include "platform/richedit.h"
#include "platform/text.h"

namespace plat::qtb {
namespace {

// Words are picked out of each paragraph and handed to the caller's test, and the misspelt ones
// get a red wave as layout formatting, so the text itself is not altered. The menu operations turn
// a handle into the widget through Rich and do nothing to an editor when the handle is not a rich
// edit. Callers count a line break as two characters and the document counts one, so positions
// pass through ControlPosition and DocumentPosition on the way out and in. AttachRichEdit has to
// supply the handle before a drop can be typed, and the muted count tells a redrawing of marks
// from a real edit.
bool Letter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// An apostrophe belongs to a word only between two letters: "don't" is one word, while the quotes
// around 'teh' stay outside. IsSpellWordChar applies the same rule to cp1252 text, so change both
// together.
bool WordChar(const QChar* t, int n, int i) {
  char16_t c = t[i].unicode();
  if (Letter(c) || (c >= '0' && c <= '9')) return true;
  return c == '\'' && i > 0 && i + 1 < n && Letter(t[i - 1].unicode()) && Letter(t[i + 1].unicode());
}

class SpellMarks : public QSyntaxHighlighter {
 public:
  explicit SpellMarks(QTextDocument* doc) : QSyntaxHighlighter(doc) {
    mark_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark_.setUnderlineColor(QColor(255, 0, 0));
  }
  MisspeltWordTest test = nullptr;

 protected:
  // Called for each paragraph that changed; a long paragraph is walked once, with no copy per word.
  void highlightBlock(const QString& text) override {
    if (!test) return;
    const QChar* t = text.constData();
    int n = static_cast<int>(text.size());
    for (int i = 0; i < n;) {
      if (!WordChar(t, n, i)) {
        ++i;
        continue;
      }
      int s = i;
      // Clearing keeps the string's buffer for the next word. The narrowing below loses nothing,
      // because WordChar accepts only ASCII characters.
      word_.clear();
      while (i < n && WordChar(t, n, i)) word_ += static_cast<char>(t[i++].unicode());
      // True from the test means misspelt. In "a teh b" the word starts at 2 and the walk stops at
      // 5, so three characters from 2 are marked.
      if (test(word_)) setFormat(s, i - s, mark_);
    }
  }

 private:
  QTextCharFormat mark_;
  std::string word_;
};

class RichTextWidget : public QPlainTextEdit {
 public:
  RichTextWidget(QWidget* parent) : QPlainTextEdit(parent) {}
  Hwnd hwnd = 0;
  SpellMarks* marks = nullptr;
  // Depth of nested undo groups; only the outermost pair opens and closes the edit block.
  int undoGroups = 0;
  QTextCursor groupCursor;
  int muted = 0;  // marks being redrawn: the document reports a change that is none

  void Remark() {
    if (!marks) return;
    // A count and not a flag, so that the state survives nesting. Whoever handles the document's
    // change signal can ask RichEditMuted while it is raised.
    ++muted;
    marks->rehighlight();
    --muted;
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QPlainTextEdit::mouseDoubleClickEvent(e);
    // The classic control takes the blanks after the word into the selection.
    QTextCursor c = textCursor();
    if (!c.hasSelection()) return;
    QString t = toPlainText();
    int end = c.selectionEnd();
    while (end < t.size() && t.at(end) == ' ') ++end;
    // Read before the cursor moves, since setPosition drops the selection. With "one  two", a
    // double click on the first word moves the end from 3 to 5 and selects 0 to 5.
    int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
  }
  bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
  // A drop (or any paste Qt does by itself) is typed through the control's procedure.
  void insertFromMimeData(const QMimeData* source) override {
    if (!source->hasText()) return;
    // A message may destroy this widget, so the loop works from a local copy of the handle and
    // checks it before each character, without touching a member.
    Hwnd h = hwnd;
    for (char32_t u : source->text().toUcs4()) {
      if (!Rec(h)) return;
      // Dropping CR and sending LF as 13 makes a CR LF pair one Return.
      if (u == '\r') continue;
      if (u == '\n') {
        SendMessage(h, WM_CHAR, 13, 0);
        continue;
      }
      int c = UnicodeToCp1252(u);
      // Control codes other than tab are left out.
      if (c >= 32 || c == 9) SendMessage(h, WM_CHAR, static_cast<WParam>(c), 0);
    }
  }
};

RichTextWidget* Rich(Hwnd h) {
  WinRec* r = Rec(h);
  return r ? dynamic_cast<RichTextWidget*>(r->widget.data()) : nullptr;
}

int FromDoc(const QString& t, int doc) { return ControlPosition(t, doc); }
int ToDoc(const QString& t, int pos) { return DocumentPosition(t, pos); }

}  // namespace

// In "a\nb" document position 2 becomes 1 + 2 = 3. A position beyond the text gives the full
// length.
int ControlPosition(const QString& t, int doc) {
  int count = 0;
  for (int i = 0; i < doc && i < t.size(); ++i) count += t.at(i) == '\n' ? 2 : 1;
  return count;
}

// The reverse count. A position between CR and LF lands after the break: in "a\nb" position 2
// gives 2, the same as position 3. Positions past the end give the text's size.
int DocumentPosition(const QString& t, int pos) {
  int doc = 0, count = 0;
  while (doc < t.size() && count < pos) {
    count += t.at(doc) == '\n' ? 2 : 1;
    ++doc;
  }
  return doc;
}

QWidget* CreateRichEditWidget(QWidget* parent, const QString& text, unsigned style) {
  auto* e = new RichTextWidget(parent);
  QString t = text;
  t.replace("\r\n", "\n");
  e->setPlainText(t);
  e->setTabChangesFocus(true);
  e->setReadOnly(style & CsReadOnly);
  e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  e->setContextMenuPolicy(Qt::NoContextMenu);
  e->setUndoRedoEnabled(true);
  QPalette pal = e->palette();
  pal.setColor(QPalette::Base, QColor(160, 255, 255));
  e->setPalette(pal);
  return e;
}

void AttachRichEdit(QWidget* w, Hwnd h) {
  if (auto* r = dynamic_cast<RichTextWidget*>(w)) r->hwnd = h;
}

bool IsRichEditWidget(const QWidget* w) { return dynamic_cast<const RichTextWidget*>(w) != nullptr; }

bool RichEditMuted(const QWidget* w) {
  auto* r = dynamic_cast<const RichTextWidget*>(w);
  return r && r->muted > 0;
}

}  // namespace plat::qtb

namespace plat {
using namespace qtb;

bool RichEditCanUndo(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  return e && !e->isReadOnly() && e->document()->isUndoAvailable();
}

void RichEditUndo(Hwnd editor) {
  if (RichTextWidget* e = Rich(editor)) e->undo();
}

void RichEditCut(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e || e->isReadOnly()) return;
  // Copy must come first, because clearing removes the selection it reads. With no selection both
  // do nothing and the clipboard keeps its content.
  RichEditCopy(editor);
  RichEditClear(editor);
}

void RichEditCopy(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e || !e->textCursor().hasSelection()) return;
  QString t = e->textCursor().selection().toPlainText();
  QGuiApplication::clipboard()->setText(t);
}

void RichEditPaste(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e || e->isReadOnly()) return;
  // Sent as a message instead of calling the widget's own paste, so the control's procedure gets
  // to handle it.
  SendMessage(editor, WM_PASTE, 0, 0);
}

bool RichEditCanPaste(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e || e->isReadOnly()) return false;
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  return m && m->hasText() && !m->text().isEmpty();
}

void RichEditClear(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e || e->isReadOnly()) return;
  QTextCursor c = e->textCursor();
  if (!c.hasSelection()) return;
  c.removeSelectedText();
  // textCursor returns a copy, so the changed cursor has to be handed back to the widget.
  e->setTextCursor(c);
}

int RichEditTextLength(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e) return 0;
  QString t = e->toPlainText();
  // The length is in the callers' count: "a\nb" is 4.
  return FromDoc(t, static_cast<int>(t.size()));
}

void RichEditBeginUndoGroup(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (!e) return;
  if (e->undoGroups++ == 0) {
    e->groupCursor = QTextCursor(e->document());
    e->groupCursor.beginEditBlock();
  }
}

void RichEditEndUndoGroup(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  // An end without a begin is ignored; otherwise the count would go negative and the next group
  // would not open its block.
  if (!e || e->undoGroups == 0) return;
  if (--e->undoGroups == 0) e->groupCursor.endEditBlock();
}

void RichEditPositionToScreen(Hwnd editor, int pos, int* x, int* y) {
  RichTextWidget* e = Rich(editor);
  int px = 0, py = 0;
  if (e) {
    QTextCursor c(e->document());
    // characterCount includes the final paragraph mark, so the last valid position is one less; an
    // empty document gives 0.
    c.setPosition(std::min(ToDoc(e->toPlainText(), pos), e->document()->characterCount() - 1));
    QRect r = e->cursorRect(c);
    // cursorRect is relative to the viewport, so the viewport does the mapping, not the editor
    // with its frame.
    QPoint g = e->viewport()->mapToGlobal(r.bottomLeft());
    px = g.x();
    py = g.y();
  }
  if (x) *x = px;
  if (y) *y = py;
}

void RichEditClientToScreen(Hwnd editor, int* x, int* y) {
  WinRec* r = Rec(editor);
  if (!r || !r->widget) return;
  // Maps from the whole widget, frame included. Both pointers must be valid, and they keep their
  // values when the handle is unknown.
  QPoint g = r->widget->mapToGlobal(QPoint(*x, *y));
  *x = g.x();
  *y = g.y();
}

void RichEditSetArrowCursor(Hwnd editor, bool arrow) {
  RichTextWidget* e = Rich(editor);
  if (!e) return;
  if (arrow) e->viewport()->setCursor(Qt::ArrowCursor);
  else e->viewport()->setCursor(Qt::IBeamCursor);
}

void SetRichEditSpellMarks(Hwnd editor, MisspeltWordTest misspelt) {
  RichTextWidget* e = Rich(editor);
  if (!e) return;
  if (!misspelt) {
    if (e->marks) {
      // Detaching takes the waves off the document now; the object itself goes later, from the
      // event loop.
      e->marks->setDocument(nullptr);
      e->marks->deleteLater();
      e->marks = nullptr;
    }
    return;
  }
  if (!e->marks) {
    e->marks = new SpellMarks(nullptr);
    // The editor owns the highlighter, which is therefore destroyed with it.
    e->marks->setParent(e);
    e->marks->test = misspelt;
    ++e->muted;
    e->marks->setDocument(e->document());
    --e->muted;
    e->Remark();  // at once: the text is there before the first keystroke
  } else {
    e->marks->test = misspelt;
    e->Remark();
  }
}

void RecheckRichEditMarks(Hwnd editor) {
  RichTextWidget* e = Rich(editor);
  if (e) e->Remark();
}

std::vector<std::pair<int, int>> RichEditMarkedWords(Hwnd editor) {
  std::vector<std::pair<int, int>> out;
  RichTextWidget* e = Rich(editor);
  if (!e) return out;
  QString t = e->toPlainText();
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
    for (const QTextLayout::FormatRange& f : b.layout()->formats()) {
      if (f.format.underlineStyle() != QTextCharFormat::WaveUnderline) continue;
      // Format ranges count from the start of their paragraph. For "ok\nteh" with the second word
      // marked, s is 3, which becomes the pair (4, 3): start and length in the callers' count.
      int s = b.position() + f.start;
      out.emplace_back(FromDoc(t, s), FromDoc(t, s + f.length) - FromDoc(t, s));
    }
  }
  return out;
}

// An index equal to the length reads the terminating zero and gives false; a larger one is not
// allowed.
bool IsSpellWordChar(const std::string& text, size_t i) {
  auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (letter(c) || (c >= '0' && c <= '9')) return true;
  return c == '\'' && i > 0 && i + 1 < text.size() && letter(static_cast<unsigned char>(text[i - 1])) &&
         letter(static_cast<unsigned char>(text[i + 1]));
}

}  // namespace plat
