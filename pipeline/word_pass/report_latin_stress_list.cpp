// Stress mode: the Latin words of the text without stress, each with the
// Cyrillic spelling and stress variants a speech text would need.
#include <cstdarg>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "stress/stress_marks.h"
#include "stress/translit.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"

namespace wb::report_detail {

namespace c = colour;

namespace {

// The Cyrillic spelling of a Latin word; what could not be respelt stays
// as written.
std::string letter_spelling(const char* w) {
  std::string out;
  // A result other than 1 still keeps a partial spelling: the word comes back as written only when
  // nothing at all was put into out.
  if (latin_to_bg_translit(w, out) != 1 && out.empty()) return w;
  return out;
}

// The lists are tried in this order. An entry whose value holds a grave mark is passed over and
// the search goes on to the next list. The pointer returned belongs to the list entry; null tells
// the caller to respell the word itself.
const char* replacement(const char* w) {
  for (int r : {row::b_audio_replace_eng, row::b_audio_replace_latin}) {
    const WordPair* e = find_in_b(r, w);
    if (has_value(e) && !std::strchr(e->value, '`')) return e->value;
  }
  return nullptr;
}

std::string spoken_tail(const char* model, const std::string& spelling) {
  std::string forms;
  make_all_stress(spelling.c_str(), forms, 1);
  // Without stress variants the tail is the bare spelling; with them it is the spelling, a bar and
  // the variants, and the case of the model is applied to the whole.
  const std::string joined = forms.empty() ? spelling : spelling + " | " + forms;
  char out[2048];
  capitalize_suggestion(model, joined.c_str(), out);
  return std::string(" -> ") + out;
}


}  // namespace

void latin_words_without_stress(TextRun& run) {
  ReportList list(run.report);
  list.blank_line();
  if (!g_floor3[1]) return;
  // The set has to be finished before its end pointer and counts are read below; the setting
  // chooses which of the two finishing calls does it.
  gl_PRINT_MISSING_STRESS_ALPHABETICALLY ? FinishGmakeAlpha3(1) : FinishGmake3(1);
  if (g_nd3[1] == g_floor3[1]) return;
  uint64_t total = 0;
  bool many = false;
  for (TokenCounter* e = g_floor3[1]; e < g_nd3[1]; ++e) {
    total += e->count;
    many = many || e->count >= 2;
  }
  const size_t n = size_t(g_nd3[1] - g_floor3[1]);
  const std::u16string times = lang(92);
  // One word met once gets no heading, one word met twice or more gets the singular form, and two
  // or more words get the plural.
  if (n >= 2)
    list.heading(format_w(u"%i %s (%i %s):", int(n),
                       cp1251::to_utf16("ДУМИ НА ЛАТИНИЦА БЕЗ УДАРЕНИЕ"_cp).c_str(), int(total), times.c_str()),
                 2, false);
  else if (g_floor3[1]->count >= 2)
    list.heading(format_w(u"%i %s (%i %s):", int(n),
                       cp1251::to_utf16("ДУМА НА ЛАТИНИЦА БЕЗ УДАРЕНИЕ"_cp).c_str(), int(total), times.c_str()),
                 2, false);
  unsigned number = 1;
  for (TokenCounter* e = g_floor3[1]; e < g_nd3[1]; ++e, ++number) {
    const char* w = e->text;
    const char* r = replacement(w);
    const std::string tail = spoken_tail(w, r ? std::string(r) : letter_spelling(w));
    // The row colour tells a replacement taken from a list from a spelling made by
    // transliteration.
    list.row({list_numbered(n) ? number : 0u, w, e->count, many, tail, r ? c::kLogEntry : c::kReported,
              c::kSuggestTail});
  }
}

}  // namespace wb::report_detail
