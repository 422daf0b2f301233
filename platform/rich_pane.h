// Rich-text panes with RichEdit 2.0 semantics.
//
// A pane holds UTF-16 text in which every paragraph break is ONE position,
// stored as '\r' ("\r\n", "\r" and "\n" all become one break on input),
// and no NUL: a NUL that comes in, however it comes, becomes a blank.
// Position i of the pane is unit i of its text and byte i of its 8-bit
// (Windows-1251) text. Every character carries its own format: a 24-bit
// COLORREF (0x00BBGGRR), effects (bold, italic, underline...), height and
// offset.
//
// RichPane is the interface; PaneCore holds what every form shares;
// MemoryRichPane keeps everything in memory (tests and headless runs), the
// windowed program supplies its own form on PaneCore.
// Notifications go to the pane's listener synchronously, inside the call that
// caused them, when the event mask allows them.
//
// Code outside platform/ talks to panes through the free functions at the end
// of this header: each accepts a null pane and then does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A character range; cpMax is exclusive. -1 as cpMax means the end of the text.
struct CHARRANGE {
  long cpMin = 0;
  long cpMax = 0;
  bool operator==(const CHARRANGE&) const = default;
};

// Constants keep their Win32 values: callers store and combine them.
enum : std::uint32_t {
  ENM_NONE = 0x00000000,
  ENM_CHANGE = 0x00000001,
  ENM_UPDATE = 0x00000002,
  ENM_SCROLL = 0x00000004,
  ENM_DRAGDROPDONE = 0x00000010,
  ENM_KEYEVENTS = 0x00010000,
  ENM_MOUSEEVENTS = 0x00020000,
  ENM_REQUESTRESIZE = 0x00040000,
  ENM_SELCHANGE = 0x00080000,
  ENM_DROPFILES = 0x00100000,
  ENM_PROTECTED = 0x00200000,
  ENM_LINK = 0x04000000,
};

enum : unsigned {
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,
  EN_UPDATE = 0x0400,
  EN_MSGFILTER = 0x0700,
  EN_SELCHANGE = 0x0702,
  EN_DROPFILES = 0x0703,
  EN_LINK = 0x070B,
  EN_DRAGDROPDONE = 0x070C,
};

// Character format mask bits and effects.
enum : std::uint32_t {
  CFM_BOLD = 0x00000001,
  CFM_ITALIC = 0x00000002,
  CFM_UNDERLINE = 0x00000004,
  CFM_STRIKEOUT = 0x00000008,
  CFM_PROTECTED = 0x00000010,
  CFM_LINK = 0x00000020,
  CFM_OFFSET = 0x10000000,
  CFM_COLOR = 0x40000000,
  CFM_SIZE = 0x80000000,
  CFE_BOLD = 0x00000001,
  CFE_ITALIC = 0x00000002,
  CFE_UNDERLINE = 0x00000004,
  CFE_STRIKEOUT = 0x00000008,
  CFE_PROTECTED = 0x00000010,
  CFE_LINK = 0x00000020,
  CFE_AUTOCOLOR = 0x40000000,  // the window's text colour (black here)
};
// Every attribute a pane keeps.
inline constexpr std::uint32_t kAllCharFormatMask =
    CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_OFFSET |
    CFM_COLOR | CFM_SIZE;
// The effect bits that travel with the mask bits of the same value.
inline constexpr std::uint32_t kEffectBits =
    CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED | CFE_LINK;

enum : unsigned { SCF_DEFAULT = 0x0, SCF_SELECTION = 0x1, SCF_WORD = 0x2, SCF_ALL = 0x4 };
enum : unsigned { ST_DEFAULT = 0, ST_KEEPUNDO = 1, ST_SELECTION = 2 };
enum : unsigned { GT_DEFAULT = 0, GT_USECRLF = 1, GT_SELECTION = 2 };
enum : unsigned { GTL_DEFAULT = 0, GTL_USECRLF = 1, GTL_NUMCHARS = 8, GTL_NUMBYTES = 16 };
enum : unsigned { CP_ACP = 0, CP_UTF16 = 1200, CP_UTF8 = 65001 };
enum : unsigned { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_TOP = 6, SB_BOTTOM = 7 };
enum : unsigned { FR_DOWN = 0x1, FR_WHOLEWORD = 0x2, FR_MATCHCASE = 0x4 };
enum : unsigned { ECOOP_SET = 1, ECOOP_OR = 2, ECOOP_AND = 3, ECOOP_XOR = 4 };
enum : unsigned { ECO_READONLY = 0x00000800, ECO_SAVESEL = 0x00008000 };

