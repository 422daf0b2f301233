// The spoken-spelling texts of the information panel and the word-entry
// window.
#include <cstring>
#include <string>

#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "base/pane_helpers.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/spoken_spelling_internal.h"
#include "stress/spoken_spelling_tables.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "foundation/run_boxes.h"

namespace wb {

namespace {

// Both rows are worked out at compile time, so the look-ups take a list by its number.
constexpr int kAudioReduction = spoken::b_list_row("b_audio_reduction");
constexpr int kAudioReplace = spoken::b_list_row("b_audio_replace");

// COLORREF keeps red in the low byte, so this is red CA, green 1F, blue 27.
constexpr COLORREF kSpokenColour = 0x271FCA;
constexpr COLORREF kRestColour = 0x878787;

// The text reduced with empty neighbours; true when it changed (ignoring
// case).
bool reduce_copy(const char* text, std::string& result) {
  result = text;
  // With an empty next word a final voiced consonant is devoiced. The result code is ignored: an
  // undecidable text still counts as changed when its letters differ.
  reduction("", "", result);
  return cp1251::icmp(result, text) != 0;
}

// The form the morphology gives the word, or an empty text.
std::string morphology_form(const char* word) {
  char form[kStressWordSize] = "";
  if (get_stress_from_nonlemma(word, form) == -1) return {};
  // Makes sure the text ends inside the buffer before it is turned into a string.
  form[kStressWordSize - 1] = 0;
  return form;
}

// "%s -> %s" when the reduction changed the text, else "%s" of it.
int arrow_or_text(char* out, const char* text, const char* tail = "") {
  std::string r;
  if (reduce_copy(text, r))
    return format_into(out, kReductionInfoSize, "%s -> %s%s", text, r.c_str(), tail);
  return format_into(out, kReductionInfoSize, "%s%s", text, tail);
}

}  // namespace

int GetReductionInfo(const char* word, char* out) {
  if (!out) return 0;
  // Emptied first, so that each later return of 0 leaves an empty text.
  out[0] = 0;
  if (!word || !*word) return 0;

  // A marked word is first looked up without its marks. When that finds nothing, the marked text
  // goes on through the steps below.
  if (std::strchr(word, '`')) {
    std::string bare = without_grave(word);
    if (const WordPair* e = find_in_b(kAudioReduction, bare.c_str()))
      return e->value ? arrow_or_text(out, e->value, " (set: reduct)") : 0;
  }
  if (const WordPair* e = find_in_b(kAudioReduction, word))
    return e->value ? arrow_or_text(out, e->value) : 0;
  if (const WordPair* e = find_in_b(kAudioReplace, word)) {
    if (!e->value) return 0;
    // A value with a stress mark is shown as it stands, unless the word has a hyphen or contains
    // горк; then its reduction is shown too.
    if (std::strchr(e->value, '`')) {
      if (std::strchr(word, '-') || spoken::contains_ci(word, "горк"_cp))
        return arrow_or_text(out, e->value);
      return format_into(out, kReductionInfoSize, "%s", e->value.get());
    }
    if (is_in_fixed_without_stress(word)) return format_into(out, kReductionInfoSize, "%s", e->value.get());
    // Comes after the fixed set, so a value of several words is still shown for a word in that
    // set.
    if (std::strchr(e->value, ' ')) return 0;
    return arrow_or_text(out, e->value);
  }

  std::string form = morphology_form(word);
  // Without a form from the morphology the word itself is reduced. The left side of the arrow
  // below is the word as given, not its stressed form.
  if (form.empty()) form = word;
  std::string r;
  if (reduce_copy(form.c_str(), r))
    return format_into(out, kReductionInfoSize, "%s -> %s", word, r.c_str());
  return format_into(out, kReductionInfoSize, "%s", r.c_str());
}

void PrintReductionInfo(Pane pane, const char* word) {
  if (!word || !*word) return;
  char line[kReductionLineMax + 1];
  size_t first = 0;  // bytes of the coloured first part

  if (const WordPair* e = find_in_b(kAudioReduction, word)) {
    // An entry without a value ends the call with a box, while a replacement without one falls
    // through to the morphology.
    if (!e->value) {
      char text[kReductionLineMax + 1];
      format_into(text, sizeof text, "Comment missing in audio_reduction! %s", e->key.get());
      oops_box_once_per_run("Comment missing in audio_reduction!", text);
      return;
    }
    std::string r;
    if (reduce_copy(e->value, r)) {
      format_into(line, sizeof line, "%s -> %s (произношение)"_cp.data(), e->value.get(), r.c_str());
      // The 4 is the length of the arrow with its two spaces: град and грат give 4 + 4 + 4 = 12
      // coloured bytes.
      first = std::strlen(e->value) + 4 + r.size();
    } else {
      format_into(line, sizeof line, "%s (произношение)"_cp.data(), e->value.get());
      first = std::strlen(e->value);
    }
  } else if (const WordPair* e2 = find_in_b(kAudioReplace, word); e2 && e2->value) {
    format_into(line, sizeof line, "%s (произношение)"_cp.data(), e2->value.get());
    first = std::strlen(e2->value);
  } else {
    std::string form = morphology_form(word);
    if (form.find('`') == std::string::npos) return;
    // This rewrites form itself, so the line shows the spoken spelling alone.
    if (reduction("", "", form) == kReductionUndecidable) return;
    format_into(line, sizeof line, "%s (произношение)"_cp.data(), form.c_str());
    first = form.size();
  }

  CHARRANGE at;
  // Must come before the line is added, so that cpMin is where the new text begins.
  SelectReEnd(pane, &at);
  WordbenchShowMessage(pane, line, 1);
  long len = long(std::strlen(line));
  // In Windows-1251 one byte is one character, so byte counts serve as positions in the pane. The
  // minimum keeps the first range inside the line if the text was cut short.
  long split = std::min(len, long(first));
  ColorRangeOn(pane, at.cpMin, at.cpMin + split, platform::CFM_COLOR | platform::CFM_BOLD,
               kSpokenColour, 0);
  ColorRangeOn(pane, at.cpMin + split, at.cpMin + len, platform::CFM_COLOR | platform::CFM_BOLD,
               kRestColour, 0);
}

}  // namespace wb
