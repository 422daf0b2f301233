// The texts that sum up a word's concatenation entries and variable-stress
// lists for the information panel.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store.h"
#include "foundation/pane_output.h"
#include "foundation/run_boxes.h"
#include "platform/status_label.h"
#include "stress/context_stress.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using namespace word_stress;

constexpr int kPrefer = list_tables::b_list_row("b_S3_prefer");
constexpr int kSkip = list_tables::b_list_row("b_S3_skip");
constexpr int kManual = list_tables::b_list_row("b_S3_manual");

// The digit is tested first because get_indexed_word shows a box for a key without one; such a
// key, or a null one, gives an empty word here.
std::string indexed(const char* key) {
  std::string w;
  if (key && key[0] >= '0' && key[0] <= '9') get_indexed_word(key, w);
  return w;
}

// Colours of the keys in the info window's listing, by list, by whether
// the value is the word's preferred stress and by its kind.
constexpr platform::COLORREF kPositiveRiskyOther = 0x0055FF, kPositiveOther = 0x000000;
constexpr platform::COLORREF kPositiveRiskySame = 0xFFAA00, kPositiveSame = 0xFF5500;
// Marked means a value starting with "@" or "##"; a single "#" gets the unmarked colours.
constexpr platform::COLORREF kNegativeMarkedOther = 0x5C5C5C, kNegativeMarkedSame = 0xFFAA00;
constexpr platform::COLORREF kNegativeOther = 0x000000, kNegativeSame = 0xFF5500;

// One panel of the listing: emptied before its first entry, then one line
// "key value" per entry with the key coloured.
class EntryListing {
 public:
  // A null pane turns add into a no-op, so the counting loops need no test of their own for
  // whether a listing is wanted.
  explicit EntryListing(Pane pane) : pane_(pane) {}
  void add(const WordPair& e, platform::COLORREF key_colour) {
    if (!pane_) return;
    // Emptying waits for the first entry, so a pane for which nothing matches keeps its old text.
    if (!started_) {
      platform::set_text_ex(pane_, u"", platform::ST_DEFAULT);
      started_ = true;
    }
    // Taken before the line is appended, this is where the key will start; the colour range then
    // runs for the key's length and leaves the value plain.
    const long at = GetReEndOffset(pane_);
    const std::string line = std::string(e.key.get()) + " " + (e.value.get() ? e.value.get() : "");
    WordbenchShowMessage(pane_, line.c_str(), 1);
    ColorRangeOn(pane_, at, at + long(std::strlen(e.key)), platform::CFM_COLOR | platform::CFM_BOLD,
                 key_colour, 0);
  }

 private:
  Pane pane_;
  bool started_ = false;
};

}  // namespace

