/*
 * Looks up the words of a text first in the dictionary and then in the second English list,
 * gathering the findings as lines for the panes and for two report strings. go() splits and counts
 * the words, calls before_lookup, runs the two sections and flushes what is left. In text mode a
 * section tries a text of two to eight words as one phrase before it goes word by word. For each
 * word apostrophe() has to come first, because later steps read base_ and gl_aposcase. Suggestions
 * pass through globals, so their definitions must be fetched before the next token_suggest call.
 */
#include "dictionary/batch_lookup.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dictionary/dictionary_state.h"
#include "dictionary/summary_line.h"
#include "dictionary/text/entry_format.h"
#include "dictionary/text/entry_text.h"
#include "dictionary/text/scratch_buffers.h"
#include "foundation/char_classes.h"
#include "foundation/string_format.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/text_utils.h"
#include "spelling/english_sets.h"
#include "spelling/suggestion_results.h"
#include "spelling/token_suggest.h"
#include "text/cp1251.h"

namespace wb {

// A run writes this only in text mode and for a lone word; longer texts and input files leave the
// value as it was.
uint8_t transcription_printed_fg = 0;

namespace {

constexpr int kEnBg = list_tables::b_row::b_en_bg;
constexpr int kWlEnglish = 0, kWlEnglish2 = 2;
// Ties the hard-coded row number to the table: a reordering of kMRows that puts another kind of
// name in row 2 stops the build.
static_assert(list_tables::kMRows[kWlEnglish2].name[3] == 'e');
constexpr unsigned kHardLimit = 8000;
constexpr uint64_t kCountPump = 10'000, kSectionPump = 1'000;
// Longest reports token_suggest gives for one word.
constexpr size_t kSuggestReport = 16384;

// True for an empty run as well, but batch_words leaves its loop before it could pass one.
bool only_marks(std::string_view w) {
  for (char c : w)
    if (c != '-' && c != '\'' && c != '`' && c != '\x91' && c != '\x92') return false;
  return true;
}

// The views are copied because %s needs a terminated string and a view need not have one. The
// format must hold exactly as many %s as there are texts.
std::string format(const char* fmt, std::string_view a) { return strf(fmt, std::string(a).c_str()); }
std::string format(const char* fmt, std::string_view a, std::string_view b) {
  return strf(fmt, std::string(a).c_str(), std::string(b).c_str());
}

// The value of a dictionary entry shown in a pane: UTF-16 with the
// substitute letters displayed.
std::u16string displayed(std::string_view value) {
  std::u16string w = cp1251::to_utf16(value);
  ReplaceAChars(w);
  return w;
}

// Text for one pane, appended when the run pumps.
class PaneText {
 public:
  // Keeps the address of the caller's handle, not the handle, so that flush() sees a pane that was
  // closed meanwhile. A null address turns each add into a no-op.
  explicit PaneText(Pane* pane) : pane_(pane) {}
  void add(std::string_view text, int breaks = 0) {
    if (!pane_) return;
    text_ += cp1251::to_utf16(text);
    for (int i = 0; i < breaks; ++i) text_ += u"\r\n";
  }
  void add_w(std::u16string_view text, int breaks = 0) {
    if (!pane_) return;
    text_ += text;
    for (int i = 0; i < breaks; ++i) text_ += u"\r\n";
  }
  // The text is cleared even when the pane is gone; otherwise a long run would go on piling up
  // lines that can no longer be shown.
  void flush() {
    if (text_.empty()) return;
    if (pane_ && *pane_) WordbenchShowMessageW(*pane_, text_.c_str(), 0);
    text_.clear();
  }

 private:
  Pane* pane_;
  std::u16string text_;
};

// Serves a single look-up: the counters, base_ and the report start empty and are not reset. It
// holds a reference to the request, which must outlive it.
class Run {
 public:
  // In file mode the entry pane gets a null address, so the code below can add to entry_ without
  // testing the mode.
  explicit Run(BatchRequest& r)
      : r_(r), log_(r.panes.log), bg_(r.panes.bg), entry_(r_.file_mode ? nullptr : r.panes.entry) {}

  BatchReport go();

