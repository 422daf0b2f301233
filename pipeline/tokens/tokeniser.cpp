/*
 * Cuts a Windows-1251 text into separator and word pairs in one forward pass, and separately
 * counts the words of a text under simpler rules. Each call of next() scans a separator and then a
 * word, lets two trimmers hand apostrophes and hyphens at the word's edges back to the separators,
 * and passes the result on to the table, the counts and the quotation states. The steps share
 * positions in the caller's own buffer. A caller has to repeat next() until it gives something
 * other than a token, because the guards and the collected word counts are written at that point.
 */
#include "pipeline/tokens/tokeniser.h"

#include <array>
#include <cstring>
#include <memory>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "text/cp1251.h"
#include "pipeline/tokens/separator_tests.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "base/interface_texts.h"
#include "base/window_handles.h"
#include "stress/stress_sets.h"

namespace wb {

namespace {

constexpr int kSlotWords = 29;        // every word of the main table
constexpr int kSlotOutsideCodePage = 9;  // words that held characters outside 1251
constexpr int kSoftHyphenTextSlot = 70;
constexpr char kReplacement = '\x7F';

bool is_mark(char c) { return ascii_aposhyp.has(c); }
bool is_russian(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xFB: case 0xFD: case 0xDB: case 0xDD: case 0xA8: case 0xB8: return true;
    default: return false;
  }
}
bool is_inner_mark(char c) { return c == '?' || c == '!' || c == ';' || c == ':'; }


// True for an empty text as well, so callers that go on to read a first or last byte rule out the
// empty word themselves.
bool marks_only(std::string_view s) {
  for (char c : s)
    if (!is_mark(c)) return false;
  return true;
}
bool has_mark(std::string_view s) {
  for (char c : s)
    if (is_mark(c)) return true;
  return false;
}
bool has_bg_letter(std::string_view s) {
  for (char c : s)
    if (ascii_cyrillic.has(c)) return true;
  return false;
}

// 1 when the trailing mark that was cut may come back: "goin'", "boys'", "cats-".
bool keeps_one_trailing_mark(std::string_view bare, char first_cut) {
  if (bare.empty()) return false;
  char last = bare.back();
  if (last == 's' || last == 'S') return true;
  // "goin'" leaves the bare word "goin": four bytes ending in i and n, so the apostrophe may
  // return. "in'" is too short for this rule, and a hyphen after "goin" stays cut.
  if (bare.size() >= 4 && ascii_apos.has(first_cut)) {
    char a = cp1251::to_lower(bare[bare.size() - 2]), b = cp1251::to_lower(last);
    return a == 'i' && b == 'n';
  }
  return false;
}

// The length, and the marks again when some moved out of the word (which
// was `scanned` bytes long).
void fix_profile(TokenStep& out, size_t scanned) {
  out.profile.length = int(out.word.size());
  if (out.word.size() == scanned) return;
  // Trimming takes nothing but marks off the word, so the letter, digit and punctuation counts
  // still hold and these two alone are taken again.
  out.profile.apostrophes = out.profile.hyphens = 0;
  for (char c : out.word)
    if (is_mark(c)) ascii_apos.has(c) ? ++out.profile.apostrophes : ++out.profile.hyphens;
}

}  // namespace

bool tokeniser_english_key(const char* key) {
  return find_in_b(list_tables::b_row::b_en_bg, key) != nullptr ||
         find_in_m(list_tables::kMWlEnglish2, key) != nullptr;
}
bool tokeniser_bulgarian_key(const char* key) {
  return find_in_b(list_tables::b_row::b_bulgarian, key) != nullptr;
}
bool tokeniser_fixed_drop_stress(const char* word) { return is_in_fixed_drop_stress(word) != 0; }

void tokeniser_soft_hyphen_box() {
  const std::u16string& slot = gl_lang[kSoftHyphenTextSlot];
  // An empty interface text falls back to the built-in Bulgarian sentence, so the box has a
  // message even without a loaded language.
  std::u16string text = slot.empty() ? cp1251::to_utf16(
      "В този текст има меки тирета и програмата няма да работи правилно!"_cp) : slot;
  pipeline_ask(hMain, text, u"Oops!", platform::MB_OK | platform::MB_ICONERROR);
}

