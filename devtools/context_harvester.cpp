/*
 * Walks a token table for a target word and, for each occurrence, gathers the neighbours,
 * separators and context line into a HarvestContext. In list mode the context goes straight to the
 * word's own file. In bulk mode the class, verb and tag steps run on the same HarvestContext
 * first, and file_step then picks the files under one word folder worked out before the walk.
 * Counters and the cancel flag are process-wide globals, so the totals carry over from one call to
 * the next.
 */
#include "devtools/context_harvester.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/context_harvester_internal.h"
#include "devtools/context_unfixed.h"
#include "devtools/fitted_names.h"
#include "devtools/phrase_logs.h"
#include "devtools/result_names.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "platform/file_replace.h"
#include "platform/status_label.h"
#include "pipeline/tokens/context_lines.h"
#include "stress/stress_sets.h"
#include "stress/type_signature.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace harvest {

namespace {

constexpr size_t kPlainMax = 63;

std::string_view view(const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); }

// Only a single space or a comma with one space is simple; two spaces, an empty separator or a
// null one are not.
bool simple(const char* s) { return view(s) == " " || view(s) == ", "; }
bool has_comma(const char* s) { return view(s).find(',') != std::string_view::npos; }

// The cut comes before the grave accents are removed, so an accented long word can end up shorter
// than 63 bytes. Apostrophes stay.
std::string plain(const char* word) {
  std::string w(view(word).substr(0, kPlainMax));
  std::erase(w, '`');
  return w;
}

}  // namespace

// Null and empty count as blank; a tab or a line feed does not.
bool blank_only(const char* s) { return view(s).find_first_not_of(" \r") == std::string_view::npos; }

// Turns a separator into text that can stand in a key or a file name. A single space becomes "_",
// which gives keys the form word_word, and ", " becomes ",_" before fix_file_name2 sees it. Only
// the first 15 bytes are used.
std::string separator_code(const char* separator) {
  std::string s(view(separator).substr(0, 15));
  for (char& ch : s) {
    if (ch == ' ' || ch == '\xA0') ch = '_';
    else if (ch == '\t') ch = '\x9B';
    else if (ch == '\r' || ch == '\n') ch = '\xB6';
    else if (ch == '\f') ch = '\xB7';
  }
  fix_file_name2(s);
  return s;
}