 private:
  // Returns false when the run has to stop. The gathered lines go out before tick, so the panes
  // are up to date while the caller handles messages, and a cancel set during tick is seen at
  // once.
  bool pump(uint64_t done, int pass) {
    flush();
    if (r_.tick) r_.tick({done, report_.total, pass});
    if (r_.cancel && *r_.cancel) report_.cancelled = true;
    return !report_.cancelled;
  }
  void flush() {
    log_.flush();
    bg_.flush();
    entry_.flush();
  }
  // The value, cut for an input file (a long entry would swamp the report).
  std::string value_for_report(const char* value, bool always_cut) {
    // The value must not be null. The extra terminator gives shorten_definition a C string to cut
    // in place, and the resize then drops both that terminator and whatever was cut off.
    std::string v(value);
    if (always_cut || r_.file_mode) {
      DefinitionCut cut;
      v.push_back('\0');
      shorten_definition(v.data(), cut, kHardLimit);
      v.resize(std::strlen(v.c_str()));
    }
    return v;
  }
  // Three outcomes: a word missing from the list gives "cat -en", one with the value 120 gives
  // "cat RANK:120", and one listed without a value gives "cat (rare, no rank)". The two-text
  // format is chosen only when there is a value to fill it.
  std::string rank_line(const std::string& word, bool leading_break) {
    const WordPair* p = find_in_m(kWlEnglish, word.c_str());
    const char* fmt = !p ? "%s -en" : p->value ? "%s RANK:%s" : "%s (rare, no rank)";
    std::string line = leading_break ? "\r\n" : "";
    line += p && p->value.get() ? format(fmt, word, p->value.get()) : format(fmt, word);
    return line;
  }
  // The buffer starts as an empty string, so a word for which nothing is written gets no label.
  std::string labels(const std::string& word) {
    char out[kEnglishLabelSize];
    out[0] = 0;
    isinset_out(word.c_str(), out);
    return out;
  }
  // token_suggest takes a writable buffer, hence the copy of the word. The zero-filled output
  // reads as empty if nothing is written to it.
  std::string suggestions(const std::string& word) {
    std::string w = word;
    std::vector<char> out(kSuggestReport);
    token_suggest(w.data(), out.data(), out.size());
    return out.data();
  }
  // The definitions of the suggestions of the last token_suggest over the
  // list: the 8-bit text and its display form.
  void suggestion_definitions(const WordPair* first, long count, PaneText* pane, std::string* file) {
    // Both buffers are emptied first because the call below is skipped when there are no
    // suggestions, and the previous word's definitions would then be printed again.
    bF[0] = 0;
    bW[0] = 0;
    if (spelling_sh[0] != 0) define_all_suggestions(first, count);
    if (pane) pane->add_w(bW);
    if (file) *file += bF;
  }
  // The rank line, the base form's rank line and the labels, then a line end.
  void rank_and_labels(const BatchWord& w, std::string& file) {
    // The base form's rank goes on a second line, but the labels that follow it belong to the word
    // itself. A gl_aposcase of 2 leaves the base form out here and in both sections.
    std::string line = rank_line(w.word, false);
    if (!base_.empty() && gl_aposcase != 2) line += rank_line(base_, true);
    line += labels(w.word);
    log_.add(line, 1);
    file += line;
    file += "\r\n";
  }
  // Sets base_ for the current word. A word without an apostrophe leaves gl_aposcase at its old
  // value, so readers must first check that base_ is not empty.
  void apostrophe(const BatchWord& w) {
    base_.clear();
    bool has = false;
    for (char c : w.word) has |= ascii_apos.has(c);
    if (!has) return;
    std::vector<char> out(w.word.size() + 64);
    gl_aposcase = isapostrophe(w.word.c_str(), out.data());
    base_ = out.data();
    std::snprintf(bf_deriv, kBfDerivSize, "%s", base_.c_str());
  }

