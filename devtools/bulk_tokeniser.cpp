/*
 * Cuts one text into words and separators and turns them, by mode, into counts, word groups, a
 * result file or a class name. translate4 leads: it marks the characters 1251 lacks, then either
 * only counts (mode 0 without a token stream) or fills the main token table and lets the mode read
 * that table or a kept list of tokens. Counts travel from TextTally through FileCounts to the G4
 * slots and to BulkRunCounts, whose flush fills the single set and family-3 set 1. The tally holds
 * views into the text, so the text must stay unchanged until its counts are handed over.
 */
#include "devtools/bulk_tokeniser.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "base/pane_helpers.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/concat_no_log.h"
#include "devtools/result_names.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/string_format.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/tokens/context_lines.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "text/cp1251.h"
#include "pipeline/tokens/token_quotes.h"

namespace wb {

namespace p = platform;

namespace {

constexpr int kSlotSeparators = 7;
constexpr int kSlotOutside = 9;
constexpr int kSlotFileWords = 10;
constexpr int kFilesPerWordSet = 1;
constexpr long kMode8Tokens = 10'001;
constexpr int kListA = 25;  // m_glob row of the maintainer list a

// The file named after the current file in the results folder (another
// name when an input of another folder took it first).
std::filesystem::path own_result(const std::filesystem::path& out_folder) {
  return out_folder / result_name_for(gl_fl_bulk3_path, cp1251::utf16_to_utf8(gl_fn_bulk3_W));
}

// The separator is the one before the word. Both are views, so what they point into must stay in
// place as long as a list of these is read.
struct Tok {
  std::string_view separator, word;
  int32_t offset;
};

// A position past the end gives false, so callers may ask about position 1 or 2 of a one-byte
// separator without a length check.
bool starts_with_break(std::string_view s, size_t at) {
  return at < s.size() && (s[at] == '\r' || s[at] == '\n');
}

// "I" followed by a separator ">" and a line break: an e-book's information block.
bool info_block(const std::vector<Tok>& t, size_t i) {
  // The ">" belongs to the separator of the token after "I", so the last token of a list can never
  // be a block. In "I>\r\n" the word is "I" and the next separator starts with ">\r\n".
  if (t[i].word != "I" || i + 1 >= t.size()) return false;
  std::string_view next = t[i + 1].separator;
  return !next.empty() && next[0] == '>' && starts_with_break(next, 1);
}

// At most one tab, space or no-break space may stand between the mark and the line break: "B>\r\n"
// and "B> \r\n" are tags, "B>" with two spaces before the break is not.
bool is_tag(const std::vector<Tok>& t, size_t i) {
  std::string_view w = t[i].word;
  if (w.size() != 1 || !ascii_latin.has(w[0]) || i + 1 >= t.size()) return false;
  std::string_view s = t[i + 1].separator;
  if (s.empty() || (s[0] != '>' && s[0] != '$')) return false;
  if (starts_with_break(s, 1)) return true;
  return s.size() > 1 && (s[1] == '\t' || s[1] == ' ' || s[1] == '\xA0') && starts_with_break(s, 2);
}

// In Windows-1251 these bytes are ы, э and ё in both cases, letters Bulgarian does not use, so a
// single one decides.
bool holds_russian(std::string_view w) {
  for (char c : w)
    switch (uint8_t(c)) {
      case 0xFB: case 0xDB: case 0xFD: case 0xDD: case 0xB8: case 0xA8: return true;
      default: break;
    }
  return false;
}

// Only the first four bytes are compared, in lower case, so "FILE" and "Files12" pass too.
bool starts_with_file(std::string_view w) {
  return w.size() >= 4 && cp1251::to_lower(std::string(w.substr(0, 4))) == "file";
}

// Counts words only up to the information block. The search for a container goes on over the whole
// text, and a book id is looked for only behind the block, so the loop cannot simply stop there.
ClassCounts classify(const std::vector<Tok>& t) {
  using list_tables::b_list_row;
  static constexpr int kKnown[] = {b_list_row("b_bulgarian"), b_list_row("b_S_single"), b_list_row("b_S_risk"),
                                   b_list_row("b_S_sf"), b_list_row("b_S_miss_fast"), b_list_row("b_S_unsorted"),
                                   b_list_row("b_S_alt"), b_list_row("b_S_dial")};
  ClassCounts c;
  std::string w;
  bool after_block = false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (starts_with_file(t[i].word) && i + 1 < t.size() && !t[i + 1].separator.empty() &&
        t[i + 1].separator[0] == '}')
      c.container = true;
    if (after_block) {
      // Expects three tokens: "book", then "id" joined by a lone "_", then a word that is not
      // empty, as in "book_id=123".
      if (t[i].word == "book" && i + 2 < t.size() && t[i + 1].separator == "_" && t[i + 1].word == "id" &&
          !t[i + 2].word.empty())
        c.book_id = true;
      continue;
    }
    // Comes before the tag test, which would otherwise take the block's "I" for a one-letter tag
    // and count it.
    if (info_block(t, i)) {
      after_block = true;
      continue;
    }
    if (t[i].word.empty()) continue;
    ++c.classified;
    w.assign(t[i].word);
    if (IsDigitsOnly(w.c_str())) {
      ++c.digits;
      continue;
    }
    if (is_tag(t, i)) {
      ++c.tags;
      continue;
    }
    // The first match wins: a word with a Latin start that also holds ы counts as English only.
    // The last byte can be read because empty words were skipped above.
    if (ascii_latin.has(w[0])) {
      ++c.english;
    } else if (holds_russian(w)) {
      ++c.russian;
    } else if (w.back() == "ъ"_cp[0] || w.back() == "Ъ"_cp[0]) {
      ++c.hard_sign;
    }
    // Kept apart from the chain above, so one word can count both as hard-sign and as known, and
    // the shares need not add up to 100.
    bool known = false;
    for (int row : kKnown) known = known || find_in_b(row, w.c_str()) != nullptr;
    if (known) ++c.known;
  }
  return c;
}

// Modes 1-3: groups of n words that may make a phrase, into G4 slot 8.
bool group_word_ok(const char* w) {
  using list_tables::b_list_row;
  // The refusals come first and are final; after them one sign that the word is known is enough.
  if (*w == 0 || ascii_digit.has(*w) || ascii_latin.has(*w)) return false;
  if (ascii_upper.has(*w) && IsTypeProperOnly(w)) return false;
  // A word missing from this list goes on to the next test. One that is listed needs a value of at
  // least 50: 49 is refused, 50 passes, and so is an entry without a value refused.
  if (const WordPair* c = find_in_b(b_list_row("b_bulgarian_corpus"), w))
    if (c->value == nullptr || std::atol(c->value) < 50) return false;
  // The limit works the other way round here: a value above 4950 refuses the word, as does a
  // missing value.
  if (const WordPair* b = find_in_b(list_tables::b_row::b_bulgarian, w))
    if (b->value == nullptr || std::atol(b->value) > 4950) return false;
  if (nai_many_po_once_WITH_CHECKS(w) > 0) return true;
  static constexpr int kKnown[] = {b_list_row("b_bulgarian"), b_list_row("b_S_single"), b_list_row("b_S_risk"),
                                   b_list_row("b_S_sf"), b_list_row("b_S_unsorted"), b_list_row("b_audio_replace")};
  for (int row : kKnown)
    if (find_in_b(row, w) != nullptr) return true;
  return false;
}

bool group_separator_ok(const char* s) {
  // Byte 0x97 is the em dash in Windows-1251; a dash or hyphen between two words breaks the group.
  return white_comma_only(s) && !IsEndOfSentence(s) && std::strchr(s, '\x97') == nullptr &&
         std::strchr(s, '-') == nullptr;
}

bool closing_word(const char* w) {
  // The comparison is exact, so a capitalised "И" is not caught. Only the last word of a group is
  // tested; these words may stand at its start or inside it.
  for (std::string_view c : {"и"_cp, "а"_cp, "но"_cp, "или"_cp, "не"_cp, "в"_cp, "с"_cp, "във"_cp, "със"_cp})
    if (c == w) return true;
  return false;
}

void harvest_groups(int n) {
  // Works on the main token table that tokenise_text has just filled, not on the kept list, which
  // stays empty in modes 1 to 3.
  const TextToken* t = sen_floorR;
  const long count = t != nullptr ? long(sen_ndR - sen_floorR) : 0;
  std::vector<char> ok(static_cast<size_t>(count), 0);
  // Each word is judged once beforehand, because it can lie in up to n overlapping groups and the
  // judgement takes several list searches.
  for (long i = 0; i < count; ++i) ok[size_t(i)] = group_word_ok(t[i].word);
  std::string group;
  // The window moves on by one token, so with n = 2 the words A B C give A_B and B_C. A table with
  // fewer than n tokens gives nothing.
  for (long i = 0; i + n <= count; ++i) {
    bool fits = true;
    // The separator of the first word lies before the group and is not tested.
    for (long k = i; k < i + n && fits; ++k) fits = ok[size_t(k)] && (k == i || group_separator_ok(t[k].separator));
    if (!fits || closing_word(t[i + n - 1].word)) continue;
    group.assign(t[i].word);
    for (long k = i + 1; k < i + n; ++k) {
      // Each blank or line break becomes its own "_" and a comma stays, so "a, b" gives "a,_b" and
      // a CR LF gives two underscores.
      for (const char* c = t[k].separator; *c; ++c) group += (*c == ' ' || *c == '\r' || *c == '\n') ? '_' : *c;
      group += t[k].word;
    }
    PutInG4(kWordGroupsSlot, group.c_str());
  }
}

// Saves a result named after the file being handled; a failure is counted
// and boxed.
void save_result(const std::filesystem::path& out_folder, std::string_view bytes) {
  std::string why;
  int err = 0;
  const std::filesystem::path file = own_result(out_folder);
  if (p::save_file_replacing(file, bytes, &why, &err)) return;
  note_result_not_saved();
  p::message_box(hMain, cp1251::utf8_to_utf16(strf("Cannot write %s, reason: %s, (errno = %d)", file.c_str(),
                                                   why.c_str(), err)),
                 u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

// Mode 11: context lines of list a's words, up to the information block.
void list_a_context(const std::vector<Tok>& kept, const std::filesystem::path& out_folder) {
  std::string out;
  const TextToken* t = sen_floorR;
  // Index i must mean the same token in the kept list and in the main table. It does because
  // tokenise_text keeps each token it stores, from the first on; keeping only some of them would
  // break this.
  for (size_t i = 0; i < kept.size() && t != nullptr && t + i < sen_ndR; ++i) {
    if (info_block(kept, i)) break;
    if (*t[i].word == 0 || find_in_m(kListA, t[i].word) == nullptr) continue;
    char line[kContextLineSize];
    get_context_string(6, 6, t + i, 0, 0, line);
    out.append(line).append("\r\n\r\n");
  }
  // A text without a hit leaves no file, unlike write_tokens, which saves even an empty result.
  if (out.empty()) return;
  save_result(out_folder, out);
}

void table_full_box(long stored) {
  std::string text = strf(
      "The option \"MAX_WORDS_IN_FILE\" (%li) is not big enough for %s: only its first %li tokens were handled. "
      "Put a bigger value in settings.txt and try again.\r\n",
      words_in_file_capacity(), cp1251::utf16_to_utf8(gl_fn_bulk3_W).c_str(), stored);
  p::message_box(hMain, cp1251::utf8_to_utf16(text), u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

// A stop_at of -1 never matches, so only the block ends the text. With 10,001 the words of indexes
// 0 to 10,000 are written.
void write_tokens(const std::vector<Tok>& t, long stop_at, const std::filesystem::path& out_folder) {
  std::string bytes;
  for (size_t i = 0; i < t.size(); ++i) {
    // Comes before the test, so the separator in front of the stopping token is still written and
    // only its word is left out.
    bytes.append(t[i].separator);
    if (info_block(t, i) || long(i) == stop_at) break;
    bytes.append(t[i].word);
  }
  save_result(out_folder, bytes);
}

// Mode 0's tally of one token: the word and the separator counted, a
// word holding 0x7F kept in UTF-8 from the copy.
[[gnu::always_inline]] inline void tally_step(const TokenStep& step, const std::u16string* wide, TextTally& tally) {
  if (!step.word.empty()) {
    tally.words.add(step.word);
    // Offset first: an empty copy (a text without 0x7F) skips the search.
    if (wide != nullptr && size_t(step.offset) < wide->size() &&
        step.word.find(kTokenReplacement) != std::string_view::npos) {
      // The offset still counts the removed blanks, so it fits the copy, which kept them. With two
      // blanks removed, a word at byte 0 of the text has offset 2, its place in the copy. One unit
      // per byte makes the lengths equal.
      std::u16string_view span = std::u16string_view(*wide).substr(size_t(step.offset), step.word.size());
      tally.outside.push_back(cp1251::utf16_to_utf8(span));
    }
  }
  if (!step.separator.empty()) tally.separators.add(step.separator);
}

// Leading blanks removed (offsets still count them); how many.
size_t remove_leading_blanks(std::string& text) {
  size_t lead = 0;
  while (lead < text.size() && text[lead] == ' ') ++lead;
  // Must follow mark_outside_1251, which compares text and copy by index; removing blanks earlier
  // would shift the two against each other.
  text.erase(0, lead);
  return lead;
}

}  // namespace

OutsideMarks mark_outside_1251(std::string& text, const std::u16string& wide) {
  OutsideMarks m;
  // Stops at the shorter of the two, so an empty copy marks nothing.
  const size_t n = std::min(wide.size(), text.size());
  for (size_t i = 0; i < n; ++i) {
    if (cp1251::kToUnicode[uint8_t(text[i])] == wide[i]) continue;
    text[i] = kTokenReplacement;
    // Only the sample is limited; the count goes on beyond 128.
    if (m.collected.size() < kOutsideCollectedMax) m.collected += wide[i];
    // Tested before the count rises, so it holds for the first mismatch only. Mismatches at
    // indexes 4 and 9 give first = 5 and count = 2.
    if (m.count == 0) m.first = int(i) + 1;
    ++m.count;
  }
  return m;
}

void show_outside_marks(const OutsideMarks& m) {
  // A text without such characters also writes its labels, or those of the file before would stay
  // on show.
  if (m.count == 0) {
    if (hBig != 0) p::status_labels().set_text(hBig, kBigCodeLabel, u"ANSI");
    if (hBigReBot != nullptr) WideToREdef(hBigReBot, u"No Unicode chars\r\n");
    return;
  }
  // The label gets the first two UTF-16 units, the pane the whole collected sample.
  const std::string two = cp1251::utf16_to_utf8(std::u16string_view(m.collected).substr(0, 2));
  if (hBig != 0)
    p::status_labels().set_text(hBig, kBigCodeLabel,
                                cp1251::utf8_to_utf16(strf("%d Unicode: %s %d\r\n", m.count, two.c_str(), m.first)));
  if (hBigReBot != nullptr)
    WideToREdef(hBigReBot, cp1251::utf8_to_utf16(strf("%d Unicode chars: %s (1st offset: %d)\r\n", m.count,
                                                      cp1251::utf16_to_utf8(m.collected).c_str(), m.first)));
}

// The marks stay because translate4 sets them before the tally is cleared for counting.
void TextTally::clear() {
  words.clear();
  separators.clear();
  outside.clear();
  tokens = 0;
}

// Sets no token table in the options, so tokens are counted and not stored, and MAX_WORDS_IN_FILE
// does not limit the text.
void count_text(std::string& text, const std::u16string* wide, TextTally& tally, TokeniserAsks* asks) {
  tally.clear();
  const size_t lead = remove_leading_blanks(text);
  TokeniserOptions opt;
  opt.asks = asks;
  opt.offset_shift = int32_t(lead);
  opt.stress_context = gl_STRESS_MODE != 0;
  opt.profile = false;
  TokeniserStates states;
  Tokeniser tok(text, opt, states);
  TokenStep step;
  while (tok.next(step) == TokenResult::token) {
    ++tally.tokens;
    tally_step(step, wide, tally);
  }
}

// Goes over the groups twice: first to choose and measure, then to copy. The entries hold plain
// pointers into the pool, so the pool must have its final size before the first pointer is taken.
void FileCounts::build(TextTally& tally, const CountedPuts& slot) {
  merged = case_merged(tally.words);
  taken.assign(merged.groups.size(), 0);
  size_t bytes = 0, kept = 0;
  for (size_t i = 0; i < merged.groups.size(); ++i) {
    const std::string_view t = merged.kept(merged.groups[i]);
    if (slot.refuses(t)) continue;
    taken[i] = 1;
    // One byte more for the closing zero: kept words of 2 and 3 bytes need a pool of 7.
    bytes += t.size() + 1;
    ++kept;
  }
  pool.resize(bytes);
  entries.clear();
  entries.reserve(kept);
  char* at = pool.data();
  for (size_t i = 0; i < merged.groups.size(); ++i) {
    if (!taken[i]) continue;
    const std::string_view t = merged.kept(merged.groups[i]);
    if (!t.empty()) std::memcpy(at, t.data(), t.size());
    at[t.size()] = '\0';
    entries.push_back({at, merged.groups[i].count});
    at += t.size() + 1;
  }
  separators.clear();
  tally.separators.each([&](std::string_view separator, uint32_t count) { separators.emplace_back(separator, count); });
  // The swap gives the tally the old vector back, so its room is used again for the next text.
  outside.swap(tally.outside);
  tally.outside.clear();
}

void put_file_words(const FileCounts& counts) {
  // Slot 10 describes one file, so it is emptied first; put_file_sets adds to slots 9 and 7
  // without emptying them.
  ResetGmake4(kSlotFileWords);
  const CountedPuts slot = CountedPuts::set4(kSlotFileWords);
  for (const TokenCounter& e : counts.entries) slot.put(e.text, e.count);
}

void put_file_sets(const FileCounts& counts) {
  for (const std::string& w : counts.outside) PutInG4(kSlotOutside, w.c_str());
  const CountedPuts separators = CountedPuts::set4(kSlotSeparators);
  for (const auto& [separator, count] : counts.separators) separators.put(separator, count);
}

void put_file_counts(const FileCounts& counts, BulkRunCounts& run) {
  put_file_sets(counts);
  // The full merged list goes in, with `taken` beside it: a word slot 10 refuses still adds to the
  // run's word count, but not to its number of files.
  run.words.add_file(counts.merged, counts.taken, run.store(0));
}

void BulkRunCounts::make_stores(size_t n) {
  while (stores.size() < n) stores.push_back(std::make_unique<TextStore>());
}

// The sets finish in an order of their own (by text, then by count): the
// order the words reach them in does not show. The two sets share nothing
// but the counts they read: the second is filled on a thread of its own.
void BulkRunCounts::flush() {
  const CountedPuts all_words = CountedPuts::single();
  const CountedPuts files_per_word = CountedPuts::set3(kFilesPerWordSet);
  auto fill_files = [&] {
    words.each_also([&](std::string_view word, uint32_t files) { files_per_word.put(word, files); });
  };
  // A few words are quicker put than a thread is made.
  constexpr size_t kWordsForAThread = 4096;
  std::thread files;
  if (words.size() >= kWordsForAThread)
    files = std::thread(fill_files);
  else
    fill_files();
  words.each([&](std::string_view word, uint32_t count) { all_words.put(word, count); });
  // The thread reads `words`, so it must be done before they are cleared.
  if (files.joinable()) files.join();
  // The words go before the stores that hold their texts.
  words.clear();
  for (auto& s : stores) s->clear();
}

std::u16string language_class_name(const ClassCounts& c, std::u16string_view file_name) {
  const std::string name = cp1251::utf16_to_utf8(file_name);
  // Decided before the word count is looked at, so a container gets a name even when it has no
  // countable words.
  if (c.container)
    return cp1251::utf8_to_utf16((c.book_id ? "CONTAINER_" : "CONTAINER_(NO INFO BLOCK)") + name);
  const long n = c.classified - c.digits - c.tags;
  // Also keeps the shares below from dividing by zero.
  if (n <= 0) return {};
  const double k = 100.0 * double(c.known) / double(n);
  const double h = 100.0 * double(c.hard_sign) / double(n);
  const double r = 100.0 * double(c.russian) / double(n);
  const double e = 100.0 * double(c.english + c.known) / double(n);
  // The shorter the text, the lower the share of known words that passes: 20 words need more than
  // 75 percent. Below 10 words or from 100 on, only the last test can pass.
  if ((n >= 10 && n <= 15 && k > 65) || (n >= 16 && n <= 29 && k > 75) || (n >= 30 && n <= 99 && k > 84) ||
      (k >= 90 && e >= 94))
    return {};
  const std::string counts = strf("%06ld(all)_%06ld(en)_%06ld(ru)_%06ld(ъ)_%04ld(tag)_", n, c.english, c.russian,
                                  c.hard_sign, c.tags);
  std::string out;
  // The order decides, Russian before hard-sign before the rest. With n = 200, 172 known, 4
  // English and 1 Russian, k is 86 and r is 0.5, so the text is not ordinary and the name starts
  // "_IGNORE_86%_000200(all)_000004(en)_".
  if (r > 1)
    out = strf("RU%02.0f%%_%02.0f%%_", r, k) + counts;
  else if (h > 10)
    out = strf("Ъ%02.0f%%_%02.0f%%_", h, k) + counts;
  else if ((n >= 16 && n <= 99 && k > 70) || (n >= 100 && n <= 499 && k > 84) || (n >= 500 && n <= 999 && k > 88) ||
           (n >= 1000 && n <= 1999 && k > 90))
    out = strf("_IGNORE_%02.0f%%_", k) + counts;
  else if (e > 96 && k > 80)
    out = strf("_IGNORE_MIX_%02.0f%%_", k) + counts;
  else
    out = strf("%02.0f%%_", k) + counts;
  return cp1251::utf8_to_utf16(out + name);
}

namespace {

// The file's counts handed to the sets and the run (mode 0).
void hand_over_counts(BulkRunCounts& counts, bool own_run) {
  counts.file_counts.build(counts.file, CountedPuts::set4(kSlotFileWords));
  put_file_words(counts.file_counts);
  put_file_counts(counts.file_counts, counts);
  // A shared run is left unflushed, so its owner must call flush() before reading the single set
  // or set 1.
  if (own_run) counts.flush();
}

// The text (its `lead` blanks taken off) through the tokeniser into the
// main table: the tokens kept for the modes that read them, mode 0's tally
// and token stream. The stream's last bytes are left in `stream_bytes`.
void tokenise_text(std::string& text, size_t lead, const std::u16string* wide, int mode, std::FILE* token_stream,
                   BulkResult& res, TextTally& tally, std::vector<Tok>& kept, std::string& stream_bytes) {
  TokeniserOptions opt;
  opt.table = &main_token_table;
  opt.offset_shift = int32_t(lead);
  opt.stress_context = gl_STRESS_MODE != 0;
  opt.profile = false;  // no mode reads it
  TokeniserStates states;
  Tokeniser tok(text, opt, states);
  // The other modes read the main table or the tally and need no second list.
  const bool keep = mode == 6 || mode == 7 || mode == 8 || mode == 11;
  TokenStep step;
  for (;;) {
    TokenResult r = tok.next(step);
    if (r == TokenResult::end) break;
    // The token that did not fit is neither counted nor kept, so the results agree with what the
    // table holds.
    if (r == TokenResult::table_full) {
      res.table_full = true;
      ++gl_bulk_tables_full;
      table_full_box(tok.stored());
      break;
    }
    ++res.tokens;
    if (keep) kept.push_back({step.separator, step.word, step.offset});
    if (mode != 0) continue;
    tally_step(step, wide, tally);
    stream_bytes.append(step.separator);
    stream_bytes.append(step.word);
    // Written in pieces of just over 65,536 bytes to keep memory small. The stream is not null
    // here, since translate4 sends mode 0 without one down its other path.
    if (stream_bytes.size() > (1u << 16)) {
      std::fwrite(stream_bytes.data(), 1, stream_bytes.size(), token_stream);
      stream_bytes.clear();
    }
  }
}

}  // namespace

BulkResult translate4(std::string& text, const std::u16string* wide, int mode, std::FILE* token_stream,
                      std::u16string* class_name, const std::filesystem::path& out_folder, BulkRunCounts* run) {
  BulkResult res;
  // Mode 0 counts a file's words and separators first and hands each
  // distinct text to the sets once, with its count.
  // A run of its own only when none is given: its sharded counts are not
  // made for every file of a run.
  std::optional<BulkRunCounts> own;
  BulkRunCounts& counts = run != nullptr ? *run : own.emplace();
  TextTally& tally = counts.file;
  // Cleared by hand because TextTally::clear leaves the marks, and a shared run would otherwise
  // carry over those of the file before.
  tally.marks = {};
  if (wide != nullptr) {
    tally.marks = mark_outside_1251(text, *wide);
    show_outside_marks(tally.marks);
    res.outside_1251 = tally.marks.count;
  }
  if (mode == 0 && token_stream == nullptr) {
    {
      // Lives only in this block, so it ends before the sets are filled.
      QuoteClass quotes;
      ResetGmake4(kSlotFileWords);
      count_text(text, wide, tally);
    }
    res.tokens = tally.tokens;
    hand_over_counts(counts, own.has_value());
    return res;
  }
  tally.clear();
  const size_t lead = remove_leading_blanks(text);
  ResetGmake4(kSlotFileWords);
  smakeR();
  // Lives to the end of the function, so the mode's work after the tokeniser also runs under it.
  QuoteClass quotes;
  std::vector<Tok> kept;
  std::string stream_bytes;
  tokenise_text(text, lead, wide, mode, token_stream, res, tally, kept, stream_bytes);
  tally.tokens = res.tokens;

  switch (mode) {
    case 0:
      // Writes the last piece, which tokenise_text left because it was too short.
      std::fwrite(stream_bytes.data(), 1, stream_bytes.size(), token_stream);
      hand_over_counts(counts, own.has_value());
      break;
    case 6:
      write_tokens(kept, -1, out_folder);
      break;
    case 8:
      write_tokens(kept, kMode8Tokens, out_folder);
      break;
    case 7: {
      std::u16string name = language_class_name(classify(kept), gl_fn_bulk3_W);
      // A text without a name leaves the caller's string as it was, so the caller should empty it
      // before each file.
      if (!name.empty() && class_name != nullptr) *class_name = name;
      break;
    }
    case 1:
    case 2:
    case 3:
      // Modes 1, 2 and 3 stand for groups of 2, 3 and 4 words.
      harvest_groups(mode + 1);
      break;
    case 11:
      list_a_context(kept, out_folder);
      break;
    case 12:
      get_stress_from_conc_LOG();
      break;
    default:
      break;
  }
  return res;
}

}  // namespace wb
