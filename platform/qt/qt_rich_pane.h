// The rich-text pane on a Qt text editor.
//
// The QTextDocument holds the text and every character's format; position i
// of the pane is document position i (a paragraph break is one position,
// read back as '\r'). Text is read with the raw-text accessors, so U+00A0
// stays itself. Colours, effects, height and offset are stored as explicit
// character-format properties on every character and read back exactly.
//
// Undo is the pane's own: a stack of replaced texts with their formats,
// bounded by the undo limit, as the in-memory pane keeps it. The document's
// own undo stack is off. The user's keys, pastes and mouse clicks go through
// the same paths as the calls (EN_MSGFILTER first, then an undoable edit).
#pragma once

#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rich_pane.h"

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
  void focusInEvent(QFocusEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QtRichPane& pane_;
};
}  // namespace detail

class QtRichPane : public RichPane {
 public:
  explicit QtRichPane(QWidget* parent = nullptr);
  ~QtRichPane() override;
  QtRichPane(const QtRichPane&) = delete;
  QtRichPane& operator=(const QtRichPane&) = delete;

  QTextEdit* widget() const { return edit_.data(); }

  long text_length() const override;
  std::u16string get_text(unsigned gt_flags = GT_DEFAULT) const override;
  std::u16string get_text_range(long min, long max) const override;
  void set_text(std::u16string_view text, unsigned st_flags = ST_DEFAULT) override;
  void replace_selection(std::u16string_view text, bool can_undo) override;

  CHARRANGE get_selection() const override;
  void set_selection(CHARRANGE r) override;
  void hide_selection(bool hide) override;
  bool selection_hidden() const override { return sel_hidden_; }

  bool set_char_format(unsigned scf, const CharFormat& f) override;
  CharFormat get_char_format(unsigned scf) const override;
  CharFormat char_format_at(long pos) const override;
  std::vector<FormatRun> format_runs(long min, long max) const override;

  std::uint32_t event_mask() const override { return event_mask_; }
  std::uint32_t set_event_mask(std::uint32_t mask) override;

  bool can_undo() const override { return !undo_.empty(); }
  bool can_redo() const override { return !redo_.empty(); }
  bool undo() override;
  bool redo() override;
  void empty_undo_buffer() override;
  void set_undo_limit(int limit) override;
  int undo_limit() const { return undo_limit_; }

  long line_count() const override;
  long line_from_char(long pos) const override;
  long line_index(long line) const override;
  std::u16string get_line(long line) const override;
  long first_visible_line() const override;
  void v_scroll(unsigned sb_code) override;
  void line_scroll(long lines) override;
  void scroll_caret() override;

  long find_text(CHARRANGE range, std::u16string_view what, unsigned fr_flags,
                 CHARRANGE* found = nullptr) const override;

  void set_redraw(bool on) override;
  bool redraw() const override { return redraw_; }
  void invalidate() override;
  void set_read_only(bool ro) override;
  bool read_only() const override { return (options_ & ECO_READONLY) != 0; }
  void set_background_color(COLORREF c) override;
  void set_text_limit(long limit) override { text_limit_ = limit > 0 ? limit : 0x7FFFFFFF; }
  long text_limit() const override { return text_limit_; }
  void set_target_device(long line_width) override;
  std::uint32_t set_options(unsigned op, std::uint32_t options) override;
  void set_focus() override;
  bool has_focus() const override { return focused_pane() == this; }

  // --- the user at the keyboard and mouse ---
  // Typing replaces the selection, undoably; refused while read-only or past
  // the text limit (false then).
  bool type_text(std::u16string_view text);
  // EN_MSGFILTER for a mouse or key message; true when the owner swallowed it.
  bool send_input(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  void drop_files(std::vector<std::u16string> files);

 private:
  friend class detail::PaneEdit;
  using Fmt = PaneCharFmt;
  struct Run {  // a stretch of text in one format
    std::u16string text;
    Fmt fmt;
  };
  struct Edit {  // one undo step: [pos, pos + inserted length) replaced removed
    long pos = 0;
    std::vector<Run> removed, inserted;
    CHARRANGE sel_before;
  };

  QTextCharFormat to_qt(const Fmt& f) const;
  static Fmt from_qt(const QTextCharFormat& q);
  Fmt fmt_at(long pos) const;
  std::vector<Run> runs_of(long min, long max) const;
  static long runs_length(const std::vector<Run>& runs);
  CHARRANGE normalise(CHARRANGE r) const;
  Fmt insertion_fmt() const;
  void splice(long pos, long len, const std::vector<Run>& runs);
  void record(Edit e, bool can_undo);
  void after_text_change(CHARRANGE old_sel);
  void move_selection(CHARRANGE r);
  bool changes_any(long from, long to, const CharFormat& f) const;
  // The widget's caret and scroll follow the pane lazily: once per turn of
  // the event loop, or at once before the user's input is handled.
  void schedule_sync();
  void sync_widget();
  void user_selection_changed();
  void apply_selection_look();

  QPointer<detail::PaneEdit> edit_;  // owned by the pane (a parent window may delete it first)
  int busy_ = 0;  // >0 while the pane itself edits the document
  bool sync_pending_ = false;
  std::optional<unsigned> pending_scroll_;  // an SB_ code not applied yet
  CHARRANGE sel_;                     // the selection as last notified
  Fmt default_fmt_;
  std::optional<Fmt> pending_fmt_;
  bool sel_hidden_ = false;
  std::uint32_t event_mask_ = 0;
  std::vector<Edit> undo_, redo_;
  int undo_limit_ = 100;
  bool redraw_ = true;
  std::uint32_t options_ = 0;
  long text_limit_ = 32767;
  double base_point_size_ = 10;
};

}  // namespace wb::platform
