/*
 * Runs a fixed table of checks over the tokens of a text run and writes what they find to the
 * report pane, with coloured marks in the source pane. PunctuationPass measures the tokens once
 * and serves the checks with words, separators, list lookups and positions, while FindingSection
 * and CountedList are the two ways to report. Output has two routes: with capture_ unset it goes
 * straight to the panes, and with capture_ set the same calls append items to KeptFindings
 * instead. punctuation_block must come before punctuation_block_end, which relies on the start and
 * end positions stored in the run.
 */
#include "pipeline/checks/punctuation_block.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "foundation/slot_table.h"
#include "pipeline/checks/agreement_checks.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/comma_checks.h"
#include "pipeline/checks/lexical_checks.h"
#include "pipeline/checks/noun_sequence_checks.h"
#include "pipeline/checks/punct_kept.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/checks/verb_form_checks.h"
#include "pipeline/checks/word_order_checks.h"
#include "platform/rich_pane.h"
#include "spelling/suggestion_results.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace c = colour;

namespace {

// The slot is global and shared by the counted lists, and the first add() of a list empties it.
// One list must therefore be finished and printed before another gets its first find.
constexpr int kSlot = 25;  // the block's counting slot
constexpr char16_t kBlockHeading[] = u"ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:";

// Novel mode counts only for a source pane other than the two short ones. It also decides whether
// the paragraph statistics are written before the checks.
bool book_pane(const PunctuationPass& p) {
  return gl_NOVEL_MODE && p.run.src != hAddReShortCopy && p.run.src != hAddReShort;
}
bool paragraph_end_on(const PunctuationPass& p) { return book_pane(p) || gl_fg_subtitle == 1; }
bool bg_loaded(const PunctuationPass&) { return punct::load_bg(); }
// A row that names this in its last column may run paragraph by paragraph. A row without a last
// column holds null there, so its check goes over the whole text in one call.
bool kept(const PunctuationPass&) { return true; }
// A subtitle's checks skip tokens across the lines of a frame.
bool kept_unless_subtitle(const PunctuationPass&) { return gl_fg_subtitle == 0; }

// Order of the checks. A check that comes later is one row here.
constexpr PunctuationCheck kChecks[] = {
    {"paired marks per paragraph", book_pane, punct_checks::paired_marks},
    {"preposition before a full article", nullptr, punct_checks::preposition_full_article, kept},
    {"short article after a form of the verb to be", nullptr, punct_checks::short_article_after_sam, kept},
    {"short article before a form of the verb to be", nullptr,
     punct_checks::short_article_before_sam, kept},
    {"short article at the start of a sentence", bg_loaded,
     punct_checks::short_article_sentence_start, kept},
    {"blank before an ellipsis", nullptr, punct_checks::blank_before_ellipsis, kept},
    {"glued em dash", nullptr, punct_checks::glued_em_dash, kept},
    {"glued quote", nullptr, punct_checks::glued_quote, kept},
    {"glued ellipsis", nullptr, punct_checks::glued_ellipsis, kept},
    {"glued three dots", nullptr, punct_checks::glued_three_dots, kept},
    {"glued closing marks", nullptr, punct_checks::glued_closing_marks, kept},
    {"dash after a line break", nullptr, punct_checks::dash_after_break, kept},
    {"dash and blank after a line break", nullptr, punct_checks::dash_blank_after_break, kept},
    {"separator patterns", nullptr, punct_checks::separator_patterns, kept_unless_subtitle},
    {"repeated word", nullptr, punct_checks::repeated_word, kept},
    {"в -> във", nullptr, punct_checks::v_to_vav, kept},
    {"във -> в", nullptr, punct_checks::vav_to_v, kept},
    {"с -> със", nullptr, punct_checks::s_to_sas, kept},
    {"със -> с", nullptr, punct_checks::sas_to_s, kept},
    {"blank before a full stop", nullptr, punct_checks::blank_full_stop, kept},
    {"two full stops", nullptr, punct_checks::two_full_stops, kept},
    {"small letter before a capital", nullptr, punct_checks::small_before_capital, kept},
    {"capitals before a small letter", nullptr, punct_checks::capitals_before_small, kept},
    {"Bulgarian word in Latin letters", nullptr, punct_checks::latin_lookalike, kept},
    {"paragraph end", paragraph_end_on, punct_checks::paragraph_end},
    {"paragraph without a tab", book_pane, punct_checks::paragraph_without_tab, kept},
    {"trailing blank", nullptr, punct_checks::trailing_blank, kept},
    {"glued trailing hyphen", nullptr, punct_checks::glued_trailing_hyphen, kept},
    {"wrong dash", nullptr, punct_checks::wrong_dash, kept},
    {"leading blank", nullptr, punct_checks::leading_blank, kept},
    {"proper name in small letters", bg_loaded, punct_checks::proper_name_small, kept},
    // Lexical checks (lexical_checks.cpp).
    {"comparatives without a hyphen", nullptr, lexical::comparatives, kept},
    {"щ -> ш", lexical::sht_for_sh_on, lexical::sht_for_sh, kept},
    {"ш -> щ", lexical::sh_for_sht_on, lexical::sh_for_sht, kept},
    {"split words and risky pairs", lexical::words_loaded, lexical::split_words, kept},
    {"risky combinations", lexical::words_loaded, lexical::risky_combinations, kept},
    // Comma checks (comma_checks.cpp).
    {"missing commas", commas::comma_on, commas::missing_commas, kept},
    {"superfluous commas", commas::comma_on, commas::superfluous_commas, kept},
    {"capitals inside a sentence", lexical::capitals_on, lexical::capitals_inside_sentence},
    {"OCR letter pairs", lexical::two_letters_on, lexical::ocr_letter_pairs},
    // Consecutive nouns (noun_sequence_checks.cpp).
    {"consecutive nouns", nouns::consecutive_nouns_on, nouns::consecutive_nouns, kept},
    // Verb forms (verb_form_checks.cpp).
    {"съм before a noun and a verb", nullptr, PUNC_sum_plus_noun_verb, kept},
    {"са before a verb form", nullptr, PUNC_sa, kept},
    {"verb form before са", nullptr, PUNC_sa2, kept},
    {"risky participles in -лия", nullptr, PUNC_suffix21},
    {"wrong imperative", nullptr, PUNC_wrong_imperative, kept},
    {"X Y X", nullptr, lexical::repeated_around_word, kept},
    // Adjective and noun agreement (agreement_checks.cpp).
    {"adjective and noun agreement", agreement::agreement_on, agreement::adjective_noun, kept},
    // Word order (word_order_checks.cpp), after the agreement checks.
    {"preposition before a verb", lexical::words_loaded, word_order::preposition_before_verb, kept},
    {"да before a word that is no verb", lexical::words_loaded, word_order::da_before_non_verb, kept},
    {"verb before е", lexical::words_loaded, word_order::verb_before_e, kept},
    {"suspicious expressions", lexical::words_loaded, word_order::suspicious_expressions, kept},
    {"adjacent prepositions", lexical::words_loaded, word_order::adjacent_prepositions, kept},
    {"не before a definite noun", lexical::words_loaded, word_order::ne_before_definite_noun, kept},
};

// A paragraph's kept findings note each check by a bit.
static_assert(std::size(kChecks) <= 64);

}  // namespace

