// A copy of a pane in memory for work that rewrites much of it (an
// analysis run colours every word and writes a whole report): the work is
// done on the copy, and only what came out different goes back into the
// pane, paragraph by paragraph. A pane on a slow form (the Qt document)
// then pays for the stretch that changed, not for the whole text.
//
// The copy stays level with the pane between two uses: catch_up reads back
// only the stretch the pane's own changes touched since the last
// write_back (PaneCore::touched), the whole pane the first time or for
// another pane. What the copy held at catch_up is kept beside it (its
// text and a format for each position), so write_back finds what the work
// changed by comparing the two, without reading the pane: a run that
// colours every word again and changes the colour of a few costs one pass
// over the formats, and the pane is given formats only where they changed.
//
// write_back leaves the pane with exactly the copy's text and formats:
// - paragraphs whose text and formats are the same are not touched;
// - where only formats differ, only those characters are restyled, so the
//   pane's undo history stays (colouring is no edit);
// - where the text differs, that stretch is replaced outside the undo
//   history (which the pane then drops, as for any edit that cannot be
//   undone) and given the copy's formats.
// Notifications are held back (event mask 0) while it writes; the
// selection is the copy's afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::platform {

class PaneMirror {
 public:
  // What write_back found.
  struct Written {
    bool moved = false;    // the pane changed since catch_up: nothing written
    long restyled = 0;     // characters given new formats
    long replaced = 0;     // characters of the pane's text replaced
    long paragraphs = 0;   // paragraphs that differed
  };

  // The copy, level with the pane: text, formats, the default format, the
  // selection, the text limit and the options.
  MemoryRichPane& catch_up(PaneCore& pane);
  // The copy's differences into the pane. When the pane changed since
  // catch_up (the user typed meanwhile) nothing is written and the copy
  // goes back to what it held at catch_up (revert), unless
  // `rewrite_if_moved`: then the pane takes the copy whole.
  Written write_back(PaneCore& pane, bool rewrite_if_moved);
  // A paragraph of a text: [start, end) with its break, and a hash of its
  // text and formats.
  struct Para {
    long start = 0;
    long end = 0;
    std::uint64_t hash = 0;
    bool operator==(const Para& o) const { return hash == o.hash && end - start == o.end - o.start; }
  };
  // A copy's whole state as a run leaves it, to be given back later.
  struct Content {
    std::u16string text;
    std::vector<FormatRun> runs;
    std::vector<Para> paras;
    CHARRANGE selection;
    CharFormat default_format;
    size_t bytes() const {
      return text.size() * sizeof(char16_t) + runs.size() * sizeof(FormatRun) + paras.size() * sizeof(Para);
    }
  };
  Content content() const;
  // Right after catch_up, instead of work on the copy: the pane and the
  // copy take `c`, only its differences are written (as write_back does).
  Written give_back(PaneCore& pane, const Content& c);
  // The pane as catch_up found it.
  const std::u16string& text_at_catch_up() const { return before_text_; }
  const std::vector<FormatRun>& runs_at_catch_up() const;
  // Drops the work done on the copy since catch_up: the copy holds again
  // what the pane held then, and the next catch_up reads only the stretch
  // the pane's own changes touched since (not the whole pane).
  void revert();
  // Drops the copy: the next catch_up reads the whole pane.
  void forget();
  bool has_copy() const { return copy_ != nullptr; }
  const MemoryRichPane* copy() const { return copy_.get(); }

 private:
  void read_all(PaneCore& pane);

  // The copy's text and formats become what before_ holds.
  void hold_copy();
  // The copy's differences from before_ into the pane, which holds
  // before_: only the stretch between their common ends is compared.
  void write_differences(PaneCore& pane, Written& w);

  PaneCore* pane_ = nullptr;
  std::unique_ptr<MemoryRichPane> copy_;
  const std::vector<Para>& before_paras();

  std::u16string before_text_;          // the copy at catch_up
  std::vector<PaneCharFmt> before_fmt_; // its formats, a position each
  mutable std::vector<FormatRun> before_runs_;  // made when first needed
  mutable bool before_runs_made_ = false;
  std::vector<Para> before_paras_;      // made when first needed
  bool before_paras_made_ = false;
  bool level_ = false;                  // the copy is still what before_ holds
};

}  // namespace wb::platform