// A character format as EM_SETCHARFORMAT / EM_GETCHARFORMAT carry it. On a
// read of a range, a mask bit is cleared when the range is mixed in it.
struct CharFormat {
  std::uint32_t mask = 0;
  std::uint32_t effects = 0;
  COLORREF color = 0;
  long height = 0;  // twips; 0 = the pane's default height
  long offset = 0;  // twips
  bool operator==(const CharFormat&) const = default;
};

// One character's format as a pane keeps it.
struct PaneCharFmt {
  std::uint32_t effects = CFE_AUTOCOLOR;
  COLORREF color = 0;
  long height = 0;
  long offset = 0;
  bool operator==(const PaneCharFmt&) const = default;
  // This format with the masked parts of f applied.
  PaneCharFmt apply(const CharFormat& f) const;
  CharFormat to_char_format() const;  // full mask
};

// A stretch of text in one format.
struct TextRun {
  std::u16string text;
  PaneCharFmt fmt;
};

// A stretch of positions that share one format.
struct FormatRun {
  long start = 0;
  long length = 0;
  CharFormat format;
  bool operator==(const FormatRun&) const = default;
};

// The runs of the formats [from, to) of a format for each position, equal
// neighbours merged; their starts counted from `origin`.
std::vector<FormatRun> runs_of_formats(const std::vector<PaneCharFmt>& fmt, long from, long to, long origin = 0);

// What a notification tells the pane's owner.
struct PaneNotification {
  unsigned code = 0;
  CHARRANGE selection;               // the selection after the change
  unsigned message = 0;              // EN_MSGFILTER: the filtered message
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
  std::vector<std::u16string> files;  // EN_DROPFILES
};

inline PaneNotification pane_notification(unsigned code, CHARRANGE selection) {
  PaneNotification n;
  n.code = code;
  n.selection = selection;
  return n;
}

class RichPane;

// The owner of a pane. A non-zero answer to EN_MSGFILTER swallows the message.
class PaneListener {
 public:
  virtual ~PaneListener() = default;
  virtual std::intptr_t on_pane_notify(RichPane& pane, const PaneNotification& n) = 0;
};

class RichPane {
 public:
  virtual ~RichPane() = default;

  // --- text (UTF-16, one '\r' per paragraph break) ---
  virtual long text_length() const = 0;
  // Whole text or the selection (GT_SELECTION); GT_USECRLF gives "\r\n".
  virtual std::u16string get_text(unsigned gt_flags = GT_DEFAULT) const = 0;
  // Positions [min, max); max -1 = end. Out-of-range parts are dropped.
  virtual std::u16string get_text_range(long min, long max) const = 0;
  // EM_SETTEXTEX: ST_SELECTION replaces the selection, else the whole text;
  // ST_KEEPUNDO makes the change undoable, else the undo history is dropped.
  virtual void set_text(std::u16string_view text, unsigned st_flags = ST_DEFAULT) = 0;
  // set_text of a text the caller gives up: a pane may keep it (or its
  // room) instead of a copy.
  virtual void take_text(std::u16string text, unsigned st_flags = ST_DEFAULT) { set_text(text, st_flags); }
  // EM_REPLACESEL.
  virtual void replace_selection(std::u16string_view text, bool can_undo) = 0;

  // --- selection ---
  virtual CHARRANGE get_selection() const = 0;
  // cpMax -1 (or past the end) means the end; cpMin -1 puts the caret at the end.
  virtual void set_selection(CHARRANGE r) = 0;
  virtual void hide_selection(bool hide) = 0;
  virtual bool selection_hidden() const = 0;

  // --- character formats ---
  virtual bool set_char_format(unsigned scf, const CharFormat& f) = 0;
  virtual CharFormat get_char_format(unsigned scf) const = 0;
  // Format of one position (full mask); past the end: the insertion format.
  virtual CharFormat char_format_at(long pos) const = 0;
  // The formats of [min, max) (max -1 = end) as maximal runs of equal format.
  virtual std::vector<FormatRun> format_runs(long min, long max) const;

