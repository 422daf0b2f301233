#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/qt/own_copy.h"

namespace wb::platform {
namespace {

// Character-format properties of our own: the exact values a pane keeps.
constexpr int kAutoColor = QTextFormat::UserProperty + 1;
constexpr int kColorValue = QTextFormat::UserProperty + 2;
constexpr int kProtected = QTextFormat::UserProperty + 3;
constexpr int kLink = QTextFormat::UserProperty + 4;
constexpr int kHeight = QTextFormat::UserProperty + 5;
constexpr int kOffset = QTextFormat::UserProperty + 6;

constexpr unsigned WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
                   WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_KEYDOWN = 0x0100;

// The editor's text with its paragraph separators as the pane's breaks.
std::u16string pane_from_q(const QString& s) {
  std::u16string out(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
  for (char16_t& c : out)
    if (c == 0x2029) c = u'\r';
  return out;
}

QColor to_qcolor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
COLORREF from_qcolor(const QColor& c) { return RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue())); }

// The format change that `f` asks for, as properties to merge.
QTextCharFormat delta_of(const CharFormat& f, double base_point_size) {
  QTextCharFormat d;
  if (f.mask & CFM_BOLD) d.setFontWeight((f.effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (f.mask & CFM_ITALIC) d.setFontItalic(f.effects & CFE_ITALIC);
  if (f.mask & CFM_UNDERLINE) d.setFontUnderline(f.effects & CFE_UNDERLINE);
  if (f.mask & CFM_STRIKEOUT) d.setFontStrikeOut(f.effects & CFE_STRIKEOUT);
  if (f.mask & CFM_PROTECTED) d.setProperty(kProtected, bool(f.effects & CFE_PROTECTED));
  if (f.mask & CFM_LINK) d.setProperty(kLink, bool(f.effects & CFE_LINK));
  if (f.mask & CFM_COLOR) {
    bool autocolor = f.effects & CFE_AUTOCOLOR;
    d.setProperty(kAutoColor, autocolor);
    d.setProperty(kColorValue, int(f.color & 0xFFFFFF));
    d.setForeground(autocolor ? QColor(0, 0, 0) : to_qcolor(f.color));
  }
  if (f.mask & CFM_SIZE) {
    d.setProperty(kHeight, int(f.height));
    d.setFontPointSize(f.height > 0 ? double(f.height) / 20.0 : base_point_size);
  }
  if (f.mask & CFM_OFFSET) {
    d.setProperty(kOffset, int(f.offset));
    d.setVerticalAlignment(f.offset > 0   ? QTextCharFormat::AlignSuperScript
                           : f.offset < 0 ? QTextCharFormat::AlignSubScript
                                          : QTextCharFormat::AlignNormal);
  }
  return d;
}

}  // namespace

// --- the widget -----------------------------------------------------------

namespace detail {

PaneEdit::PaneEdit(QtRichPane& pane, QWidget* parent) : QTextEdit(parent), pane_(pane) {
  setAcceptRichText(false);
  setAcceptDrops(true);
  // A right click goes to the dialog, whose procedure shows the popup.
  setContextMenuPolicy(Qt::NoContextMenu);
}

void PaneEdit::keyPressEvent(QKeyEvent* e) {
  pane_.sync_widget();
  unsigned vk = e->key() == Qt::Key_Escape ? 0x1B : unsigned(e->nativeVirtualKey());
  if (pane_.send_input(WM_KEYDOWN, vk)) return;
  // What the notice did to the pane reaches the editor before the key does.
  pane_.sync_widget();
  CHARRANGE sel = pane_.get_selection();
  if (e->matches(QKeySequence::Undo)) {
    pane_.undo();
  } else if (e->matches(QKeySequence::Redo) ||
             (e->key() == Qt::Key_Y && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)) {
    // Ctrl+Y, as the popup says, besides the desktop's own redo key.
    pane_.redo();
  } else if (e->matches(QKeySequence::Cut)) {
    copy();
    pane_.type_text(u"");
  } else if (e->matches(QKeySequence::Paste)) {
    paste();
  } else if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
    if (sel.cpMin == sel.cpMax) {
      const bool back = e->key() == Qt::Key_Backspace;
      const long length = pane_.text_length();
      long at = back ? sel.cpMin - 1 : sel.cpMin;
      if (at < 0 || at >= length) return;
      long end = at + 1;
      // A character outside the basic plane (two units) goes whole.
      auto unit = [&](long i) { return i >= 0 && i < length ? pane_.get_text_range(i, i + 1).front() : u'\0'; };
      auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
      auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
      if (back && low(unit(at)) && high(unit(at - 1))) --at;
      if (!back && high(unit(at)) && low(unit(at + 1))) ++end;
      pane_.set_selection({at, end});
    }
    pane_.type_text(u"");
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    pane_.type_text(u"\r");
  } else if (types_text(*e)) {
    pane_.type_text(pane_from_q(e->text()));
  } else if (e->matches(QKeySequence::DeleteEndOfLine) || e->matches(QKeySequence::DeleteCompleteLine)) {
    // The editor would cut the line behind the pane's back: no such key here.
  } else {
    QTextEdit::keyPressEvent(e);  // caret movement and selection keys
  }
}

// A key that puts text in, as the editor would take it: any character but
// a control character (a tab aside), also a format character, one of a
// private use area or one outside the basic plane; Ctrl and Ctrl+Shift
// keys are commands (Ctrl+Alt, AltGr on some keyboards, types).
bool PaneEdit::types_text(const QKeyEvent& e) {
  const QString t = e.text();
  if (t.isEmpty()) return false;
  const Qt::KeyboardModifiers m = e.modifiers() & ~Qt::KeypadModifier;
  if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  return t.at(0) == u'\t' || t.at(0).category() != QChar::Other_Control;
}

// Text an input method or a compose sequence commits goes in as typing,
// as does the removal of the selection that starting a composition makes;
// the editor only shows the text being composed (the document does not
// hold it).
void PaneEdit::inputMethodEvent(QInputMethodEvent* e) {
  pane_.sync_widget();
  if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
    if (e->replacementLength() > 0) {
      const long caret = pane_.get_selection().cpMin;
      const long from = std::clamp(caret + long(e->replacementStart()), 0L, pane_.text_length());
      pane_.set_selection({from, std::min(from + long(e->replacementLength()), pane_.text_length())});
    }
    pane_.type_text(pane_from_q(e->commitString()));
  } else if (!e->preeditString().isEmpty() && pane_.get_selection().cpMin != pane_.get_selection().cpMax) {
    pane_.type_text(u"");
  }
  pane_.sync_widget();
  QInputMethodEvent shown(e->preeditString(), e->attributes());
  QTextEdit::inputMethodEvent(&shown);
  e->accept();
}

void PaneEdit::mousePressEvent(QMouseEvent* e) {
  pane_.sync_widget();
  unsigned m = e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  if (pane_.send_input(m)) return;
  // What the notice did to the pane reaches the editor before the click
  // does: the click's caret is then the pane's, as the user put it.
  pane_.sync_widget();
  QTextEdit::mousePressEvent(e);
}

void PaneEdit::mouseReleaseEvent(QMouseEvent* e) {
  pane_.sync_widget();
  unsigned m = e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
  QTextEdit::mouseReleaseEvent(e);
  pane_.send_input(m);
}

void PaneEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  pane_.sync_widget();
  if (pane_.send_input(WM_LBUTTONDBLCLK)) return;
  pane_.sync_widget();
  QTextEdit::mouseDoubleClickEvent(e);
}