// ------------------------------------------------------------ text helpers

namespace punct {
// A line break is a paragraph break in the pane: no pair of words is
// checked across it.
bool blank_only(std::string_view s) {
  // Only the byte ' ' counts: a tab, CR, LF or no-break space makes the answer false. Empty text
  // gives true, since all_of finds nothing against it.
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch == ' '; });
}
bool begins_with_break(std::string_view s) { return !s.empty() && (s[0] == '\r' || s[0] == '\n'); }
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool has(std::string_view s, char ch) { return s.find(ch) != std::string_view::npos; }
bool same_word(std::string_view a, std::string_view b) {
  // Letters in 1251 take one byte in either case, so words of different size cannot match and the
  // comparison is spared.
  return a.size() == b.size() && cp1251::icmp(a, b) == 0;
}

namespace {
// Guards the case mapping in lower(), upper() and capitalised(), so digits, marks and other bytes
// pass through unchanged.
bool letter(char ch) { return ascii_cyrillic.has(ch) || ascii_latin.has(ch); }
}  // namespace

std::string lower(std::string_view w) {
  std::string out(w);
  for (char& ch : out)
    if (letter(ch)) ch = cp1251::to_lower(ch);
  return out;
}
std::string upper(std::string_view w) {
  std::string out(w);
  for (char& ch : out)
    if (letter(ch)) ch = cp1251::to_upper(ch);
  return out;
}
// Only the first byte can become a capital. A word that opens with a quote mark is thus left
// wholly in small letters.
std::string capitalised(std::string_view w) {
  std::string out = lower(w);
  if (!out.empty() && letter(out[0])) out[0] = cp1251::to_upper(out[0]);
  return out;
}
// Unlike capitalised(), this keeps the case of the rest: "иВАН" becomes "ИВАН" here and "Иван"
// there.
std::string first_upper(std::string_view w) {
  std::string out(w);
  if (!out.empty()) out[0] = cp1251::to_upper(out[0]);
  return out;
}
// The result is a view into s and lives no longer than it. A CR as the last byte gives an empty
// view, and an LF after the CR stays: "a\r\n" gives "\n".
std::string_view after_last_cr(std::string_view s) {
  const size_t at = s.rfind('\r');
  return at == std::string_view::npos ? s : s.substr(at + 1);
}
}  // namespace punct