  // --- events ---
  virtual std::uint32_t event_mask() const = 0;
  virtual std::uint32_t set_event_mask(std::uint32_t mask) = 0;  // returns the old mask
  void set_listener(PaneListener* l) { listener_ = l; }
  PaneListener* listener() const { return listener_; }

  // --- undo ---
  virtual bool can_undo() const = 0;
  virtual bool can_redo() const = 0;
  virtual bool undo() = 0;
  virtual bool redo() = 0;
  virtual void empty_undo_buffer() = 0;
  virtual void set_undo_limit(int limit) = 0;
  // Undoable edits made between these two calls form one undo step (a
  // replace-all is undone at once). Groups nest; the outermost end closes.
  virtual void begin_undo_group() = 0;
  virtual void end_undo_group() = 0;

  // --- the modification flag (EM_GETMODIFY / EM_SETMODIFY) ---
  // Every change of the text sets it, whoever makes it (a format change
  // does not); only set_modified clears it. The owner clears it when the
  // text is as a file holds it (loaded, saved).
  virtual bool modified() const = 0;
  virtual void set_modified(bool on) = 0;

  // --- lines and scrolling ---
  // Lines are display lines, as a RichEdit control counts them: a paragraph
  // the pane wraps is several lines, and the line count, the line of a
  // position, the first visible line and a scroll by lines all count the
  // same lines.
  virtual long line_count() const = 0;
  virtual long line_from_char(long pos) const = 0;  // -1 = the caret's line
  virtual long line_index(long line) const = 0;     // first position; -1 = no such line
  virtual std::u16string get_line(long line) const = 0;  // without its break
  virtual long first_visible_line() const = 0;
  virtual void v_scroll(unsigned sb_code) = 0;   // WM_VSCROLL
  virtual void line_scroll(long lines) = 0;      // EM_LINESCROLL
  virtual void scroll_caret() = 0;               // EM_SCROLLCARET

  // --- hit test (EM_CHARFROMPOS over what the pane shows) ---
  // The position of the character drawn at the point (client pixels of the
  // pane, scrolling taken into account); -1 when the point lies on no
  // character: past the end of a line, below the last line, outside.
  virtual long char_from_point(int x, int y) const = 0;

  // --- search (EM_FINDTEXTEXW); -1 when not found ---
  virtual long find_text(CHARRANGE range, std::u16string_view what, unsigned fr_flags,
                         CHARRANGE* found = nullptr) const = 0;

  // --- window state ---
  virtual void set_redraw(bool on) = 0;  // WM_SETREDRAW
  virtual bool redraw() const = 0;
  virtual void invalidate() = 0;         // InvalidateRect
  virtual void set_read_only(bool ro) = 0;
  virtual bool read_only() const = 0;
  virtual void set_background_color(COLORREF c) = 0;
  virtual void set_text_limit(long limit) = 0;  // EM_EXLIMITTEXT (user typing)
  virtual long text_limit() const = 0;
  virtual void set_target_device(long line_width) = 0;  // 0 wraps at the window, 1 not
  virtual std::uint32_t set_options(unsigned op, std::uint32_t options) = 0;
  virtual void set_focus() = 0;
  virtual bool has_focus() const = 0;

  // --- what the user did ---
  // Counts of the user's edits (typing, pasting, dropping text, undo and
  // redo) and of all the user's acts in the pane (those, and every move of
  // the caret or the selection by key or mouse), and the selection the
  // last act left: a job that lets events through tells by them whether
  // the user acted meanwhile, and where the user put the caret.
  virtual std::uint64_t user_edits() const = 0;
  virtual std::uint64_t user_acts() const = 0;
  virtual CHARRANGE user_selection() const = 0;
  // While held (calls nest), the user's keys, clicks and typing in the
  // pane's window wait, in order, and are handled when the last hold ends:
  // a job that works on the pane itself lets events through meanwhile. A
  // form without such input holds nothing.
  virtual void hold_user_input(bool hold) { (void)hold; }

  // Delivers a notification to the listener when the event mask allows it
  // (EN_SETFOCUS and EN_KILLFOCUS always go); returns the listener's answer.
  // Implementations call it; it is public so a focus change can reach the
  // pane that loses the focus.
  std::intptr_t notify(PaneNotification n);

