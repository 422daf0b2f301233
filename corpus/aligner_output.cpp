// The aligner's output: files, lines, texts of a step and pane marks.
#include "corpus/aligner_output.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "corpus/bg_text_table.h"
#include "corpus/fixed_words.h"
#include "corpus/membership.h"
#include "foundation/char_classes.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/result_files.h"
#include "foundation/text_sentence.h"
#include "foundation/text_utils.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/run/report_list.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// ----------------------------------------------------------------- colours, pair files

uint32_t score_colour(double best, int n) {
  // The bands are tested from low to high and the first match wins. The first two depend on the
  // window size n, the rest are fixed scores, so a large n can swallow fixed bands: with n = 40 a
  // score of 8 is below 40 / 4 = 10 and gets 0x557FFF, never reaching the test for 9.
  if (best < n / 6.0) return 0x2A00FF;
  if (best < n / 4.0) return 0x557FFF;
  if (best < 7.5) return 0xFF55FF;
  // This test includes its limit: exactly 9 still gets this colour, though pair_files_for already
  // counts it for file 2.
  if (best <= 9) return 0xFF2AAA;
  if (best < 12) return 0x20C000;
  if (best < 15) return 0x319F71;
  return 0xFF9800;
}

namespace {

// Pair files by index; the rank classes below refer to these indexes.
constexpr std::array<const char*, kPairFileCount> kPairNames = {
    "csb__ALL",                                                                   // 0
    "csb_15_(good_end)", "csb_11_(9_end)", "csb__(12_end)", "csb__(14_end)",      // 1-4
    "csb__y70_end_(0plus)", "csb__y_rarenorank_(0plus)",                          // 5-6
    "csb__z08_09_(4plus)", "csb__z09_10_(4plus)", "csb__z10_11_(4plus)", "csb__z11_12_(4plus)",  // 7-10
    "csb__z12_14_(4plus)", "csb__z14_16_(4plus)", "csb__z16_18_(4plus)", "csb__z18_20_(4plus)",
    "csb__z20_22_(4plus)",                                                        // 11-15
    "csb__z22_25_(4plus)", "csb__z25_28_(4plus)", "csb__z28_33_(4plus)", "csb__z33_40_(4plus)",
    "csb__z40_57_(4plus)", "csb__z57_70_(4plus)",                                 // 16-21
    "csb__z28_end_(4plus)", "csb__z40_end_(4plus)", "csb__z50_end_(4plus)", "csb__z57_end_(4plus)",
    "csb__z70_end_(4plus)",                                                       // 22-26
    "csb__zNorank_no_hyphen_(4plus)", "csb__zNorank_hyphen_(4plus)",              // 27-28
    "csb__020_025", "csb__025_030", "csb__030_035", "csb__035_040", "csb__040_045", "csb__045_050",
    "csb__050_055", "csb__055_060", "csb__060_065", "csb__065_070", "csb__070_075", "csb__075_080",  // 29-40
    "csb__08_09", "csb__09_10",                                                   // 41-42
};

// A rank class: the file, the lowest and highest rank, the score it needs.
enum class Need : uint8_t { any, four, good };
// Both rank limits are inclusive. The file is an index into kPairNames, so reordering the names
// means renumbering the rows below.
struct RankClass {
  int file;
  int low, high;
  Need need;
};
// The ranges overlap on purpose of the lookup, which tests each row: rank 30000 with a score of 4
// or more goes to files 18 and 22, and rank 8500 can go to 7 and 41. Files 29 to 40 have no row
// here; pair_files_for computes their index.
constexpr RankClass kRankClasses[] = {
    {5, 70000, 499999, Need::any},    {6, 500000, 500000, Need::any},   {7, 8000, 8999, Need::four},
    {8, 9000, 9999, Need::four},      {9, 10000, 10999, Need::four},    {10, 11000, 11999, Need::four},
    {11, 12000, 13999, Need::four},   {12, 14000, 15999, Need::four},   {13, 16000, 17999, Need::four},
    {14, 18000, 19999, Need::four},   {15, 20000, 21999, Need::four},   {16, 22000, 24999, Need::four},
    {17, 25000, 27999, Need::four},   {18, 28000, 32999, Need::four},   {19, 33000, 39999, Need::four},
    {20, 40000, 56999, Need::four},   {21, 57000, 69999, Need::four},   {22, 28000, 499999, Need::four},
    {23, 40000, 499999, Need::four},  {24, 50000, 499999, Need::four},  {25, 57000, 499999, Need::four},
    {26, 70000, 499999, Need::four},  {41, 8000, 8999, Need::good},     {42, 9000, 9999, Need::good},
};

// Tells whether a word without a rank is fit for files 27 and 28. The value of hyphen counts only
// when the result is true, because a refusal leaves the loop early.
bool plain_norank(const std::string& w, bool& hyphen) {
  hyphen = false;
  for (char c : w) {
    const uint8_t b = uint8_t(c);
    // The bytes are compared as unsigned: where char is signed, c itself would be negative and
    // never equal 0x84 and the others.
    if (ascii_digit.has(c) || ascii_apos.has(c) || b == 0x84 || b == 0x93 || b == 0x94 || b == 0x85 ||
        b == 0xAD || b == 0xA0)
      return false;
    // The loop goes on after a hyphen, since a later digit or apostrophe must still refuse the
    // word.
    if (c == '-') hyphen = true;
  }
  return true;
}

}  // namespace