// ------------------------------------------------------------ the pass

namespace {
// A text's length, or kOther for none and for one too long to be kept.
uint16_t length(const char* s, uint16_t other) {
  if (!s) return other;
  const size_t n = std::strlen(s);
  return n < other ? uint16_t(n) : other;
}
}  // namespace

PunctuationPass::PunctuationPass(TextRun& r) : run(r) {
  // A run without either token pointer gets size 0, so loops over the tokens do nothing.
  size_ = (run.first_token && run.end_token) ? long(run.end_token - run.first_token) : 0;
  to_ = size_;
  // Fixed for the life of the pass, because listed_stored() both sizes and indexes its answer
  // tables by it.
  per_token_ = suggestion_memo_held();
  lengths_.resize(size_t(size_));
  pronoun_.resize(size_t(size_));
  for (long i = 0; i < size_; ++i) {
    const TextToken& t = token(i);
    lengths_[size_t(i)] = {length(t.word, kOther), length(t.separator, kOther)};
    // Only a one-byte word can be the pronoun. The binary search needs pronoun_i in ascending
    // order of offset. Setting the length to kOther then forces word() off its fast path and into
    // other_word(), which puts й in place of the stored и.
    if (lengths_[size_t(i)].word == 1 && !run.pronoun_i.empty()) {
      pronoun_[size_t(i)] = std::binary_search(run.pronoun_i.begin(), run.pronoun_i.end(), t.offset);
      if (pronoun_[size_t(i)]) lengths_[size_t(i)].word = kOther;
    }
  }
}

const WordPair* PunctuationPass::listed_stored(int row, long i) const {
  // The cast turns a negative index into a huge one, so a single comparison catches both ends.
  // Such tokens and unknown rows are asked directly and not remembered.
  if (size_t(i) >= size_t(size_) || row < 0 || row >= list_tables::kBCount) return punct::find_b(row, word(i));
  if (listed_.empty()) listed_.resize(size_t(list_tables::kBCount));
  RowAnswers& r = listed_[size_t(row)];
  const ListInfo& list = b_glob[size_t(row)];
  // Answers are places counted from list.first, so they mean nothing once the row has moved,
  // changed size or got a new stamp. Any of the three differing throws the row's answers away.
  if (r.at.empty() || r.first != list.first || r.count != list.count || r.stamp != list.stamp) {
    r.at.assign(per_token_ ? size_t(size_) : distinct_words(), kNotAsked);
    r.first = list.first;
    r.count = list.count;
    r.stamp = list.stamp;
  }
  // With one entry per distinct word, a word that occurs forty times is looked up once for this
  // row. With one entry per token, it is looked up once for each of the forty.
  uint32_t& a = r.at[per_token_ ? size_t(i) : word_number(i)];
  if (a == kNotAsked) {
    // A pair at list.first + 7 is kept as 7, and later calls return r.first + 7. The bound against
    // kAbsent keeps a real place from being read as one of the two reserved values, kAbsent and
    // kNotAsked.
    const WordPair* found = punct::find_b_kept_by_caller(row, stored_word(i));
    if (!found) {
      a = kAbsent;
    } else if (found >= list.first && found - list.first < list.count && found - list.first < long(kAbsent)) {
      a = uint32_t(found - list.first);
    } else {
      return found;  // not a pair of the row as it stands: not kept
    }
  }
  return a == kAbsent ? nullptr : r.first + a;
}