bool Tokeniser::english_key(const char* key) {
  return opt_.asks != nullptr ? opt_.asks->english_key(key) : tokeniser_english_key(key);
}
bool Tokeniser::bulgarian_key(const char* key) {
  return opt_.asks != nullptr ? opt_.asks->bulgarian_key(key) : tokeniser_bulgarian_key(key);
}

Tokeniser::Tokeniser(std::string& text, const TokeniserOptions& options, TokeniserStates& states)
    : text_(text), p_(text.c_str()), size_(text.size()), opt_(options), states_(states) {
  // Creating the filler empties the table, so the old tokens are gone from here on, even if next()
  // is not called.
  if (opt_.table != nullptr) filler_ = std::make_unique<TokenFiller>(*opt_.table);
  // No word of a text without the stand-in holds it: no look per word.
  if (opt_.wide != nullptr && std::memchr(p_, kReplacement, size_) == nullptr) opt_.wide = nullptr;
  build_plain_tables();
}

// From the classes as they are now (the settings may change them between runs).
void Tokeniser::build_plain_tables() {
  // Entry 0 stays zero in all three tables, which is what stops the fast loops at the terminating
  // NUL. The tables are a snapshot while the slower tests read the classes directly, so the
  // classes must not change until the run is over.
  for (int b = 1; b < 256; ++b) {
    const char c = char(b);
    // The fate of these bytes depends on their neighbours, so they are left to the full rules.
    const bool special = is_mark(c) || c == ',' || c == '.' || is_inner_mark(c);
    word_plain_[size_t(b)] = (ascii_valid.has(c) || ascii_punct.has(c)) && !special;
    // A mark may begin a word, "<" may open a short tag, and 0xAD and 0x1F may raise the
    // soft-hyphen box, so the fast loop has to stop at each of them.
    separator_plain_[size_t(b)] = !ascii_valid.has(c) && !is_mark(c) && c != '<' && c != '\xAD' && c != '\x1F';
    // The first branches of the word scan, in their order.
    const bool taken = (ascii_valid.has(c) || ascii_punct.has(c)) && !is_mark(c);
    letter_kind_[size_t(b)] = !taken                       ? kNotPlain
                              : ascii_cyrillic.has(c)     ? (ascii_cyrillic_lower.has(c) ? kBgSmall : kBgCapital)
                              : ascii_latin.has(c)        ? (ascii_latin_lower.has(c) ? kLatinSmall : kLatinCapital)
                              : ascii_digit.has(c)        ? kDigit
                                                          : kNotPlain;
  }
}

// Both scans are inline in next(), their one caller.
[[gnu::always_inline]] inline size_t Tokeniser::scan_separator(size_t pos) {
  const char* p = p_;
  for (;;) {
    while (separator_plain_[uint8_t(p[pos])]) ++pos;
    char c = p[pos];
    if (c == 0) return pos;
    if (c == '<') {
      // Each byte is tested for NUL before the one after it is read, so a "<" at the very end of
      // the text is not read past. Without the jump, the letter in "<b>" would become a word. A
      // longer tag such as "<br>" does not match and is scanned as ordinary text.
      if (p[pos + 1] != 0 && p[pos + 2] == '>') {
        pos += 3;
        continue;
      }
      if (p[pos + 1] == '/' && p[pos + 2] != 0 && p[pos + 3] == '>') {
        pos += 4;
        continue;
      }
    }
    if (is_mark(c)) {
      // The whole run is judged by the byte after it: in "- word" the hyphen stays in the
      // separator, while in "-word" the word scan starts at the hyphen and move_leading_marks
      // decides later where it belongs.
      size_t r = pos;
      while (is_mark(p[r])) ++r;
      if (p[r] != 0 && ascii_valid.has(p[r])) return pos;  // the word starts with the run
      pos = r;
      continue;
    }
    if (ascii_valid.has(c)) return pos;
    if ((c == '\xAD' || c == '\x1F') && !states_.soft_hyphen_warned) {
      // The flag lives in the caller's states, so the box appears once for as long as those states
      // are kept, even across several tokenisers.
      states_.soft_hyphen_warned = 1;
      opt_.asks != nullptr ? opt_.asks->soft_hyphen_box() : tokeniser_soft_hyphen_box();
    }
    ++pos;
  }
}