 protected:
  // Makes this the focused pane: EN_KILLFOCUS to the pane that had it, then
  // EN_SETFOCUS here. Nothing happens when it already has the focus.
  void take_focus();
  // A pane going away stops being the focused pane.
  void drop_focus();

 private:
  PaneListener* listener_ = nullptr;
};

// EM_FINDTEXTEXW over a pane's text (one '\r' per break); -1 when not found.
long find_in_text(std::u16string_view text, CHARRANGE range, std::u16string_view what,
                  unsigned fr_flags, CHARRANGE* found);

// The pane that has the keyboard focus (null when none).
RichPane* focused_pane();
// The focus goes to a control that is no pane: the focused pane gets
// EN_KILLFOCUS and none has the focus.
void release_pane_focus();

// What both pane forms share and what does not depend on how the text and
// its formats are stored: the selection, the insertion format, the event
// mask, undo and redo, options and text limit, and the user's typing,
// mouse and key messages and dropped files. A form stores the text and the
// formats through the hooks below and keeps its own lines and scrolling.
class PaneCore : public RichPane {
 public:
  std::u16string get_text(unsigned gt_flags = GT_DEFAULT) const override;
  std::u16string get_text_range(long min, long max) const override;
  void set_text(std::u16string_view text, unsigned st_flags = ST_DEFAULT) override;
  void take_text(std::u16string text, unsigned st_flags = ST_DEFAULT) override;
  void replace_selection(std::u16string_view text, bool can_undo) override;
  // Replaces [from, to) with `text` whose formats `runs` give (positions in
  // `text`), as replacing the selection and then giving each run its
  // format would, but in one store (a form lays the text out once). With
  // can_undo it is one undo step (what it replaced comes back with its
  // formats), else the undo history is dropped; the caret ends after the
  // text.
  void replace_formatted(long from, long to, std::u16string_view text, const std::vector<FormatRun>& runs,
                         bool can_undo = false);

  CHARRANGE get_selection() const override { return sel_; }
  void set_selection(CHARRANGE r) override;
  void hide_selection(bool hide) override;
  bool selection_hidden() const override { return sel_hidden_; }

  bool set_char_format(unsigned scf, const CharFormat& f) override;
  CharFormat get_char_format(unsigned scf) const override;
  CharFormat char_format_at(long pos) const override;
  std::vector<FormatRun> format_runs(long min, long max) const override;

  std::uint32_t event_mask() const override { return event_mask_; }
  std::uint32_t set_event_mask(std::uint32_t mask) override;

  std::uint64_t user_edits() const override { return user_edits_; }
  std::uint64_t user_acts() const override { return user_acts_; }
  CHARRANGE user_selection() const override { return normalise(user_sel_); }

  bool can_undo() const override { return !undo_.empty(); }
  bool can_redo() const override { return !redo_.empty(); }
  bool undo() override;
  bool redo() override;
  void empty_undo_buffer() override;
  void set_undo_limit(int limit) override;
  int undo_limit() const { return undo_limit_; }
  void begin_undo_group() override;
  void end_undo_group() override;
  bool modified() const override { return modified_; }
  void set_modified(bool on) override { modified_ = on; }

  long find_text(CHARRANGE range, std::u16string_view what, unsigned fr_flags,
                 CHARRANGE* found = nullptr) const override;

  void set_read_only(bool ro) override;
  bool read_only() const override { return (options_ & ECO_READONLY) != 0; }
  void set_text_limit(long limit) override { text_limit_ = limit > 0 ? limit : 0x7FFFFFFF; }
  long text_limit() const override { return text_limit_; }
  std::uint32_t set_options(unsigned op, std::uint32_t options) override;
  std::uint32_t options() const { return options_; }

  // The format the next insertion at the caret takes.
  CharFormat insertion_format() const;