// kOther may stand for a missing word, a very long one or the pronoun, so the text is read again
// up to its zero byte. The pronoun comes out as the stored и, not as the й of word().
std::string_view PunctuationPass::stored_word(long i) const {
  const uint16_t n = lengths_[size_t(i)].word;
  if (n != kOther) return std::string_view(token(i).word, n);
  const char* w = token(i).word;
  return w ? std::string_view(w) : std::string_view();
}

// Each token's word number: equal stored words, equal numbers.
void PunctuationPass::number_words() const {
  struct Word {
    std::string_view text;
    uint32_t hash;
  };
  std::vector<Word> words;
  SlotTable slots;
  slots.reset(1024);
  word_number_.resize(size_t(size_));
  for (long i = 0; i < size_; ++i) {
    const std::string_view w = stored_word(i);
    // This is 32-bit FNV-1a over the bytes of the word. Case is not folded, so "Да" and "да" get
    // different numbers.
    uint32_t h = 2166136261u;
    for (char c : w) h = (h ^ uint8_t(c)) * 16777619u;
    // Hashes are compared first, so the texts are compared only when the hashes agree. The tokens
    // "да", "не", "да" get 0, 1, 0, and distinct_words_ becomes 2.
    const auto [k, at] = slots.find(h, [&](uint32_t e) { return words[e].hash == h && words[e].text == w; });
    if (k != SlotTable::kNone) {
      word_number_[size_t(i)] = k;
      continue;
    }
    // Taken before the push, so that the number is the word's own index in words; the lambdas look
    // entries up by that index.
    word_number_[size_t(i)] = uint32_t(words.size());
    words.push_back({w, h});
    slots.put(at, words.size(), [&](uint32_t e) { return words[e].hash; });
  }
  distinct_words_ = uint32_t(words.size());
  numbered_ = true;
}

const WordPair* PunctuationPass::listed(int row, long i) const {
  // The stored answers belong to the stored bytes. For the pronoun, word(i) differs from them, so
  // using the shared answer would give the result for и instead of й.
  if (size_t(i) < size_t(size_) && pronoun_[size_t(i)]) return punct::find_b(row, word(i));
  return listed_stored(row, i);
}

std::string_view PunctuationPass::other_word(long i) const {
  // Must come before token(i), which would otherwise index in front of the first token. An index
  // past the end may go on, since it reads a guard token.
  if (i < 0) return {};
  const char* w = token(i).word;
  // Both results are empty but differ in data(): it is not null for a token of the text without a
  // word, and null for a guard.
  if (!w) return size_t(i) < size_t(size_) ? std::string_view("") : std::string_view();
  // Byte C8 is the capital И in 1251, so the case of the stored letter carries over to the й or Й
  // returned.
  if (size_t(i) < size_t(size_) && pronoun_[size_t(i)]) return w[0] == '\xC8' ? kPronounCapital : kPronoun;
  return std::string_view(w);
}
std::string_view PunctuationPass::other_separator(long i) const {
  if (i < 0) return {};
  const char* s = token(i).separator;
  if (!s) return size_t(i) < size_t(size_) ? std::string_view("") : std::string_view();
  return std::string_view(s);
}

// Separator i stands before word i, so a short one is measured backwards from the word: a word at
// 120 with a two-byte separator gives start 118. A text that reaches kTokenTextMax may have lost
// its tail, and counting back from the word would then land too far right.
SeparatorPlace PunctuationPass::place(long i) const {
  SeparatorPlace pl;
  pl.text = separator(i);
  const long n = long(pl.text.size());
  pl.start = offset(i) - n;
  if (n < kTokenTextMax) return pl;
  // Perhaps cut: the whole separator runs from the end of the previous word.
  long from;
  // The first separator has no word before it to measure from, so the run's own count of leading
  // blanks gives its start.
  if (i == 0) {
    from = run.leading_blanks;
  } else {
    const std::string_view prev = word(i - 1);
    if (long(prev.size()) >= kTokenTextMax) {  // cut as well: nothing to measure from
      pl.known = pl.whole = false;
      return pl;
    }
    from = offset(i - 1) + long(prev.size());
  }
  pl.start = from;
  // If the previous word starts at 40 and has 5 bytes, from is 45. A gap equal to n means the
  // stored text is whole; a larger gap means it was cut but the start still holds; a smaller one
  // contradicts the stored text, so the place counts as unknown.
  pl.whole = offset(i) - from == n;
  pl.known = offset(i) - from >= n;
  return pl;
}

