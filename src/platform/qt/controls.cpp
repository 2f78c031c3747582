// Operations on controls: texts, check states, edits' selections, list and combo items, progress
// bars, colours and fonts.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/qt/qtbridge.h"

namespace plat::qtb {
// Each function looks up the record behind a handle and acts on the Qt widget class that a cast
// finds there; where the cast fails, nothing is changed and readers give back 0, -1, false or
// something empty. For lists and combos the texts live in the record's items vector while Qt holds
// the rows, so code that adds or removes rows changes both under the same index. Row and selection
// changes run under a Quiet object, whose counter the signal handlers in dialogs.cpp check before
// they notify the dialog. Multi-line edits keep one character per line break inside Qt and show CR
// LF to callers, in texts and in positions alike.
extern int g_listProgrammatic;

// Starts from the widget's present palette, so a colour given as kNoColor leaves that part as it
// already is.
void ApplyColors(WinRec* r) {
  if (!r || !r->widget) return;
  QWidget* w = r->widget;
  QPalette pal = w->palette();
  if (r->textColor != kNoColor) {
    QColor c(ColorRed(r->textColor), ColorGreen(r->textColor), ColorBlue(r->textColor));
    // The text colour goes into three roles because widget classes differ in the one they draw
    // with: labels use WindowText, edits and lists Text, push buttons ButtonText.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
  }
  if (r->backColor != kNoColor) {
    QColor c(ColorRed(r->backColor), ColorGreen(r->backColor), ColorBlue(r->backColor));
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    // A plain child widget does not paint its Window colour unless it is told to fill its
    // background, so without this a label would keep showing the dialog behind it.
    w->setAutoFillBackground(true);
  }
  w->setPalette(pal);
}

}  // namespace plat::qtb

namespace plat {
using namespace qtb;

namespace {
// Gives null both for an unknown handle and for a control that is no list, so one test of the
// result covers both; after it passes, the record is known to exist too.
QListWidget* List(Hwnd h) {
  WinRec* r = Rec(h);
  return r ? qobject_cast<QListWidget*>(r->widget.data()) : nullptr;
}
QComboBox* Combo(Hwnd h) {
  WinRec* r = Rec(h);
  return r ? qobject_cast<QComboBox*>(r->widget.data()) : nullptr;
}
// Holds back list and combo notifications for as long as it lives. It counts instead of setting a
// flag, so one Quiet inside another does not switch the notifications on again too early, and the
// destructor lowers the count on every way out of a function.
struct Quiet {
  Quiet() { ++g_listProgrammatic; }
  ~Quiet() { --g_listProgrammatic; }
};

// The character positions of a plain-text edit count a line break as the two characters CR LF,
// as the classic multi-line edit does, so selections line up with the text GetWindowText gives.
int ToDocPos(QPlainTextEdit* e, int pos) { return DocumentPosition(e->toPlainText(), pos); }
// With the text "ab", a line break and "cd", the letter c is at document position 3 and at control
// position 4, because the break counts twice for the caller.
int FromDocPos(QPlainTextEdit* e, int doc) { return ControlPosition(e->toPlainText(), doc); }
}  // namespace

// A dialog or main window gets a new title, a control a new caption or content. In a line edit and
// an editable combo the change signal still fires, so the dialog hears of a text set by the
// program just as of one typed by the user.
void SetWindowText(Hwnd hwnd, const std::string& text) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return;
  QString q = ToQ(text);
  QWidget* w = r->widget;
  if (r->type != WinType::Control) {
    w->setWindowTitle(q);
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Qt sends no textChanged when the text stays the same, so the notification is made by hand
    // here; the other branch gets it from the signal.
    if (e->text() == q) NotifyDialog(hwnd, EN_CHANGE);  // the classic edit reports every set
    else e->setText(q);
    e->setCursorPosition(0);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // Qt's document has one character per line break; GetWindowText puts the CR LF back for a
    // multi-line edit.
    q.replace("\r\n", "\n");
    e->setPlainText(q);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    q.replace("\r\n", "\n");
    l->setText(q);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(q);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(q);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) c->setEditText(q);
    else {
      // findText gives -1 when no item has this text, and setCurrentIndex(-1) then leaves the
      // drop-down list with nothing chosen.
      int i = c->findText(q);
      Quiet quiet;
      c->setCurrentIndex(i);
    }
  }
}