void set_up(HarvestContext& c, const TextToken* target, const TextToken* first, const TextToken* end, bool bulk) {
  // The whole context is reset first, so a field that no branch below sets keeps its default
  // instead of a value from an earlier target.
  HarvestContext fresh;
  c = fresh;
  c.target = target;
  c.first = first;
  c.end = end;
  c.bulk = bulk;
  c.target_word = view(target->word);
  // The target's separator is never null from here on; those of the neighbours may be.
  c.sep_target = target->separator != nullptr ? target->separator : "";
  const long index = target - first;
  if (index >= 1) {
    c.prev_word[1] = c.t(1)->word;
    c.sep_prev[1] = c.t(1)->separator;
    c.sep_code_target = separator_code(c.sep_target);
    c.simple_sep_target = simple(c.sep_target);
    // left_join counts how many words before the target are linked to it by an unbroken run of
    // blank separators. prev_plain[1] is set only behind such a separator, while entries 2 to 4
    // are set whenever the word exists.
    if (blank_only(c.sep_target)) {
      c.left_join = 1;
      c.prev_plain[1] = plain(c.prev_word[1]);
    }
    c.has_prev1 = true;
    // -1 means a comma before the target. It turns to 1 when a comma follows as well; a comma only
    // after the target changes nothing.
    if (has_comma(c.sep_target)) c.comma_mark = -1;
  }
  if (index >= 2) {
    c.prev_word[2] = c.t(2)->word;
    c.sep_prev[2] = c.t(2)->separator;
    c.prev_plain[2] = plain(c.prev_word[2]);
    // The count grows only from the value just below, so one separator that is not blank ends the
    // run for all farther words.
    if (blank_only(c.sep_prev[1]) && c.left_join == 1) c.left_join = 2;
    c.sep_code_prev1 = separator_code(c.sep_prev[1]);
    c.simple_sep_prev1 = simple(c.sep_prev[1]);
    c.has_prev2 = true;
  }
  for (int k = 3; k <= 4; ++k)
    if (index >= k) {
      c.prev_word[k] = c.t(k)->word;
      c.sep_prev[k] = c.t(k)->separator;
      c.prev_plain[k] = plain(c.prev_word[k]);
      if (blank_only(c.sep_prev[k - 1]) && c.left_join == k - 1) c.left_join = k;
    }
  // Farther words only lengthen the run; their text is not kept.
  for (int k = 5; k <= kBefore; ++k)
    if (index >= k && blank_only(c.t(k - 1)->separator) && c.left_join == k - 1) c.left_join = k;
  if (c.u(1) < end) {
    c.next_word[1] = c.u(1)->word;
    c.sep_next[1] = c.u(1)->separator;
    c.sep_code_next1 = separator_code(c.sep_next[1]);
    c.simple_sep_next1 = simple(c.sep_next[1]);
    if (blank_only(c.sep_next[1])) {
      c.right_join = 1;
      c.next_plain = plain(c.next_word[1]);
    }
    c.has_next1 = true;
    if (has_comma(c.sep_next[1]) && c.comma_mark == -1) c.comma_mark = 1;
  }
  // The second following word is read in bulk mode only.
  if (bulk && c.u(2) < end) {
    c.next_word[2] = c.u(2)->word;
    c.sep_next[2] = c.u(2)->separator;
    if (blank_only(c.sep_next[2]) && c.right_join == 1) c.right_join = 2;
    c.sep_code_next2 = separator_code(c.sep_next[2]);
    c.simple_sep_next2 = simple(c.sep_next[2]);
    c.has_next2 = true;
  }
  // The context line, closed by "|" unless it ends a sentence.
  char line[kContextLineSize];
  get_context_string_UNFIXED(target, line, sizeof line, 0);
  c.context = line;
  // "|" is itself among the accepted endings, so it is not doubled. An empty context becomes "|".
  if (c.context.empty() || std::string_view("!.:;?|").find(c.context.back()) == std::string_view::npos)
    c.context += '|';
}

void append_context(const fs::path& folder, const std::string& name, const std::string& context) {
  append_log_line(fitted_path(folder, name), context + "\r\n\r\n", "Context harvest");
}

}  // namespace harvest

namespace {

using harvest::HarvestContext;

constexpr int kListA = 25;
constexpr int kS3Skip = list_tables::b_list_row("b_S3_skip");
constexpr long kProgressStep = 10000;

// A null word matches nothing. The view is copied because icmp needs a terminated string.
bool same(const char* a, std::string_view b) {
  return a != nullptr && cp1251::icmp(a, std::string(b).c_str()) == 0;
}

}  // namespace

namespace harvest {

// The steps depend on their order: the extension goes first, then the part after a dot, then
// everything from the first digit. "ръка1.2.txt" becomes "ръка1.2", "ръка1", "ръка". A digit in
// first place is kept, so the result is not emptied by it.
std::string bulk_word_of(std::string name) {
  name = name.substr(0, 259);
  if (name.size() > 4 && cp1251::icmp(name.substr(name.size() - 4).c_str(), ".txt") == 0) name.resize(name.size() - 4);
  // A dot inside the name (not first, not last) cuts it at its last dot,
  // a final one included: "ръка.крак." gives "ръка.крак".
  if (name.size() > 2 && name.find('.', 1) < name.size() - 1) name.resize(name.rfind('.'));
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] >= '0' && name[i] <= '9') {
      name.resize(i);
      break;
    }
  return name;
}

}  // namespace harvest

