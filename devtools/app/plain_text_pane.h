// The text pane of wbdev's headless runs: it keeps the text and no
// formats (every position has the default one), so a big text costs two
// bytes a position here, where a pane that keeps a format per position
// costs twenty-six. Lines are paragraphs; nothing scrolls or is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::wbdev {

class PlainTextPane : public platform::PaneCore {
 public:
  PlainTextPane() = default;
  ~PlainTextPane() override { drop_focus(); }

  long text_length() const override { return long(text_.size()); }
  long line_count() const override;
  long line_from_char(long pos) const override;
  long line_index(long line) const override;
  std::u16string get_line(long line) const override;
  long first_visible_line() const override { return 0; }
  void v_scroll(unsigned) override {}
  void line_scroll(long) override {}
  void scroll_caret() override {}
  void set_redraw(bool on) override { redraw_ = on; }
  bool redraw() const override { return redraw_; }
  void invalidate() override {}
  void set_background_color(platform::COLORREF) override {}
  void set_target_device(long) override {}
  void set_focus() override { take_focus(); }
  bool has_focus() const override { return platform::focused_pane() == this; }
  long char_from_point(int, int) const override { return -1; }

 protected:
  std::u16string stored_text(long min, long max) const override;
  Fmt stored_fmt(long) const override { return default_fmt(); }
  std::vector<Run> stored_runs(long min, long max) const override;
  void store(long pos, long len, const std::vector<Run>& runs) override;
  bool restyle(long, long, const platform::CharFormat&) override { return false; }

 private:
  std::u16string text_;
  bool redraw_ = true;
};

}  // namespace wb::wbdev