std::string GetWindowText(Hwnd hwnd) {
  WinRec* r = Rec(hwnd);
  if (!r || !r->widget) return "";
  QWidget* w = r->widget;
  if (r->type != WinType::Control) return FromQ(w->windowTitle());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QString t = e->toPlainText();
    t.replace("\n", "\r\n");
    return FromQ(t);
  }
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return FromQ(g->title());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) return FromQ(c->currentText());
    int i = c->currentIndex();
    // A drop-down list answers from the record's items, that is with the string the program added
    // and not with one converted to Qt and back. The range check covers index -1, where nothing is
    // chosen.
    return i >= 0 && i < static_cast<int>(r->items.size()) ? r->items[i] : "";
  }
  return "";
}

void SetDlgItemText(Hwnd dlg, int id, const std::string& text) { SetWindowText(GetDlgItem(dlg, id), text); }
std::string GetDlgItemText(Hwnd dlg, int id) { return GetWindowText(GetDlgItem(dlg, id)); }

int GetCheck(Hwnd control) {
  WinRec* r = Rec(control);
  auto* b = r ? qobject_cast<QAbstractButton*>(r->widget.data()) : nullptr;
  return b && b->isChecked() ? 1 : 0;
}

// Sets the state without a notification, because the dialog listens to clicked, which setChecked
// does not emit. Checking a radio button also clears the others of its exclusive group.
void SetCheck(Hwnd control, int checked) {
  WinRec* r = Rec(control);
  auto* b = r ? qobject_cast<QAbstractButton*>(r->widget.data()) : nullptr;
  if (!b) return;
  // An exclusive group refuses to let its checked button be cleared, since one must stay chosen.
  // Exclusiveness is lifted for the one call and put back, which leaves the group with no button
  // checked.
  if (!checked && b->group() && b->group()->exclusive() && b->isChecked()) {
    b->group()->setExclusive(false);
    b->setChecked(false);
    b->group()->setExclusive(true);
    return;
  }
  // Qt ignores setChecked on a button that is not checkable, as a push button is at first.
  b->setCheckable(true);
  b->setChecked(checked != 0);
}

// Walks all push buttons of the dialog, so the earlier default loses its mark in the same pass. An
// id that matches no push button leaves the dialog without a default, and GetDefaultButtonId then
// gives 0.
void SetDefaultButton(Hwnd dlg, int id) {
  for (Hwnd h : DialogControls(dlg)) {
    WinRec* r = Rec(h);
    auto* b = qobject_cast<QPushButton*>(r->widget.data());
    if (!b) continue;
    r->isDefault = r->id == id;
    b->setDefault(r->isDefault);
  }
}

int GetDefaultButtonId(Hwnd dlg) {
  for (Hwnd h : DialogControls(dlg)) {
    WinRec* r = Rec(h);
    if (r->isDefault) return r->id;
  }
  return 0;
}

// Without a selection both results are the caret position. For an editable combo the work is done
// on its inner line edit; a drop-down list has none, so both results are 0. Either pointer may be
// null.
void GetEditSelection(Hwnd edit, int* start, int* end) {
  int s = 0, e = 0;
  WinRec* r = Rec(edit);
  QWidget* w = r ? r->widget.data() : nullptr;
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* le = qobject_cast<QLineEdit*>(w)) {
    if (le->hasSelectedText()) {
      s = le->selectionStart();
      e = s + static_cast<int>(le->selectedText().size());
    } else {
      s = e = le->cursorPosition();
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cur = pe->textCursor();
    s = FromDocPos(pe, cur.selectionStart());
    e = FromDocPos(pe, cur.selectionEnd());
  }
  if (start) *start = s;
  if (end) *end = e;
}