bool PunctuationPass::colouring() const {
  return gl_TEXT_COLORING && run.src != nullptr && run.src != hAddReShortCopy;
}

void PunctuationPass::reads(long i) {
  // With from_ 100 and to_ 120, reading is allowed from 100 - kKeptWindow up to 119 + kKeptWindow.
  // A read beyond that makes the result depend on tokens outside the window, so the paragraph's
  // findings may not be kept.
  if (capture_ && (i >= to_ + kKeptWindow || i < from_ - kKeptWindow)) capture_->keep = false;
}

void PunctuationPass::next_loop() {
  // Only captured items carry a loop number. In a direct run the order of writing already puts one
  // loop after the other.
  if (capture_) ++loop_;
}

void PunctuationPass::mark(long first, long length, bool underline, c::Colour col) {
  // Tested before the capture branch, so findings captured while colouring is off hold no marks.
  if (!colouring() || length <= 0) return;
  if (capture_) {
    KeptFindings::Item item;
    item.kind = KeptFindings::Kind::mark;
    item.loop = loop_;
    // Relative to base_, so the record does not depend on where the paragraph stands: position
    // 1250 with base_ 1200 is kept as 50.
    item.at = first - base_;
    item.length = length;
    item.underline = underline;
    item.first_colour = col;
    capture_->items.push_back(std::move(item));
    return;
  }
  // Without underline the mask leaves CFM_UNDERLINE out, so an underline set by an earlier mark
  // survives a later change of colour.
  if (underline)
    ColorRangeOn(run.src, first, first + length, p::CFM_COLOR | p::CFM_UNDERLINE, col, p::CFE_UNDERLINE);
  else
    ColorRangeOn(run.src, first, first + length, p::CFM_COLOR, col, 0);
}

bool PunctuationPass::mark_in_separator(long i, long at, long length, bool underline, c::Colour col) {
  // Two cases are noted, but only an unknown place stops the mark. A cut separator with a known
  // start is still marked, because at counts from that start. The noting does not depend on
  // colouring().
  const SeparatorPlace pl = place(i);
  if (!pl.known) {
    note_cut(i);
    return false;
  }
  if (!pl.whole) note_cut(i);
  mark(pl.start + at, length, underline, col);
  return true;
}

void PunctuationPass::note_cut(long i) {
  if (capture_) {
    KeptFindings::Item item;
    item.kind = KeptFindings::Kind::cut;
    item.loop = loop_;
    item.at = i;
    capture_->items.push_back(std::move(item));
    // The item holds a token index of the whole text, unlike a mark, whose position is relative to
    // the paragraph. The paragraph is therefore not to be kept.
    capture_->keep = false;
    return;
  }
  // Several checks may meet the same separator, hence the search before adding.
  if (std::find(cut_.begin(), cut_.end(), i) == cut_.end()) cut_.push_back(i);
}

void PunctuationPass::write_cut_note() {
  if (cut_.empty()) return;
  // Checks run one after another over the text, so the indexes arrive grouped by check and not in
  // text order.
  std::sort(cut_.begin(), cut_.end());
  std::string line = strf(
      "Separators longer than %d bytes are checked only in their first %d bytes; their marks "
      "in the text are left out where their place is not known. Before the words at:",
      kTokenTextMax, kTokenTextMax);
  for (long i : cut_) line += strf(" %ld", long(offset(i)));
  append_coloured(run.report, line, 2, c::kNeutral, false);
}

long PunctuationPass::report_end() const { return GetReEndOffset(run.report); }

