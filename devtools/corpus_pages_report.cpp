// The statistics of one word of the batch search and its example page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "corpus/example_analysis.h"
#include "corpus/fixed_words.h"
#include "corpus/membership.h"
#include "corpus/rtf_cache.h"
#include "devtools/corpus_pages_internal.h"
#include "dictionary/entry_printers.h"
#include "dictionary/text/entry_format.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/string_format.h"
#include "foundation/translation_lookup.h"
#include "platform/file_replace.h"
#include "platform/rtf.h"
#include "text/cp1251.h"

namespace wb::corpus_pages {

namespace {

namespace fs = std::filesystem;
namespace slot = example_slot;
using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kBlue = RGB(0, 56, 255), kNearBlack = RGB(1, 1, 1), kGrey = RGB(135, 135, 135);
constexpr COLORREF kRed42 = RGB(255, 0, 42), kCountDigits = RGB(189, 122, 39);
constexpr COLORREF kDarkBlue = RGB(23, 69, 179), kLightBlue = RGB(0, 170, 255);
// Indexed by the distance of a context set from kLeft1, so the order must follow the sets: one
// left, one right, second and third left and right, two left, two right. Each pair has a dark
// shade for left and a light one for right.
constexpr COLORREF kContextColours[] = {kDarkBlue, kLightBlue, RGB(0, 104, 0), RGB(0, 192, 0),
                                        RGB(127, 42, 255), RGB(212, 42, 255)};
constexpr size_t kPageNameMax = 122;

// A page or lemma file, whole; a failure is counted and kept for the batch.
void save_whole(const fs::path& file, const std::string& bytes, bool page = false) {
  std::string why;
  if (platform::save_file_replacing(file, bytes, &why)) {
    // Lemma files come without the flag, so they add to the failures but not to the pages saved.
    if (page) ++gl_rtf_pages_saved;
    return;
  }
  ++gl_rtf_save_failures;
  gl_rtf_last_save_error = file.string() + ": " + why;
}

size_t utf8_bytes(const std::string& s_1251) { return cp1251::to_utf8(s_1251).size(); }

bool in_set(int s, const char* text) { return find_any_order(s, text) != nullptr; }
long count_in(int s, const char* text) {
  const TokenCounter* e = find_any_order(s, text);
  return e ? long(e->count) : 0;
}
// A set without storage has a null start and counts as empty.
long entries(int s) { return first4(s) ? long(end4(s) - first4(s)) : 0; }

// Lemmas of the first two lists are dropped whatever their count; those of kFixed06a are dropped
// up to an eleventh of the total limit. With a limit of 1100, such a lemma is dropped at 100 uses
// and kept at 101.
bool kept(const TokenCounter& e) {
  if (in_fixed(FixedList::kFixed08, e.text) || in_fixed(FixedList::kFixed06b, e.text)) return false;
  return !(long(e.count) <= long(gl_RTF_TOTAL_LIMIT) / 11 && in_fixed(FixedList::kFixed06a, e.text));
}

void tint(Pane pane, long a, long b, COLORREF c) { ColorRangeOn(pane, a, b, platform::CFM_COLOR, c, 0); }

fs::path root() { return gl_rtf_pages_root.empty() ? dir_alt : gl_rtf_pages_root; }

// Falls back to the page root when the folder cannot be made, so the save still has a place to go.
fs::path folder(const char* name) {
  const fs::path d = root() / name;
  std::error_code ec;
  fs::create_directories(d, ec);
  return fs::is_directory(d, ec) ? d : root();
}

fs::path file_in(const fs::path& dir, const std::string& name_1251) {
  return dir / fs::path(cp1251::to_utf8(name_1251));
}

// A statistics line: the whole near-black, the count in its colour and,
// when the count is not 0, what follows it blue.
void stats_count_line(WordRun& run, const std::string& line, size_t count_at, long count) {
  const long at = stats_line(run, line, 1, kNearBlack);
  const size_t count_len = std::to_string(count).size();
  // For "house 12 3.40%" count_at is 6 and the count has two digits: 6 to 8 get the count colour,
  // and the blue starts at 9, past the blank.
  tint(run.stats, at + long(count_at), at + long(count_at + count_len), kCountDigits);
  if (count != 0 && count_at + count_len + 1 < line.size())
    tint(run.stats, at + long(count_at + count_len + 1), at + long(line.size()), kBlue);
}

// Ends a row of blank-separated entries. A text that is empty or already ends in "\r" stays as it
// is.
void trailing_blank_to_cr(std::string& s) {
  if (!s.empty() && s.back() == ' ') s.back() = '\r';
}

// The untranslated lemmas of set 14 or 15 into rtf_BG_MISSING.
void lemma_file(WordRun& run, int s, const fs::path& dir) {
  // Goes over the set twice: first to build the file name and the page's orphan list from the kept
  // lemmas, then to write every lemma into the file. The set must already be in count order, as
  // untranslated_lemmas leaves it.
  const bool all = s == slot::kOrphansAll;
  std::string name;
  std::string& orphans = all ? run.orphans_all : run.orphans_grey;
  const long tot0 = run.first_list_hits();
  const double translated_share = tot0 > 0 ? double(tot0 - run.missing) * 100.0 / double(tot0) : 0.0;
  for (TokenCounter* e = first4(s); e && e < end4(s); ++e) {
    if (!kept(*e)) continue;
    if (name.empty()) {
      // The first kept lemma opens the name. With 12 uses of it, the word "house", 200 hits in the
      // first list and 50 without a translation, this gives "012_house  200(75)(24)": 75%
      // translated, and the lemma in 24% of the untranslated.
      name = strf("%s%03i_%s  %d(%.0f)(%.0f)", all ? "" : "!", int(e->count), run.word.c_str(), int(tot0),
                  translated_share, run.missing ? double(e->count) * 100.0 / double(run.missing) : 0.0);
      if (all)
        for (int b : {90, 91, 92}) put_bucket(run, b, run.word);
    }
    if (name.size() > 179) break;
    const char* mark = in_set(slot::kGroup61, e->text) ? "-" : "";
    const std::string piece = strf(" %s%s%u", mark, e->text, e->count);
    // Tested before the piece is added, so a lemma goes into the name whole or not at all. The
    // orphan list grows in step with the name and therefore stops at the same lemma.
    if (utf8_bytes(name + piece + ".txt") > kFileNameBytes) break;
    name += piece;
    orphans += strf("%s%s%u ", mark, e->text, e->count);
  }
  std::string text;
  int n = 0;
  // The file has no such limit: it takes the whole set, with the lemmas that kept refuses marked
  // as skipped.
  for (TokenCounter* e = first4(s); e && e < end4(s); ++e) {
    const char* mark = in_set(slot::kGroup61, e->text) ? "-" : "";
    if (!kept(*e)) {
      text += strf("---(skip) %s%s %u\r\n", mark, e->text, e->count);
      continue;
    }
    text += strf("%s%s %u\r\n", mark, e->text, e->count);
    if (!all) continue;
    ++n;
    const std::string piece = strf(" %s%s%u", mark, e->text, e->count);
    // The three buckets differ in how many lemmas they take: with seven kept lemmas, slot 90 gets
    // three, slot 91 six and slot 92 all seven. The word was put before them in the first pass,
    // and the line end follows the loop.
    if (n <= 3) put_bucket(run, 90, piece);
    if (n <= 6) put_bucket(run, 91, piece);
    if (n <= 10) put_bucket(run, 92, piece);
  }
  if (all && n > 0)
    for (int b : {90, 91, 92}) put_bucket(run, b, "\r\n");
  // Without a kept lemma the name is empty; such lists get a name of
  // their own per set instead of one hidden ".txt" the second overwrites.
  const std::string file = name.empty() ? std::string(all ? "_" : "!_") + ".txt" : cache_file_name(name, ".txt");
  save_whole(file_in(dir, file), text);
}

// One context line: entries in count order, at most `most`; the last
// blank becomes "\r".
std::string context_line(int s, int most) {
  std::string line;
  int n = 0;
  // A count of 1 is left out: "old" with 3 and "big" with 1 give "old3 big\r". An empty set gives
  // an empty line, which write_page skips.
  for (TokenCounter* e = first4(s); e && e < end4(s) && n < most; ++e, ++n)
    line += e->count > 1 ? strf("%s%u ", e->text, e->count) : strf("%s ", e->text);
  if (!line.empty()) line.back() = '\r';
  return line;
}

void context_words(WordRun& run) {
  // The sets are sorted here once for all: context_line reads them later in whatever order they
  // have, and write_page does not sort them.
  for (int s = slot::kLeft1; s <= slot::kRightPair; ++s) {
    FinishGmakeCase4(s);
    sort_by_count(s);
  }
  const BatchLogs& L = *run.logs;
  // Indexed like kContextColours, so these streams must stand in the order of the sets.
  std::FILE* ctx[] = {L.fl_ctx_left1, L.fl_ctx_right1, L.fl_ctx_left23, L.fl_ctx_right23, L.fl_ctx_left2,
                      L.fl_ctx_right2};
  const char* w = run.word.c_str();
  for (int s = slot::kLeft1; s <= slot::kRightPair; ++s)
    for (TokenCounter* e = first4(s); e && e < end4(s); ++e) {
      put(ctx[s - slot::kLeft1], strf("%s |%s| %u\r\n", w, e->text, e->count));
      // The word stands on its own side of the underscore, as in running text: "old_house 3" for a
      // left neighbour, "house_door 5" for a right one. The sets of second and third neighbours
      // get no phrase lines.
      if (s == slot::kLeft1) put(L.fl_phrase_left1, strf("%s_%s %u\r\n", e->text, w, e->count));
      if (s == slot::kLeftPair) put(L.fl_phrase_left2, strf("%s_%s %u\r\n", e->text, w, e->count));
      if (s == slot::kRight1) put(L.fl_phrase_right1, strf("%s_%s %u\r\n", w, e->text, e->count));
      if (s == slot::kRightPair) put(L.fl_phrase_right2, strf("%s_%s %u\r\n", w, e->text, e->count));
    }
  long all = 0;
  // The long line must come first, because its pass adds up `all`, which decides whether the short
  // line is written. The long line is written even when no context word was found.
  for (const bool longer : {true, false}) {
    std::string line = strf("%s ", w);
    for (int s = slot::kLeft1; s <= slot::kRightPair; ++s) {
      long sum = 0;
      for (TokenCounter* e = first4(s); e && e < end4(s); ++e) sum += long(e->count);
      if (longer) all += sum;
      // Uses and distinct entries of the set: "old" with 3 and "big" with 1 give "4/2 old3 big1".
      // An empty set leaves "0/0", so the six fields keep their places.
      line += strf(s == slot::kLeft1 ? "%d/%d " : "|%d/%d ", int(sum), int(entries(s)));
      // The four single-word sets get 20 entries in the long line and 10 in the short one; the two
      // sets of word pairs get 16 and 8.
      const int most = longer ? (s <= slot::kRight23 ? 20 : 16) : (s <= slot::kRight23 ? 10 : 8);
      int n = 0;
      for (TokenCounter* e = first4(s); e && e < end4(s) && n < most; ++e, ++n)
        line += strf("%.50s%u ", e->text, e->count);
      if (!line.empty() && line.back() == ' ') line.pop_back();
    }
    line += "\r\n";
    if (longer) put(L.fl_context, line);
    else if (all > 0) put(L.fl_context_short, line);
  }
}

// The word's totals over its examples.
struct WordFigures {
  long total = 0, used = 0;
  // Percentages of `total`: pairs with a translation and pairs without one. Both are 0 when no
  // pair was found.
  double share = 0, other_share = 0;
};

// The lemmas of the examples' Bulgarian sides that no rendering took, into
// their files.
void untranslated_lemmas(WordRun& run) {
  FinishGmakeCase4(slot::kOrphansAll);
  FinishGmakeCase4(slot::kOrphansGrey);
  // rival_lemma later relies on this order, and write_page on the orphan lists that lemma_file
  // fills.
  sort_by_count(slot::kOrphansAll);
  sort_by_count(slot::kOrphansGrey);
  const fs::path missing_dir = folder("rtf_BG_MISSING");
  lemma_file(run, slot::kOrphansAll, missing_dir);
  lemma_file(run, slot::kOrphansGrey, missing_dir);
}

// The main summary line, into the statistics pane, the logs and the page's
// header, with the word's translations after it.
void write_main_summary(WordRun& run, const WordFigures& f) {
  const char* w = run.word.c_str();
  BatchLogs& L = *run.logs;
  // With 90 uses of translations, two_tr 10, 100 pairs and 20 missing, this reads "80 (90-10)/100
  // 80.00%, missing:20".
  const std::string main_summary = strf("%d (%d-%d)/%d %.2f%%, missing:%d", int(f.used - run.two_tr), int(f.used),
                                        int(run.two_tr), int(f.total), f.share, int(run.missing));
  stats_line(run, main_summary, 2, kBlue);
  const std::string summary_line = strf("%s %s\r\n", w, main_summary.c_str());
  put(L.fl_summary, summary_line);
  for (int b : share_slots(f.total, f.share)) put_bucket(run, b, summary_line);
  // A word for which no list was searched goes into neither log; otherwise the last list alone
  // decides which one.
  if (run.any_list) put(run.last_cut ? L.fl_cut : L.fl_complete, summary_line);
  run.header_block += main_summary;
  // Taken before the "\r" is added. write_page puts the header block at the very start of the
  // pane, so these offsets serve as pane positions there; nothing may be put before the summary in
  // the block.
  run.summary_end = long(run.header_block.size());
  run.header_block += "\r";
  std::string translations;
  concatenate_c_words(w, translations, 0, 1, 1);
  run.translations_at = long(run.header_block.size());
  run.header_block += strf("%s %s\r", w, translations.c_str());
  run.translations_end = long(run.header_block.size());
}

// The translations found, by count, with their shares.
void translations_found(WordRun& run, const WordFigures& f, std::string& compact) {
  BatchLogs& L = *run.logs;
  // Puts the largest count first for the page and the logs. The summary log gets one line built in
  // pieces: the word, each translation after a blank, then the line end.
  sort_by_count(slot::kRenderings);
  put(L.fl_summary, run.word.c_str());
  for (TokenCounter* e = first4(slot::kRenderings); e && e < end4(slot::kRenderings); ++e) {
    if (in_fixed(FixedList::kSumBudaFixed06, e->text)) continue;
    const double s = f.total ? double(e->count) * 100.0 / double(f.total) : 0.0;
    const long shadow = count_in(slot::kRenderingsAmbiguous, e->text);
    const bool g60 = in_set(slot::kGroup60, e->text);
    // An entry of group 60 gets "+" in front, or "~" behind when it is also in kWithoutGroup60.
    // Because the mark can stand on either side, the count's place is worked out from `lead`.
    const char* mark = g60 ? (in_set(slot::kWithoutGroup60, e->text) ? "~" : "+") : "";
    const std::string lead = *mark == '+' ? std::string(mark) + e->text : std::string(e->text) + mark;
    std::string line = strf("%s %u %.2f%%", lead.c_str(), e->count, s);
    if (shadow > 0) line += strf(" (%d)", int(shadow));
    put(L.fl_summary, strf(" %s", line.c_str()));
    // Entries with a count of 0 share a row, parted by blanks, while the others have a row each.
    // The call after the loop closes a row left open at the end.
    run.header_block += line + (e->count > 0 ? "\r" : " ");
    compact += e->count == 0 ? strf("%s%u ", lead.c_str(), e->count)
                             : strf("%s%u/%.0f ", lead.c_str(), e->count, std::rint(s));
    stats_count_line(run, line, lead.size() + 1, long(e->count));
  }
  put(L.fl_summary, "\r\n");
  trailing_blank_to_cr(run.header_block);
}

// The translations of the negative groups that the renderings lack.
void negative_groups(WordRun& run, std::string& compact) {
  BatchLogs& L = *run.logs;
  sort_by_text(slot::kRenderings);
  bool any_negative = false;
  // Group 62 is marked with a backquote and comes first, group 61 with a minus. A translation that
  // is already among the renderings is left out of both.
  for (const int s : {int(slot::kGroup62), int(slot::kGroup61)}) {
    sort_by_count(s);
    const int shadow_set = s == slot::kGroup62 ? slot::kGroup62Ambiguous : slot::kGroup61Ambiguous;
    const char* mark = s == slot::kGroup62 ? "`" : "-";
    bool had = false;
    for (TokenCounter* e = first4(s); e && e < end4(s); ++e) {
      if (in_set(slot::kRenderings, e->text) || in_fixed(FixedList::kSumBudaFixed06, e->text)) continue;
      // The word is written with the first entry that passes, so a group with nothing to show
      // leaves no line in the summary log.
      if (!had) put(L.fl_summary, run.word.c_str());
      had = true;
      const long shadow = count_in(shadow_set, e->text);
      const std::string line = shadow > 0 ? strf("%s%s %u (%d)", mark, e->text, e->count, int(shadow))
                                          : strf("%s%s %u", mark, e->text, e->count);
      put(L.fl_summary, strf(" %s", line.c_str()));
      run.header_block += line + (e->count > 0 ? "\r" : " ");
      compact += strf("%s%s%u ", mark, e->text, e->count);
      stats_count_line(run, line, std::strlen(mark) + std::strlen(e->text) + 1, long(e->count));
    }
    if (had) {
      put(L.fl_summary, "\r\n");
      trailing_blank_to_cr(run.header_block);
    }
    any_negative = any_negative || had;
  }
  if (any_negative) run.header_block += "\r";
}

// A lemma of the examples used as often as the first rendering.
void rival_lemma(WordRun& run, long total) {
  // negative_groups left the renderings in text order. This sort comes before the early return
  // because top_share, called next, takes the first entry as the most frequent.
  sort_by_count(slot::kRenderings);
  const TokenCounter* top = first4(slot::kRenderings);
  if (!top || top >= end4(slot::kRenderings) || entries(slot::kOrphansAll) <= 0 || total < 10) return;
  for (TokenCounter* e = first4(slot::kOrphansAll); e && e < end4(slot::kOrphansAll); ++e) {
    if (in_fixed(FixedList::kFixed08, e->text) || in_fixed(FixedList::kFixed06a, e->text) ||
        in_set(slot::kGroup61, e->text))
      continue;
    // The first lemma that is not skipped settles it, since the set runs from the largest count
    // down. With a top rendering at 2 and a lemma at 3, the line goes to both buckets; with 5 and
    // 6, to slot 80 alone.
    if (e->count >= top->count) {
      const std::string line = strf("%s %s %u %s %u\r\n", run.word.c_str(), top->text, top->count, e->text, e->count);
      put_bucket(run, 80, line);
      if (top->count <= 2) put_bucket(run, 81, line);
    }
    break;
  }
}

// The first rendering's share of the examples, into its buckets.
void top_share(WordRun& run, long total) {
  const long n5 = entries(slot::kRenderings);
  if (n5 <= 0 || total == 0) return;
  const TokenCounter* t = first4(slot::kRenderings);
  const double share = double(t->count) * 100.0 / double(total);
  std::string all;
  for (const TokenCounter* e = t; e < end4(slot::kRenderings); ++e) all += strf("%s%u ", e->text, e->count);
  if (!all.empty()) all.pop_back();
  // With renderings of 30 and 10 in 120 pairs, the line after the word reads "25% of 120  (2 bg)"
  // and then the renderings with their counts.
  const std::string line = strf("%s  %.0f%% of %d  (%d bg)  %s\r\n", run.word.c_str(), std::rint(share), int(total),
                                int(n5), all.c_str());
  std::vector<long> counts;
  for (const TokenCounter* e = t; e < end4(slot::kRenderings); ++e) counts.push_back(long(e->count));
  for (int b : top_share_slots(total, counts)) put_bucket(run, b, line);
}

}  // namespace

// Must run before write_page, which takes the header block, the orphan lists and the totals from
// `run`. The parts of the header block are appended in the order of the calls here. The totals are
// added onto the run's fields, so a WordRun goes through this once.
void write_word_statistics(WordRun& run) {
  BatchLogs& L = *run.logs;
  for (const ListFigures& l : run.lists) run.total += l.tot;
  for (TokenCounter* e = first4(slot::kRenderings); e && e < end4(slot::kRenderings); ++e) run.used += long(e->count);
  WordFigures f;
  f.total = run.total;
  f.used = run.used;
  f.share = f.total ? double(f.used - run.two_tr) * 100.0 / double(f.total) : 0.0;
  f.other_share = f.total ? double(run.missing) * 100.0 / double(f.total) : 0.0;
  untranslated_lemmas(run);
  context_words(run);
  write_main_summary(run, f);
  std::string compact = strf("%s ", run.word.c_str());
  translations_found(run, f, compact);
  // Other.
  const std::string other = strf("other: %d %.2f%%", int(run.missing), f.other_share);
  const long at = stats_line(run, other, 1, kNearBlack);
  // The figure starts after the seven characters of "other: ".
  tint(run.stats, at + 7, at + 7 + long(std::to_string(run.missing).size()), kRed42);
  run.header_block += other + "\r\r";
  const std::string tail = strf(":%d/%.0f|", int(run.missing), std::rint(f.other_share)) + run.list_figures + "\r\n";
  // Written before negative_groups extends `compact`, which is the whole difference between the
  // two compact logs; the tail is the same in both.
  put(L.fl_compact, compact + tail);
  negative_groups(run, compact);
  put(L.fl_compact_all, compact + tail);
  put(L.fl_summary, "\r\n");
  rival_lemma(run, f.total);
  top_share(run, f.total);
}

std::string footer_text() {
  const std::time_t now = std::time(nullptr);
  std::string when = std::asctime(std::localtime(&now));
  if (!when.empty() && when.back() == '\n') when.pop_back();
  // The literal is UTF-8 and the rest of the page text is 1251, so it is converted here;
  // write_page then turns the whole footer into UTF-16. The line feed that asctime ends with has
  // been taken off before.
  return "\r\n" + cp1251::from_utf8("Генерирано с Wordbench Dictionary") + ", " + when + ", v1.02";
}

// Builds two pages in one pane: the short one is saved under the plain word, then the same pane is
// changed into the full one. The examples are already in the pane, so the header goes in front of
// them and the rest after them.
void write_page(WordRun& run) {
  Pane pane = run.pane;
  const char* w = run.word.c_str();
  // Header block and the nearest neighbours at the top.
  platform::ex_set_sel(pane, 0, 0);
  ACPtoRE(pane, run.header_block);
  tint(pane, 0, run.summary_end, kGrey);
  // The translations line starts with the word itself, which is red; what follows it is blue.
  tint(pane, run.translations_at, run.translations_at + long(run.word.size()), kRed42);
  tint(pane, run.translations_at + long(run.word.size()), run.translations_end, kBlue);
  // Right below the header block; it moves on by each line put in, so the right neighbours land
  // after the left ones.
  long pos = long(run.header_block.size());
  for (int s : {int(slot::kLeft1), int(slot::kRight1)}) {
    const std::string line = context_line(s, 16);
    if (line.empty()) continue;
    platform::ex_set_sel(pane, pos, pos);
    ACPtoRE(pane, line);
    tint(pane, pos, pos + long(line.size()), kContextColours[s - slot::kLeft1]);
    pos += long(line.size());
  }
  WordbenchShowMessage(pane, "", 1);
  // The start is read after moving to the end and before the text goes in, so the colour covers
  // just the new text.
  auto append_tinted = [&](const std::string& text, COLORREF c) {
    CHARRANGE r;
    SelectReEnd(pane, &r);
    const long at = GetReEndOffset(pane);
    ACPtoRE(pane, text);
    tint(pane, at, at + long(text.size()), c);
  };
  if (run.first_list_hits() > 0)
    append_tinted("Context words - one left/right, 2nd+3rd count left/right, two left/right:\r", kGrey);
  auto context_block = [&](bool longer) {
    for (int s = slot::kLeft1; s <= slot::kRightPair; ++s) {
      const std::string line = context_line(s, longer ? 101 : (s <= slot::kRight23 ? 20 : 16));
      if (!line.empty()) append_tinted(line, kContextColours[s - slot::kLeft1]);
    }
  };
  // e1 and e2 enclose the short context block so that the long one can take its place later. They
  // hold as long as nothing is put in above them, which is why the dictionary line is inserted
  // last.
  const long e1 = GetReEndOffset(pane);
  context_block(false);
  const long e2 = GetReEndOffset(pane);
  if (!run.orphans_all.empty() || !run.orphans_grey.empty()) {
    append_tinted("\r---Orphan bg words (in all and in the gray citations only):\r", kGrey);
    for (std::string* o : {&run.orphans_all, &run.orphans_grey}) {
      if (o->empty()) continue;
      // A copy, so the lists in `run` keep their closing blank.
      std::string text = *o;
      trailing_blank_to_cr(text);
      append_tinted(text, o == &run.orphans_all ? kDarkBlue : kLightBlue);
    }
  }
  // Writes the pane as it stands at the moment of the call, so each save must come after the
  // changes its page needs and before the next ones. A word that gives no file name is not saved.
  auto save = [&](const fs::path& dir, const std::string& name) {
    const std::string file = cache_file_name(name, ".rtf");
    if (file.empty()) return;
    save_whole(file_in(dir, file), platform::rtf::stream_out(*pane), true);
  };
  save(folder("rtf"), run.word);

  // The full page: the long context block, the footer, the dictionary line.
  platform::ex_set_sel(pane, e1, e2);
  ACPtoRE(pane, "");
  long at = e1;
  for (int s = slot::kLeft1; s <= slot::kRightPair; ++s) {
    const std::string line = context_line(s, 101);
    if (line.empty()) continue;
    platform::ex_set_sel(pane, at, at);
    ACPtoRE(pane, line);
    tint(pane, at, at + long(line.size()), kContextColours[s - slot::kLeft1]);
    at += long(line.size());
  }
  if (run.total > 0) {
    const long at = GetReEndOffset(pane);
    WordbenchShowMessageW(pane, cp1251::to_utf16(footer_text()).c_str(), 2);
    ColorRangeOn(pane, at, GetReEndOffset(pane), platform::CFM_COLOR | platform::CFM_BOLD, kGrey, 0);
  }
  if (const WordPair* entry = find_in_b(list_tables::b_row::b_en_bg, w); entry && entry->value) {
    // Just under the header block and above the neighbour lines. This shifts everything below, so
    // e1 and e2 are of no use from here on.
    const long at = long(run.header_block.size());
    platform::ex_set_sel(pane, at, at);
    ACPtoREKillNoFocus(pane, "\r");
    WriteOneLineKeyPlusStem(pane, w, *entry, at);
  }

  // Zeroed, so that it reads as an empty string when no transcription is put in; the page name
  // then starts with the word alone.
  char transcription[kTranscriptionSize] = {};
  GetTranscription(w, transcription);
  const std::string head = transcription[0] ? strf("%s %s", w, transcription) : run.word;
  std::string short_translations;
  concatenate_c_words_SHORT_RANK(w, short_translations, 0, 1);
  const bool in_dictionary = find_in_b(list_tables::b_row::b_en_bg, w) != nullptr;
  const bool hard = is_in_hard(w) != nullptr;
  const std::string name = rtf_page_name(head, short_translations, in_dictionary ? "+" : "-", hard ? "!" : "",
                                         GetRankInt(w) / 1000, int(run.used - run.two_tr), int(run.total));
  save(folder("rtf_"), name);
  // A second copy of the same full page, under the same name; the one in rtf_ is written for hard
  // words too.
  if (hard) save(folder("rtf_!"), name);
  put(run.logs->fl_header, strf("%s  ", w) + run.header_block + "\r");
}

}  // namespace wb::corpus_pages