// Decides whether a full stop with no token character behind it belongs to the word. The word so
// far, with the stop added, is looked up in the lists of its alphabet; a word that mixes alphabets
// or holds a mark is refused without a look-up. For "e.g." the text before the last stop is "e.g"
// and the key is "e.g.".
bool Tokeniser::final_full_stop_taken(size_t start, size_t dot) {
  std::string_view before(p_ + start, dot - start);
  bool latin = true, bulgarian = true;
  for (char c : before) {
    bool common = ascii_digit.has(c) || c == '.';
    latin = latin && (common || ascii_latin.has(c));
    bulgarian = bulgarian && (common || ascii_cyrillic.has(c));
  }
  if (before.empty()) return false;
  key_.assign(before).push_back('.');
  if (latin) return english_key(key_.c_str());
  if (bulgarian) {
    // In "1999г." everything before the last letter is a digit, so the stop is taken without a
    // look-up. A lone "г." passes too, since there is nothing before the letter to fail the test.
    if (before.back() == "г"_cp[0]) {
      bool digits = true;
      for (size_t i = 0; i + 1 < before.size(); ++i) digits = digits && ascii_digit.has(before[i]);
      if (digits) return true;
    }
    return bulgarian_key(key_.c_str());
  }
  return false;
}

// Returns the position after the word, or start itself when the first byte fits no rule, a case
// next() handles. Marks at the edges are still included here; the trimmers remove them afterwards.
[[gnu::always_inline]] inline size_t Tokeniser::scan_word(size_t start, WordProfile& pr) {
  const char* p = p_;
  size_t i = start;
  bool only_marks = true;  // the word so far
  // The bytes are tested before i moves, so only_marks covers exactly the bytes taken so far.
  auto take = [&](size_t n) {
    for (size_t k = 0; k < n; ++k) only_marks = only_marks && is_mark(p[i + k]);
    i += n;
  };
  for (;;) {
    if (!opt_.profile && word_plain_[uint8_t(p[i])]) {
      while (word_plain_[uint8_t(p[i])]) ++i;
      only_marks = false;
    } else if (opt_.profile && letter_kind_[uint8_t(p[i])] != kNotPlain) {
      // Letters and digits: counted, nothing else to decide.
      for (uint8_t k; (k = letter_kind_[uint8_t(p[i])]) != kNotPlain; ++i) {
        switch (k) {
          case kBgSmall: ++pr.bg_small; break;
          case kBgCapital: ++pr.bg_capital; break;
          case kLatinSmall: ++pr.latin_small; break;
          case kLatinCapital: ++pr.latin_capital; break;
          default: ++pr.digits; break;
        }
      }
      only_marks = false;
    }
    char c = p[i];
    if (c == 0) break;
    const bool token_char = ascii_valid.has(c);
    if (!token_char && !ascii_punct.has(c)) break;
    char next = p[i + 1];
    // A mark does not count as a continuation: in "a.-b" the full stop is followed by a hyphen, so
    // it needs the dictionary to stay in the word.
    const bool next_plain = next != 0 && ascii_valid.has(next) && !is_mark(next);
    if (ascii_cyrillic.has(c)) {
      ascii_cyrillic_lower.has(c) ? ++pr.bg_small : ++pr.bg_capital;
      take(1);
    } else if (ascii_latin.has(c)) {
      ascii_latin_lower.has(c) ? ++pr.latin_small : ++pr.latin_capital;
      take(1);
    } else if (ascii_digit.has(c)) {
      ++pr.digits;
      take(1);
    } else if (is_mark(c) && i > start && is_mark(next)) {
      // Two marks in a row end a word that already has other characters, except for these pairs
      // before a Cyrillic letter. With "a--b" the word stops at "a"; the next call starts at
      // "--b", where the word so far is only marks, and the trimmer then moves "--" into the
      // separator. Reading two bytes ahead stays inside the text because the next byte is a mark,
      // not the NUL.
      bool stress_pair = ((c == '-' && (next == '`' || next == '\'')) || (c == '`' && next == '-')) &&
                         ascii_cyrillic.has(p[i + 2]);
      if (!stress_pair && !only_marks) break;
      for (char m : {c, next}) ascii_apos.has(m) ? ++pr.apostrophes : ++pr.hyphens;
      take(2);
    } else if (ascii_apos.has(c)) {
      ++pr.apostrophes;
      take(1);
    } else if (c == '-') {
      ++pr.hyphens;
      take(1);
    } else if (c == ',') {
      // "3,14" counts as a digit comma and "a,b" as an inner comma, while in "a, b" the word ends
      // before the comma.
      if (i > start && ascii_digit.has(p[i - 1]) && ascii_digit.has(next)) {
        ++pr.digit_commas;
      } else if (next_plain) {
        ++pr.inner_commas;
      } else {
        break;
      }
      take(1);
    } else if (is_inner_mark(c)) {
      if (!next_plain) break;
      ++pr.inner_marks;
      take(1);
    } else if (c == '.') {
      // The neighbour is tested first, so the dictionary is asked only about a stop that nothing
      // else keeps in the word.
      if (!next_plain && !final_full_stop_taken(start, i)) break;
      ++pr.dots;
      take(1);
    } else if (is_russian(c)) {
      ++pr.russian;
      take(1);
    } else {
      if (ascii_cyrillic_slav.has(c)) pr.other_slav = true;
      take(1);
    }
  }
  return i;
}