// The order is part of the contract: position i here, in the flags of pair_files_for and in
// AlignStreams::pairs means the same file.
const std::array<const char*, kPairFileCount>& pair_file_names() { return kPairNames; }

// Flags the pair files a step's line belongs to; one line can go to many. With best 9.5, n = 8 and
// a single rank of 2600, the flags are 0, 1, 2 and 30.
std::array<bool, kPairFileCount> pair_files_for(double best, int n, const std::vector<int>& ranks,
                                                const std::vector<std::string>& norank_words) {
  std::array<bool, kPairFileCount> in{};
  // One threshold grows with the window and the other is fixed, so neither implies the other: at n
  // = 8 a score of 2 is good but not four, at n = 20 a score of 4.5 is four but not good.
  const bool good = best >= n / 4.0, four = best >= 4;
  in[0] = true;
  in[1] = good;
  in[2] = best >= 9;
  in[3] = best >= 12;
  in[4] = best >= 14;
  for (int r : ranks) {
    // There is no break after a hit, because the ranges overlap and later rows may add more files.
    for (const RankClass& c : kRankClasses) {
      const bool score = c.need == Need::any || (c.need == Need::four && four) || (c.need == Need::good && good);
      if (score && r >= c.low && r <= c.high) in[size_t(c.file)] = true;
    }
    // Ranks 2000 to 7999 fall into twelve files of 500 ranks each: 2600 gives 29 + 600 / 500 = 30,
    // and 7999 gives 29 + 11 = 40. The range test keeps the index within 29 to 40.
    if (good && r >= 2000 && r <= 7999) in[size_t(29 + (r - 2000) / 500)] = true;
  }
  if (four)
    for (const std::string& w : norank_words) {
      bool hyphen = false;
      if (plain_norank(w, hyphen)) in[hyphen ? 28 : 27] = true;
    }
  return in;
}

// Builds one line of a pair file. Here file_index is the number of the corpus file, as write_step
// passes it, not an index into the pair names. With file 3, position 255 and 5000 planned steps
// the line starts "003.00ff_".
std::string pair_line(int file_index, long position, long planned, const std::string& english_key,
                      const std::string& bulgarian, const std::string& annotation) {
  // The width of the hex position follows the planned total, not the position itself, so the lines
  // of one run keep one width and sort by position as plain text.
  const char* fmt = planned > 65535 ? "%03x.%05lx_%s %s %s\r\n"
                    : planned > 4095 ? "%03x.%04lx_%s %s %s\r\n"
                                     : "%03x.%03lx_%s %s %s\r\n";
  std::string line = strf(fmt, unsigned(file_index), position, english_key.c_str(), bulgarian.c_str(),
                          annotation.c_str());
  // A long line is cut to 1021 bytes plus the line end, 1023 in all, so that even a cut line ends
  // in CR LF and the next one starts on its own line.
  if (line.size() > 1023) line = line.substr(0, 1021) + "\r\n";
  return line;
}

// ----------------------------------------------------------------- step texts

