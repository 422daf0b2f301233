// A copy of a pane in memory for work that rewrites much of it (an
// analysis run colours every word and writes a whole report): the work is
// done on the copy, and only what came out different goes back into the
// pane, paragraph by paragraph. A pane on a slow form (the Qt document)
// then pays for the stretch that changed, not for the whole text.
//
// The copy stays level with the pane between two uses: catch_up reads back
// only the stretch the pane's own changes touched since the last
// write_back (PaneCore::touched), the whole pane the first time or for
// another pane. From catch_up on the copy keeps a journal of what the work
// changed (MemoryRichPane::start_journal), so write_back finds the
// stretches that may differ, and revert goes back, at a cost of what
// changed, not of the whole text: a run that colours every word again
// and changes the colour of a few gives the pane formats only where they
// changed. A change of the copy's text falls back to a whole copy of what
// it held at catch_up, compared with what it holds.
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
  // A paragraph of a text: [start, end) with its break, a hash of its
  // text and formats, and one of its shape: the text with every run of
  // digits as one sign, and its formats in order (a line renumbered or
  // with another count has the shape it had).
  struct Para {
    long start = 0;
    long end = 0;
    std::uint64_t hash = 0;
    std::uint64_t shape = 0;
    bool operator==(const Para& o) const { return hash == o.hash && end - start == o.end - o.start; }
  };
  // The format runs of a whole text as kept content holds them: each
  // run's length and the number of its format in a table of the distinct
  // formats, 8 bytes a run where a FormatRun takes 48.
  class PackedRuns {
   public:
    PackedRuns() = default;
    // Runs one after the other from position 0, as runs_of_formats makes
    // them for a whole text.
    explicit PackedRuns(const std::vector<FormatRun>& runs);
    std::vector<FormatRun> unpacked() const;
    size_t size() const { return lengths_.size(); }
    size_t bytes() const {
      return formats_.capacity() * sizeof(CharFormat) +
             (lengths_.capacity() + which_.capacity()) * sizeof(std::uint32_t);
    }

   private:
    std::vector<CharFormat> formats_;
    std::vector<std::uint32_t> lengths_, which_;
  };
  // A copy's whole state as a run leaves it, to be given back later (its
  // paragraphs are made when it is given back).
  struct Content {
    std::u16string text;
    PackedRuns packed;
    std::vector<Para> paras;
    CHARRANGE selection;
    CharFormat default_format;
    std::vector<FormatRun> runs() const { return packed.unpacked(); }
    size_t bytes() const {
      return text.capacity() * sizeof(char16_t) + packed.bytes() + paras.capacity() * sizeof(Para);
    }
  };
  Content content();
  // Right after catch_up, instead of work on the copy: the pane and the
  // copy take `c`, only its differences are written (as write_back does).
  Written give_back(PaneCore& pane, const Content& c);
  // The pane as catch_up found it.
  const std::u16string& text_at_catch_up();
  // Whether the work on the copy changed its text since catch_up.
  bool text_changed() const;
  const std::vector<FormatRun>& runs_at_catch_up();
  // Drops the work done on the copy since catch_up: the copy holds again
  // what the pane held then, and the next catch_up reads only the stretch
  // the pane's own changes touched since (not the whole pane). The copy
  // goes back when it is next used, not in this call: the work that gave
  // way to the user's key is dropped after the key is shown.
  void revert();
  // Drops the copy: the next catch_up reads the whole pane.
  void forget();
  bool has_copy() const { return copy_ != nullptr; }
  // The copy (as the last revert left it).
  const MemoryRichPane* copy() {
    settle();
    return copy_.get();
  }
  // The copy as it is, for telling it apart from other panes.
  const MemoryRichPane* copy() const { return copy_.get(); }

 private:
  void read_all(PaneCore& pane);
  // A revert owed is made.
  void settle();
  bool revert_owed_ = false;

  // The copy, as it is, becomes the mark: level with the pane.
  void mark_level();
  // What the copy held at catch_up, made whole into before_text_ and
  // before_fmt_ (the journal is then no longer kept until the next mark).
  void make_before_whole();
  // The copy's differences from before_ into the pane, which holds
  // before_: only the stretch between their common ends is compared.
  void write_differences(PaneCore& pane, Written& w);
  // The same where only formats changed, read off the journal.
  void write_journal(PaneCore& pane, Written& w);

  PaneCore* pane_ = nullptr;
  std::unique_ptr<MemoryRichPane> copy_;
  const std::vector<Para>& before_paras();

  // The copy at catch_up, whole, only when its text changed since (else the
  // copy and its journal tell it).
  bool before_whole_ = false;
  std::u16string before_text_;
  std::vector<PaneCharFmt> before_fmt_; // its formats, a position each
  mutable std::vector<FormatRun> before_runs_;  // made when first needed
  mutable bool before_runs_made_ = false;
  std::vector<Para> before_paras_;      // made when first needed
  bool before_paras_made_ = false;
  bool level_ = false;                  // the copy is still what before_ holds
};

}  // namespace wb::platform