void PunctuationPass::counted(std::u16string_view heading, unsigned n, c::Colour count_colour,
                              std::string_view context, std::string_view suggestion) {
  if (capture_) {
    // Numbered before the test for n == 0, as the FindingSection constructor numbers its sections
    // before it knows of any finding. Section numbers and loops then agree between paragraphs,
    // whether or not something was found. Three sections opened in turn get ordinals 0, 1 and 2,
    // and loop_ rises with the second and the third.
    const uint16_t ordinal = capture_->opened++;
    if (ordinal > 0) ++loop_;
    if (n == 0) return;
    capture_->sections.push_back({std::u16string(heading), 1, 1, ordinal});
    KeptFindings::Item item;
    item.kind = KeptFindings::Kind::count;
    item.loop = loop_;
    item.section = uint16_t(capture_->sections.size() - 1);
    item.at = long(n);
    item.first_colour = count_colour;
    item.context = context;
    item.suggestion = suggestion;
    capture_->items.push_back(std::move(item));
    return;
  }
  if (n == 0) return;
  // heading_with_count() marks the heading as written, so line() does not write it again. line()
  // raises found_, and that makes the destructor add the closing blank line when f goes out of
  // scope.
  FindingSection f(*this, std::u16string(heading));
  f.heading_with_count(n, count_colour);
  f.line(context, suggestion);
}

// ------------------------------------------------------------ finding form

FindingSection::FindingSection(PunctuationPass& pass, std::u16string heading, uint8_t heading_breaks,
                               uint8_t closing_breaks)
    : pass_(pass),
      heading_(std::move(heading)),
      heading_breaks_(heading_breaks),
      closing_breaks_(closing_breaks) {
  // The order in which sections are constructed is their identity during capture. A check should
  // open them in the same order for each paragraph, even those that end up empty.
  if (KeptFindings* k = pass_.capture_) {
    ordinal_ = k->opened++;
    if (ordinal_ > 0) ++pass_.loop_;
  }
}

FindingSection::~FindingSection() {
  // Depends on found_, so a heading without a line after it gets no closing breaks. During capture
  // the number of breaks travels in the section record instead.
  if (found_ > 0 && !pass_.capture_) WordbenchShowMessage(pass_.run.report, "", closing_breaks_);
}

void FindingSection::write_heading() {
  if (heading_written_) return;
  heading_written_ = true;
  append_coloured_w(pass_.run.report, heading_, heading_breaks_, c::kHeading, true);
}

long FindingSection::line(std::string_view context, std::string_view suggestion, long break_mark,
                          c::Colour context_colour, c::Colour suggestion_colour) {
  return write_line(context, suggestion, break_mark, {}, context_colour, suggestion_colour);
}

void FindingSection::line_with_breaks(std::string_view context, std::string_view suggestion,
                                      std::span<const long> breaks, c::Colour context_colour,
                                      c::Colour suggestion_colour) {
  write_line(context, suggestion, -1, breaks, context_colour, suggestion_colour);
}

long FindingSection::write_line(std::string_view context, std::string_view suggestion, long break_mark,
                                std::span<const long> breaks, c::Colour context_colour,
                                c::Colour suggestion_colour) {
  // Raised on both routes, so found() means the same during capture as in a direct run.
  ++found_;
  if (KeptFindings* k = pass_.capture_) {
    // The section written down at its first finding.
    if (section_at_ < 0) {
      // Recorded only at the first finding, so a section that finds nothing leaves no record.
      // Later lines reuse the index.
      section_at_ = long(k->sections.size());
      k->sections.push_back({heading_, heading_breaks_, closing_breaks_, ordinal_});
    }
    KeptFindings::Item item;
    item.loop = pass_.loop_;
    item.section = uint16_t(section_at_);
    item.at = break_mark;
    item.first_colour = context_colour;
    item.second_colour = suggestion_colour;
    item.context = context;
    item.suggestion = suggestion;
    item.breaks.assign(breaks.begin(), breaks.end());
    k->items.push_back(std::move(item));
    // No line exists in the pane yet, so there is no start position to give. A caller must not
    // colour from this value.
    return -1;
  }
  write_heading();
  Pane r = pass_.run.report;
  CHARRANGE end{};
  SelectReEnd(r, &end);
  // The pane's end before writing is where the line will start, and the ranges below are counted
  // from it. It has to be read after write_heading(), which moves the end.
  const long at = end.cpMin;
  std::string text;
  text.reserve(context.size() + suggestion.size());
  text.append(context).append(suggestion);
  WordbenchShowMessage(r, text.c_str(), 1);
  const long n = long(context.size()), m = long(suggestion.size());
  // The colours are laid over each other, so their order matters: the break letter goes on top of
  // the context colour. With at 300, a context of 12 and break_mark 4, the context is 300 to 312,
  // the red letter 304 to 305, and the suggestion starts at 312. A break_mark of 0 or one beyond
  // the context is ignored.
  ColorRangeOn(r, at, at + n, p::CFM_COLOR | p::CFM_BOLD, context_colour, p::CFE_BOLD);
  if (break_mark >= 1 && break_mark < n)
    ColorRangeOn(r, at + break_mark, at + break_mark + 1, p::CFM_COLOR | p::CFM_BOLD, c::kLineBreakMark,
                 p::CFE_BOLD);
  if (m > 0) ColorRangeOn(r, at + n, at + n + m, p::CFM_COLOR | p::CFM_BOLD, suggestion_colour, 0);
  for (const long b : breaks)
    ColorRangeOn(r, at + b, at + b + 1, p::CFM_COLOR | p::CFM_BOLD, c::kLineBreakMark, p::CFE_BOLD);
  return at;
}