// An end of -1 means the end of the text, so 0 and -1 select everything. In a line edit the values
// are also cut to the text length: with 10 characters, 4 and 50 select from 4 to 10.
void SetEditSelection(Hwnd edit, int start, int end) {
  WinRec* r = Rec(edit);
  QWidget* w = r ? r->widget.data() : nullptr;
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* le = qobject_cast<QLineEdit*>(w)) {
    int n = static_cast<int>(le->text().size());
    if (end < 0 || end > n) end = n;
    if (start < 0) {  // classic: -1 removes the selection
      le->deselect();
      return;
    }
    if (start > n) start = n;
    // For 2 and 5 this selects 3 characters with the caret at 5; for 5 and 2 the length is -3 and
    // the caret ends at 2.
    le->setSelection(start, end - start);  // the caret ends at end (a negative length runs backwards)
    if (start == end) le->setCursorPosition(end);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    int n = static_cast<int>(pe->toPlainText().size());
    // A negative start becomes the end of the text, so -1 and -1 put the caret behind the last
    // character with nothing selected.
    int ds = start < 0 ? n : ToDocPos(pe, start);
    int de = end < 0 ? n : ToDocPos(pe, end);
    QTextCursor cur = pe->textCursor();
    cur.setPosition(ds);
    // The first setPosition drops the old selection and sets the anchor; KeepAnchor then moves
    // only the caret, so the text between the two becomes selected.
    cur.setPosition(de, QTextCursor::KeepAnchor);
    pe->setTextCursor(cur);
  }
}

// Both Qt calls replace the selected text, or insert at the caret when nothing is selected. They
// go through the normal change signals, so the dialog is notified.
void ReplaceEditSelection(Hwnd edit, const std::string& text) {
  WinRec* r = Rec(edit);
  QWidget* w = r ? r->widget.data() : nullptr;
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  QString q = ToQ(text);
  if (auto* le = qobject_cast<QLineEdit*>(w)) le->insert(q);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    q.replace("\r\n", "\n");
    pe->insertPlainText(q);
  }
}

void ScrollCaretIntoView(Hwnd edit) {
  WinRec* r = Rec(edit);
  if (!r) return;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget.data())) pe->ensureCursorVisible();
  else if (auto* le = qobject_cast<QLineEdit*>(r->widget.data())) le->update();
}

void SetEditReadOnly(Hwnd edit, bool readOnly) {
  WinRec* r = Rec(edit);
  if (!r) return;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget.data())) le->setReadOnly(readOnly);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget.data())) pe->setReadOnly(readOnly);
}

void SetEditPassword(Hwnd edit, bool masked) {
  WinRec* r = Rec(edit);
  if (!r) return;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget.data()))
    le->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

int ListAddItem(Hwnd list, const std::string& text) { return ListInsertItem(list, -1, text); }

// Returns the row where the text landed, or -1 if the handle is no list. A negative index or one
// past the end appends: with 3 rows, both -1 and 7 give row 3.
int ListInsertItem(Hwnd list, int index, const std::string& text) {
  QListWidget* l = List(list);
  WinRec* r = Rec(list);
  if (!l) return -1;
  Quiet quiet;
  int n = l->count();
  if (index < 0 || index > n) index = n;
  auto* item = new QListWidgetItem;
  // Only plain lists keep the text in the Qt row. In the others the row stays empty and the
  // delegate paints from the record's items, which is why both must keep the same order.
  if (r->style & CsPlainList) item->setText(ToQ(text));
  l->insertItem(index, item);
  r->items.insert(r->items.begin() + index, text);
  return index;
}

void ListAddItems(Hwnd list, const std::vector<std::string>& texts, size_t first) {
  QListWidget* l = List(list);
  WinRec* r = Rec(list);
  // Returning when first is at or past the end also keeps the unsigned subtraction below from
  // wrapping round.
  if (!l || first >= texts.size()) return;
  Quiet quiet;
  // One insertion for the lot: the view lays itself out once, not once per row.
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(texts.size() - first));
  bool plain = (r->style & CsPlainList) != 0;
  for (size_t i = first; i < texts.size(); ++i) shown.append(plain ? ToQ(texts[i]) : QString());
  l->insertItems(l->count(), shown);
  r->items.insert(r->items.end(), texts.begin() + static_cast<std::ptrdiff_t>(first), texts.end());
}