// Returns where the word really starts; the bytes before that position join the separator. A word
// made of marks alone is kept whole, as trimming would leave nothing.
size_t Tokeniser::move_leading_marks(size_t start, size_t end) {
  std::string_view word(p_ + start, end - start);
  if (!is_mark(word[0]) || marks_only(word)) return start;
  if (opt_.stress_context) {
    if (word[0] == '`') return start;
    if (word[0] == '\'') {
      // The look-up takes a NUL-terminated string, so the word is ended in place for the call. p_
      // points into the same buffer, and the byte has to be restored before scanning goes on.
      char saved = text_[end];
      text_[end] = 0;
      bool half_stress =
          opt_.asks != nullptr ? opt_.asks->fixed_drop_stress(p_ + start) : tokeniser_fixed_drop_stress(p_ + start);
      text_[end] = saved;
      if (half_stress) return start;
    }
  }
  size_t s = start;
  while (s < end && is_mark(p_[s])) ++s;
  // Only the mark directly before the first other character can come back. For "--'tis" the key is
  // "'tis"; if it is listed, the word starts at the apostrophe and "--" goes to the separator. Any
  // apostrophe form is looked up as 0x27 and overwritten with it, which keeps the length and so
  // every offset.
  if (ascii_apos.has(p_[s - 1])) {
    key_.assign(1, '\'').append(p_ + s, end - s);
    if (english_key(key_.c_str())) {
      text_[s - 1] = '\'';
      return s - 1;
    }
  }
  return s;
}

size_t Tokeniser::cut_trailing_marks(size_t start, size_t end) {
  std::string_view word(p_ + start, end - start);
  if (word.empty() || !is_mark(word.back()) || marks_only(word)) return end;
  // A final grave accent on a word with a Cyrillic letter stays, together with any marks before
  // it.
  if (word.back() == '`' && has_bg_letter(word)) return end;
  size_t e = end;
  while (e > start && is_mark(p_[e - 1])) --e;
  // p_[e] is the first mark that was cut, and at most that one returns: "boys''" becomes "boys'".
  if (keeps_one_trailing_mark(std::string_view(p_ + start, e - start), p_[e])) ++e;
  return e;
}

// The word itself is only collected here and put when the text ends, whereas the UTF-8 form of a
// word with 0x7F goes into its set at once.
void Tokeniser::count_word(std::string_view word, int32_t pane_offset) {
  words_.add(word);
  if (opt_.wide != nullptr && std::memchr(word.data(), kReplacement, word.size()) != nullptr) {
    // One byte of the 1251 text answers to one UTF-16 unit of the pane's text, so the pane offset
    // and the byte length select the same word there. The bounds test matters because substr
    // throws when the start lies past the end.
    size_t from = size_t(pane_offset);
    if (from < opt_.wide->size()) {
      std::u16string_view span = std::u16string_view(*opt_.wide).substr(from, word.size());
      std::string utf8 = cp1251::utf16_to_utf8(span);
      if (int64_t(utf8.size()) <= set4_max_token(kSlotOutsideCodePage))
        PutInG4(kSlotOutsideCodePage, utf8.c_str());
      else if (opt_.outside_too_long != nullptr)
        opt_.outside_too_long->push_back(pane_offset);
    }
  }
}