void PaneEdit::focusInEvent(QFocusEvent* e) {
  QTextEdit::focusInEvent(e);
  pane_.take_focus();
}

// Copy and Cut put the program's own copy on the clipboard. The editor's
// own data makes its formats only when asked (and lists none besides them
// until then): its formats are copied into plain data that carries the mark.
QMimeData* PaneEdit::createMimeDataFromSelection() const {
  const std::unique_ptr<QMimeData> made(QTextEdit::createMimeDataFromSelection());
  auto* data = new QMimeData;
  if (made)
    for (const QString& format : made->formats()) data->setData(format, made->data(format));
  mark_own_copy(*data);
  return data;
}

bool PaneEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || source->hasUrls();
}

void PaneEdit::insertFromMimeData(const QMimeData* source) {
  pane_.sync_widget();
  if (source->hasText()) pane_.type_text(pane_from_q(source->text()), false);
}

// Dropped files are read, never taken away: the drag source hears Copy.
// Dropped text goes in through the pane (one undo step); the source hears
// Copy too, so that no editor takes the text out behind its pane's back.
void PaneEdit::dragEnterEvent(QDragEnterEvent* e) {
  if (!e->mimeData()->hasUrls()) {
    QTextEdit::dragEnterEvent(e);  // the editor shows where the text would go
    if (!e->mimeData()->hasText() || pane_.read_only()) return e->ignore();
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void PaneEdit::dragMoveEvent(QDragMoveEvent* e) {
  if (!e->mimeData()->hasUrls()) {
    QTextEdit::dragMoveEvent(e);
    if (!e->mimeData()->hasText() || pane_.read_only()) return e->ignore();
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

// A drag of this editor's selection offers the text as a copy only: a
// move would have the editor take the selection out itself. A drop of it
// on this pane moves it (Ctrl held: copies), through the pane.
void PaneEdit::mouseMoveEvent(QMouseEvent* e) {
  const Qt::TextInteractionFlags flags = textInteractionFlags();
  const bool may_drag = (e->buttons() & Qt::LeftButton) && (flags & Qt::TextEditable);
  if (may_drag) setTextInteractionFlags(flags & ~Qt::TextEditable);
  QTextEdit::mouseMoveEvent(e);
  if (may_drag) setTextInteractionFlags(flags);
}

void PaneEdit::dropEvent(QDropEvent* e) {
  pane_.sync_widget();
  const QMimeData* data = e->mimeData();
  if (data->hasUrls()) {
    std::vector<std::u16string> files;
    for (const QUrl& u : data->urls())
      if (u.isLocalFile()) files.push_back(pane_from_q(u.toLocalFile()));
    if (!files.empty()) {
      // The drag source hears of success only when the owner took the files.
      if (pane_.drop_files(std::move(files))) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
      } else {
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
      }
      return;
    }
  }
  QDragLeaveEvent leave;
  QTextEdit::dragLeaveEvent(&leave);  // the editor's drop mark goes
  if (!data->hasText() || pane_.read_only()) {
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    return;
  }
  long at = cursorForPosition(e->position().toPoint()).position();
  const CHARRANGE sel = pane_.get_selection();
  const bool own = e->source() == this || e->source() == viewport();
  const bool move = own && !(e->modifiers() & Qt::ControlModifier) && sel.cpMin != sel.cpMax;
  e->setDropAction(Qt::CopyAction);
  e->accept();
  if (move && at >= sel.cpMin && at <= sel.cpMax) return;  // dropped onto itself
  pane_.begin_undo_group();
  if (move) {
    // The owner hears of the move once, when the text is in its new place.
    const std::uint32_t mask = pane_.set_event_mask(pane_.event_mask() & ~std::uint32_t(ENM_CHANGE));
    pane_.type_text(u"", false);
    pane_.set_event_mask(mask);
    if (at > sel.cpMax) at -= sel.cpMax - sel.cpMin;
  }
  pane_.set_selection({at, at});
  pane_.type_text(pane_from_q(data->text()), false);
  pane_.end_undo_group();
}

}  // namespace detail

// --- the pane -------------------------------------------------------------

QtRichPane::QtRichPane(QWidget* parent) : edit_(new detail::PaneEdit(*this, parent)) {
  edit_->document()->setUndoRedoEnabled(false);
  double pt = edit_->font().pointSizeF();
  if (pt > 0) base_point_size_ = pt;
  QObject::connect(edit_, &QTextEdit::cursorPositionChanged, [this] { user_selection_changed(); });
  QObject::connect(edit_, &QTextEdit::selectionChanged, [this] { user_selection_changed(); });
}

QtRichPane::~QtRichPane() {
  drop_focus();
  if (edit_) {
    QObject::disconnect(edit_, nullptr, nullptr, nullptr);
    delete edit_.data();
  }
}

QTextCharFormat QtRichPane::to_qt(const Fmt& f) const {
  CharFormat all = f.to_char_format();
  all.color = f.color;  // kept also while the colour is automatic
  return delta_of(all, base_point_size_);
}

QtRichPane::Fmt QtRichPane::from_qt(const QTextCharFormat& q) {
  Fmt f;
  f.effects = 0;
  if (q.fontWeight() > QFont::Medium) f.effects |= CFE_BOLD;
  if (q.fontItalic()) f.effects |= CFE_ITALIC;
  if (q.fontUnderline()) f.effects |= CFE_UNDERLINE;
  if (q.fontStrikeOut()) f.effects |= CFE_STRIKEOUT;
  if (q.boolProperty(kProtected)) f.effects |= CFE_PROTECTED;
  if (q.boolProperty(kLink)) f.effects |= CFE_LINK;
  bool autocolor = q.hasProperty(kAutoColor) ? q.boolProperty(kAutoColor) : !q.hasProperty(QTextFormat::ForegroundBrush);
  if (autocolor) {
    f.effects |= CFE_AUTOCOLOR;
    f.color = COLORREF(q.intProperty(kColorValue));
  } else {
    f.color = from_qcolor(q.foreground().color());
  }
  f.height = q.intProperty(kHeight);
  f.offset = q.intProperty(kOffset);
  return f;
}

QtRichPane::Fmt QtRichPane::stored_fmt(long pos) const {
  const long doc = document_length();
  if (pos >= doc) return tail_.fmt_at(pos - doc);
  QTextBlock b = edit_->document()->findBlock(int(pos));
  if (!b.isValid()) return default_fmt();
  // A block's closing break carries the format of the block it opens.
  if (pos == b.position() + b.length() - 1) return b.next().isValid() ? from_qt(b.next().charFormat()) : default_fmt();
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    QTextFragment fr = it.fragment();
    if (pos >= fr.position() && pos < fr.position() + fr.length()) return from_qt(fr.charFormat());
  }
  return default_fmt();
}

std::vector<QtRichPane::Run> QtRichPane::stored_runs(long min, long max) const {
  std::vector<Run> runs;
  auto add = [&](std::u16string text, const Fmt& f) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().fmt == f)
      runs.back().text += text;
    else
      runs.push_back({std::move(text), f});
  };
  if (min >= max) return runs;
  const long doc_len = document_length();
  const long doc_max = std::min(max, doc_len);
  QTextDocument* doc = edit_->document();
  for (QTextBlock b = doc->findBlock(int(min)); min < doc_max && b.isValid() && b.position() < doc_max;
       b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      QTextFragment fr = it.fragment();
      long a = std::max<long>(min, fr.position()), z = std::min<long>(doc_max, fr.position() + fr.length());
      if (a < z) add(pane_from_q(fr.text().mid(int(a - fr.position()), int(z - a))), from_qt(fr.charFormat()));
    }
    long brk = b.position() + b.length() - 1;
    if (b.next().isValid() && brk >= min && brk < doc_max) add(u"\r", from_qt(b.next().charFormat()));
  }
  if (max > doc_len)
    for (TextRun& r : tail_.runs(std::max(min, doc_len) - doc_len, max - doc_len)) add(std::move(r.text), r.fmt);
  return runs;
}