void ListDeleteItem(Hwnd list, int index) {
  QListWidget* l = List(list);
  WinRec* r = Rec(list);
  if (!l || index < 0 || index >= l->count()) return;
  Quiet quiet;
  // takeItem hands the row over to the caller, so it has to be deleted here.
  delete l->takeItem(index);
  r->items.erase(r->items.begin() + index);
}

void ListReset(Hwnd list) {
  QListWidget* l = List(list);
  if (!l) return;
  Quiet quiet;
  l->clear();
  Rec(list)->items.clear();
}

int ListCount(Hwnd list) {
  QListWidget* l = List(list);
  return l ? l->count() : 0;
}

std::string ListItemText(Hwnd list, int index) {
  WinRec* r = Rec(list);
  if (!r || index < 0 || index >= static_cast<int>(r->items.size())) return "";
  return r->items[index];
}

void ListSetItemText(Hwnd list, int index, const std::string& text) {
  WinRec* r = Rec(list);
  QListWidget* l = List(list);
  if (!l || index < 0 || index >= static_cast<int>(r->items.size())) return;
  r->items[index] = text;
  if (r->style & CsPlainList) l->item(index)->setText(ToQ(text));
  // Outside plain lists the Qt row does not change, so the view would not know that it has to
  // paint the new text.
  l->viewport()->update();
}

// A single-selection list answers with the selected row and not the current one, because Qt can
// have a current row that is not selected.
int ListGetCurSel(Hwnd list) {
  QListWidget* l = List(list);
  if (!l) return -1;
  if (l->selectionMode() == QAbstractItemView::SingleSelection) {
    QList<QListWidgetItem*> sel = l->selectedItems();
    return sel.isEmpty() ? -1 : l->row(sel.first());
  }
  int c = l->currentRow();
  return c;  // the caret row in an extended list, as the classic list gives it
}

void ListSetCurSel(Hwnd list, int index) {
  QListWidget* l = List(list);
  if (!l) return;
  Quiet quiet;
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    // clearSelection leaves the current row in place, so it is removed as well; otherwise an
    // extended list would still report it through ListGetCurSel.
    l->setCurrentRow(-1, QItemSelectionModel::Clear);
    return;
  }
  // In a single-selection list the row becomes current and selected. In an extended list only the
  // caret moves and the selected rows stay as they are; ListSetSelected changes those.
  if (l->selectionMode() == QAbstractItemView::SingleSelection)
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  else
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  l->scrollToItem(l->item(index));
}

bool ListIsSelected(Hwnd list, int index) {
  QListWidget* l = List(list);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

// A negative index applies the state to every row; an index past the end does nothing.
void ListSetSelected(Hwnd list, int index, bool selected) {
  QListWidget* l = List(list);
  if (!l) return;
  Quiet quiet;
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(selected);
    return;
  }
  if (index < l->count()) l->item(index)->setSelected(selected);
}