namespace {

constexpr size_t kWordCut = 63, kSeparatorCut = 15, kTextMax = 2047;
constexpr char kEllipsis = '\x85';

// Only the result is limited; strlen still reads to the end, so s must be null-terminated.
std::string cut(const char* s, size_t n) { return std::string(s, std::min(std::strlen(s), n)); }

bool english_article(const char* w) {
  return cp1251::icmp(w, "the") == 0 || cp1251::icmp(w, "a") == 0 || cp1251::icmp(w, "an") == 0;
}
// Counts bytes, which are letters in cp1251. An empty word passes as short too.
bool short_word(const char* w) { return std::strlen(w) < 3; }

// A token's separator is the text in front of its word. The filler test decides which words may be
// shown as context outside the window: articles on the English side, words under three letters on
// the Bulgarian one.
struct Side {
  const TextToken* t;
  long count;  // tokens of the table (guards stand behind them)
  bool (*filler)(const char*);
};

// The context and window of one side into out; the lead and tail counts.
void side_text(const Side& s, long first, long last, long pos, std::string& out, size_t* pos_place, long& lead,
               long& tail, bool add_ellipsis) {
  // The counts are kept even when the context itself is not printed, because the annotation
  // reports them either way.
  lead = tail = 0;
  // Leading context.
  if (first > 1) {
    long sb = -1;
    // The search starts at the window's own first token: a sentence end in its separator means the
    // window opens the sentence, and then there is no lead.
    for (long i = first; i >= 0; --i)
      if (IsEndOfSentence(s.t[i].separator)) {
        sb = i;
        break;
      }
    if (sb != first) {
      // With the window at token 10 and the sentence starting at 7 the lead is 3. If no sentence
      // end is found, sb stays -1 and the context is taken from token 0.
      lead = first - sb;
      const long from = std::max(0L, sb);
      // Context is all or nothing: a single word that is not filler drops the whole lead from the
      // text, though not from the count.
      bool all = from < first;
      for (long i = from; i < first && all; ++i) all = s.filler(s.t[i].word);
      if (all) {
        for (long i = from; i < first; ++i) {
          if (i > from) out += cut(s.t[i].separator, kSeparatorCut);
          out += cut(s.t[i].word, kWordCut);
        }
        // The mark parts context from window. The separator of the first window token is written
        // here because the window loop leaves it out.
        out += '^';
        out += cut(s.t[first].separator, kSeparatorCut);
      }
    }
  }
  // The window.
  for (long i = first; i <= last; ++i) {
    if (i > first) out += cut(s.t[i].separator, kSeparatorCut);
    if (i == pos && pos_place) *pos_place = out.size();
    out += cut(s.t[i].word, kWordCut);
  }
  // Trailing context.
  const long t = last + 1;
  bool tail_done = false;
  // Trailing context is looked for only when more than two tokens follow the window.
  if (s.count - t > 2) {
    // This value means that no sentence end was found. It fails the test e <= s.count below, so
    // nothing is printed, and s.t[e] is never read with it.
    long e = s.count + 1;
    for (long i = t; i <= s.count; ++i)
      if (IsEndOfSentence(s.t[i].separator)) {
        e = i;
        break;
      }
    // When e equals t the sentence ends with the window: the tail stays 0 and the closing
    // character is chosen further down.
    if (e != t) {
      tail = e - t;
      bool all = e > t && e <= s.count;
      for (long i = t; i < e && all; ++i) all = s.filler(s.t[i].word);
      if (all) {
        for (long i = t; i < e; ++i) {
          out += cut(s.t[i].separator, kSeparatorCut);
          if (i == t) out += '^';
          out += cut(s.t[i].word, kWordCut);
        }
        // Only the first character of the closing separator is kept, so ". " adds the full stop
        // without the space behind it.
        if (s.t[e].separator[0]) out += s.t[e].separator[0];
        tail_done = true;
      }
    }
  }
  if (!tail_done) {
    // Without printed context the text closes with the punctuation that follows the window, or
    // with an ellipsis: ", " gives a comma, a plain space gives the ellipsis. Index s.count is
    // allowed, as a guard token stands there.
    const char c = t <= s.count ? s.t[t].separator[0] : 0;
    out += c && ascii_punct.has(c) ? c : kEllipsis;
  }
  // Matters when the trailing context closed with something other than punctuation. The ellipsis
  // has its own test so that it is not doubled.
  if (add_ellipsis && !out.empty() && !ascii_punct.has(out.back()) && out.back() != kEllipsis) out += kEllipsis;
  for (char& c : out) {
    // Line breaks and tabs would split a text that must stay on one line. Each byte is replaced by
    // one byte, so lengths do not change; CR LF becomes two marks.
    if (c == '\r' || c == '\n' || c == '\f') c = '\xB7';
    else if (c == '\t') c = '\x9B';
  }
  if (out.size() > kTextMax) out.resize(kTextMax);
}

// Underscores of the source become spaces first, because write_step later writes the spaces of the
// key as underscores.
void finish_text(std::string& s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  // The spaces are removed in place, which needs a writable, null-terminated buffer. Assigning
  // from its start afterwards picks up the new length.
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back(0);
  remove_extra_spaces(buf.data());
  s = buf.data();
}

}  // namespace

// Builds both sides of a step with side_text. The Bulgarian text is preceded by score, matches and
// window size, and the annotation gives lead and tail of both sides: 2 and 5 English, 0 and 3
// Bulgarian tokens read "2'5-0'3".
StepTexts step_texts(const AlignRun& run) {
  StepTexts out;
  long en_lead = 0, en_tail = 0, bg_lead = 0, bg_tail = 0;
  side_text({run.en, run.en_count, english_article}, run.win.first, run.win.last, run.pos, out.english,
            &out.word_place, en_lead, en_tail, true);
  // A score of 7.5 with 4 matches in a window of 6 gives "7.5/4/6 ". The length of this prefix is
  // taken next, before side_text appends to it.
  out.bulgarian = strf("%.1f/%d/%d ", run.best, run.matched, run.win.n);
  out.context_place = out.bulgarian.size();
  // The passage has as many tokens as the window, at least one, and stops at the last token of the
  // text: start 95 and n = 8 in a text of 100 tokens end at 99.
  const long last = std::min(run.bg_count - 1, run.best_start + std::max(1, run.win.n) - 1);
  side_text({run.bg, run.bg_count, short_word}, run.best_start, last, -1, out.bulgarian, nullptr, bg_lead,
            bg_tail, false);
  finish_text(out.english);
  finish_text(out.bulgarian);
  out.annotation = strf("%ld'%ld-%ld'%ld", en_lead, en_tail, bg_lead, bg_tail);
  return out;
}

