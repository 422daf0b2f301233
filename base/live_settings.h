// Live copies of the settings keys: one per key, named gl_ plus the key.
// Taken from the option table at start-up (copy_live_settings); menus and
// the settings window change them at run time while the table keeps the
// values read from the files. Flags keep the low byte of the value; the
// limits and ranges marked 32-bit keep it whole.
#pragma once

#include <cstdint>

namespace wb {

extern uint8_t gl_LITE_VERSION;
extern uint8_t gl_ENGLISH_VERSION;
extern uint8_t gl_SPELL_UPPERCASE;
extern uint8_t gl_PARSE_LATIN_WORDS;
extern uint8_t gl_PRINT_ALL_LATIN;
extern uint8_t gl_COLOR_COLLOCATIONS;
extern uint8_t gl_COLOR_COLLOCATIONS_UP_TO_LEN_4;
extern uint8_t gl_COLOR_MISSING;
extern uint8_t gl_COLOR_HARD;
extern uint8_t gl_STRESS_MODE;
extern uint8_t gl_AUTO_CLIPBOARD_DISABLE;
extern uint8_t gl_COLOR_RARE;
extern int32_t gl_RANK_RARE;  // 32-bit
extern uint8_t gl_TEXT_COLORING;
extern uint8_t gl_TRANSLATE_CLIPBOARD;
extern uint8_t gl_REAL_TIME;
extern uint8_t gl_TRANSLATE_IN_TRAY_BALLOON;
extern uint8_t gl_PRINT_RANK_IN_ONELINE;
extern uint8_t gl_PRINT_FILTERED;
extern uint8_t gl_AUTO_SPELL;
extern uint8_t gl_AUTO_OCR;
extern uint8_t gl_REPEATED_PARTS;
extern uint8_t gl_REPEATED_CHECK_EACH;
extern uint8_t gl_REPEATED_LONGER_THAN;
extern uint8_t gl_LOOSE_SPLIT;
extern uint8_t gl_CHECK_PUNCTUATION;
extern uint8_t gl_MEZHDUDUMIE_LIST;
extern uint8_t gl_MEZHDUDUMIE_ERRORS_ONLY;
extern uint8_t gl_FIND_SHT_SH;
extern uint8_t gl_FIND_SH_SHT;
extern uint8_t gl_FIND_PO_NAI;
extern uint8_t gl_FIND_COMMA;
extern uint8_t gl_FIND_TWO_LETTERS;
extern uint8_t gl_FIND_NO_STOP;
extern uint8_t gl_FIND_TWO_NOUNS;
extern uint8_t gl_FIND_CONCORD;
extern uint8_t gl_FIND_ARTICLES;
extern uint8_t gl_FONT_SIZE;
extern uint8_t gl_FONT_SIZE_LEFT;
extern uint8_t gl_FONT_SIZE_RIGHT;
extern uint8_t gl_FONT_SIZE_BOT;
extern uint8_t gl_FONT_SIZE_INFO_TOP;
extern uint8_t gl_FONT_SIZE_INFO_BOT;
extern uint8_t gl_LAZY_MODE;
extern uint8_t gl_NOVEL_MODE;
extern uint8_t gl_PRINT_UNKNOWN_ALPHABETICALLY;
extern uint8_t gl_AUTO_STRESS;
extern uint8_t gl_AUTO_STRESS_AGGRESSIVE;
extern uint8_t gl_AUTO_PHRASING;
extern uint8_t gl_UNKNOWN_STRESS_LIST;
extern uint8_t gl_SKIP_STRESSED;
extern uint8_t gl_STRESS_SILENT;
extern uint8_t gl_OLD_ILVR;
extern uint8_t gl_SKIP_LOG;
extern uint8_t gl_PRINT_MISSING_STRESS_ALPHABETICALLY;
extern uint8_t gl_PRINT_MISSING_STRESS_BY_COUNT;
extern uint8_t gl_PRINT_MISSING_STRESS_CASE;
extern uint8_t gl_STRESS_COLORING;
extern uint8_t gl_STRESS_COLORING_CONCAT;
extern uint8_t gl_BG_CORPUS;
extern uint8_t gl_MISSING_LIST_IS_NOT_NUMBERED;
extern uint8_t gl_TREAT_AS_UNKNOWN;
extern uint8_t gl_TREAT_AS_UNKNOWN_CASE;
extern uint8_t gl_ALLWAYS_SUGGEST;
extern uint8_t gl_COLOR_STRESSED_VOWELS;
extern uint8_t gl_DO_NOT_SHOW_RISKY_BG_WORDS;
extern uint8_t gl_SHOW_SUGGESTIONS_FROM_TEXT;
extern uint8_t gl_TALKING_MODE;
extern uint8_t gl_AUDIO_BG_TO_EN;
extern uint8_t gl_AUDIO_BG_AFTER_EN;
extern uint8_t gl_SHOW_MESSAGES;
extern uint8_t gl_SPELL_CHECKER_LOG;
extern uint8_t gl_PRINT_DOWN;
extern uint8_t gl_MACHINE_TRANSLATION;
extern uint8_t gl_CORPUS_TRANSLATION;
extern uint8_t gl_ENGLISH_TEST;
extern uint8_t gl_SHOW_INFO;
extern uint8_t gl_SHOW_CONTEXT;
extern uint8_t gl_AUDIO_MAKE_LONG;
extern uint8_t gl_AUDIO_OGG_INDEX;
extern uint8_t gl_AUDIO_OGG_INDEX_END;
extern uint8_t gl_AUDIO_OGG_CLEAN;
extern uint8_t gl_AUDIO_OGG_WORD_ONLY;
extern uint8_t gl_AUDIO_OGG_NO_BG;
extern uint8_t gl_AUDIO_DIGITS_ONLY;
extern uint8_t gl_ENGLIST_ALL;
extern uint8_t gl_ENGLIST_CASE;
extern uint8_t gl_ENGLIST_ALPHABETICALLY;
extern uint8_t gl_ENGLIST_UPPERCASE;
extern uint8_t gl_ENGLIST_ALLWAYS_SUGGEST;
extern uint8_t gl_ENGLIST_MISSING_MACHINE;
extern uint8_t gl_ENGLIST_MISSING_RANK;
extern uint8_t gl_ENGLIST_MISSING_RANK2;
extern uint8_t gl_ENGLIST_HARD;
extern uint8_t gl_ENGLIST_COPRUS_70000;
extern uint8_t gl_ENGLIST_SKIP_APOS1;
extern uint8_t gl_ENGLIST_SKIP_APOS2;
extern uint8_t gl_ENGLIST_VERTICAL;
extern uint8_t gl_ENGLIST_SHORT_BG;
extern uint8_t gl_ENGLIST_NO_BG;
extern uint8_t gl_ENGLIST_GENARATE_FILE;
extern uint8_t gl_ENGLIST_UNGROUPED;
extern int32_t gl_MAX_DEFINITION_LENGTH;  // 32-bit
extern int32_t gl_RANK_FILTER;  // 32-bit
extern uint8_t gl_SHOW_PARALLEL_TRANSLATION;
extern uint8_t gl_SEARCH_IN_BULK_EN;
extern uint8_t gl_PRINT_C_SYNSETS;
extern uint8_t gl_PRINT_ALL_EN_FORMS;
extern uint8_t gl_SEARCH_IN_BULK_BG;
extern uint8_t gl_SEARCH_IN_BULK_BG_SINGLE;
extern uint8_t gl_SEARCH_IN_BULK_FORCED;
extern uint8_t gl_SEARCH_IN_C_PART;
extern uint8_t gl_SEARCH_IN_C_WORD;
extern uint8_t gl_SEARCH_IN_C_LEMMA;
extern uint8_t gl_SEARCH_ENG_IN_UNSORTED;
extern uint8_t gl_SEARCH_BG_IN_UNSORTED;
extern uint8_t gl_PRINT_ENGLISH_ENGLISH_UP;
extern uint8_t gl_PRINT_ENGLISH_ENGLISH_DOWN;
extern uint8_t gl_CONTEXT_IN_BOTTOM_PANEL;
extern uint8_t gl_CONTEXT_CASE_SENSITIVE;
extern uint8_t gl_PRINT_BG_TYPE;
extern uint8_t gl_PRINT_BG_SIMILAR;
extern uint8_t gl_PRINT_BG_RTF_FROM_LEFT;
extern uint8_t gl_SEARCH_IN_C_BG;
extern uint8_t gl_SEARCH_ALL_BG_FORMS;
extern uint8_t gl_SEARCH_ALL_BG_VERB_FORMS;
extern uint8_t gl_STRIP_TIMECODE;
extern uint8_t gl_CORPUS_LIMITED;
extern uint8_t gl_CORPUS_UNDERLINE;
extern uint8_t gl_CORPUS_MAXTWO;
extern uint8_t gl_CORPUS_STRICT_NOUN;
extern int32_t gl_CORPUS_GOOD_TRESHOLD;  // 32-bit
extern int32_t gl_CORPUS_FAST_RANGE;  // 32-bit
extern int32_t gl_CORPUS_RANGE;  // 32-bit
extern int32_t gl_CORPUS_WIDE;  // 32-bit
extern int32_t gl_CORPUS_SKIP_CT;  // 32-bit
extern int32_t gl_RTF_NEIGHBOR;  // 32-bit
extern int32_t gl_RTF_FILE_LIMIT_MANY;  // 32-bit
extern int32_t gl_RTF_FILE_LIMIT_ONE;  // 32-bit
extern int32_t gl_RTF_TOTAL_LIMIT;  // 32-bit

// Second copies that keep the user's choice while a module overrides the
// first one.
extern uint8_t gl_CHECK_PUNCTUATION_save;
extern uint8_t gl_PRINT_DOWN_save;

// 1 in maintainer mode: the curation controls and menus are shown.
extern uint8_t gl_SHOW_CONTROLS;

inline constexpr int kLiveSettingCount = 140;

}  // namespace wb