std::vector<int> ListSelectedItems(Hwnd list) {
  std::vector<int> out;
  QListWidget* l = List(list);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int ListGetTopIndex(Hwnd list) {
  QListWidget* l = List(list);
  if (!l || l->count() == 0) return 0;
  // The point lies just inside the viewport's top left corner, so it hits the first row in view
  // even if that row is partly scrolled off.
  QListWidgetItem* it = l->itemAt(1, 1);
  return it ? l->row(it) : 0;
}

void ListSetTopIndex(Hwnd list, int index) {
  QListWidget* l = List(list);
  if (!l || index < 0 || index >= l->count()) return;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

void ListSetRedraw(Hwnd list, bool redraw) {
  QListWidget* l = List(list);
  if (!l) return;
  l->setUpdatesEnabled(redraw);
  if (redraw) l->viewport()->update();
}

void ListSetItemHeight(Hwnd list, int pixels) {
  WinRec* r = Rec(list);
  QListWidget* l = List(list);
  if (!l || pixels <= 0) return;
  r->itemHeight = pixels;
  // The delegate's sizeHint reads itemHeight from the record, so the new height shows only after
  // the view has laid out its rows again.
  l->doItemsLayout();
}

int ListItemHeight(Hwnd list) {
  WinRec* r = Rec(list);
  return r ? r->itemHeight : 0;
}

int ListVisibleRows(Hwnd list) {
  QListWidget* l = List(list);
  WinRec* r = Rec(list);
  if (!l || r->itemHeight <= 0) return 0;
  // Counts whole rows only: a viewport 100 pixels high with rows of 17 gives 5.
  return l->viewport()->height() / r->itemHeight;
}

// Adding an item must not change what the combo shows, so the typed text is saved first and put
// back after.
int ComboAddItem(Hwnd combo, const std::string& text) {
  QComboBox* c = Combo(combo);
  if (!c) return -1;
  Quiet quiet;
  WinRec* r = Rec(combo);
  std::string keep = c->isEditable() ? FromQ(c->currentText()) : "";
  c->addItem(ToQ(text));
  r->items.push_back(text);
  if (c->isEditable()) c->setEditText(ToQ(keep));
  else if (c->count() == 1) c->setCurrentIndex(-1);  // a drop-down list starts with nothing chosen
  return c->count() - 1;
}

void ComboReset(Hwnd combo) {
  QComboBox* c = Combo(combo);
  if (!c) return;
  Quiet quiet;
  c->clear();
  Rec(combo)->items.clear();
}

int ComboCount(Hwnd combo) {
  QComboBox* c = Combo(combo);
  return c ? c->count() : 0;
}

std::string ComboItemText(Hwnd combo, int index) {
  WinRec* r = Rec(combo);
  if (!r || index < 0 || index >= static_cast<int>(r->items.size())) return "";
  return r->items[index];
}

int ComboGetCurSel(Hwnd combo) {
  QComboBox* c = Combo(combo);
  if (!c) return -1;
  // Qt keeps the current index while the user types over the chosen text. An editable combo whose
  // text no longer equals that item therefore counts as having nothing chosen.
  if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex())) return -1;
  return c->currentIndex();
}

void ComboSetCurSel(Hwnd combo, int index) {
  QComboBox* c = Combo(combo);
  if (!c) return;
  Quiet quiet;
  c->setCurrentIndex(index < c->count() ? index : -1);
}

void ComboSetDropHeight(Hwnd combo, int du) {
  QComboBox* c = Combo(combo);
  if (!c) return;
  // The height arrives in dialog units and Qt wants a number of rows: 60 units are 97 pixels, and
  // 97 / 14 gives 6 rows. At least one row is always asked for.
  int rows = std::max(1, DuToPixelsY(du) / 14);
  c->setMaxVisibleItems(rows);
}

void ProgressSetRange(Hwnd bar, int low, int high) {
  WinRec* r = Rec(bar);
  if (auto* p = r ? qobject_cast<QProgressBar*>(r->widget.data()) : nullptr) p->setRange(low, high);
}

// Qt ignores a value outside the bar's range, so ProgressSetRange has to come before positions
// that need the wider range.
void ProgressSetPos(Hwnd bar, int pos) {
  WinRec* r = Rec(bar);
  if (auto* p = r ? qobject_cast<QProgressBar*>(r->widget.data()) : nullptr) p->setValue(pos);
}

int ProgressGetPos(Hwnd bar) {
  WinRec* r = Rec(bar);
  auto* p = r ? qobject_cast<QProgressBar*>(r->widget.data()) : nullptr;
  return p ? p->value() : 0;
}

// The colours are kept in the record as well as applied, so ApplyColors can be run again later
// from the record alone.
void SetControlColors(Hwnd hwnd, Color text, Color background) {
  WinRec* r = Rec(hwnd);
  if (!r) return;
  r->textColor = text;
  r->backColor = background;
  ApplyColors(r);
}

void SetControlFont(Hwnd hwnd, FontHandle font) {
  if (QWidget* w = WidgetOf(hwnd)) w->setFont(QtFont(font));
}

// Works on single-line edits only. Qt cuts a text that is already longer than the new limit.
void SetEditLimit(Hwnd edit, int characters) {
  if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(edit))) e->setMaxLength(characters);
}

}  // namespace plat