// ----------------------------------------------------------------- streams

namespace aligner_detail {

namespace {

// A folder run puts the index of the corpus file into each name, as in "csb__ALL.000007.txt", so
// that its files do not overwrite each other. There the window_prefix flag has no effect.
std::FILE* open_named(const AlignRun& run, const std::string& base, bool window_prefix) {
  if (run.folder_run) {
    const std::string name = base + strf(".%06u%s", unsigned(gl_CORPUS_FILE_INDEX), ".txt");
    return p::open_save_stream(result_path_in(gl_dir_res, name));
  }
  if (window_prefix) return generate_file_from_dropped_or_predifined(base.c_str());
  const std::filesystem::path folder =
      gl_dir_res.empty() ? std::filesystem::current_path() : gl_dir_res;
  return p::open_save_stream(result_path_in(folder, base + ".txt"));
}

// A file that cannot be created is named once; the run goes on without it.
std::FILE* open_or_say(const AlignRun& run, const std::string& base, bool window_prefix, bool& said) {
  std::FILE* f = open_named(run, base, window_prefix);
  // The caller shares one flag over all its files, so an unwritable folder brings up one box
  // naming the first failure, not one for each file.
  if (!f && !said) {
    said = true;
    p::message_box_a(hMain, strf("Cannot create the aligner's file %s; the run goes on without it.", base.c_str()),
                     p::kOopsTitle, p::MB_ICONERROR);
  }
  return f;
}

// Takes the pointer by reference and clears it, so closing twice does nothing the second time.
void close_one(std::FILE*& f) {
  if (!f) return;
  // Buffered output may reach the disk only here, so a failed write can first show as a failed
  // close. The pointer is cleared even then, since a stream may not be used after fclose.
  if (std::fclose(f) != 0)
    p::message_box_a(hMain, "ERROR: Can't close the _zzzzzz.txt file\r\n", p::kOopsTitle, p::MB_ICONERROR);
  f = nullptr;
}

}  // namespace

// A null stream is skipped, so callers may write to files that were not opened for this run or
// could not be created.
void put(std::FILE* f, const std::string& text) {
  if (f) std::fwrite(text.data(), 1, text.size(), f);
}

AlignStreams::~AlignStreams() { close_streams(*this); }

// Mode and pass choose one group of files: debug files for a locate run, four test files for a
// test pass, or the report and pair files for a producing walk. The rest stay null.
void open_streams(const AlignRun& run, AlignStreams& s) {
  bool said = false;
  if (run.mode == kAlignLocate && gl_CORPUS_DEBUG_FILES) {
    // Debug files only: one that cannot be created is named once and left
    // out, and the run goes on without it.
    s.debug_log = open_or_say(run, "_____A", true, said);
    s.debug_set0 = open_or_say(run, "_____A20", true, said);
    s.debug_set5 = open_or_say(run, "_____A21", true, said);
    s.debug_scores = open_or_say(run, "_____A2000", true, said);
    return;
  }
  if (run.mode != kAlignWalk) return;
  if (run.test_pass) {
    s.test_log = open_or_say(run, run.folder_run ? "A_test__full" : "A_test", false, said);
    s.test_once = open_or_say(run, run.folder_run ? "A_test__full_once" : "A_test_once", false, said);
    s.test9 = open_or_say(run, "A_test9", false, said);
    s.test_good = open_or_say(run, "A_test_good", false, said);
    return;
  }
  const bool window = !run.folder_run;
  s.report = open_or_say(run, window ? "___csb__ALL2" : "csb__ALL2", window, said);
  // With at most one Bulgarian token there is nothing to pair, so only the report is opened.
  if (run.bg_count <= 1) return;
  for (size_t i = 0; i < kPairNames.size(); ++i) {
    std::string name = kPairNames[i];
    // Outside a folder run the names get a prefix, and files 1 and 2 a suffix as well:
    // "___csb_15_(good_end).2".
    if (window) name = "___" + name + (i == 1 || i == 2 ? ".2" : "");
    s.pairs[i] = open_or_say(run, name, window, said);
  }
}

void close_streams(AlignStreams& s) {
  for (std::FILE** f : {&s.test_log, &s.test_once, &s.test9, &s.test_good, &s.report, &s.debug_log, &s.debug_set0,
                        &s.debug_set5, &s.debug_scores})
    close_one(*f);
  for (std::FILE*& f : s.pairs) close_one(f);
}

void dump_set(std::FILE* f, int slot) {
  if (!f || slot < 0 || slot >= kGmake4Slots) return;
  unsigned number = 0;
  // The end pointer stands one past the last entry; when it equals the floor the set is empty and
  // nothing is written.
  for (const TokenCounter* e = g_floor4[slot]; e && e < g_nd4[slot]; ++e) {
    // The last c is a literal letter, not a conversion: a count of 3 prints as "3c".
    const std::string line = strf("%u %s  %-uc\r\n", ++number, e->text, unsigned(e->count));
    std::fwrite(line.data(), 1, line.size(), f);
    std::fflush(f);
  }
}

// The numbers in brackets are fixed text beside the current settings. The ratios are printed as
// they come, without scaling, and the casts to long double are required by %Lf.
std::string ratio_report(const AlignRun& run) {
  return strf("bg/en ratio:%.5Lf%% bg/en ratio clean:%.5Lf%%  bg_size:%ld  en_size:%ld  en_size_no_the:%ld  the:%d  "
              "a:%d  an:%d  of:%d\r\n\r\nCORPUS_RANGE: %d (1000)\r\nCORPUS_SKIP_CT: %d (12)\r\nCORPUS_FAST_RANGE: %d "
              "(40)\r\nCORPUS_WIDE: %d (12)\r\nCORPUS_GOOD_TRESHOLD: %d (6)\r\n\r\n",
              (long double)run.ratio, (long double)run.clean_ratio, run.bg_count, run.en_count,
              run.en_count - gl_the_ct, gl_the_ct, gl_a_ct, gl_an_ct, gl_of_ct, gl_CORPUS_RANGE, gl_CORPUS_SKIP_CT,
              gl_CORPUS_FAST_RANGE, gl_CORPUS_WIDE, gl_CORPUS_GOOD_TRESHOLD);
}

// The "<" is literal text: with a score of 1.5 and n = 8 it prints "(1.5<2.00)". Nothing is
// compared here, so the line is meant for a step whose score is under n / 4.
std::string retry_line(const AlignRun& run) {
  return strf("%ld  %ld  bg:%ld  mid:%ld %.2Lf%%  %ld--(%.1f<%.2f) %s\r\n", run.positions, run.pos, run.best_start,
              run.mid, (long double)run.pct, run.dis, run.best, run.win.n / 4.0, run.result_text.c_str());
}

// Outcome codes read differently here than in step_line: 1 prints "+" here but "-" there, while 2
// is "?" in both.
std::string test_line(const AlignRun& run) {
  const char c = run.outcome == 2 ? '?' : run.outcome == 1 ? '+' : ' ';
  return strf("%ld  %ld  bg:%ld  mid:%ld %.2Lf%%  %ld  %c %s\r\n", run.positions, run.pos, run.best_start, run.mid,
              (long double)run.pct, run.dis, c, run.result_text.c_str());
}

std::string step_line(const AlignRun& run) {
  static constexpr char kOutcome[] = {' ', '-', '?', '+'};
  // The clamp keeps an outcome outside 0 to 3 from indexing past the table.
  return strf("%ld  %ld  bg:%ld  mid:%ld %.2Lf%%  %ld  %c %s\r\n", run.positions, run.pos, run.best_start, run.mid,
              (long double)run.pct, run.dis, kOutcome[std::clamp(run.outcome, 0, 3)], run.result_text.c_str());
}

std::string result_label(const AlignRun& run) {
  // With no sizes summed yet the share is set to 100, which avoids a division by zero. A score sum
  // of 45 over a size sum of 60 gives 75.
  const double percent = run.size_sum ? 100.0 * run.score_sum / double(run.size_sum) : 100.0;
  if (run.mode == kAlignLocate)
    return strf("ratio:%.3f%% %ld  bg:%ld  dis:%ld  mid:%ld  from:%ld  to:%ld  bg_file:%ld", run.relpos, run.ties,
                run.best_start, run.dis, run.mid, run.from, run.to, run.bg_count);
  return strf("%.3f%% %ld  %.2f%%  dis:%ld  no_good:%ld no_nine:%ld mid:%ld  from:%ld  to:%ld", run.relpos,
              run.positions, percent, run.dis, run.max_no_good, run.max_no_nine, run.mid, run.from, run.to);
}

// Rounds down to whole milliseconds, and hours are not wrapped into days: 3723004999 microseconds
// give "1:02:03:004".
std::string time_text(uint64_t micros) {
  const uint64_t ms = micros / 1000;
  return strf("%i:%02i:%02i:%03" PRIu64, int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), ms % 1000);
}

