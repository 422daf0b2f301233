// Live copies of the settings keys: one per key, named gl_ plus the key.
// Taken from the option table at start-up (copy_live_settings); menus and
// the settings window change them at run time while the table keeps the
// values read from the files. Flags (F) keep the low byte of the value; the
// limits and ranges (W) keep it whole.
//
// WB_LIVE_SETTINGS is the one list of them, in copy order: it declares and
// defines the variables gl_<KEY> here, and the start-up builds its copy
// table from it.
#pragma once

#include <cstdint>

// F(KEY): uint8_t gl_KEY; W(KEY): int32_t gl_KEY.
#define WB_LIVE_SETTINGS(F, W) \
  F(LITE_VERSION)                        \
  F(ENGLISH_VERSION)                     \
  F(SPELL_UPPERCASE)                     \
  F(PARSE_LATIN_WORDS)                   \
  F(PRINT_ALL_LATIN)                     \
  F(COLOR_COLLOCATIONS)                  \
  F(COLOR_COLLOCATIONS_UP_TO_LEN_4)      \
  F(COLOR_MISSING)                       \
  F(COLOR_HARD)                          \
  F(STRESS_MODE)                         \
  F(AUTO_CLIPBOARD_DISABLE)              \
  F(COLOR_RARE)                          \
  W(RANK_RARE)                           \
  F(TEXT_COLORING)                       \
  F(TRANSLATE_CLIPBOARD)                 \
  F(REAL_TIME)                           \
  F(TRANSLATE_IN_TRAY_BALLOON)           \
  F(PRINT_RANK_IN_ONELINE)               \
  F(PRINT_FILTERED)                      \
  F(AUTO_SPELL)                          \
  F(AUTO_OCR)                            \
  F(REPEATED_PARTS)                      \
  F(REPEATED_CHECK_EACH)                 \
  F(REPEATED_LONGER_THAN)                \
  F(LOOSE_SPLIT)                         \
  F(CHECK_PUNCTUATION)                   \
  F(MEZHDUDUMIE_LIST)                    \
  F(MEZHDUDUMIE_ERRORS_ONLY)             \
  F(FIND_SHT_SH)                         \
  F(FIND_SH_SHT)                         \
  F(FIND_PO_NAI)                         \
  F(FIND_COMMA)                          \
  F(FIND_TWO_LETTERS)                    \
  F(FIND_NO_STOP)                        \
  F(FIND_TWO_NOUNS)                      \
  F(FIND_CONCORD)                        \
  F(FIND_ARTICLES)                       \
  F(FONT_SIZE)                           \
  F(FONT_SIZE_LEFT)                      \
  F(FONT_SIZE_RIGHT)                     \
  F(FONT_SIZE_BOT)                       \
  F(FONT_SIZE_INFO_TOP)                  \
  F(FONT_SIZE_INFO_BOT)                  \
  F(LAZY_MODE)                           \
  F(NOVEL_MODE)                          \
  F(PRINT_UNKNOWN_ALPHABETICALLY)        \
  F(AUTO_STRESS)                         \
  F(AUTO_STRESS_AGGRESSIVE)              \
  F(AUTO_PHRASING)                       \
  F(UNKNOWN_STRESS_LIST)                 \
  F(SKIP_STRESSED)                       \
  F(STRESS_SILENT)                       \
  F(OLD_ILVR)                            \
  F(SKIP_LOG)                            \
  F(PRINT_MISSING_STRESS_ALPHABETICALLY) \
  F(PRINT_MISSING_STRESS_BY_COUNT)       \
  F(PRINT_MISSING_STRESS_CASE)           \
  F(STRESS_COLORING)                     \
  F(STRESS_COLORING_CONCAT)              \
  F(BG_CORPUS)                           \
  F(MISSING_LIST_IS_NOT_NUMBERED)        \
  F(TREAT_AS_UNKNOWN)                    \
  F(TREAT_AS_UNKNOWN_CASE)               \
  F(ALLWAYS_SUGGEST)                     \
  F(COLOR_STRESSED_VOWELS)               \
  F(DO_NOT_SHOW_RISKY_BG_WORDS)          \
  F(SHOW_SUGGESTIONS_FROM_TEXT)          \
  F(TALKING_MODE)                        \
  F(AUDIO_BG_TO_EN)                      \
  F(AUDIO_BG_AFTER_EN)                   \
  F(SHOW_MESSAGES)                       \
  F(SPELL_CHECKER_LOG)                   \
  F(PRINT_DOWN)                          \
  F(MACHINE_TRANSLATION)                 \
  F(CORPUS_TRANSLATION)                  \
  F(ENGLISH_TEST)                        \
  F(SHOW_INFO)                           \
  F(SHOW_CONTEXT)                        \
  F(AUDIO_MAKE_LONG)                     \
  F(AUDIO_OGG_INDEX)                     \
  F(AUDIO_OGG_INDEX_END)                 \
  F(AUDIO_OGG_CLEAN)                     \
  F(AUDIO_OGG_WORD_ONLY)                 \
  F(AUDIO_OGG_NO_BG)                     \
  F(AUDIO_DIGITS_ONLY)                   \
  F(ENGLIST_ALL)                         \
  F(ENGLIST_CASE)                        \
  F(ENGLIST_ALPHABETICALLY)              \
  F(ENGLIST_UPPERCASE)                   \
  F(ENGLIST_ALLWAYS_SUGGEST)             \
  F(ENGLIST_MISSING_MACHINE)             \
  F(ENGLIST_MISSING_RANK)                \
  F(ENGLIST_MISSING_RANK2)               \
  F(ENGLIST_HARD)                        \
  F(ENGLIST_COPRUS_70000)                \
  F(ENGLIST_SKIP_APOS1)                  \
  F(ENGLIST_SKIP_APOS2)                  \
  F(ENGLIST_VERTICAL)                    \
  F(ENGLIST_SHORT_BG)                    \
  F(ENGLIST_NO_BG)                       \
  F(ENGLIST_GENARATE_FILE)               \
  F(ENGLIST_UNGROUPED)                   \
  W(MAX_DEFINITION_LENGTH)               \
  W(RANK_FILTER)                         \
  F(SHOW_PARALLEL_TRANSLATION)           \
  F(SEARCH_IN_BULK_EN)                   \
  F(PRINT_C_SYNSETS)                     \
  F(PRINT_ALL_EN_FORMS)                  \
  F(SEARCH_IN_BULK_BG)                   \
  F(SEARCH_IN_BULK_BG_SINGLE)            \
  F(SEARCH_IN_BULK_FORCED)               \
  F(SEARCH_IN_C_PART)                    \
  F(SEARCH_IN_C_WORD)                    \
  F(SEARCH_IN_C_LEMMA)                   \
  F(SEARCH_ENG_IN_UNSORTED)              \
  F(SEARCH_BG_IN_UNSORTED)               \
  F(PRINT_ENGLISH_ENGLISH_UP)            \
  F(PRINT_ENGLISH_ENGLISH_DOWN)          \
  F(CONTEXT_IN_BOTTOM_PANEL)             \
  F(CONTEXT_CASE_SENSITIVE)              \
  F(PRINT_BG_TYPE)                       \
  F(PRINT_BG_SIMILAR)                    \
  F(PRINT_BG_RTF_FROM_LEFT)              \
  F(SEARCH_IN_C_BG)                      \
  F(SEARCH_ALL_BG_FORMS)                 \
  F(SEARCH_ALL_BG_VERB_FORMS)            \
  F(STRIP_TIMECODE)                      \
  F(CORPUS_LIMITED)                      \
  F(CORPUS_UNDERLINE)                    \
  F(CORPUS_MAXTWO)                       \
  F(CORPUS_STRICT_NOUN)                  \
  W(CORPUS_GOOD_TRESHOLD)                \
  W(CORPUS_FAST_RANGE)                   \
  W(CORPUS_RANGE)                        \
  W(CORPUS_WIDE)                         \
  W(CORPUS_SKIP_CT)                      \
  W(RTF_NEIGHBOR)                        \
  W(RTF_FILE_LIMIT_MANY)                 \
  W(RTF_FILE_LIMIT_ONE)                  \
  W(RTF_TOTAL_LIMIT)

namespace wb {

#define WB_LIVE_FLAG(KEY) extern uint8_t gl_##KEY;
#define WB_LIVE_WIDE(KEY) extern int32_t gl_##KEY;
WB_LIVE_SETTINGS(WB_LIVE_FLAG, WB_LIVE_WIDE)
#undef WB_LIVE_FLAG
#undef WB_LIVE_WIDE

// Second copies that keep the user's choice while a module overrides the
// first one.
extern uint8_t gl_CHECK_PUNCTUATION_save;
extern uint8_t gl_PRINT_DOWN_save;

// 1 in maintainer mode: the curation controls and menus are shown.
extern uint8_t gl_SHOW_CONTROLS;

// The number of keys in WB_LIVE_SETTINGS.
#define WB_LIVE_ONE(KEY) +1
inline constexpr int kLiveSettingCount = 0 WB_LIVE_SETTINGS(WB_LIVE_ONE, WB_LIVE_ONE);
#undef WB_LIVE_ONE

// Every live copy, _save copy and gl_SHOW_CONTROLS back to 0.
void reset_live_settings();

}  // namespace wb