long QtRichPane::document_length() const { return long(edit_->document()->characterCount()) - 1; }

long QtRichPane::text_length() const { return document_length() + tail_.size(); }

std::u16string QtRichPane::stored_text(long min, long max) const {
  const long doc = document_length();
  std::u16string out;
  if (min < doc) {
    const long to = std::min(max, doc);
    if (min == 0 && to == doc) {
      out = pane_from_q(edit_->document()->toRawText());
    } else {
      QTextCursor c(edit_->document());
      c.setPosition(int(min));
      c.setPosition(int(to), QTextCursor::KeepAnchor);
      out = pane_from_q(c.selectedText());
    }
  }
  if (max > doc) out += tail_.text(std::max(min, doc) - doc, max - doc);
  return out;
}

namespace {
// The document cannot hold its own paragraph separator as a character.
void separators_as_breaks(std::u16string& t) {
  for (char16_t& c : t)
    if (c == 0x2029) c = u'\r';
}
}  // namespace

void QtRichPane::prepare(std::u16string& text) const {
  PaneCore::prepare(text);
  separators_as_breaks(text);
}

namespace {

// Inserts the text at the cursor in one format, a block for every break.
void insert_run(QTextCursor& c, std::u16string_view text, const QTextCharFormat& q) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t brk = text.find(u'\r', start);
    size_t end = brk == std::u16string_view::npos ? text.size() : brk;
    if (end > start) c.insertText(to_q(text.substr(start, end - start)), q);
    if (brk == std::u16string_view::npos) break;
    c.insertBlock(QTextBlockFormat(), q);
    start = brk + 1;
  }
}

}  // namespace