// The character check runs in both passes; the test pass then leaves, and only a producing walk
// goes on to rank the window words and write the pair line.
void write_step(AlignRun& run, AlignStreams& s, const StepTexts& texts) {
  if (!run.test_pass) put(s.report, step_line(run));
  std::string key = texts.english;
  for (char& c : key)
    if (c == ' ') c = '_';
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (ascii_list_t.has(c) || ascii_digit.has(c)) continue;
    const std::string msg =
        strf("\r\nMISSING CHAR: %s\r\n%c   hex: %x  offset: %i\r\n", key.c_str(), c, unsigned(uint8_t(c)), int(i));
    // With the statistics file open, a folder run logs each such character and shows no box, so it
    // needs nobody at the screen.
    if (run.folder_run && gl_fl_stat) {
      put(gl_fl_stat, msg);
      std::fflush(gl_fl_stat);
    } else if (!s.missing_char_shown) {
      s.missing_char_shown = true;  // once a run: a box per step would stop a long walk at every step
      p::message_box_a(0, msg, p::kOopsTitle, p::MB_ICONERROR);
    }
  }
  if (run.test_pass) return;
  std::vector<int> ranks;
  std::vector<std::string> norank;
  for (long i = run.win.first; i <= run.win.last; ++i) {
    const char* w = run.en[i].word;
    if (!*w) continue;
    const int r = GetRankInt(w);
    ranks.push_back(r);
    // An unranked word goes into both lists: its rank value is still matched against the rank
    // classes, and the word itself is examined for files 27 and 28.
    if (r == kRankAbsent) norank.emplace_back(w);
  }
  const auto in = pair_files_for(run.best, run.win.n, ranks, norank);
  const std::string line =
      pair_line(gl_CORPUS_FILE_INDEX, run.positions, run.planned, key, texts.bulgarian, texts.annotation);
  // The same line goes to each flagged file; put skips those that are not open.
  for (size_t i = 0; i < in.size(); ++i)
    if (in[i]) put(s.pairs[i], line);
}