// Two passes, one per list, each comparing the entry's decided word with the given word and its
// bare stressed form with the preferred stress. The counts hold j = j_diff + j_same and k = k_diff
// + k_same + missing.
int print_stress_concat_stat(const char* word, int show, std::string* out) {
  if (!word) {
    oops_box_once_per_run("print_stress_concat_stat: key is NULL",
                          "print_stress_concat_stat: key is NULL");
    return 0;
  }
  const ListInfo& pos = b_glob[size_t(conc_list::b_str_concat)];
  const ListInfo& neg = b_glob[size_t(conc_list::b_str_concat_NO)];
  // Returns without touching out or the status line; the notes function below relies on this when
  // it tests for an empty summary.
  if (pos.count == 0 && neg.count == 0) return 0;

  char preferred[kPreferredStressSize] = "";
  get_preferred_stress(word, preferred);

  const bool listing = show && hInfo != 0;
  EntryListing upper(listing ? hInfoReTop : nullptr), lower(listing ? hInfoReBot : nullptr);

  int j = 0, j_diff = 0, j_same = 0, j_risk = 0;
  for (long i = 0; i < pos.count; ++i) {
    const WordPair& e = pos.first[i];
    // Entries bound to a clause digit are neither counted nor listed: "2@ръц`е" is passed over,
    // while "@ръц`е" counts as risky and is compared as "ръц`е".
    if (!e.value || (e.value[0] >= '0' && e.value[0] <= '9')) continue;
    if (!ieq(indexed(e.key), word)) continue;
    ++j;
    std::string_view v = e.value.get();
    const bool risky = !v.empty() && v[0] == '@';
    if (risky) {
      ++j_risk;
      v.remove_prefix(1);
    }
    const bool same = ieq(v, preferred);
    (same ? j_same : j_diff)++;
    upper.add(e, same ? (risky ? kPositiveRiskySame : kPositiveSame)
                      : (risky ? kPositiveRiskyOther : kPositiveOther));
  }

  int k = 0, k_diff = 0, k_same = 0, k_at = 0, k_hash = 0, k_hash2 = 0, missing = 0;
  for (long i = 0; i < neg.count; ++i) {
    const WordPair& e = neg.first[i];
    if (!ieq(indexed(e.key), word)) continue;
    ++k;
    std::string_view v = e.value.get() ? e.value.get() : "";
    // Worked out before the prefix is stripped, since the colour choice below still needs it.
    const bool marked = v.substr(0, 1) == "@" || v.substr(0, 2) == "##";
    // The double marks are tested before the single ones; otherwise "##" would lose one sign and
    // the rest would never equal the preferred form. "@" and "@@" share one counter.
    if (v.substr(0, 2) == "##") {
      ++k_hash2;
      v.remove_prefix(2);
    } else if (v.substr(0, 1) == "#") {
      ++k_hash;
      v.remove_prefix(1);
    } else if (v.substr(0, 2) == "@@") {
      ++k_at;
      v.remove_prefix(2);
    } else if (v.substr(0, 1) == "@") {
      ++k_at;
      v.remove_prefix(1);
    }
    // The empty test keeps a missing value from matching an empty preferred form.
    const bool same = !v.empty() && ieq(v, preferred);
    lower.add(e, same ? (marked ? kNegativeMarkedSame : kNegativeSame)
                      : (marked ? kNegativeMarkedOther : kNegativeOther));
    // An entry without a stressed form is already in k and in the listing, but belongs to neither
    // same nor different.
    if (v.empty()) {
      ++missing;
      continue;
    }
    (same ? k_same : k_diff)++;
  }

  // Pairs read different/same: three negative entries, two of them with another stress than the
  // preferred, print as "3 2/1". A line too long for the buffer is cut off by snprintf.
  char line[1024];
  if (missing)
    std::snprintf(line, sizeof line,
                  "%s %d %d/%d @%d #%d ##%d MISSING:%d (conc_NO) - - - %d %d/%d @%d (conc)",
                  preferred, k, k_diff, k_same, k_at, k_hash, k_hash2, missing, j, j_diff, j_same,
                  j_risk);
  else
    std::snprintf(line, sizeof line,
                  "%s %d %d/%d @%d #%d ##%d (conc_NO) - - - %d %d/%d @%d (conc)", preferred, k,
                  k_diff, k_same, k_at, k_hash, k_hash2, j, j_diff, j_same, j_risk);
  if (out)
    *out = line;
  else
    platform::set_status_text_a(hBig, kBigStatusLine, line);
  return j + k;
}

// Each note picks its joiner by whether out is still empty, so the first one carries no leading
// comma or blank: a preferred form plus a skip entry gives "prefer: ..., skip".
int print_stress_prefer_problem_skip_manual(const char* word, std::string& out) {
  out.clear();
  if (!word || !*word) return 0;
  if (const char* v = value_of(kPrefer, word)) out += std::string("prefer: ") + v;
  if (in_list(kProblem, word)) out += out.empty() ? "(problem)" : " (problem)";
  if (in_list(kSkip, word)) out += out.empty() ? "skip" : ", skip";
  if (const char* v = value_of(kManual, word)) out += (out.empty() ? "manual: " : ", manual: ") + std::string(v);
  if (is_in_fixed_without_stress(word))
    out += std::string(out.empty() ? "" : " ") + std::string("(КЛИТИКА)"_cp);
  // Fixed before the nonlemma form and the summary are appended, so these extras do not turn the
  // result into 1.
  const int wrote = out.empty() ? 0 : 1;
  if (gl_SHOW_CONTROLS && wrote) {
    std::string form;
    if (nonlemma_form(word, form) != -1) out += ", from nonlemma: " + form;
  }
  std::string summary;
  // show = 0 keeps the panes untouched and the summary string keeps the status line untouched. The
  // summary is added even when no list held the word, so out can be non-empty, starting with " |
  // ", while the result is 0.
  if (print_stress_concat_stat(word, 0, &summary) >= 0 && !summary.empty()) out += " | " + summary;
  return wrote;
}

}  // namespace wb