// Updates the direct-speech and quotation flags from the text before a word. One separator either
// opens or closes a state, not both, so one that closes a quotation cannot also open the next.
void Tokeniser::track_states(std::string_view separator) {
  // The separator ends where the word starts: cut it there for the tests.
  size_t at = size_t(separator.data() - p_) + separator.size();
  char saved = text_[at];
  text_[at] = 0;
  const char* sep = p_ + at - separator.size();
  if (!states_.direct_speech) {
    if (has_priaka_rech(sep)) states_.direct_speech = 1;
  } else if (has_nl_no_priaka_rech(sep)) {
    states_.direct_speech = 0;
  }
  if (!states_.quote) {
    // A line break ends an open quotation even without a closing mark, so an unbalanced one does
    // not run on through the rest of the text.
    if (kavichki_start(sep)) states_.quote = 1;
  } else if (kavichki_end(sep) || separator.find_first_of("\r\n") != std::string_view::npos) {
    states_.quote = 0;
  }
  text_[at] = saved;
}

// The words are views of the text, which no later token changes.
void Tokeniser::put_counted_words() {
  if (words_.empty()) return;
  const CountedPuts puts = CountedPuts::set4(kSlotWords);
  for (const DistinctTexts::Entry& e : words_.entries()) puts.put(e.view(), e.count);
  words_.clear();
}

// Reached once per run, at the end of the text or when the table is full, since next() sets done_
// first. The guards carry the pane offset of the end of the whole text, also when the table filled
// up earlier.
void Tokeniser::finish_table() {
  put_counted_words();
  if (filler_) filler_->finish(int32_t(size_) + opt_.offset_shift);
}

TokenResult Tokeniser::next(TokenStep& out) {
  // After table_full, too, any further call gives end.
  if (done_) return TokenResult::end;
  WordProfile unused;
  // scan_word counts some bytes even when no profile is wanted; those counts go to a local, so the
  // caller's profile stays untouched.
  WordProfile& profile = opt_.profile ? out.profile : unused;
  profile = WordProfile{};
  size_t sep_start = pos_;
  size_t w = scan_separator(pos_);
  size_t e = scan_word(w, profile);
  // The separator scan can stop at a byte that the word scan refuses, such as a full stop with a
  // space after it if the classes count it as a token character. Taking it as one byte keeps the
  // scan moving; otherwise an empty word and separator could pass for the end of the text.
  if (e == w && p_[w] != 0) {  // a token character no rule takes: a word of its own
    e = w + 1;
    profile = WordProfile{};
  }
  // Most words neither start nor end with a mark: no call for them.
  size_t ws = e > w && is_mark(p_[w]) ? move_leading_marks(w, e) : w;
  size_t we = e > ws && is_mark(p_[e - 1]) ? cut_trailing_marks(ws, e) : e;
  out.separator = std::string_view(p_ + sep_start, ws - sep_start);
  out.word = std::string_view(p_ + ws, we - ws);
  out.offset = int32_t(ws) + opt_.offset_shift;
  if (opt_.profile) fix_profile(out, e - w);
  // Scanning resumes at the trimmed end, so marks cut from this word open the next separator and
  // no byte is lost.
  pos_ = we;

  // Text after the last word first comes out as a token with an empty word; the call after that
  // finds both parts empty and ends the run.
  if (out.separator.empty() && out.word.empty()) {
    done_ = true;
    finish_table();
    return TokenResult::end;
  }
  if (filler_) {
    TokenTable& t = *opt_.table;
    // Tested after the end of the text, so a text with exactly max_real tokens still finishes with
    // end. The token in out is not stored in this case. A table that drops its surplus skips this
    // test, and the scan runs on to the end of the text.
    if (t.when_full == TokenTableFull::exit && t.count() >= t.max_real) {
      done_ = true;
      finish_table();
      return TokenResult::table_full;
    }
    filler_->add(out.separator, out.word, out.offset);
    // Counting depends on the filler: without a table, count_words has no effect.
    if (opt_.count_words && !out.word.empty()) count_word(out.word, out.offset);
  }
  if (opt_.track_states) track_states(out.separator);
  ++tokens_;
  return TokenResult::token;
}