void QtRichPane::store(long pos, long len, const std::vector<Run>& runs) {
  const long doc = document_length();
  if (pos >= doc) {  // at the end: waits with what is appended
    tail_.replace(pos - doc, len, runs);
    if (!tail_.empty()) schedule_flush();
    return;
  }
  if (pos + len >= doc + tail_.size())
    tail_.clear();  // the edit takes all the waiting text away
  else
    insert_tail();
  long added = 0;
  for (const Run& r : runs) added += long(r.text.size());
  batch_change(pos, std::min(pos + len, document_length()), added);
  ++busy_;
  QTextCursor c(edit_->document());
  c.beginEditBlock();
  c.setPosition(int(pos));
  if (len > 0) {
    c.setPosition(int(std::min(pos + len, document_length())), QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  for (const Run& r : runs) insert_run(c, r.text, to_qt(r.fmt));
  c.endEditBlock();
  --busy_;
}

void QtRichPane::insert_tail() {
  if (tail_.empty()) return;
  batch_change(document_length(), document_length(), tail_.size());
  ++busy_;
  QTextDocument* doc = edit_->document();
  QTextCursor c(doc);
  c.beginEditBlock();
  c.movePosition(QTextCursor::End);
  std::optional<Fmt> last;
  QTextCharFormat q;
  tail_.for_each_run([&](std::u16string_view text, const Fmt& f) {
    if (!last || !(*last == f)) {
      q = to_qt(f);
      last = f;
    }
    insert_run(c, text, q);
  });
  tail_.clear();
  c.endEditBlock();
  --busy_;
}

void QtRichPane::schedule_flush() {
  if (flush_pending_) return;
  flush_pending_ = true;
  // Queued on the widget: dropped if the widget goes first.
  QMetaObject::invokeMethod(edit_, [this] {
    flush_pending_ = false;
    insert_tail();
  }, Qt::QueuedConnection);
}

bool QtRichPane::restyle(long from, long to, const CharFormat& f) {
  const long doc_len = document_length();
  bool tail_changed = false;
  if (to > doc_len) {
    tail_changed = tail_.restyle(std::max(from, doc_len) - doc_len, to - doc_len, f);
    if (from >= doc_len) return tail_changed;
    to = doc_len;
  }
  return restyle_document(from, to, f) || tail_changed;
}

bool QtRichPane::restyle_document(long from, long to, const CharFormat& f) {
  QTextDocument* doc = edit_->document();
  auto differs = [&](const QTextCharFormat& q) {
    Fmt x = from_qt(q);
    return !(x.apply(f) == x);
  };
  bool any = false;
  for (QTextBlock b = doc->findBlock(int(from)); !any && b.isValid() && b.position() < to; b = b.next()) {
    for (auto it = b.begin(); !any && !it.atEnd(); ++it) {
      QTextFragment fr = it.fragment();
      any = fr.position() < to && fr.position() + fr.length() > from && differs(fr.charFormat());
    }
    long brk = b.position() + b.length() - 1;
    if (!any && b.next().isValid() && brk >= from && brk < to) any = differs(b.next().charFormat());
  }
  if (!any) return false;
  batch_change(from, to, to - from);
  ++busy_;
  QTextCursor c(doc);
  c.beginEditBlock();
  c.setPosition(int(from));
  c.setPosition(int(to), QTextCursor::KeepAnchor);
  c.mergeCharFormat(delta_of(f, base_point_size_));
  c.endEditBlock();
  --busy_;
  return true;
}

// The document's own edit block, open for the whole batch: the edit blocks
// of the changes inside it nest, and the document lays out what changed
// once, when it closes.
void QtRichPane::batch_started() {
  ++busy_;
  batch_from_ = batch_to_ = -1;
  batch_blocks_ = 0;
  if (!edit_) return;
  batch_ = QTextCursor(edit_->document());
  batch_.beginEditBlock();
}

void QtRichPane::batch_ended() {
  if (!batch_.isNull()) batch_.endEditBlock();
  batch_ = QTextCursor();
  --busy_;
}

namespace {
// Changes further apart than the gap are laid out each on its own (the
// text between them is not), at most kBatchBlocks times in one batch: a
// batch of changes all over the text still lays out once. Each layout
// also walks every paragraph of the document, which costs about as much
// as laying out two positions a paragraph: the gap grows with the
// paragraphs, from kBatchGapMin on.
constexpr long kBatchGapMin = 256;
constexpr long kBatchGapPerParagraph = 2;
constexpr int kBatchBlocks = 16;
}  // namespace

void QtRichPane::batch_change(long from, long to, long length) {
  if (batch_.isNull()) return;
  if (batch_from_ >= 0) {
    const long gap = from > batch_to_ ? from - batch_to_ : batch_from_ > to ? batch_from_ - to : 0;
    const long most = std::max(kBatchGapMin, kBatchGapPerParagraph * long(edit_->document()->blockCount()));
    if (gap > most && batch_blocks_ < kBatchBlocks) {
      ++batch_blocks_;
      batch_.endEditBlock();
      batch_.beginEditBlock();
      batch_from_ = batch_to_ = -1;
    }
  }
  if (batch_from_ < 0) {
    batch_from_ = from;
    batch_to_ = from + length;
    return;
  }
  // What the open block holds after the change: positions past it move.
  const long shift = length - (to - from);
  if (batch_from_ >= to) batch_from_ += shift;
  if (batch_to_ >= to) batch_to_ += shift;
  batch_from_ = std::min(batch_from_, from);
  batch_to_ = std::max(batch_to_, from + length);
}

void QtRichPane::schedule_sync() {
  if (sync_pending_) return;
  sync_pending_ = true;
  // Queued on the widget: dropped if the widget goes first.
  QMetaObject::invokeMethod(edit_, [this] {
    show_selection_look();
    sync_widget();
  }, Qt::QueuedConnection);
}

void QtRichPane::sync_widget() {
  insert_tail();
  if (!sync_pending_) return;
  sync_pending_ = false;
  ++busy_;
  CHARRANGE sel = get_selection();
  QTextCursor c = edit_->textCursor();
  c.setPosition(int(sel.cpMin));
  c.setPosition(int(sel.cpMax), QTextCursor::KeepAnchor);
  edit_->setTextCursor(c);
  --busy_;
  if (pending_scroll_) {
    unsigned code = *std::exchange(pending_scroll_, std::nullopt);
    QScrollBar* s = edit_->verticalScrollBar();
    switch (code) {
      case SB_TOP:
        s->setValue(s->minimum());
        break;
      case SB_BOTTOM:
        s->setValue(s->maximum());
        break;
      case SB_LINEUP:
        s->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
      case SB_LINEDOWN:
        s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
      case SB_PAGEUP:
        s->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
      case SB_PAGEDOWN:
        s->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
      default:
        break;
    }
  }
}

void QtRichPane::user_selection_changed() {
  if (busy_ || sync_pending_) return;
  QTextCursor c = edit_->textCursor();
  adopt_selection({c.selectionStart(), c.selectionEnd()});
}

// A run hides the selection while it works and shows it again: the
// editor's palette follows on the next turn of the event loop, and only
// when the look differs from what it shows (a palette change repaints the
// whole editor).
void QtRichPane::selection_look_changed() {
  // Only the look follows: the caret is the user's meanwhile.
  if (look_pending_) return;
  look_pending_ = true;
  QMetaObject::invokeMethod(edit_, [this] {
    look_pending_ = false;
    show_selection_look();
  }, Qt::QueuedConnection);
}

void QtRichPane::show_selection_look() {
  const bool hidden = selection_hidden();
  if (hidden == shown_hidden_) return;
  shown_hidden_ = hidden;
  QPalette p = edit_->palette();
  QPalette def = edit_->style() ? edit_->style()->standardPalette() : QPalette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setBrush(group, QPalette::Highlight, hidden ? QBrush(Qt::transparent) : def.brush(group, QPalette::Highlight));
    p.setBrush(group, QPalette::HighlightedText,
               hidden ? QBrush(Qt::NoBrush) : def.brush(group, QPalette::HighlightedText));
  }
  edit_->setPalette(p);
}

// Display lines, as RichEdit counts them: a paragraph the editor wraps
// holds several. The document is laid out whole first (the editor may lay
// out a long text in steps).
namespace {

const QAbstractTextDocumentLayout* laid_out(const QTextEdit& edit) {
  const QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
  (void)layout->documentSize();
  return layout;
}

int lines_of(const QTextBlock& b) {
  const QTextLayout* l = b.layout();
  return l && l->lineCount() > 0 ? l->lineCount() : 1;
}

// The display line of block b that holds text position `rel` of the block.
int line_in_block(const QTextBlock& b, int rel) {
  const QTextLayout* l = b.layout();
  int line = 0;
  if (l)
    for (int i = 1; i < l->lineCount(); ++i)
      if (l->lineAt(i).textStart() <= rel) line = i;
  return line;
}

// The block holding display line `line` and the line's index in it; an
// invalid block when there is no such line.
QTextBlock block_of_line(const QTextDocument& doc, long line, int& in_block) {
  for (QTextBlock b = doc.begin(); b.isValid() && line >= 0; b = b.next()) {
    const int n = lines_of(b);
    if (line < n) {
      in_block = int(line);
      return b;
    }
    line -= n;
  }
  return {};
}

// The top of display line `in_block` of b, in document coordinates.
qreal line_top(const QAbstractTextDocumentLayout& layout, const QTextBlock& b, int in_block) {
  const qreal top = layout.blockBoundingRect(b).top();
  const QTextLayout* l = b.layout();
  return l && in_block < l->lineCount() ? top + l->lineAt(in_block).y() : top;
}

}  // namespace

long QtRichPane::line_count() const {
  flush_tail();
  laid_out(*edit_);
  long lines = 0;
  for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) lines += lines_of(b);
  return lines;
}