void list_occurrence(const AlignRun& run, const StepTexts& texts) {
  if (hMachine == 0 || !hMachineRe) return;
  // Taken before the text is added: the end of the pane is where the new text will start, and the
  // places inside it are counted from there.
  const long at = GetReEndOffset(hMachineRe);
  WordbenchShowMessage(hMachineRe, texts.english.c_str(), 1);
  // sel_end is the token after the phrase, so the separator in front of it is taken off: starts at
  // 10 and 15 with one space between give 4. The maximum below covers at least the word at pos.
  const long phrase = run.en[run.sel_end].offset - run.en[run.sel_first].offset -
                      long(std::strlen(run.en[run.sel_end].separator));
  const long from = at + long(texts.word_place);
  ColorRangeOn(hMachineRe, from, from + std::max(phrase, long(std::strlen(run.en[run.pos].word))),
               p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
  const long at2 = GetReEndOffset(hMachineRe);
  WordbenchShowMessage(hMachineRe, texts.bulgarian.c_str(), 1);
  const long ctx = at2 + long(texts.context_place);
  const long n = std::max(1, run.win.n);
  const long last = std::min(run.bg_count - 1, run.best_start + n - 1);
  const long len = run.bg[last].offset + long(std::strlen(run.bg[last].word)) - run.bg[run.best_start].offset;
  ColorRangeOn(hMachineRe, ctx, ctx + len, p::CFM_COLOR | p::CFM_BOLD, score_colour(run.best, run.win.n), 0);
  for (long k = 0; k < n && run.best_start + k < run.bg_count; ++k) {
    if (!run.best_marks[size_t(k)]) continue;
    const TextToken& t = run.bg[run.best_start + k];
    const long a = ctx + t.offset - run.bg[run.best_start].offset;
    // Drawn over the passage colour, so it must come after it. Bold is in the mask but not in the
    // effects, which clears it: matched words end up black, underlined and not bold.
    ColorRangeOn(hMachineRe, a, a + long(std::strlen(t.word)), p::CFM_UNDERLINE | p::CFM_COLOR | p::CFM_BOLD, 0,
                 p::CFE_UNDERLINE);
  }
}

namespace {

// The translation row "hard" (-1 when the table has none).
int hard_row() {
  // The row count and the table size are both checked, and a row without a name is passed over
  // before strcmp could read it.
  for (int row = 0; row < gl_cct && row < int(c_glob.size()); ++row)
    if (c_glob[size_t(row)].name && std::strcmp(c_glob[size_t(row)].name, "hard") == 0) return row;
  return -1;
}

// The lines the pane shows at once, measured by scrolling to the end (a
// text that fits is shown whole); the pane is left at its top.
long shown_lines(Pane pane) {
  const long count = pane->line_count();
  pane->line_scroll(count);
  const long last_first = pane->first_visible_line();
  pane->line_scroll(-last_first);
  return last_first > 0 ? count - last_first : count;
}

// The line of pos stands two thirds down the visible lines, whatever the
// pane's height.
void scroll_two_thirds(Pane pane, long pos) {
  const long line = pane->line_from_char(pos);
  const long bottom = std::max(0L, shown_lines(pane) - 1);
  pane->line_scroll(line - 2 * bottom / 3);
}

// The token a step selects among the translations of the clicked word
// (`reds`, in text order). Walk mode: the first. Locate: the one nearest
// the clicked word's place, read off its neighbours' renderings (or the
// passage's middle), since a rendering repeated in the passage stands in
// another sentence. Without one, with the place option, the word at that
// place; else -1: the caret goes to the passage's end.
long selected_token(const AlignRun& run, const std::vector<long>& reds) {
  if (run.mode != kAlignLocate) return reds.empty() ? -1 : reds.front();
  if (reds.size() == 1) return reds.front();
  if (reds.empty() && !gl_CORPUS_PLACE) return -1;
  // This refills set 0 word by word and then restores it for the window, so it is called only when
  // the choice really needs a place.
  const long place = expected_place(run);
  if (reds.empty()) return place;
  // Without a place the middle of the passage is the target: start 100 and n = 8 give 104. If two
  // candidates are equally near, min_element returns the earlier one.
  const long target = place >= 0 ? place : run.best_start + std::max(1, run.win.n) / 2;
  return *std::min_element(reds.begin(), reds.end(),
                           [&](long a, long b) { return std::labs(a - target) < std::labs(b - target); });
}

}  // namespace

void draw_step(AlignRun& run) {
  const long n = std::max(1, run.win.n);
  const long last = std::min(run.bg_count - 1, run.best_start + n - 1);
  const long start_off = run.bg[run.best_start].offset;
  const long end_off = run.bg[last].offset + long(std::strlen(run.bg[last].word));
  const p::COLORREF colour = score_colour(run.best, run.win.n);
  // A locate run marks the Bulgarian pane even with the colour option off; a walk needs the
  // option.
  if (hBgTextRe && (gl_CORPUS_COLOR || run.mode == kAlignLocate) && run.mode != kAlignOccurrences &&
      !run.test_pass) {
    hBgTextRe->set_redraw(false);
    if (run.mode == kAlignLocate) {
      // Clears the passage marked by the previous locate step. The saved indexes outlive a run, so
      // they are checked against the present text before use.
      if (bg_start_save >= 0 && bg_end_save >= bg_start_save && bg_end_save < run.bg_count) {
        const TextToken& e = run.bg[bg_end_save];
        ColorRangeOn(hBgTextRe, run.bg[bg_start_save].offset, e.offset + long(std::strlen(e.word)),
                     p::CFM_COLOR | p::CFM_UNDERLINE, 0, 0);
      }
      bg_start_save = run.best_start;
      bg_end_save = last;
    }
    long first_m = -1, last_m = -1;
    for (long k = 0; k < n && run.best_start + k <= last; ++k)
      if (run.best_marks[size_t(k)]) {
        if (first_m < 0) first_m = run.best_start + k;
        last_m = run.best_start + k;
      }
    if (first_m >= 0) {
      const TextToken& e = run.bg[last_m];
      ColorRangeOn(hBgTextRe, run.bg[first_m].offset + 1, e.offset + long(std::strlen(e.word)),
                   p::CFM_COLOR | p::CFM_BOLD, colour, 0);
      // Only the underline is in the mask here, so the colour and bold just laid over the whole
      // stretch stay.
      for (long i = first_m; i <= last_m; ++i)
        if (run.best_marks[size_t(i - run.best_start)])
          ColorRangeOn(hBgTextRe, run.bg[i].offset, run.bg[i].offset + long(std::strlen(run.bg[i].word)),
                       p::CFM_UNDERLINE, 0, p::CFE_UNDERLINE);
    }
    // These tokens are coloured after the score colour and so show over it. They are collected in
    // ascending order, which selected_token relies on when it takes the first.
    std::vector<long> reds;
    for (long i = run.best_start; i <= last; ++i)
      if (check_in_G4_X(run.bg[i].word, 0, 5) && !in_fixed(FixedList::kSumBudaFixed06, run.bg[i].word)) {
        ColorRangeOn(hBgTextRe, run.bg[i].offset, run.bg[i].offset + long(std::strlen(run.bg[i].word)),
                     p::CFM_COLOR, 0x2A00FF, 0);
        reds.push_back(i);
      }
    const long red = selected_token(run, reds);
    if (red >= 0)
      hBgTextRe->set_selection({run.bg[red].offset, run.bg[red].offset + long(std::strlen(run.bg[red].word))});
    else
      hBgTextRe->set_selection({end_off, end_off});
    if (run.mode == kAlignWalk) {
      // A walk replaces the selection made above with the whole passage.
      hBgTextRe->set_selection({start_off, end_off});
      hBgTextRe->scroll_caret();
    }
    // Comes after the selection and caret calls, because it sets the final scroll position from
    // the top of the pane.
    scroll_two_thirds(hBgTextRe, end_off);
    hBgTextRe->set_redraw(true);
    hBgTextRe->invalidate();
  }
  if (!hBigReRight || run.test_pass) return;
  hBigReRight->set_redraw(false);
  const TextToken& wl = run.en[run.win.last];
  const long en_end = wl.offset + long(std::strlen(wl.word));
  if (run.mode == kAlignWalk && gl_CORPUS_COLOR)
    ColorRangeOn(hBigReRight, run.en[run.pos].offset + 1, en_end, p::CFM_COLOR | p::CFM_BOLD, colour, 0);
  // View and selection are kept before the tinting, so that a locate step can give the reader back
  // the same place in the English text.
  const long first_line = hBigReRight->first_visible_line();
  const p::CHARRANGE sel = hBigReRight->get_selection();
  if (run.mode == kAlignLocate) {
    auto tint_word = [&](long i, p::COLORREF c) {
      if (i < 0 || i >= run.en_count) return;
      const TextToken& t = run.en[i];
      ColorRangeOn(hBigReRight, t.offset, t.offset + long(std::strlen(t.word)), p::CFM_COLOR, c, 0);
    };
    // The old ends are blackened before the new ones are tinted; the other way round, a token that
    // ends both windows would lose its tint.
    tint_word(en_start_save, 0);
    tint_word(en_end_save, 0);
    en_start_save = run.win.first;
    en_end_save = run.win.last;
    tint_word(run.win.first, 0xFF9800);
    tint_word(run.win.last, 0xFF9800);
    // The hard words of the window: their first letters (two from 4 letters on).
    if (const int hard = hard_row(); hard >= 0)
      for (long i = run.win.first; i <= run.win.last; ++i) {
        const TextToken& t = run.en[i];
        if (!*t.word || !find_in_c(hard, t.word)) continue;
        // Comes after the tint of the window ends, so a hard word standing there shows this colour
        // on its first letters and the end colour on the rest.
        ColorRangeOn(hBigReRight, t.offset, t.offset + (std::strlen(t.word) < 4 ? 1 : 2), p::CFM_COLOR, 0x0055FF, 0);
      }
    hBigReRight->set_selection(sel);
    const long now = hBigReRight->first_visible_line();
    if (now != first_line) hBigReRight->line_scroll(first_line - now);
    hBigReRight->scroll_caret();
  } else if (gl_CORPUS_COLOR) {
    scroll_two_thirds(hBigReRight, en_end);
  }
  hBigReRight->set_redraw(true);
  hBigReRight->invalidate();
}

// Must run while the streams are still open, since put drops text for a closed one. The statistics
// file is a global that is flushed here but not closed.
void write_summaries(const AlignRun& run, AlignStreams& s) {
  if (run.mode != kAlignWalk) return;
  const double percent = run.size_sum ? 100.0 * run.score_sum / double(run.size_sum) : 100.0;
  if (!run.test_pass) {
    put(s.report, strf("\r\nloops: %ld  %.2f%s %.1f/%" PRIu64, run.positions, percent, "%", run.score_sum,
                       run.size_sum));
    if (run.folder_run && gl_fl_stat) {
      put(gl_fl_stat, strf("2nd pass: %s, 2nd: No good:%ld, No nine:%ld\r\n", run.time_text.c_str(),
                                  run.max_no_good, run.max_no_nine));
      put(gl_fl_stat, strf("\r\nfile id:%u loops:%ld  loops_prog:%ld %.2f%s %.1f/%" PRIu64 "\r\n",
                                  unsigned(gl_CORPUS_FILE_INDEX), run.positions, run.planned, percent, "%",
                                  run.score_sum, run.size_sum));
      std::fflush(gl_fl_stat);
    }
    return;
  }
  // Only printed, not stored as a setting: a largest offset of 200 and a longest stretch of 15
  // give 200 + 30 + 80 = 310.
  const long new_range = run.max_nine_offset + 2 * run.max_no_nine + 80;
  const std::string test =
      strf("\r\nTest: No good:%ld, No nine:%ld Max_9_offset: %ld (off-%ld) Max_9_diff: %ld at offset: %ld "
           "9_file_gap: %ld\r\n",
           run.max_no_good, run.max_no_nine, run.max_nine_offset, new_range, run.largest_jump, run.jump_pos,
           run.jump_gap);
  put(s.test9, test);
  // The null test matters: fflush on a null pointer would flush all open output streams.
  if (s.test9) std::fflush(s.test9);
  if (run.folder_run && gl_fl_stat) {
    put(gl_fl_stat,
        strf("\r\nbg/en ratio:%.5Lf%% bg/en ratio clean:%.5Lf%%  bg_size:%ld  en_size:%ld  en_size_no_the:%ld  "
             "the:%d  a:%d  an:%d  of:%d",
             (long double)run.ratio, (long double)run.clean_ratio, run.bg_count, run.en_count,
             run.en_count - gl_the_ct, gl_the_ct, gl_a_ct, gl_an_ct, gl_of_ct));
    put(gl_fl_stat, strf("\r\nTest time: %s", run.time_text.c_str()));
    put(gl_fl_stat, test);
    std::fflush(gl_fl_stat);
  }
}

}  // namespace aligner_detail

}  // namespace wb
