// The word pass for words without Cyrillic letters: speech counts in
// stress mode, the English spell check of the text otherwise.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "dictionary/entry_printers.h"
#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "spelling/english_sets.h"
#include "spelling/suggestion_results.h"
#include "spelling/token_suggest.h"
#include "spelling/bg_verdict.h"
#include "text/cp1251.h"

namespace wb::report_detail {

namespace c = colour;
namespace p = platform;

namespace {

// Tokens 0 to 63 of a run can be traced; from tokens_seen 64 on, the steps below still judge and
// colour words but write nothing to the trace pane.
constexpr uint64_t kLatinTraceTokens = 64;
// Stands for "no rank": head_letters gives the whole word the head colour from this value up, and
// a base starts with it until latin_known_base looks its rank up.
constexpr int kNoRank = 600000;
constexpr size_t kDefinitionLimit = 8000;

bool latin_trace(const TextRun& run) { return dictionary_trace_on() && run.tokens_seen < kLatinTraceTokens; }

bool has_grave_value(int b_row, const char* word) {
  const WordPair* e = find_in_b(b_row, word);
  return e && e->value && std::strchr(e->value, '`');
}

constexpr int kCategoryRows[] = {mrow::wl_surname, mrow::wl_toponym,  mrow::wl_eponym,
                                 mrow::wl_proprietary, mrow::wl_place, mrow::wl_place_name,
                                 mrow::wl_abbreviation, mrow::wl_foreign, mrow::wl_taxa,
                                 mrow::wl_website, mrow::wl_culture, mrow::wl_multip,
                                 mrow::wl_mixedcap, mrow::wl_tech, mrow::wl_informal,
                                 mrow::wl_misc3, mrow::wl_term, mrow::wl_diacritic};
// The same lists as above without website, tech, informal, term and diacritic. base_in_category
// looks the informal list up too, but with the whole apostrophe word and not with its base.
constexpr int kBaseCategoryRows[] = {mrow::wl_surname, mrow::wl_toponym, mrow::wl_eponym,
                                     mrow::wl_proprietary, mrow::wl_place, mrow::wl_place_name,
                                     mrow::wl_abbreviation, mrow::wl_foreign, mrow::wl_taxa,
                                     mrow::wl_culture, mrow::wl_multip, mrow::wl_mixedcap,
                                     mrow::wl_misc3};

bool in_category(const char* w) {
  if (in_b(row::b_bulgarian_custom, w)) return true;
  for (int r : kCategoryRows)
    if (in_m(r, w)) return true;
  return false;
}

bool base_in_category(const char* base, const char* word) {
  if (in_b(row::b_bulgarian_custom, base) || in_m(mrow::wl_informal, word)) return true;
  for (int r : kBaseCategoryRows)
    if (in_m(r, base)) return true;
  return false;
}

bool starts_capital(const std::string& w) { return !w.empty() && ascii_latin_upper.has(w[0]); }

// A name not starting with a small letter is risky. One that does is reported, unless the
// mixed-case list, or with more_lists the term, tech or website list, has it in that spelling.
c::Colour risky_name_colour(const std::string& w, bool more_lists) {
  const bool small = !w.empty() && ascii_lower.has(w[0]);
  if (!small || in_m(mrow::wl_mixedcap, w.c_str())) return c::kRisky;
  if (more_lists && (in_m(mrow::wl_term, w.c_str()) || in_m(mrow::wl_tech, w.c_str()) ||
                     in_m(mrow::wl_website, w.c_str())))
    return c::kRisky;
  return c::kReported;
}

// Head and tail by corpus rank: how many leading letters take the head
// colour (-1: all of them, 0: none).
int head_letters(int corpus_rank, size_t length) {
  // The bands run from the highest rank down, and short words get a shorter head. Rank 85000 with
  // five letters gives 1; rank 70000 gives 2 for three letters but 0 for two; rank 50000 gives 3
  // for four letters and 1 for three.
  if (corpus_rank >= kNoRank) return -1;
  if (corpus_rank >= 90277) return 0;
  if (corpus_rank >= 79895) return length >= 2 ? 1 : 0;
  if (corpus_rank >= 60135) return length >= 3 ? 2 : 0;
  if (length >= 4) return 3;
  return length >= 2 ? 1 : 0;
}

void colour_head_tail(const TextRun& run, const std::string& w, int corpus_rank, c::Colour head,
                      c::Colour tail, bool short_tail_plain) {
  const long at = run.step.offset, n = long(w.size());
  const int h = head_letters(corpus_rank, w.size());
  if (h < 0) return colour_source(run, at, n, head, true);
  // The one case that loses its bold: no head letters in the band 60135 to 79894, which means a
  // word of one or two letters. At rank 70000 a two-letter word is plain, a three-letter word is
  // not.
  const bool plain = short_tail_plain && h == 0 && corpus_rank >= 60135 && corpus_rank < 79895;
  // The tail colour goes over the whole word first and the head is painted over it; the other way
  // round the head would be lost.
  colour_source(run, at, n, tail, !plain);
  if (h > 0) colour_source(run, at, h, head, true);
}

// Counted for the English word list.
void count_for_list(TextRun& run, const std::string& w) {
  // With the full list on, english_list_count has already counted the word at the start of
  // latin_word, so counting it here too would double it.
  if (gl_ENGLIST_ALL) return;
  if (w.find('\'') != std::string::npos && gl_ENGLIST_SKIP_APOS2) return;
  count_latin(run, w.c_str());
}

// Counted for the full English word list. `word` has its written
// apostrophe made plain, `counted` carries it back. With the short endings
// skipped the word is cut at its last plain apostrophe before "s", "d",
// "ll", "ve" or "re" (the unchanged copy is cut when the word had more than
// one apostrophe and one was replaced).
void english_list_count(TextRun& run, const std::string& word, const std::string& counted,
                        const std::string& unchanged, char written) {
  if (!gl_ENGLIST_ALL) return;
  const bool has_apos = counted.find_first_of("'`\x91\x92") != std::string::npos;
  // This setting is looked at before gl_ENGLIST_SKIP_APOS2 and returns, so with both on an
  // apostrophe word is still counted, cut or whole.
  if (has_apos && gl_ENGLIST_SKIP_APOS1) {
    const size_t apostrophes =
        size_t(std::count_if(unchanged.begin(), unchanged.end(), [](char ch) { return ascii_apos.has(ch); }));
    std::string cut = written && apostrophes > 1 ? unchanged : word;
    const size_t last = cut.rfind('\'');
    if (last != std::string::npos) {
      const std::string end = cp1251::to_lower(std::string_view(cut).substr(last + 1));
      // The ending is compared in small letters. "DOG'S" has its apostrophe at 3 and the ending
      // "s", so "DOG" is counted; "o'clock" ends in "clock" and stays whole.
      if (end == "s" || end == "d" || end == "ll" || end == "ve" || end == "re") cut.resize(last);
    }
    count_latin(run, cut.c_str());
    return;
  }
  if (has_apos && gl_ENGLIST_SKIP_APOS2) return;
  count_latin(run, counted.c_str());
}

// Writes the same line to both dictionary panes. A null and an empty definition give the same "no
// definition" text, and a longer one is cut at kDefinitionLimit bytes.
void definition_line(const std::string& word, const char* rank_text, const char* definition) {
  std::string def = definition ? std::string(definition).substr(0, kDefinitionLimit) : std::string();
  std::string line;
  if (gl_PRINT_RANK_IN_ONELINE)
    line = def.empty() ? strf("%s %s +en2, no definition", word.c_str(), rank_text)
                       : strf("%s %s %s", word.c_str(), rank_text, def.c_str());
  else
    line = def.empty() ? strf("%s +en2, no definition", word.c_str())
                       : strf("%s %s", word.c_str(), def.c_str());
  for (Pane pane : {hAddReShort3, hAddReSaved}) {
    const long at = append_coloured(pane, line, 1, c::kEnglishRankTail, false);
    const long n = long(word.size());
    paint(pane, at, at + n, c::kEnglishRankTail, true);
    // The rank starts one blank after the word, so this range depends on the format above: for
    // "cat 1234" the word is 0 to 3 and the rank 4 to 8.
    if (gl_PRINT_RANK_IN_ONELINE)
      paint(pane, at + n + 1, at + n + 1 + long(std::strlen(rank_text)), c::kGreyTail, true);
  }
}

// An entry in the second English list wins even when its value is null; the first list is asked
// only when the second has no entry.
const char* english_value(const char* w) {
  const WordPair* e = find_in_m(mrow::wl_english2, w);
  if (!e) e = find_in_m(mrow::wl_english, w);
  return e ? e->value : nullptr;
}

}  // namespace

// Keeps a reference to the caller's word and a pointer into it, so that string must outlive this
// object and stay unchanged while the steps run.
LatinWord::LatinWord(TextRun& r, const std::string& wd, char written, size_t apostrophe_at)
    : run(r), word(wd), w(wd.c_str()), counted(wd), at(r.step.offset), n(long(wd.size())) {
  // One byte replaces one byte, so counted keeps the length of word and the range at, n fits both.
  // A zero written apostrophe leaves the copy as it is.
  if (written && apostrophe_at < counted.size()) counted[apostrophe_at] = written;
}

bool latin_strange_word(const LatinWord& lw) {
  bool any_latin = false;
  for (char ch : lw.word) any_latin = any_latin || ascii_latin.has(ch);
  if (any_latin) return false;
  // The message is held back for a word with the byte 7F in it, but the word still counts as dealt
  // with.
  if (gl_SHOW_CONTROLS && lw.word.find('\x7F') == std::string::npos)
    pipeline_ask_a(0, strf("Strange word: %s", lw.w), "", p::MB_OK | p::MB_ICONINFORMATION);
  return true;
}

void latin_stress_mode_count(const LatinWord& lw) {
  const char* w = lw.w;
  // Only a replacement with a grave mark covers the word here. One without a mark lets it be
  // counted, and the list of words without stress then shows that replacement.
  if (has_grave_value(row::b_audio_replace_eng, w) || has_grave_value(row::b_audio_replace_latin, w)) return;
  if (in_b(row::b_audio_replace_roman, w)) return;
  char transcription[kTranscriptionSize];
  // A result of -1 means that no transcription was found; with one the word needs no count.
  if (GetTranscriptionFirstOnly(w, transcription) != -1) return;
  count_latin(lw.run, lw.counted.c_str());
}

bool latin_known_word(const LatinWord& lw) {
  const char* w = lw.w;
  if (!in_m(mrow::wl_english, w) && !in_m(mrow::wl_misc3_risky, w)) return false;
  // The risky colour is given even when the word is in the main English list as well.
  if (in_m(mrow::wl_misc3_risky, w)) colour_source(lw.run, lw.at, lw.n, c::kEnglishRisky, false);
  const WordPair* e = find_in_b(row::b_en_bg, w);
  if (!e || !latin_trace(lw.run)) return true;
  // A rank up to the filter gives a grey line with the rank, a higher one the dictionary line.
  // With the filter at 5000, rank 3000 is filtered and rank 9000 is written out with its entry.
  if (gl_RANK_FILTER >= lw.rank && gl_PRINT_FILTERED) {
    trace_line(strf("%s %i", w, lw.rank), c::kGreyTail, true);
  } else if (gl_RANK_FILTER < lw.rank && has_value(e)) {
    CHARRANGE end{};
    SelectReEnd(hAddReSaved, &end);
    WriteOneLineKeyPlusStem(hAddReSaved, w, *e, end.cpMin);
  }
  return true;
}

bool latin_category_word(const LatinWord& lw) {
  const char* w = lw.w;
  if (!in_category(w)) return false;
  // The word is dealt with whether or not it can be coloured; membership in a category alone
  // changes no colour, the risky and diacritic lists below do.
  if (!lw.coloured) return true;
  if (in_m(mrow::wl_riskyname, w))
    colour_source(lw.run, lw.at, lw.n, risky_name_colour(lw.word, true), true);
  else if (in_m(mrow::wl_diacritic, w))
    colour_source(lw.run, lw.at, lw.n, ascii_lower.has(lw.word[0]) ? c::kReported : c::kDiacriticCapital,
                  true);
  return true;
}

// Besides its own answer this step fills base and base_rank, which latin_apostrophe_word needs
// later. It leaves them untouched when the word has no apostrophe or is itself in the second
// English list.
bool latin_known_base(LatinWord& lw) {
  const char* w = lw.w;
  if (lw.word.find('\'') == std::string::npos) return false;
  if (in_m(mrow::wl_english2, w)) return true;
  isapostrophe(w, bf_deriv);
  // bf_deriv is a shared buffer, so the base is copied out before another call can write to it.
  lw.base = bf_deriv;
  lw.base_rank = GetRankInt(lw.base.c_str());
  if (gl_RANK_FILTER >= lw.base_rank) {
    if (latin_trace(lw.run) && gl_PRINT_FILTERED)
      trace_line(strf("%s -> %s %i", w, lw.base.c_str(), lw.base_rank), c::kGreyTail, true);
    return true;
  }
  // A base found only in the second English list is not accepted here; it goes on to
  // latin_apostrophe_word, which shows the word with the definition of its base.
  if (!in_m(mrow::wl_english, lw.base.c_str())) return false;
  const WordPair* e = find_in_b(row::b_en_bg, lw.base.c_str());
  if (has_value(e) && latin_trace(lw.run)) {
    CHARRANGE end{};
    SelectReEnd(hAddReSaved, &end);
    WriteOneLineKeyPlusStem(hAddReSaved, lw.base.c_str(), *e, end.cpMin);
  }
  return true;
}

bool latin_rank_filtered_or_listed(const LatinWord& lw) {
  const char* w = lw.w;
  // The filter takes ranks equal to it as well, and it comes before the list lookup, so a filtered
  // word gets neither colour nor definition.
  if (gl_RANK_FILTER >= lw.rank) {
    if (gl_PRINT_FILTERED && latin_trace(lw.run)) trace_line(strf("%s %i", w, lw.rank), c::kGreyTail, true);
    return true;
  }
  if (!in_m(mrow::wl_english2, w) && !in_m(mrow::wl_english, w)) return false;
  // Here a word that is not a risky name takes its colours from its corpus rank, while the filter
  // above uses lw.rank, a separate lookup.
  if (!gl_COLOR_RARE && lw.coloured) {
    if (in_m(mrow::wl_riskyname, w))
      colour_source(lw.run, lw.at, lw.n, risky_name_colour(lw.word, false), true);
    else
      colour_head_tail(lw.run, lw.word, GetCorpusRankInt(w), c::kEnglishRankHead, c::kEnglishRankTail, false);
  }
  if (latin_trace(lw.run)) definition_line(lw.word, std::to_string(lw.rank).c_str(), english_value(w));
  return true;
}

namespace {

// Both the apostrophe word and its base unknown.
void both_not_found(LatinWord& lw, bool capital, bool spell) {
  const char* w = lw.w;
  const std::string line = strf("%s & %s  --- both not found ---", w, lw.base.c_str());
  // The bold part covers both words and the " & " between them: "foo's" and "foo" give 5 + 3 + 3 =
  // 11 characters.
  const long head = long(lw.word.size() + lw.base.size() + 3);
  const c::Colour col = !gl_SPELL_UPPERCASE && capital ? c::kTraceKnown : c::kReported;
  if (latin_trace(lw.run)) {
    const long l = trace_line(line, col, false);
    paint(hAddReSaved, l, l + head, col, true);
  }
  // A risky name is left alone because latin_apostrophe_word has already coloured it; a
  // capitalised word is left alone when capitals are not spell-checked.
  if (!(!gl_SPELL_UPPERCASE && capital) && gl_TEXT_COLORING && !in_m(mrow::wl_riskyname, w))
    colour_source(lw.run, lw.at, lw.n, c::kReported, true);
  // A word that is not spell-checked gets at most its trace line: it is neither counted nor put in
  // the report.
  if (!spell) return;
  count_for_list(lw.run, lw.counted);
  if (gl_ENGLIST_UNGROUPED) {
    const long l = append_coloured(lw.run.report, line, 1, col, false);
    paint(lw.run.report, l, l + head, col, true);
    p::ex_set_sel(lw.run.report, l, l);
  }
  lw.listed = true;
}

// The base known: the word shown with the base's definition.
void base_known(const LatinWord& lw, bool category) {
  // A base from a category list takes the same colour but without bold. A risky name keeps the
  // colour its caller gave it.
  if (!gl_COLOR_RARE && lw.coloured && !in_m(mrow::wl_riskyname, lw.w))
    colour_source(lw.run, lw.at, lw.n, c::kEnglishRankTail, !category);
  if (!latin_trace(lw.run)) return;
  // The word and its arrow go to the same two panes that definition_line writes to next, so both
  // panes receive the two parts in the same order.
  for (Pane pane : {hAddReShort3, hAddReSaved}) {
    const long l = append_coloured(pane, lw.word + " -> ", 0, c::kMtEnglish, false);
    paint(pane, l, l + lw.n, c::kMtEnglish, true);
  }
  definition_line(lw.base, std::to_string(lw.base_rank).c_str(), english_value(lw.base.c_str()));
}

bool spelled(const LatinWord& lw) { return gl_SPELL_UPPERCASE || !starts_capital(lw.word); }

}  // namespace

bool latin_apostrophe_word(LatinWord& lw) {
  const char* w = lw.w;
  // An empty base means that latin_known_base did not work one out, and a base equal to the word
  // that no ending came off; both leave the word to the later steps.
  if (lw.word.find('\'') == std::string::npos || lw.base.empty() || lw.base == lw.word) return false;
  const bool category = base_in_category(lw.base.c_str(), w);
  if (lw.coloured) {
    if (in_m(mrow::wl_riskyname, w))
      colour_source(lw.run, lw.at, lw.n, risky_name_colour(lw.word, false), true);
    else if (in_m(mrow::wl_misc3_risky, w))
      colour_source(lw.run, lw.at, lw.n, c::kEnglishRisky, false);
  }
  // The two English lists alone decide between the reports; being in a category only changes the
  // bold in base_known.
  if (!in_m(mrow::wl_english2, lw.base.c_str()) && !in_m(mrow::wl_english, lw.base.c_str()))
    both_not_found(lw, starts_capital(lw.word), spelled(lw));
  else
    base_known(lw, category);
  return true;
}

// Comes after the list steps, so a single letter that a list or the rank filter knows has been
// dealt with before.
bool latin_single_character(const LatinWord& lw) {
  if (lw.word.size() != 1) return false;
  if (gl_PRINT_FILTERED && latin_trace(lw.run)) {
    const long l = trace_line(strf("%s (single character)", lw.w), c::kGreyTail, false);
    paint(hAddReSaved, l, l + 1, c::kGreyTail, true);
  }
  if (gl_TEXT_COLORING) colour_source(lw.run, lw.at, lw.n, c::kReported, true);
  return true;
}

bool latin_skipped(const LatinWord& lw) {
  const size_t dot = lw.word.rfind('.');
  // For "readme.txt" the skip list is asked for "txt". Without a dot, or with the dot at the end,
  // this part is empty and is not looked up.
  const std::string after_dot = dot == std::string::npos ? std::string() : lw.word.substr(dot + 1);
  return in_m(mrow::wl_website, lw.w) || (!after_dot.empty() && in_b(row::b_web_skip, after_dot.c_str())) ||
         in_b(row::b_english_skip, lw.w);
}

namespace {

// The spell check's line: " -> <suggestions>" or " -> no suggestions".
std::string spell_verdict(const LatinWord& lw, c::Colour& verdict) {
  // The count is made here and not in the caller, so words that skip the spell check stay out of
  // the list.
  count_for_list(lw.run, lw.counted);
  char scratch[4096];
  // token_suggest takes a writable buffer, so it gets a copy; lw.word belongs to the caller and
  // lw.w points into it.
  std::string copy = lw.word;
  token_suggest(copy.data(), scratch);
  std::string line;
  // The suggestions come back in the shared buffer spelling_sh, which is read before another check
  // can replace it. An empty buffer means there are none.
  if (spelling_sh[0]) {
    line = strf(" -> %s", spelling_sh);
    verdict = c::kSuggestion;
  } else {
    line = " -> no suggestions";
    verdict = c::kNeutral;
  }
  if (latin_trace(lw.run)) {
    const long l = trace_line(lw.word + line, verdict, false);
    paint(hAddReSaved, l, l + lw.n, c::kReported, true);
  }
  return line;
}

void colour_unknown(const LatinWord& lw, bool spell) {
  const char* w = lw.w;
  // The first list that has the word decides: misspellings in bold, French ones plain, then risky
  // names. The colours by corpus rank are for spell-checked words, so a capitalised word outside
  // these lists keeps its colour when capitals are not checked.
  if (in_m(mrow::wl_misspelling, w) || in_m(mrow::wl_misspelling2, w))
    colour_source(lw.run, lw.at, lw.n, c::kEnglishMisspelt, true);
  else if (in_m(mrow::wl_misspelling_french, w))
    colour_source(lw.run, lw.at, lw.n, c::kEnglishMisspelt, false);
  else if (in_m(mrow::wl_riskyname, w))
    colour_source(lw.run, lw.at, lw.n, risky_name_colour(lw.word, false), true);
  else if (spell)
    colour_head_tail(lw.run, lw.word, GetCorpusRankInt(w), c::kReported, c::kCapitalUnknown, true);
}

}  // namespace

void latin_unknown_word(LatinWord& lw) {
  const bool spell = spelled(lw);
  std::string verdict_line;
  c::Colour verdict = 0;
  if (spell) verdict_line = spell_verdict(lw, verdict);
  // Colouring is done before the exit below, because a listed misspelling is coloured even when
  // the word is not spell-checked.
  if (lw.coloured) colour_unknown(lw, spell);
  if (!spell) return;
  if (gl_ENGLIST_UNGROUPED) {
    // A capitalised word gets its own colour only when the report already holds more than two
    // characters.
    const bool cap_form = p::get_window_text_length(lw.run.report) > 2 && capitalised_latin(lw.word);
    const c::Colour wc = cap_form ? c::kCapitalUnknown : c::kReported;
    const long l = append_coloured(lw.run.report, lw.word + verdict_line, 1, verdict, false);
    // The line is added in the verdict's colour and the word at its start is then repainted, so
    // the order matters.
    paint(lw.run.report, l, l + lw.n, wc, true);
    p::ex_set_sel(lw.run.report, l + lw.n, l + lw.n);
  }
  lw.listed = true;
}

void latin_listed_as_correct(const LatinWord& lw) {
  if (lw.listed || !gl_PRINT_ALL_LATIN) return;
  const long line =
      append_coloured(lw.run.report, strf("%s -> correct", lw.counted.c_str()), 1, c::kGreyTail, true);
  // The line shows counted, but its length equals that of the word, so lw.n covers exactly the
  // word and leaves "-> correct" grey.
  paint(lw.run.report, line, line + lw.n, c::kEnglishListed, true);
  p::ex_set_sel(lw.run.report, line, line);
  if (gl_TEXT_COLORING) colour_source(lw.run, lw.at, lw.n, c::kEnglishListed, true);
}

void latin_word(TextRun& run, std::string& word, char written, size_t apostrophe_at,
                const std::string& unchanged) {
  LatinWord lw(run, word, written, apostrophe_at);
  if (latin_strange_word(lw)) return;
  if (gl_STRESS_MODE) return latin_stress_mode_count(lw);
  if (!gl_PARSE_LATIN_WORDS) return;
  // Runs before the steps below, so the full English list counts known, filtered and unknown words
  // alike.
  english_list_count(run, word, lw.counted, unchanged, written);
  // The rank and the colour flag are set before the chain, since its steps read them without
  // setting them.
  lw.rank = GetRankInt(lw.w);
  lw.coloured = gl_TEXT_COLORING && source_colourable(run);
  lw.base_rank = kNoRank;
  // The chain stops at the first step that returns true, so its order is the order of precedence.
  // latin_known_base has to stay ahead of latin_apostrophe_word, which works on the base found
  // there.
  const bool dealt = latin_known_word(lw) || latin_category_word(lw) || latin_known_base(lw) ||
                     latin_rank_filtered_or_listed(lw) || latin_apostrophe_word(lw) ||
                     latin_single_character(lw) || latin_skipped(lw);
  if (!dealt) latin_unknown_word(lw);
  latin_listed_as_correct(lw);
}

}  // namespace wb::report_detail