namespace wb {

// The buckets are nested: a share of 25 is below 30, 40 and 50 and gives the slots 63, 64 and 65.
// A share of 50 or more gives none.
std::vector<int> share_slots(long total, double share) {
  std::vector<int> out;
  if (total < 20) return out;
  const double below[] = {10, 20, 30, 40, 50};
  for (int k = 0; k < 5; ++k)
    if (share < below[k]) out.push_back(61 + k);
  return out;
}

// `counts` must run from the largest down. For 200 pairs and the counts 50, 20 and 5, the top
// share is 25%: slots 6 and 7 (below 30 and 35), 10 to 12 (at least 15, 20 and 25) and 30 (second
// count above 19).
std::vector<int> top_share_slots(long total, const std::vector<long>& counts) {
  std::vector<int> out;
  if (counts.empty() || total == 0) return out;
  // With so few pairs the percentages are not looked at: the word goes to slots 8 and 23 and to no
  // other.
  if (total <= 20) return {8, 23};
  const double top = double(counts[0]) * 100.0 / double(total);
  const double below[] = {5, 7.5, 10, 15, 20, 25, 30, 35};
  for (int k = 0; k < 8; ++k)
    if (top < below[k]) out.push_back(k);
  const double at_least[] = {15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 95};
  for (int k = 0; k < 13; ++k)
    if (top >= at_least[k]) out.push_back(10 + k);
  const long n = long(counts.size());
  // Counts from 1. A missing translation gives -1, which is above none of the limits below, so
  // short lists need no test of their own.
  auto nth = [&](long i) { return i <= n ? counts[size_t(i - 1)] : -1; };
  const struct {
    // A row reads: when the nth count is greater than `above`, take the slot. The first row thus
    // needs a second translation with at least 20 uses.
    long nth, above;
    int slot;
  } kCountSlots[] = {{2, 19, 30}, {2, 29, 31}, {2, 39, 32}, {2, 49, 33}, {2, 59, 34}, {2, 69, 35}, {3, 9, 36},
                     {3, 19, 37}, {3, 29, 38}, {3, 39, 39}, {4, 9, 40},  {4, 19, 41}, {4, 29, 42}, {5, 4, 43},
                     {5, 9, 44},  {5, 14, 45}, {5, 19, 46}, {8, 4, 47}};
  for (const auto& c : kCountSlots)
    if (nth(c.nth) > c.above) out.push_back(c.slot);
  // Slots 48 and 50 ask how many translations there are; 49 and 51 also want the tenth or
  // fifteenth to have been used, since a translation can stand in the list with a count of 0.
  if (n >= 10) out.push_back(48);
  if (nth(10) > 0) out.push_back(49);
  if (n >= 15) out.push_back(50);
  if (nth(15) > 0) out.push_back(51);
  return out;
}

std::string rtf_page_name(const std::string& head, const std::string& short_translations, const char* dictionary_mark,
                          const char* hard_mark, int rank_thousands, int found, int total) {
  constexpr size_t kMax = corpus_pages::kPageNameMax;
  auto fits = [](const std::string& name) { return cp1251::to_utf8(name + ".rtf").size() <= kFileNameBytes; };
  if (short_translations.empty()) {
    // This form alone shows the rank and the hard mark: "house", 4, "!", "-", 0 and 12 give
    // "__house 4! - 0-12".
    std::string name = strf("__%s %d%s %s %d-%d", head.c_str(), rank_thousands, hard_mark, dictionary_mark, found,
                            total);
    if (name.size() > kMax) name.resize(kMax);
    while (!fits(name)) name.pop_back();
    return name;
  }
  std::string name = strf("%s  %s %s %d-%d", head.c_str(), short_translations.c_str(), dictionary_mark, found, total);
  if (name.size() <= kMax && fits(name)) return name;
  // Cut the translations so that the name has 121 characters (fewer when
  // its UTF-8 form would be too long), then mark the cut.
  const size_t fixed = name.size() - short_translations.size();
  size_t room = fixed < kMax - 1 ? kMax - 1 - fixed : 0;
  // Needed when the name is short enough in characters but too long in bytes: room could then
  // exceed the translations, and the loop would spend steps cutting nothing.
  room = std::min(room, short_translations.size());
  while (true) {
    name = strf("%s  %s %s %d-%d", head.c_str(), (short_translations.substr(0, room) + "\x85").c_str(),
                dictionary_mark, found, total);
    if (fits(name) || room == 0) break;
    // One character at a time, as letters differ in their UTF-8 length; 1251 has one byte per
    // character, so no letter is split.
    --room;
  }
  // Reached with something to cut when the rest is too long even without translations; the end of
  // the name, with its figures, goes first.
  if (name.size() > kMax) name.resize(kMax);
  while (!fits(name)) name.pop_back();
  return name;
}

}  // namespace wb