  // --- the user at the keyboard and mouse ---
  // Typing replaces the selection, undoably; refused while read-only or when
  // the text limit would be passed (false then). Keys typed one after the
  // other make one undo step per word: a key joins the step before it when
  // it goes where that step's text ends and does not start a new word after
  // a blank or a break. Anything else recorded, an undo or redo, or the
  // user moving the caret ends the step; the program's own selection and
  // colour changes (an analysis run) do not. A paste (`key` false) is a
  // step of its own.
  bool type_text(std::u16string_view text, bool key = true);
  // A mouse or key message: EN_MSGFILTER when the mask has ENM_MOUSEEVENTS
  // (mouse) or ENM_KEYEVENTS (key); true when the owner swallowed it.
  bool send_input(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  // Files dropped on the pane: EN_DROPFILES to the owner. True when the
  // notice was delivered (the mask has ENM_DROPFILES and an owner listens);
  // a form tells the drag source the drop failed otherwise.
  bool drop_files(std::vector<std::u16string> files);

  // --- what changed since a mark ---
  // Every change of the text or of formats since the last mark_untouched()
  // lies in [first, text_length() - tail): a copy of the pane kept elsewhere
  // reads that stretch again and nothing else. A deletion leaves an empty
  // stretch that still counts. Format changes count even when they changed
  // nothing.
  struct Touched {
    bool any = false;
    long first = 0;
    long tail = 0;  // untouched positions at the end
  };
  Touched touched() const;
  void mark_untouched();

  // --- many changes shown as one ---
  // Changes made between begin_batch() and the matching end_batch() (pairs
  // may nest: the outer pair counts) take effect at once, as always, but
  // the form shows them together at the end: the Qt form lays its document
  // out once instead of after each change. PaneBatch holds a pair.
  void begin_batch() {
    if (batch_depth_++ == 0) batch_started();
  }
  void end_batch() {
    if (--batch_depth_ == 0) batch_ended();
  }

 protected:
  using Fmt = PaneCharFmt;
  using Run = TextRun;

  // --- storage, supplied by the form ---
  // Text of [min, max), 0 <= min <= max <= text_length().
  virtual std::u16string stored_text(long min, long max) const = 0;
  // Format of one position, 0 <= pos < text_length().
  virtual Fmt stored_fmt(long pos) const = 0;
  // [min, max) as maximal runs of one format.
  virtual std::vector<Run> stored_runs(long min, long max) const = 0;
  // Replaces [pos, pos + len) with the runs.
  virtual void store(long pos, long len, const std::vector<Run>& runs) = 0;
  // Applies the masked parts of f to [from, to); true when a format changed.
  virtual bool restyle(long from, long to, const CharFormat& f) = 0;
  // Incoming text with its breaks as the form keeps them and every NUL a
  // blank (the 8-bit copy of a pane's text would end at a NUL), made in
  // place (prepare) or as a copy (prepared). Every way text enters a pane
  // (set, replaced, typed, pasted, dropped) goes through it.
  virtual void prepare(std::u16string& text) const;
  std::u16string prepared(std::u16string_view text) const;

  // --- what a form does besides storing (all optional) ---
  virtual void selection_moved() {}        // the selection was set by a call
  virtual void text_changed() {}           // after an edit, before its notifications
  virtual void selection_look_changed() {} // hide_selection changed
  virtual void options_changed() {}        // set_options
  virtual void batch_started() {}          // the outer begin_batch
  virtual void batch_ended() {}            // its end_batch

  // The user moved the selection in the window: taken over and notified.
  void adopt_selection(CHARRANGE r);
  CHARRANGE normalise(CHARRANGE r) const;
  Fmt insertion_fmt() const;
  const Fmt& default_fmt() const { return default_fmt_; }

 private:
  int batch_depth_ = 0;
  struct Edit {  // one undo step: [pos, pos + inserted length) replaced removed
    long pos = 0;
    std::vector<Run> removed, inserted;
    CHARRANGE sel_before;
    std::vector<Edit> parts;  // a group: these edits in order, nothing else
  };
  void set_whole_text(std::u16string prepared_text, unsigned st_flags);
  void replace_with_prepared(std::u16string prepared_text, bool can_undo);
  void apply_undo(const Edit& e);
  void apply_redo(const Edit& e);
  static long runs_length(const std::vector<Run>& runs);
  void record(Edit e, bool can_undo);
  bool joins_typing(std::u16string_view t) const;
  void after_text_change(CHARRANGE old_sel);
  void move_selection(CHARRANGE r);
  // store and restyle with the touched stretch kept.
  void put(long pos, long len, const std::vector<Run>& runs);
  bool recolour(long from, long to, const CharFormat& f);
  void note_touched(long first, long end);

  CHARRANGE sel_;
  bool sel_hidden_ = false;
  Fmt default_fmt_;
  std::optional<Fmt> pending_fmt_;  // set on an empty selection
  std::uint32_t event_mask_ = 0;
  std::vector<Edit> undo_, redo_;
  bool modified_ = false;
  bool typing_open_ = false;  // the last undo step is typing that may go on
  bool join_typing_ = false;  // the edit being recorded joins that step
  bool user_typing_ = false;  // the edit being made is the user's typing
  int undo_limit_ = 100;
  int group_depth_ = 0;  // above 0: a group is open
  Edit group_;           // the open group's edits
  Touched touched_;
  std::uint64_t user_edits_ = 0, user_acts_ = 0;
  CHARRANGE user_sel_{0, 0};
  void user_acted(bool edit) {
    user_edits_ += edit ? 1 : 0;
    ++user_acts_;
    user_sel_ = sel_;
  }
  std::uint32_t options_ = 0;
  long text_limit_ = 32767;
};

// A begin_batch / end_batch pair for a scope.
class PaneBatch {
 public:
  explicit PaneBatch(PaneCore& pane) : pane_(pane) { pane_.begin_batch(); }
  ~PaneBatch() { pane_.end_batch(); }
  PaneBatch(const PaneBatch&) = delete;
  PaneBatch& operator=(const PaneBatch&) = delete;