// ------------------------------------------------------------------ counter

uint64_t get_token_count_in_string(const char* text, int) {
  // Follows the same course as next(), separator, word, then trimming, but stores nothing and asks
  // the lists directly. A null text counts as no words.
  if (text == nullptr) return 0;
  const char* p = text;
  auto token_char = [](char c) { return c != '\x93' && c != '\x94' && ascii_valid.has(c); };
  auto latin_capital = [](char c) { return ascii_latin_upper.has(c); };
  // Bytes every rule below treats alike, passed over in one loop: those
  // that stay in a separator, and those a word takes whatever comes next.
  // From the classes as they are now (the settings may change them).
  std::array<uint8_t, 256> separator_plain{}, word_plain{};
  for (int b = 1; b < 256; ++b) {
    const char c = char(b);
    separator_plain[size_t(b)] = !token_char(c) && !is_mark(c);
    word_plain[size_t(b)] = ascii_valid.has(c) && !is_mark(c) && c != '.' && c != ',';
  }
  std::string key;
  uint64_t words = 0;
  size_t pos = 0;
  for (;;) {
    // separator
    for (;;) {
      while (separator_plain[uint8_t(p[pos])]) ++pos;
      char c = p[pos];
      if (c == 0) break;
      if (is_mark(c)) {
        size_t r = pos;
        while (is_mark(p[r])) ++r;
        if (p[r] != 0 && token_char(p[r])) break;
        pos = r;
        continue;
      }
      if (token_char(c)) break;
      ++pos;
    }
    if (p[pos] == 0) return words;
    // word
    size_t start = pos, i = pos;
    bool only_marks = true, capital_stops = false;
    for (;;) {
      if (word_plain[uint8_t(p[i])]) {
        while (word_plain[uint8_t(p[i])]) ++i;
        only_marks = false;
      }
      char c = p[i];
      if (c == 0) break;
      if (c == '.' || c == ',') {
        bool between_digits = i > start && ascii_digit.has(p[i - 1]) && ascii_digit.has(p[i + 1]);
        // In "U.S.A." the first stop has a capital on both sides, which sets capital_stops; that
        // flag then lets the last stop in, although no capital follows. In "A. Smith" the flag is
        // not set, so the word is just "A". Commas obey the same rule, and "3.14" passes as a stop
        // between digits.
        bool after_capital = i > start && latin_capital(p[i - 1]);
        if (after_capital && (latin_capital(p[i + 1]) || capital_stops)) {
          capital_stops = true;
        } else if (!between_digits) {
          break;
        }
        only_marks = false;
        ++i;
        continue;
      }
      if (!ascii_valid.has(c)) break;
      // There is no exception for stress pairs here: any two marks in a row after other characters
      // end the word.
      if (is_mark(c) && i > start && is_mark(p[i + 1]) && !only_marks) break;
      only_marks = only_marks && is_mark(c);
      ++i;
    }
    // Without this step a byte that starts no word would hold the loop at the same position for
    // good.
    if (i == start) ++i;  // a token character no rule takes: a word of its own
    const size_t word_start = start;
    size_t end = i;
    std::string_view word(p + start, end - start);
    // leading marks
    if (has_mark(word) && !marks_only(word) && is_mark(word[0])) {
      size_t s = start;
      while (s < end && is_mark(p[s])) ++s;
      size_t back = s;
      if (ascii_apos.has(p[s - 1])) {
        // The key keeps the apostrophe as written, because this text is read-only and is not
        // normalised to 0x27.
        key.assign(1, p[s - 1]).append(p + s, end - s);
        if (tokeniser_english_key(key.c_str())) back = s - 1;
      }
      start = back;
    }
    // trailing marks
    word = std::string_view(p + start, end - start);
    if (!word.empty() && is_mark(word.back()) && !marks_only(word)) {
      size_t e = end;
      while (e > start && is_mark(p[e - 1])) --e;
      if (keeps_one_trailing_mark(std::string_view(p + start, e - start), p[e])) ++e;
      end = e;
    }
    if (end > start) ++words;
    // In "cat- x" the scan takes "cat-", trimming ends the word after "cat", and the hyphen is
    // read again as part of the next separator.
    pos = end > word_start ? end : i;
  }
}

}  // namespace wb