long QtRichPane::line_from_char(long pos) const {
  flush_tail();
  if (pos < 0) pos = get_selection().cpMin;
  pos = std::min(pos, text_length());
  laid_out(*edit_);
  const QTextBlock at = edit_->document()->findBlock(int(pos));
  long line = 0;
  for (QTextBlock b = edit_->document()->begin(); b.isValid() && b != at; b = b.next()) line += lines_of(b);
  return line + line_in_block(at, int(pos) - at.position());
}

long QtRichPane::line_index(long line) const {
  flush_tail();
  if (line < 0) line = line_from_char(-1);
  laid_out(*edit_);
  int in_block = 0;
  const QTextBlock b = block_of_line(*edit_->document(), line, in_block);
  if (!b.isValid()) return -1;
  const QTextLayout* l = b.layout();
  return b.position() + (l && in_block < l->lineCount() ? l->lineAt(in_block).textStart() : 0);
}

std::u16string QtRichPane::get_line(long line) const {
  flush_tail();
  if (line < 0) line = line_from_char(-1);
  laid_out(*edit_);
  int in_block = 0;
  const QTextBlock b = block_of_line(*edit_->document(), line, in_block);
  if (!b.isValid()) return {};
  const QTextLayout* l = b.layout();
  if (!l || in_block >= l->lineCount()) return pane_from_q(b.text());
  const QTextLine shown = l->lineAt(in_block);
  return pane_from_q(b.text().mid(shown.textStart(), shown.textLength()));
}