 private:
  PaneCore& pane_;
};

class MemoryRichPane : public PaneCore {
 public:
  MemoryRichPane();
  ~MemoryRichPane() override;

  long text_length() const override { return long(text_.size()); }
  std::u16string get_text(unsigned gt_flags = GT_DEFAULT) const override;
  // As the core's, read straight off the formats (no text copied).
  std::vector<FormatRun> format_runs(long min, long max) const override;
  // The text and each position's format as held (a copy kept level with
  // another pane compares them).
  const std::u16string& held_text() const { return text_; }
  const std::vector<PaneCharFmt>& held_formats() const { return fmt_; }
  // Holds this text and these formats (a position each) again, outside the
  // undo history and without notices: a copy kept level with another pane
  // goes back to what it held. The journal is emptied.
  void hold(const std::u16string& text, const std::vector<PaneCharFmt>& fmt);

  // --- the journal: what changed since a mark ---
  // While it is kept, every change of the text or of formats records what
  // it replaced (of a restyle, only the positions whose format changed), so
  // that a copy kept level with another pane knows what changed since the
  // mark and can go back to it, at a cost of the changes, not of the text.
  void start_journal();  // the mark: the journal is emptied and kept
  void stop_journal();   // emptied and no longer kept
  bool journal_kept() const { return journal_on_; }
  // Some change of the text (not only of formats) since the mark.
  bool journal_has_text() const { return journal_text_entries_ > 0; }
  bool journal_empty() const { return journal_.empty(); }
  // The stretches of the present text whose formats may differ from the
  // mark's, in order, neither overlapping nor touching (formats only).
  std::vector<CHARRANGE> journal_stretches() const;
  // Back to the mark: the journal's changes undone, the last first; the
  // journal goes on from there, empty.
  void unwind_journal();
  // The formats the stretches (journal_stretches()) held at the mark, one
  // after the other, read off the journal (formats only).
  std::vector<PaneCharFmt> journal_before(const std::vector<CHARRANGE>& stretches) const;
  // Positions whose formats the journal holds, and the bytes it takes,
  // room kept for more included (tests, statistics).
  size_t journal_positions() const { return journal_positions_; }
  size_t journal_bytes() const {
    return journal_.capacity() * sizeof(JournalEntry) + journal_runs_.capacity() * sizeof(JournalRun) +
           journal_text_.capacity() * sizeof(char16_t);
  }

  long line_count() const override;
  long line_from_char(long pos) const override;
  long line_index(long line) const override;
  std::u16string get_line(long line) const override;
  long first_visible_line() const override { return first_line_; }
  void v_scroll(unsigned sb_code) override;
  void line_scroll(long lines) override;
  void scroll_caret() override;