  void dictionary_section();
  void dictionary_word(const BatchWord& w);
  void word_with_entry(const BatchWord& w, const WordPair& e, std::string& file);
  void stem_of_entry(const WordPair& e, std::string& file);
  void word_without_entry(const BatchWord& w, std::string& file);
  void apostrophe_base(std::string& file);
  void english_section();
  void english_word(const BatchWord& w);
  // Valid only after go() has set words_. Twelve runs with two discarded give "10 words found (12
  // total - 2 discarded):". Three numbers of 20 digits and the fixed text still fit in the buffer.
  std::string words_found() const {
    char line[160];
    std::snprintf(line, sizeof line, "%" PRIu64 " words found (%" PRIu64 " total - %" PRIu64 " discarded):\r\n",
                  words_, report_.total, report_.discarded);
    return line;
  }

  BatchRequest& r_;
  PaneText log_, bg_, entry_;
  BatchReport report_;
  std::vector<BatchWord> words_list_;
  // Words that are not discarded; it decides between phrase, lone-word and multi-word handling.
  uint64_t words_ = 0;
  std::string work_;    // the text as it is quoted
  // Differs from work_ only for two to eight words, where blanks become underscores.
  std::string lookup_;  // the text as a phrase key
  std::string base_;    // base form of the current apostrophe word
  // One transcription or "?" per looked-up word, each followed by a blank, in text order; it
  // becomes the bracketed part of the proposed entry.
  std::string collected_;
  bool triple_ran_ = false;
};

// A word the dictionary defines: its entry into the report, the log and
// the Bulgarian pane, its transcription gathered in text mode, then its
// stem's entry.
void Run::word_with_entry(const BatchWord& w, const WordPair& e, std::string& file) {
  const bool text_mode = !r_.file_mode;
  const std::string v = value_for_report(e.value, false);
  file += w.word + " " + v + "\r\n";
  log_.add(w.word + " ");
  log_.add_w(displayed(v), 1);
  bg_.add(w.word + " ");
  bg_.add_w(displayed(v), 1);
  // With several words only the bracketed transcription is gathered: "[ket] noun" adds "ket ". A
  // bracket that opens with B, or with A not followed by D, is a label and adds "? ", as does a
  // value without a closed bracket.
  if (text_mode && words_ > 1) {
    const char* open = std::strchr(e.value, '[');
    const char* close = open ? std::strchr(open, ']') : nullptr;
    const bool label = open && (open[1] == 'B' || (open[1] == 'A' && open[2] != 'D'));
    if (open && close && !label) collected_.append(open + 1, close) += ' ';
    else collected_ += "? ";
  } else if (text_mode) {
    // A lone word shows its whole entry at once. collected_ stays empty, which later keeps
    // dictionary_section from proposing another entry for it.
    entry_.add(w.word + " ");
    entry_.add_w(displayed(e.value.get()));
    transcription_printed_fg = 1;
  }
  stem_of_entry(e, file);
}

// The entry of the word's stem (the head word its entry names), or its
// suggestions when the dictionary lacks it.
void Run::stem_of_entry(const WordPair& e, std::string& file) {
  char stem[kStemSize];
  // An entry that names no head word ends here without printing anything.
  if (GetStem(e.value, stem) == -1 || stem[0] == 0) return;
  const std::string head = stem;
  std::string line = rank_line(head, false) + labels(head);
  log_.add(line, 1);
  file += line + "\r\n";
  const WordPair* h = find_in_b(kEnBg, head.c_str());
  // A row with a value, a row without one and no row at all are three separate cases; only the
  // last one asks for suggestions.
  if (h && h->value) {
    const std::string hv = value_for_report(h->value, false);
    file += head + " " + hv + "\r\n";
    log_.add(head + " ");
    log_.add_w(displayed(hv), 1);
    bg_.add(head + " ");
    bg_.add_w(displayed(hv), 1);
  } else if (h) {
    const std::string l = format("%s +bg, no definition\r\n", head);
    log_.add(l);
    bg_.add(l);
    file += l;
  } else {
    const std::string l = format("%s -bg\r\n", head);
    log_.add(l);
    file += l;
    const std::string s = suggestions(head);
    log_.add(s);
    file += s;
    const ListInfo& b = b_glob[size_t(kEnBg)];
    suggestion_definitions(b.first, b.count, &log_, &file);
  }
}

// A word the dictionary lacks: its suggestions and their definitions; a
// lone word of the text also gets its hyphenation triple.
void Run::word_without_entry(const BatchWord& w, std::string& file) {
  const bool text_mode = !r_.file_mode;
  const std::string l = format("%s -enbg\r\n", w.word);
  log_.add(l);
  file += l;
  const std::string s = suggestions(w.word);
  log_.add(s);
  file += s;
  const ListInfo& b = b_glob[size_t(kEnBg)];
  suggestion_definitions(b.first, b.count, &log_, &file);
  if (text_mode) {
    // Entry text gathered so far is sent before PrintH_Triple runs, so that it cannot land after
    // anything that call prints. triple_ran_ then lets dictionary_section use gl_transcription.
    if (words_ == 1 && r_.panes.hyphen) {
      entry_.flush();
      PrintH_Triple(*r_.panes.hyphen, w.word.c_str());
      triple_ran_ = true;
      transcription_printed_fg = 0;
    }
    collected_ += "? ";
  }
}

// The base form of a word with an apostrophe, looked up as the word is.
void Run::apostrophe_base(std::string& file) {
  const bool text_mode = !r_.file_mode;
  const WordPair* b = find_in_b(kEnBg, base_.c_str());
  if (b && b->value) {
    const std::string v = value_for_report(b->value, false);
    file += base_ + " " + v + "\r\n";
    log_.add(base_ + " ");
    log_.add_w(displayed(v), 1);
    bg_.add(base_ + " ");
    bg_.add_w(displayed(v), 1);
    if (text_mode) {
      entry_.add(base_ + " ");
      entry_.add_w(displayed(v), 1);
    }
  } else if (b) {
    const std::string l = format("%s +bg, no definition\r\n", base_);
    log_.add(l);
    file += l;
  } else {
    const std::string l = format("%s -bg\r\n", base_);
    log_.add(l);
    file += l;
    const std::string s = suggestions(base_);
    log_.add(s);
    file += s;
    // With a gl_aposcase of 1 the suggestions are still listed, but without their definitions.
    if (gl_aposcase != 1) {
      const ListInfo& bl = b_glob[size_t(kEnBg)];
      suggestion_definitions(bl.first, bl.count, &log_, &file);
    }
  }
}

void Run::dictionary_word(const BatchWord& w) {
  std::string& file = report_.dictionary;
  // The line already ends in a break, so the second one leaves a blank line. A discarded word adds
  // nothing to collected_ and so gets no place in the proposed transcription.
  if (w.discarded) {
    const std::string line = format("%s (discarded)\r\n", w.word);
    log_.add(line, 1);
    file += line + "\r\n";
    return;
  }
  apostrophe(w);
  rank_and_labels(w, file);
  const WordPair* e = find_in_b(kEnBg, w.word.c_str());
  if (e && e->value) {
    word_with_entry(w, *e, file);
  } else if (e) {
    const std::string l = format("%s +bg, no definition\r\n", w.word);
    log_.add(l);
    bg_.add(l);
    // The question mark holds the word's place, so that the transcriptions stay in step with the
    // words.
    if (!r_.file_mode) collected_ += "? ";
    file += l;
  } else {
    word_without_entry(w, file);
  }
  if (!base_.empty() && gl_aposcase != 2) apostrophe_base(file);
  file += "\r\n";
}

void Run::dictionary_section() {
  const ListInfo& b = b_glob[size_t(kEnBg)];
  if (b.count == 0) return;
  const bool text_mode = !r_.file_mode;
  // "give up" is sought as "give_up" and printed with its blank. A hit, even one without a value,
  // ends the section before the single words are looked up and leaves the report string empty.
  if (text_mode && words_ >= 2 && words_ <= 8) {
    if (const WordPair* hit = find_in_b(kEnBg, lookup_.c_str())) {
      if (hit->value) {
        for (PaneText* p : {&entry_, &log_, &bg_}) p->add(work_ + " ");
        const std::u16string v = displayed(hit->value.get());
        log_.add_w(v, 1);
        bg_.add_w(v, 1);
        entry_.add_w(v);
      } else {
        const std::string l = format("%s +bg, no definition\r\n", work_);
        for (PaneText* p : {&log_, &bg_, &entry_}) p->add(l, 1);
      }
      return;
    }
  }
  if (report_.total > 1) {
    log_.add(words_found(), 1);
    report_.dictionary += words_found() + "\r\n";
  }
  uint64_t n = 0;
  for (const BatchWord& w : words_list_) {
    dictionary_word(w);
    // Lines after the last full thousand wait for the flush at the end of go(). On a cancel the
    // report stays partial.
    if (++n % kSectionPump == 0 && !pump(n, 1)) return;
  }
  if (!text_mode) return;
  // The proposed entry: the text and the transcriptions of its words.
  std::string trans = collected_;
  if (!trans.empty() && trans.back() == ' ') trans.pop_back();
  // If "red" gave "red" and "foo" is unknown, the text "red foo" becomes "red foo [red ?] ". This
  // branch also takes a text with no words left, whose brackets are then empty.
  if (words_ != 1) {
    entry_.add_w(displayed(work_ + " [" + trans + "] "));
  } else if (triple_ran_ && !gl_transcription.empty()) {
    if (transcription_printed_fg != 1) entry_.add_w(displayed(work_ + " [" + gl_transcription + "] "));
  } else if (!trans.empty() && trans.front() == '?') {
    entry_.add_w(displayed(work_ + " [" + trans + "] "));
  }
}

void Run::english_word(const BatchWord& w) {
  std::string& file = report_.english;
  if (w.discarded) {
    const std::string line = format("%s (discarded)\r\n", w.word);
    log_.add(line, 1);
    file += line + "\r\n";
    return;
  }
  apostrophe(w);
  // The dictionary section has already printed these lines unless the dictionary is empty, in
  // which case it returned at once.
  if (b_glob[size_t(kEnBg)].count == 0) rank_and_labels(w, file);
  const EnglishListInfo& m = m_glob[kWlEnglish2];
  const WordPair* e = find_in_m(kWlEnglish2, w.word.c_str());
  if (e && e->value) {
    const std::string v = value_for_report(e->value, true);
    file += w.word + " " + v + "\r\n";
    log_.add(w.word + " " + v, 1);
    char stem[kStemSize];
    // What is found for the head word goes to the log alone; the report string gets only the word
    // and its base form.
    if (GetStem(e->value, stem) != -1 && stem[0] != 0) {
      const std::string head = stem;
      const WordPair* h = find_in_m(kWlEnglish2, head.c_str());
      if (h && h->value) {
        log_.add(format("%s %s\r\n", head, value_for_report(h->value, true)));
      } else if (h) {
        log_.add(format("%s +en2, no definition\r\n", head));
      } else {
        log_.add(format("%s -en2\r\n", head));
        log_.add(suggestions(head));
        suggestion_definitions(m.first, m.count, &log_, nullptr);
      }
    }
  } else if (e) {
    const std::string l = format("%s +en2, no definition\r\n", w.word);
    log_.add(l);
    file += l;
  } else {
    const std::string l = format("%s -en2\r\n", w.word) + suggestions(w.word);
    log_.add(l);
    file += l;
    suggestion_definitions(m.first, m.count, &log_, &file);
  }
  if (!base_.empty() && gl_aposcase != 2) {
    const WordPair* b = find_in_m(kWlEnglish2, base_.c_str());
    if (b && b->value) {
      const std::string v = value_for_report(b->value, true);
      file += base_ + " " + v + "\r\n";
      log_.add(base_ + " " + v, 1);
    } else if (b) {
      const std::string l = format("%s +en2, no definition\r\n", base_);
      log_.add(l);
      file += l;
    } else {
      const std::string l = format("%s -en2\r\n", base_) + suggestions(base_);
      log_.add(l);
      file += l;
      if (gl_aposcase != 1) suggestion_definitions(m.first, m.count, &log_, &file);
    }
  }
  log_.add("", 1);
  file += "\r\n";
}

void Run::english_section() {
  if (m_glob[kWlEnglish2].count == 0) return;
  // The divider is needed only when dictionary lines stand above it.
  if (b_glob[size_t(kEnBg)].count != 0) log_.add("-----------------english-------------------------------\r\n");
  if (!r_.file_mode && words_ >= 2 && words_ <= 8) {
    // As in the dictionary section, a phrase hit replaces the word-by-word pass; it is shown in
    // the log only.
    if (const WordPair* hit = find_in_m(kWlEnglish2, lookup_.c_str())) {
      if (hit->value) log_.add(format("%s %s\r\n", work_, value_for_report(hit->value, true)), 1);
      else log_.add(format("%s +en2, no definition\r\n", work_), 1);
      return;
    }
  }
  if (report_.total > 1) {
    log_.add(words_found(), 1);
    report_.english += words_found() + "\r\n";
  }
  uint64_t n = 0;
  for (const BatchWord& w : words_list_) {
    english_word(w);
    if (++n % kSectionPump == 0 && !pump(n, 2)) return;
  }
}

BatchReport Run::go() {
  work_ = r_.text;
  // Counting pass.
  words_list_ = batch_words(r_.text);
  uint64_t n = 0;
  for (const BatchWord& w : words_list_) {
    ++report_.total;
    if (w.discarded) ++report_.discarded;
    if (++n % kCountPump == 0) {
      // The total is passed as 0 because it is not known until the loop ends. A cancel here
      // returns before before_lookup, so the caller's preparation for the look-ups does not run.
      if (r_.tick) r_.tick({n, 0, 0});
      if (r_.cancel && *r_.cancel) {
        report_.cancelled = true;
        return report_;
      }
    }
  }
  words_ = report_.total - report_.discarded;
  lookup_ = work_;
  // Each blank becomes one underscore, so a key matches only if the words are one blank apart.
  if (words_ >= 2 && words_ <= 8)
    for (char& c : lookup_)
      if (c == ' ') c = '_';
  // Comes before the first line is added to a pane, so a caller that clears the panes here wipes
  // no results.
  if (r_.before_lookup) r_.before_lookup();
  dictionary_section();
  if (!report_.cancelled) english_section();
  flush();
  if (!r_.file_mode && r_.panes.entry && *r_.panes.entry) (*r_.panes.entry)->set_selection({0, 0});
  return report_;
}

}  // namespace

std::vector<BatchWord> batch_words(std::string_view text) {
  std::vector<BatchWord> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !ascii_valid.has(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && ascii_valid.has(text[i])) ++i;
    // Only separators were left at the end of the text.
    if (i == start) break;
    std::string_view run = text.substr(start, i - start);
    BatchWord w;
    if (only_marks(run)) {
      w.word = std::string(run);
      w.discarded = true;
      out.push_back(std::move(w));
      continue;
    }
    size_t b = 0, e = run.size();
    while (b < e && ascii_aposhyp.has(run[b])) ++b;
    while (e > b && ascii_aposhyp.has(run[e - 1])) --e;
    std::string word(run.substr(b, e - b));
    // "goin'" is stripped to "goin" and gets its apostrophe back, while "pin'" stays "pin" because
    // more than three letters are required. The length test also has to precede the indexing of
    // the last two letters.
    if (e < run.size() && word.size() > 3 && ascii_apos.has(run[e]) &&
        cp1251::to_lower(word[word.size() - 2]) == 'i' && cp1251::to_lower(word.back()) == 'n')
      word.push_back(run[e]);
    w.word = std::move(word);
    out.push_back(std::move(w));
  }
  return out;
}

std::string batch_text_from_entry(std::string_view field) {
  std::string t(field);
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
  // remove_extra_spaces works in place on a C string, so a terminator is added and the string is
  // then cut to its new length.
  t.push_back('\0');
  remove_extra_spaces(t.data());
  t.resize(std::strlen(t.c_str()));
  const size_t open = t.find('[');
  if (open == std::string::npos || t.find(']') == std::string::npos) return t;
  const std::string_view after = std::string_view(t).substr(open + 1);
  // "cat [ket] noun" is cut to "cat". The text stays whole after "[]", "[B" or an "[A" that
  // continues with neither D nor BB.
  const bool label = !after.empty() && (after[0] == ']' || after[0] == 'B' ||
                                        (after[0] == 'A' && !after.starts_with("AD") && !after.starts_with("ABB")));
  if (label) return t;
  t.resize(open);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The request is taken by value so that the object Run refers to lives until go() returns.
BatchReport run_batch_lookup(BatchRequest request) {
  Run run(request);
  return run.go();
}

}  // namespace wb