// The topmost line with any of it in view.
long QtRichPane::first_visible_line() const {
  const_cast<QtRichPane*>(this)->sync_widget();
  const QAbstractTextDocumentLayout* layout = laid_out(*edit_);
  const qreal top = edit_->verticalScrollBar()->value();
  // The blocks' boxes go down the document: the first block reaching below
  // the top is found by halves, the lines above it counted.
  const QTextDocument& doc = *edit_->document();
  int lo = 0, hi = doc.blockCount();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (layout->blockBoundingRect(doc.findBlockByNumber(mid)).bottom() > top + 0.5) hi = mid;
    else lo = mid + 1;
  }
  long line = 0;
  QTextBlock b = doc.begin();
  for (int i = 0; i < lo && b.isValid(); ++i, b = b.next()) line += lines_of(b);
  for (; b.isValid(); b = b.next()) {
    const QRectF box = layout->blockBoundingRect(b);
    const QTextLayout* l = b.layout();
    if (l && box.bottom() > top + 0.5) {
      for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine shown = l->lineAt(i);
        if (box.top() + shown.y() + shown.height() > top + 0.5) return line + i;
      }
      return line + lines_of(b) - 1;
    }
    line += lines_of(b);
  }
  return std::max(0L, line - 1);
}

// What the window shows now (a pending caret move is not applied first:
// the user pointed at what is on the screen).
long QtRichPane::char_from_point(int x, int y) const {
  flush_tail();
  if (!edit_ || !edit_->viewport()->rect().contains(x, y)) return -1;
  QTextDocument* doc = edit_->document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const QPointF at(x + edit_->horizontalScrollBar()->value(), y + edit_->verticalScrollBar()->value());
  const int near = layout->hitTest(at, Qt::FuzzyHit);
  if (near < 0) return -1;
  const QTextBlock block = doc->findBlock(near);
  const QTextLayout* lines = block.layout();
  if (!block.isValid() || !lines) return -1;
  const QPointF local = at - layout->blockBoundingRect(block).topLeft();
  for (int i = 0; i < lines->lineCount(); ++i) {
    const QTextLine line = lines->lineAt(i);
    if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
    if (local.x() < line.x() || local.x() >= line.x() + line.naturalTextWidth()) return -1;
    const int c = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
    if (c < line.textStart() || c >= line.textStart() + line.textLength()) return -1;
    return long(block.position() + c);
  }
  return -1;
}