  void set_redraw(bool on) override;
  bool redraw() const override { return redraw_; }
  void invalidate() override { ++invalidations_; }
  void set_background_color(COLORREF c) override { background_ = c; }
  void set_target_device(long line_width) override {
    line_width_ = line_width;
    clamp_scroll();
  }
  void set_focus() override;
  bool has_focus() const override { return focused_pane() == this; }

  // Lays the text out in cells of kCellWidth x kLineHeight pixels, one
  // display line a row from the first visible line on.
  static constexpr int kCellWidth = 8, kLineHeight = 16;
  long char_from_point(int x, int y) const override;

  // Wraps as a window `columns` cells wide would (0, the default: no
  // wrapping, a line per paragraph): a longer paragraph is shown in
  // display lines of at most that many characters, each broken after the
  // last blank that fits, or at the width inside a longer word. A line
  // width set by set_target_device turns wrapping off, as in RichEdit.
  void set_wrap_columns(long columns) {
    wrap_columns_ = columns > 0 ? columns : 0;
    clamp_scroll();
  }

  // --- what a window would show, for tests ---
  long visible_lines() const { return visible_lines_; }
  void set_visible_lines(long n) { visible_lines_ = n > 0 ? n : 1; }
  bool scrolled_to_bottom() const;  // the last line is in view
  int redraw_off_count() const { return redraw_off_count_; }
  int invalidations() const { return invalidations_; }
  COLORREF background_color() const { return background_; }
  long line_width() const { return line_width_; }

 protected:
  std::u16string stored_text(long min, long max) const override;
  Fmt stored_fmt(long pos) const override { return fmt_[size_t(pos)]; }
  std::vector<Run> stored_runs(long min, long max) const override;
  void store(long pos, long len, const std::vector<Run>& runs) override;
  bool restyle(long from, long to, const CharFormat& f) override;
  void text_changed() override { clamp_scroll(); }

 private:
  void clamp_scroll();
  bool wraps() const { return wrap_columns_ > 0 && line_width_ == 0; }
  // The first position of every display line, in order (wrapping on).
  std::vector<long> wrapped_line_starts() const;

  std::u16string text_;
  std::vector<Fmt> fmt_;
  long breaks_ = 0;  // paragraph breaks in text_

