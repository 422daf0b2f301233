// The rich-text pane on a Qt text editor.
//
// The QTextDocument holds the text and every character's format; position i
// of the pane is document position i (a paragraph break is one position,
// read back as '\r'). Text is read with the raw-text accessors, so U+00A0
// stays itself. Colours, effects, height and offset are stored as explicit
// character-format properties on every character and read back exactly.
//
// Selection, undo, notifications and the user's input are the shared pane
// core's (PaneCore): this form only stores the text and formats in the
// document. What is appended at the end waits in the pane (a RunText) and
// goes into the document in one edit block on the next turn of the event
// loop, or at once when anything asks the document (lines, scrolling, the
// widget, an edit before the end); reads of the text and formats take it
// from where it is. The document's own undo stack is off. The user's keys, pastes and mouse clicks go through
// the same paths as the calls (EN_MSGFILTER first, then an undoable edit).
#pragma once

#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rich_pane.h"
#include "platform/run_text.h"

namespace wb::platform {

class QtRichPane;

namespace detail {
// The editor widget: hands the user's input to its pane.
class PaneEdit : public QTextEdit {
 public:
  PaneEdit(QtRichPane& pane, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  static bool types_text(const QKeyEvent& e);
  QtRichPane& pane_;
};
}  // namespace detail

class QtRichPane : public PaneCore {
 public:
  explicit QtRichPane(QWidget* parent = nullptr);
  ~QtRichPane() override;
  QtRichPane(const QtRichPane&) = delete;
  QtRichPane& operator=(const QtRichPane&) = delete;

  // The editor, its document holding the whole text.
  QTextEdit* widget() const {
    flush_tail();
    return edit_.data();
  }
  // Whether w is this pane's editor (asks nothing of the document).
  bool is_editor(const QWidget* w) const { return w && edit_.data() == w; }

  long text_length() const override;

  long line_count() const override;
  long line_from_char(long pos) const override;
  long line_index(long line) const override;
  std::u16string get_line(long line) const override;
  long first_visible_line() const override;
  void v_scroll(unsigned sb_code) override;
  void line_scroll(long lines) override;
  void scroll_caret() override;
  // The editor's own layout: the character whose box holds the point.
  long char_from_point(int x, int y) const override;

  void set_redraw(bool on) override;
  bool redraw() const override { return redraw_; }
  void invalidate() override;
  void set_background_color(COLORREF c) override;
  void set_target_device(long line_width) override;
  void set_focus() override;
  bool has_focus() const override { return focused_pane() == this; }

 protected:
  std::u16string stored_text(long min, long max) const override;
  Fmt stored_fmt(long pos) const override;
  std::vector<Run> stored_runs(long min, long max) const override;
  void store(long pos, long len, const std::vector<Run>& runs) override;
  bool restyle(long from, long to, const CharFormat& f) override;
  void prepare(std::u16string& text) const override;
  void selection_moved() override { schedule_sync(); }
  void selection_look_changed() override;
  void options_changed() override;
  void batch_started() override;
  void batch_ended() override;

 private:
  friend class detail::PaneEdit;

  QTextCharFormat to_qt(const Fmt& f) const;
  static Fmt from_qt(const QTextCharFormat& q);
  // The widget's caret and scroll follow the pane lazily: once per turn of
  // the event loop, or at once before the user's input is handled.
  void schedule_sync();
  void sync_widget();
  void user_selection_changed();
  // The editor's palette shows the selection hidden or not, as the pane says.
  void show_selection_look();
  // Positions the document holds (the waiting text follows them).
  long document_length() const;
  // The waiting text goes into the document; on the next turn of the event
  // loop at the latest.
  void flush_tail() const { const_cast<QtRichPane*>(this)->insert_tail(); }
  void insert_tail();
  void schedule_flush();
  bool restyle_document(long from, long to, const CharFormat& f);
  // Inside a batch, before the document's [from, to) becomes `length`
  // positions: a change far from those the open edit block holds closes it
  // (the document lays out the stretch it changed) and opens another, so
  // that the text between two far changes is not laid out again.
  void batch_change(long from, long to, long length);

  QPointer<detail::PaneEdit> edit_;  // owned by the pane (a parent window may delete it first)
  int busy_ = 0;  // >0 while the pane itself edits the document
  bool sync_pending_ = false;
  bool look_pending_ = false;  // the selection's look waits for the next turn
  bool shown_hidden_ = false;  // the selection as the palette shows it
  std::optional<unsigned> pending_scroll_;  // an SB_ code not applied yet
  bool redraw_ = true;
  double base_point_size_ = 10;
  RunText tail_;  // appended, not in the document yet
  bool flush_pending_ = false;
  QTextCursor batch_;  // holds the document's edit block open during a batch
  long batch_from_ = -1, batch_to_ = -1;  // what the open block changed (document positions)
  int batch_blocks_ = 0;  // blocks closed early in this batch
};

}  // namespace wb::platform