void FindingSection::heading_with_count(unsigned count, c::Colour count_colour) {
  // Writes to the pane without looking at capture_; counted() comes here only after its capture
  // branch has returned. Setting the flag keeps the next line() from repeating the heading.
  heading_written_ = true;
  Pane r = pass_.run.report;
  CHARRANGE end{};
  SelectReEnd(r, &end);
  const long at = end.cpMin;
  std::u16string text = heading_ + format_w(u"  %-u", count);
  WordbenchShowMessageW(r, text.c_str(), 1);
  const long h = long(heading_.size());
  // A heading of 20 characters with count 7 gives a text of 23: 0 to 20 is the bold heading, and
  // 20 to 23, two blanks and the digit, takes the count colour with bold switched off.
  ColorRangeOn(r, at, at + h, p::CFM_COLOR | p::CFM_BOLD, c::kHeading, p::CFE_BOLD);
  ColorRangeOn(r, at + h, at + long(text.size()), p::CFM_COLOR | p::CFM_BOLD, count_colour, 0);
}

// ------------------------------------------------------------ counted list

CountedList::CountedList(PunctuationPass& pass, std::u16string singular, std::u16string plural)
    : pass_(pass), singular_(std::move(singular)), plural_(std::move(plural)) {
  // The printing run of a check run by paragraph: every paragraph's finds.
  if (const std::vector<std::string_view>* feed = std::exchange(pass_.feed_, nullptr))
    for (std::string_view text : *feed) add(text);
}

// During capture finds_ stays 0, so finish() and print_rows() give nothing for a single paragraph.
// The finds come back in a later printing run through feed_, which the constructor takes with
// std::exchange, so that only the first list made receives them.
void CountedList::add(std::string_view text) {
  if (KeptFindings* k = pass_.capture_) {
    KeptFindings::Item item;
    item.kind = KeptFindings::Kind::entry;
    item.loop = pass_.loop_;
    item.context = text;
    k->items.push_back(std::move(item));
    return;
  }
  if (finds_++ == 0) ResetGmake4(kSlot);
  PutInG4(kSlot, std::string(text).c_str());
}

std::span<const TokenCounter> CountedList::finish() {
  // Without a find the slot was not reset and may still hold an earlier list, so it must not be
  // read.
  if (finds_ == 0) return {};
  FinishGmake4(kSlot);
  // The span looks straight into the slot's storage, so use it before another list makes its first
  // add().
  return {g_floor4[kSlot], size_t(g_nd4[kSlot] - g_floor4[kSlot])};
}