void QtRichPane::v_scroll(unsigned sb_code) {
  pending_scroll_ = sb_code;
  schedule_sync();
}

// Puts the line `lines` below (above) the first visible one at the top,
// as far as the scroll bar goes.
void QtRichPane::line_scroll(long lines) {
  sync_widget();
  if (lines == 0) return;
  const long target = std::clamp(first_visible_line() + lines, 0L, std::max(0L, line_count() - 1));
  int in_block = 0;
  const QTextBlock b = block_of_line(*edit_->document(), target, in_block);
  QScrollBar* s = edit_->verticalScrollBar();
  if (target == 0 || !b.isValid()) {
    s->setValue(s->minimum());
    return;
  }
  s->setValue(int(std::ceil(line_top(*laid_out(*edit_), b, in_block))));
}

void QtRichPane::scroll_caret() {
  sync_widget();
  edit_->ensureCursorVisible();
}

void QtRichPane::set_redraw(bool on) {
  redraw_ = on;
  edit_->setUpdatesEnabled(on);
  if (on) edit_->viewport()->update();
}

void QtRichPane::invalidate() { edit_->viewport()->update(); }

void QtRichPane::set_background_color(COLORREF c) {
  QPalette p = edit_->palette();
  p.setColor(QPalette::Base, to_qcolor(c));
  edit_->setPalette(p);
}

void QtRichPane::set_target_device(long line_width) {
  edit_->setLineWrapMode(line_width == 0 ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void QtRichPane::options_changed() {
  if (edit_) edit_->setReadOnly(read_only());
}

void QtRichPane::set_focus() {
  take_focus();
  edit_->setFocus();
}

}  // namespace wb::platform