  // One change: [pos, pos + new_len) was [pos, pos + old_len), whose
  // old_len formats are the journal's runs from run_at on (and of a change
  // of the text, its text in journal_text_ from text_at).
  struct JournalEntry {
    long pos = 0, old_len = 0, new_len = 0;
    size_t run_at = 0, text_at = 0;
    bool text = false;
  };
  // Formats as the journal holds them: runs of equal ones (a run that
  // colours a whole text holds one a stretch of one colour, not one a
  // character).
  struct JournalRun {
    long length = 0;
    Fmt fmt;
  };
  // Room for n positions in the text and its formats: a pane that grows a
  // character at a time (typing into a copy of a long text) grows them by
  // an eighth, not twice over as the containers would.
  void room_for(size_t n);
  void note_restyled(long from, long to);
  // The formats fmt_[from, to) onto the journal's runs; the first may go on
  // its last run (`join`: it is the same entry's).
  void journal_formats(long from, long to, bool join);
  // An entry's old formats into `out` (old_len of them).
  void journal_old_formats(const JournalEntry& e, Fmt* out) const;
  void clear_journal();  // the entries dropped; on or off as it was
  bool journal_on_ = false;
  std::vector<JournalEntry> journal_;
  std::vector<JournalRun> journal_runs_;
  std::u16string journal_text_;
  size_t journal_text_entries_ = 0;
  size_t journal_positions_ = 0;
  long first_line_ = 0;
  long visible_lines_ = 20;
  bool redraw_ = true;
  int redraw_off_count_ = 0;
  int invalidations_ = 0;
  COLORREF background_ = 0xFFFFFF;
  long line_width_ = 0;
  long wrap_columns_ = 0;
};

// Turns "\r\n", "\n" and "\r" into one '\r' each.
std::u16string normalise_breaks(std::u16string_view text);
void normalise_breaks_in_place(std::u16string& text);
// The paragraph breaks (CR) of a pane's text.
long count_breaks(std::u16string_view text);
// One 1251 byte per unit, as the program reads a pane to analyse it: ѝ and
// ѐ (and capitals) become their base letters, any other unit 1251 lacks
// default_char (cp1251::to_analysed). Files are written with
// cp1251::from_utf16, which keeps every letter it cannot hold a '?'.
std::string to_ansi(std::u16string_view text, char default_char = '?');

// ---------------------------------------------------------------------------
// Free functions: the operations the rest of the program sends to a pane.
// A null pane makes each of them do nothing and answer 0 / empty.

long get_text_length(RichPane* p);  // positions (breaks count once)
// EM_GETTEXTLENGTHEX: GTL_USECRLF counts a break twice; GTL_NUMBYTES with
// CP_UTF8 counts UTF-8 bytes. CP_ACP counts one byte per position.
long get_text_length_ex(RichPane* p, unsigned gtl_flags, unsigned code_page);
long get_window_text_length(RichPane* p);  // with "\r\n" breaks, as WM_GETTEXTLENGTH
std::u16string get_text(RichPane* p, unsigned gt_flags = GT_DEFAULT);
// 8-bit (Windows-1251, one byte per position) or UTF-8 read.
std::string get_text_a(RichPane* p, unsigned gt_flags = GT_DEFAULT, unsigned code_page = CP_ACP,
                       char default_char = '?');
std::u16string get_text_range(RichPane* p, long min, long max);
std::string get_text_range_a(RichPane* p, long min, long max, char default_char = '?');
std::u16string get_sel_text(RichPane* p);
std::string get_sel_text_a(RichPane* p, char default_char = '?');
void set_text_ex(RichPane* p, std::u16string_view text, unsigned st_flags);
// 8-bit text in the ANSI code page (CP_ACP = 1251) or UTF-8 (CP_UTF8).
void set_text_ex_a(RichPane* p, std::string_view text, unsigned st_flags, unsigned code_page);
// set_text_ex of a text the caller gives up (RichPane::take_text).
void take_text_ex(RichPane* p, std::u16string text, unsigned st_flags);
void set_window_text(RichPane* p, std::u16string_view text);  // WM_SETTEXT
void replace_sel(RichPane* p, std::u16string_view text, bool can_undo);
void replace_sel_a(RichPane* p, std::string_view text, bool can_undo);  // 1251

CHARRANGE ex_get_sel(RichPane* p);
void ex_set_sel(RichPane* p, long min, long max);
void ex_set_sel(RichPane* p, CHARRANGE r);
void hide_selection(RichPane* p, bool hide);

bool set_char_format(RichPane* p, unsigned scf, const CharFormat& f);
CharFormat get_char_format(RichPane* p, unsigned scf);

std::uint32_t get_event_mask(RichPane* p);
std::uint32_t set_event_mask(RichPane* p, std::uint32_t mask);  // old mask

bool can_undo(RichPane* p);
bool undo(RichPane* p);
bool redo(RichPane* p);
void empty_undo_buffer(RichPane* p);
bool get_modify(RichPane* p);
void set_modify(RichPane* p, bool on);
void set_undo_limit(RichPane* p, int limit);

long line_from_char(RichPane* p, long pos);
long line_index(RichPane* p, long line);
long get_line_count(RichPane* p);
std::u16string get_line(RichPane* p, long line);
long get_first_visible_line(RichPane* p);
void v_scroll(RichPane* p, unsigned sb_code);
void line_scroll(RichPane* p, long lines);
void scroll_caret(RichPane* p);
long find_text(RichPane* p, CHARRANGE range, std::u16string_view what, unsigned fr_flags,
               CHARRANGE* found = nullptr);

// EM_CHARFROMPOS as RichPane::char_from_point (-1 for no pane).
long char_from_point(RichPane* p, int x, int y);
// The word the position lies in: the run of letters, digits and stress
// marks (`) around it; an empty range at pos when that character is none.
CHARRANGE word_at(RichPane* p, long pos);

void set_redraw(RichPane* p, bool on);
void invalidate(RichPane* p);
void set_read_only(RichPane* p, bool ro);
void set_background_color(RichPane* p, COLORREF c);
void ex_limit_text(RichPane* p, long limit);
void set_target_device(RichPane* p, long line_width);
std::uint32_t set_options(RichPane* p, unsigned op, std::uint32_t options);
void set_focus(RichPane* p);

}  // namespace wb::platform