void CountedList::print_rows(const std::function<CountedRow(std::string_view)>& row_of) {
  const std::span<const TokenCounter> all = finish();
  if (all.empty()) return;
  Pane r = pass_.run.report;
  WordbenchShowMessage(r, "", 1);
  uint64_t total = 0;
  bool repeated = false;
  for (const TokenCounter& e : all) {
    total += e.count;
    // One repeated entry is enough to show the count on all rows, so that the rows keep the same
    // form.
    repeated = repeated || e.count >= 2;
  }
  ReportList list(r);
  const std::u16string& name = all.size() == 1 ? singular_ : plural_;
  // Relies on the most frequent entry being first: if that one occurs once, nothing repeats and
  // the name alone will do. Counts of 3, 1 and 1 give 3 entries and 5 occurrences in the longer
  // heading.
  if (all.front().count < 2) {
    list.heading(name, 1, true);
  } else {
    list.heading(format_w(u"%i %s (%i %s", int(all.size()), name.c_str(), int(total), u"срещания):"), 2,
                 false);
  }
  const bool numbered = list_numbered(all.size());
  unsigned n = 0;
  for (const TokenCounter& e : all) {
    ++n;
    const CountedRow shown = row_of(std::string_view(e.text));
    ListRow row;
    // Zero stands for a row without a number; n itself runs on regardless.
    row.number = numbered ? n : 0;
    row.entry = e.text;
    row.count = e.count;
    row.with_count = repeated;
    row.tail = shown.tail;
    row.tail_colour = shown.tail_colour;
    row.entry_colour = shown.entry_colour;
    list.row(row);
  }
  list.blank_line();
}

// ------------------------------------------------------------ the block

std::span<const PunctuationCheck> punctuation_checks() { return kChecks; }

bool punctuation_block_runs(const TextRun& run) {
  return gl_CHECK_PUNCTUATION && !gl_STRESS_MODE && run.stress_out == nullptr;
}

void punctuation_block(TextRun& run) {
  // Reset before the early returns, so that punctuation_block_end() sees a negative start and does
  // nothing when the block was skipped.
  run.punctuation_at = run.punctuation_end = -1;
  if (!punctuation_block_runs(run)) return;
  std::error_code ec;
  // The error_code overload does not throw; on failure the folder is simply an empty string.
  run.punctuation_folder = std::filesystem::current_path(ec).string();
  PunctuationPass pass(run);
  // Stands before the token test, so a text with fewer than two tokens still gets its statistics.
  // It also comes before the start position is taken, so they end up above the block's heading.
  if (book_pane(pass)) punct_checks::paragraph_statistics(pass);
  if (run.tokens_seen < 2) return;
  WordbenchShowMessage(run.report, "", 1);
  // Taken after the break has been written, because a break inside the range would look like a
  // finding to punctuation_block_end().
  run.punctuation_at = pass.report_end();
  const bool by_paragraph = begin_kept_run(pass);
  for (size_t slot = 0; slot < std::size(kChecks); ++slot) {
    const PunctuationCheck& check = kChecks[slot];
    if (check.enabled && !check.enabled(pass)) continue;
    // Three conditions must hold: the run as a whole allows it, the row has the function, and that
    // function agrees for this text. Otherwise the check writes directly.
    if (by_paragraph && check.by_paragraph && check.by_paragraph(pass))
      run_by_paragraph(pass, check, slot);
    else
      check.run(pass);
    // Looked at between checks, so a check is not left half done by this loop. After a stop the
    // closing calls below still run, and what was written so far gets its end position.
    if (run.stale) {
      run_pause(run);
      if (run.stopped) break;
    }
  }
  end_kept_run(pass);
  pass.write_cut_note();
  // Comes after the cut note, so a note by itself counts as output and brings the heading.
  run.punctuation_end = pass.report_end();
}

void punctuation_block_end(TextRun& run) {
  if (run.punctuation_at < 0 || !punctuation_block_runs(run)) return;
  // Only when the block wrote something, and its start is still in the pane.
  Pane r = run.report;
  // Equal positions mean the checks wrote nothing. A start beyond the pane's end means the text
  // has since become shorter and the position no longer points at the block.
  if (run.punctuation_end == run.punctuation_at || run.punctuation_at > GetReEndOffset(r)) return;
  const p::CHARRANGE sel = r->get_selection();
  // An empty selection at the start makes the ST_SELECTION call insert the heading there, where a
  // wider one would replace findings.
  p::ex_set_sel(r, run.punctuation_at, run.punctuation_at);
  const std::u16string text = std::u16string(kBlockHeading) + u"\n\n";
  p::set_text_ex(r, text, p::ST_SELECTION);
  ColorRangeOn(r, run.punctuation_at, run.punctuation_at + long(std::u16string_view(kBlockHeading).size()),
               p::CFM_COLOR | p::CFM_BOLD, c::kHeading, 0);
  p::ex_set_sel(r, sel.cpMin, sel.cpMin);
}

}  // namespace wb