namespace {

// The folder of a bulk run's review files: the type signature, the
// preferred stress, the word and the extra tags.
std::string word_folder_of(const std::string& word) {
  const bool skip = find_in_b(kS3Skip, word.c_str()) != nullptr;
  std::string name;
  get_types_string(word.c_str(), name);
  name += "_";
  char preferred[kPreferredStressSize] = "";
  get_preferred_stress(word.c_str(), preferred);
  name += preferred;
  std::string extra;
  get_types_string_EXTRA(word.c_str(), &extra);
  std::string bare = name.substr(0, 63);
  std::erase(bare, '`');
  std::erase(bare, '\'');
  // The word is added, with its underscore, at no more than 19 bytes, unless the name without
  // stress marks is already the word.
  if (cp1251::icmp(bare.c_str(), word.c_str()) != 0) name += ("_" + word).substr(0, 19);
  name += extra;
  if (name.size() > 126) name.resize(126);
  // "_SKIP_" comes on top of the 126 bytes kept above.
  return folder_name_from_words((skip ? "_SKIP_" : "") + name);
}

}  // namespace

// Returns 0 only when the Bulgarian forms are not loaded; an empty table, no match and a cancelled
// walk all return 1.
int PUNC_phrase_from_a(Pane source, Pane, const char* word, char mode) {
  if (!(OP && OP[opt_row::LOAD_BG].int_value != 0)) return 0;
  const TextToken* first = sen_floorR;
  const TextToken* end = sen_ndR;
  if (source != nullptr && (source == hAddReShort || source == hAddReShortCopy)) {
    first = sen_floor;
    end = sen_nd;
  }
  if (first == nullptr || end == nullptr) return 1;
  const bool bulk = mode != 0;
  unsigned target_count = 0;
  gl_log_fn = (" " + gl_fn_bulk3).substr(0, 63);
  std::string bulk_word;
  fs::path word_folder = gl_dir_res;
  if (bulk) {
    bulk_word = harvest::bulk_word_of(gl_fn_bulk3);
    word_folder = fitted_path(gl_dir_res, word_folder_of(bulk_word));
  }
  const long count = long(end - first);
  for (const TextToken* t = first; t < end; ++t) {
    const long index = t - first;
    // The cancel flag is read only here, so a stop takes effect at the next multiple of 10,000
    // tokens. first and end are held across unfreeze2, so the table must stay in place while
    // messages run.
    if ((index + 1) % kProgressStep == 0) {
      platform::set_status_text_a(hBigLabel, platform::kWindowTitle,
                                  std::to_string(index) + "/" + std::to_string(count));
      unfreeze2();
      if (gl_cancel) break;
    }
    // A given word wins in bulk mode too; the file name then decides only the folder.
    const bool is_target = word != nullptr ? same(t->word, word)
                           : bulk          ? same(t->word, bulk_word)
                                           : find_in_m(kListA, t->word) != nullptr;
    if (!is_target) continue;
    HarvestContext c;
    harvest::set_up(c, t, first, end, bulk);
    // The file counter rises once per call, at the first target found.
    if (target_count++ == 0) ++gl_PUNC_phrase_files_ct;
    if (!bulk) {
      // A word named like one of the run's reports ("missing") keeps a file
      // of its own.
      const std::string asked = cp1251::to_utf8(c.target_word.substr(0, 251) + ".txt");
      // The name goes to result_name_for as UTF-8 and comes back as cp1251, the encoding of the
      // other names here. 251 bytes plus ".txt" make 255.
      harvest::append_context(gl_dir_res, cp1251::from_utf8(result_name_for({}, asked)), c.context);
    } else {
      // file_step builds its names from the labels and notes in c, so it must run last. The verb
      // and tag steps need a preceding word joined by blanks alone.
      harvest::word_class_labels(c);
      if (c.left_join > 0) {
        if (harvest::verb_notes(c)) harvest::preceding_verb_test(c);
        harvest::name_tags(c);
      }
      harvest::file_step(c, word_folder);
    }
    // Keeps the largest number of targets met in one call.
    gl_PUNC_phrase_max = std::max(gl_PUNC_phrase_max, int(target_count));
  }
  return 1;
}

}  // namespace wb
