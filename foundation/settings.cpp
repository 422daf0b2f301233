// The option tables and the reading of the settings files.
#include "foundation/settings.h"

#include <climits>
#include <cstdio>
#include <sstream>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/list_reader.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb {

// Both stay null until init_settings points them at the tables below, and reset_settings makes
// them null again. option_int and option_text take a null OP as "not loaded yet" and answer from
// the defaults.
OptionEntry* OPCOMMON = nullptr;
OptionEntry* OP = nullptr;

// A row holds the key, a flag that is 1 for text and 0 for a number, and the default as text. Rows
// are addressed by position, here and in the larger table below, so a row added, removed or moved
// there must be matched in the opt_row constants.
std::array<OptionEntry, 3> opt_common = {{
    {"PRINT_TIME", 0, "1"},   // 0
    {"WRITESORTED", 0, "0"},  // 1
    {"WRITE_ZERO", 0, "0"},   // 2
}};

// The LINK defaults are neutral templates on reserved example hosts; XXXXX
// stands for the word. Users put real addresses in settings.txt.
std::array<OptionEntry, opt_row::kCount> opt = {{
    {"LITE_VERSION", 0, "0"},  // 0
    {"ENGLISH_VERSION", 0, "0"},  // 1
    {"LOAD_B_BULGARIAN", 0, "1"},  // 2
    {"LOAD_BG", 0, "1"},  // 3
    {"LOAD_WL_ENGLISH2", 0, "1"},  // 4
    {"LOAD_B_CORPUS", 0, "1"},  // 5
    {"LOAD_B_BULGARIAN_ENGLISH", 0, "0"},  // 6
    {"LOAD_ENGLISH_RTF", 0, "0"},  // 7
    {"LOAD_BULGARIAN_RTF", 0, "0"},  // 8
    {"LOAD_ENGLISH_AUDIO0", 0, "0"},  // 9
    {"LOAD_ENGLISH_AUDIO1", 0, "0"},  // 10
    {"LOAD_ENGLISH_AUDIO2", 0, "0"},  // 11
    {"LOAD_AUDIO8", 0, "0"},  // 12
    {"LOAD_AUDIO8_BIG", 0, "0"},  // 13
    {"LOAD_SMAKE2", 0, "1"},  // 14
    {"COLOR_RIGHT", 0, "0"},  // 15
    {"START_MAIN_WINDOW", 0, "0"},  // 16
    {"START_LIVE_CLIPBOARD", 0, "0"},  // 17
    {"START_DICTIONARY_EDIT_MODE", 0, "0"},  // 18
    {"CHARSET_ENG", 0, "1"},  // 19
    {"CHARSET_UTF8", 0, "0"},  // 20
    {"CHARSET_EXTRA", 0, "1"},  // 21
    {"CHARSET_NUMBER", 0, "1"},  // 22
    {"CHARSET_ASCII", 1, "39 45 96 145 146"},  // 23
    {"TRANSLATE_CLIPBOARD", 0, "1"},  // 24
    {"REAL_TIME", 0, "1"},  // 25
    {"TRANSLATE_IN_TRAY_BALLOON", 0, "1"},  // 26
    {"FOLDER", 1, "c:\\texts\\"},  // 27
    {"INPUT_FILE", 1, "c:\\texts\\translate.txt"},  // 28
    {"MAX_DEFINITION_LENGTH", 0, "8000"},  // 29
    {"RANK_FILTER", 0, "2"},  // 30
    {"PRINT_FILTERED", 0, "1"},  // 31
    {"SPELL_UPPERCASE", 0, "1"},  // 32
    {"PARSE_LATIN_WORDS", 0, "1"},  // 33
    {"PRINT_ALL_LATIN", 0, "0"},  // 34
    {"COLOR_COLLOCATIONS", 0, "0"},  // 35
    {"COLOR_COLLOCATIONS_UP_TO_LEN_4", 0, "1"},  // 36
    {"COLOR_MISSING", 0, "0"},  // 37
    {"COLOR_HARD", 0, "0"},  // 38
    {"STRESS_MODE", 0, "0"},  // 39
    {"AUTO_STRESS", 0, "0"},  // 40
    {"AUTO_STRESS_AGGRESSIVE", 0, "1"},  // 41
    {"AUTO_PHRASING", 0, "1"},  // 42
    {"UNKNOWN_STRESS_LIST", 0, "1"},  // 43
    {"SKIP_STRESSED", 0, "1"},  // 44
    {"STRESS_SILENT", 0, "0"},  // 45
    {"OLD_ILVR", 0, "1"},  // 46
    {"SKIP_LOG", 0, "0"},  // 47
    {"PRINT_MISSING_STRESS_ALPHABETICALLY", 0, "1"},  // 48
    {"PRINT_MISSING_STRESS_BY_COUNT", 0, "0"},  // 49
    {"PRINT_MISSING_STRESS_CASE", 0, "0"},  // 50
    {"STRESS_COLORING", 0, "0"},  // 51
    {"STRESS_COLORING_CONCAT", 0, "1"},  // 52
    {"AUTO_CLIPBOARD_DISABLE", 0, "1"},  // 53
    {"COLOR_RARE", 0, "0"},  // 54
    {"RANK_RARE", 0, "4996"},  // 55
    {"AUTO_SPELL", 0, "0"},  // 56
    {"AUTO_OCR", 0, "0"},  // 57
    {"REPEATED_PARTS", 0, "0"},  // 58
    {"REPEATED_CHECK_EACH", 0, "50"},  // 59
    {"REPEATED_LONGER_THAN", 0, "9"},  // 60
    {"LOOSE_SPLIT", 0, "0"},  // 61
    {"CHECK_PUNCTUATION", 0, "1"},  // 62
    {"MEZHDUDUMIE_LIST", 0, "0"},  // 63
    {"MEZHDUDUMIE_ERRORS_ONLY", 0, "0"},  // 64
    {"FIND_SHT_SH", 0, "1"},  // 65
    {"FIND_SH_SHT", 0, "0"},  // 66
    {"FIND_PO_NAI", 0, "1"},  // 67
    {"FIND_COMMA", 0, "1"},  // 68
    {"FIND_TWO_LETTERS", 0, "0"},  // 69
    {"FIND_NO_STOP", 0, "1"},  // 70
    {"FIND_TWO_NOUNS", 0, "1"},  // 71
    {"FIND_CONCORD", 0, "1"},  // 72
    {"FIND_ARTICLES", 0, "1"},  // 73
    {"FONT_SIZE", 0, "8"},  // 74
    {"FONT_SIZE_LEFT", 0, "10"},  // 75
    {"FONT_SIZE_RIGHT", 0, "14"},  // 76
    {"FONT_SIZE_BOT", 0, "10"},  // 77
    {"FONT_SIZE_INFO_TOP", 0, "10"},  // 78
    {"FONT_SIZE_INFO_BOT", 0, "10"},  // 79
    {"FONT_NAME", 1, "Microsoft Sans Serif"},  // 80
    {"FONT_NAME_LEFT", 1, "Microsoft Sans Serif"},  // 81
    {"FONT_NAME_RIGHT", 1, "Microsoft Sans Serif"},  // 82
    {"FONT_NAME_BOT", 1, "Microsoft Sans Serif"},  // 83
    {"FONT_NAME_INFO", 1, "Microsoft Sans Serif"},  // 84
    {"TEST_FONT_SIZE", 0, "12"},  // 85
    {"LAZY_MODE", 0, "0"},  // 86
    {"NOVEL_MODE", 0, "0"},  // 87
    {"PRINT_UNKNOWN_ALPHABETICALLY", 0, "0"},  // 88
    {"BG_CORPUS", 0, "1"},  // 89
    {"MISSING_LIST_IS_NOT_NUMBERED", 0, "0"},  // 90
    {"TREAT_AS_UNKNOWN", 0, "0"},  // 91
    {"TREAT_AS_UNKNOWN_CASE", 0, "0"},  // 92
    {"ALLWAYS_SUGGEST", 0, "0"},  // 93
    {"COLOR_STRESSED_VOWELS", 0, "0"},  // 94
    {"DO_NOT_SHOW_RISKY_BG_WORDS", 0, "0"},  // 95
    {"SHOW_SUGGESTIONS_FROM_TEXT", 0, "1"},  // 96
    {"TALKING_MODE", 0, "0"},  // 97
    {"ENGLIST_ALL", 0, "0"},  // 98
    {"ENGLIST_CASE", 0, "0"},  // 99
    {"ENGLIST_ALPHABETICALLY", 0, "0"},  // 100
    {"ENGLIST_UPPERCASE", 0, "1"},  // 101
    {"ENGLIST_ALLWAYS_SUGGEST", 0, "0"},  // 102
    {"ENGLIST_UNGROUPED", 0, "0"},  // 103
    {"ENGLIST_MISSING_MACHINE", 0, "0"},  // 104
    {"ENGLIST_MISSING_RANK", 0, "0"},  // 105
    {"ENGLIST_MISSING_RANK2", 0, "0"},  // 106
    {"ENGLIST_HARD", 0, "0"},  // 107
    {"ENGLIST_COPRUS_70000", 0, "0"},  // 108
    {"ENGLIST_SKIP_APOS1", 0, "1"},  // 109
    {"ENGLIST_SKIP_APOS2", 0, "0"},  // 110
    {"ENGLIST_VERTICAL", 0, "0"},  // 111
    {"ENGLIST_SHORT_BG", 0, "0"},  // 112
    {"ENGLIST_NO_BG", 0, "0"},  // 113
    {"ENGLIST_GENARATE_FILE", 0, "0"},  // 114
    {"AUDIO_BG_TO_EN", 0, "0"},  // 115
    {"AUDIO_BG_AFTER_EN", 0, "0"},  // 116
    {"AUDIO_MAKE_LONG", 0, "0"},  // 117
    {"AUDIO_OGG_INDEX", 0, "0"},  // 118
    {"AUDIO_OGG_INDEX_END", 0, "0"},  // 119
    {"AUDIO_OGG_CLEAN", 0, "0"},  // 120
    {"AUDIO_OGG_WORD_ONLY", 0, "1"},  // 121
    {"AUDIO_OGG_NO_BG", 0, "0"},  // 122
    {"AUDIO_DIGITS_ONLY", 0, "1"},  // 123
    {"SHOW_MESSAGES", 0, "1"},  // 124
    {"MACHINE_TRANSLATION", 0, "0"},  // 125
    {"SHOW_CONTEXT", 0, "0"},  // 126
    {"CORPUS_TRANSLATION", 0, "0"},  // 127
    {"ENGLISH_TEST", 0, "0"},  // 128
    {"CORPUS_LIMITED", 0, "1"},  // 129
    {"CORPUS_UNDERLINE", 0, "1"},  // 130
    {"CORPUS_MAXTWO", 0, "0"},  // 131
    {"CORPUS_STRICT_NOUN", 0, "0"},  // 132
    {"CORPUS_GOOD_TRESHOLD", 0, "6"},  // 133
    {"CORPUS_FAST_RANGE", 0, "40"},  // 134
    {"CORPUS_RANGE", 0, "2000"},  // 135
    {"CORPUS_WIDE", 0, "12"},  // 136
    {"CORPUS_SKIP_CT", 0, "12"},  // 137
    {"RTF_NEIGHBOR", 0, "1"},  // 138
    {"RTF_FILE_LIMIT_MANY", 0, "6"},  // 139
    {"RTF_FILE_LIMIT_ONE", 0, "10"},  // 140
    {"RTF_TOTAL_LIMIT", 0, "500"},  // 141
    {"TEST_PRESET", 0, "0"},  // 142
    {"TEST_SHOW_TRANS", 0, "1"},  // 143
    {"TEST_SHOW_RTF", 0, "1"},  // 144
    {"TEST_SHOWMORE_TRANS", 0, "1"},  // 145
    {"TEST_SHOWMORE_TRANS_EXTRA", 0, "0"},  // 146
    {"TEST_PRINT_ALL_INFO_IN_BIG", 0, "1"},  // 147
    {"PRINT_ENGLISH_ENGLISH_UP", 0, "1"},  // 148
    {"PRINT_ENGLISH_ENGLISH_DOWN", 0, "1"},  // 149
    {"CONTEXT_IN_BOTTOM_PANEL", 0, "1"},  // 150
    {"CONTEXT_CASE_SENSITIVE", 0, "0"},  // 151
    {"SEARCH_IN_BULK_EN", 0, "1"},  // 152
    {"PRINT_C_SYNSETS", 0, "1"},  // 153
    {"PRINT_ALL_EN_FORMS", 0, "1"},  // 154
    {"SEARCH_IN_BULK_BG", 0, "0"},  // 155
    {"SEARCH_IN_BULK_BG_SINGLE", 0, "0"},  // 156
    {"SEARCH_IN_BULK_FORCED", 0, "0"},  // 157
    {"SEARCH_IN_C_PART", 0, "0"},  // 158
    {"SEARCH_IN_C_WORD", 0, "0"},  // 159
    {"SEARCH_IN_C_LEMMA", 0, "0"},  // 160
    {"SEARCH_ENG_IN_UNSORTED", 0, "1"},  // 161
    {"SEARCH_BG_IN_UNSORTED", 0, "0"},  // 162
    {"PRINT_BG_TYPE", 0, "1"},  // 163
    {"PRINT_BG_SIMILAR", 0, "1"},  // 164
    {"PRINT_BG_RTF_FROM_LEFT", 0, "0"},  // 165
    {"SEARCH_IN_C_BG", 0, "0"},  // 166
    {"SEARCH_ALL_BG_FORMS", 0, "0"},  // 167
    {"SEARCH_ALL_BG_VERB_FORMS", 0, "0"},  // 168
    {"SHOW_INFO", 0, "0"},  // 169
    {"STRIP_TIMECODE", 0, "0"},  // 170
    {"SHOW_PARALLEL_TRANSLATION", 0, "0"},  // 171
    {"SPELL_CHECKER_LOG", 0, "0"},  // 172
    {"PRINT_DOWN", 0, "1"},  // 173
    {"TEXT_COLORING", 0, "1"},  // 174
    {"SPELL_CHECKER", 0, "1"},  // 175
    {"DEEP_SPELL", 0, "0"},  // 176
    {"RESPOND_TOKEN", 0, "1000"},  // 177
    {"AUTO_INTERNET_ONELOOK", 0, "0"},  // 178
    {"AUTO_INTERNET_WIKTIONARY", 0, "0"},  // 179
    {"AUTO_INTERNET_GOOGLE", 0, "0"},  // 180
    {"AUTO_INTERNET_GOOGLE_BG", 0, "0"},  // 181
    {"AUTO_INTERNET_E", 0, "0"},  // 182
    {"UPDATE_DEFINITION_AFTER_ADD", 0, "0"},  // 183
    {"SENTENCE", 0, "0"},  // 184
    {"PRINT_RANK_IN_ONELINE", 0, "1"},  // 185
    {"HIDE_MARKERS", 0, "1"},  // 186
    {"LOCALE", 1, ""},  // 187
    {"MAX_WORDS_IN_FILE", 0, "1000000"},  // 188
    {"MAX_TOKENS_IN_ALL_DICTIONARIES", 0, "1340000"},  // 189
    {"MAX_TOKENS_IN_ADD_DICTIONARIES", 0, "4000000"},  // 190
    {"MAX_TOKENS_IN_SENTENCE_DICTIONARIES", 0, "60000"},  // 191
    {"PRINT_OPTIONS", 0, "0"},  // 192
    {"REGKEY", 0, "0"},  // 193
    {"PLAYER_PATH", 1, "\\ffplay\\ffplay.exe"},  // 194
    {"PLAYER_OPTIONS", 1, "-autoexit -showmode waves -loglevel fatal -i -nodisp"},  // 195
    {"PLAYER_WINDOW", 0, "0"},  // 196
    {"LINK1", 1, "https://english-dictionary.example.com/dictionary/XXXXX"},  // 197
    {"LINKL1", 1, "ME"},  // 198
    {"LINK2", 1, "https://english-dictionary.example.org/search?q=XXXXX"},  // 199
    {"LINKL2", 1, "AH"},  // 200
    {"LINK3", 1, "https://english-dictionary.example.net/search?scope=all&q=XXXXX"},  // 201
    {"LINKL3", 1, "OX"},  // 202
    {"LINK4", 1, "https://slang-dictionary.example.com/define?term=XXXXX"},  // 203
    {"LINKL4", 1, "ur"},  // 204
    {"LINK5", 1, "https://bulgarian-dictionary.example.com/word/XXXXX"},  // 205
    {"LINKL5", 1, "bg"},  // 206
    {"LINK1B", 1, "https://american-dictionary.example.com/entry/XXXXX"},  // 207
    {"LINKL1B", 1, "1"},  // 208
    {"LINK2B", 1, "https://english-dictionary.example.com/entry/XXXXX"},  // 209
    {"LINKL2B", 1, "2"},  // 210
    {"LINK3B", 1, "https://american-dictionary.example.org/entry/XXXXX"},  // 211
    {"LINKL3B", 1, "3"},  // 212
    {"LINK4B", 1, "https://english-dictionary.example.net/entry/XXXXX"},  // 213
    {"LINKL4B", 1, "4"},  // 214
    {"LINK5B", 1, "https://bulgarian-dictionary.example.org/search?q=XXXXX"},  // 215
    {"LINKL5B", 1, "5"},  // 216
    {"LINKAUTO1", 1, ""},  // 217
    {"LINKAUTOL1", 1, "1"},  // 218
    {"LINKBACK1", 1, "https://russian-dictionary.example.com/search?SWord=XXXXX"},  // 219
    {"LINKBACK2", 1, "https://video.example.com/results?search_query=XXXXX"},  // 220
    {"LINKBACK3", 1, "https://video.example.com/results?search_query=XXXXX+interview"},  // 221
    {"LINKBACK4", 1, "https://search.example.com/search?q=XXXXX"},  // 222
    {"LINKBACK5", 1, "https://pronunciation.example.com/word/XXXXX"},  // 223
    {"LINKBACK6", 1, "https://english-dictionary.example.org/entry/XXXXX"},  // 224
    {"LINKBACK7", 1, "https://ru-encyclopedia.example.org/index.php?search=XXXXX"},  // 225
    {"LINKBACK8", 1, "https://ru-wiki-dictionary.example.org/index.php?search=XXXXX"},  // 226
    {"LINKBACK9", 1, "https://images.example.com/search?q=XXXXX"},  // 227
    {"LINKBACK10", 1, "https://bg-wiki-dictionary.example.org/index.php?search=XXXXX"},  // 228
    {"MAX_UNIQUE_TOKENS", 0, "200000"},  // 229
    {"MAX_UNIQUE_TOKENS4", 0, "200000"},  // 230
    {"TOKENS_IN_SECTION", 0, "50000"},  // 231
    {"TOKENS_IN_SECTION4", 0, "20000"},  // 232
    {"MAX_TOKEN_LENGTH", 0, "235"},  // 233
    {"MAX_TOKEN_LENGTH4", 0, "235"},  // 234
    {"DIGITS_ONLY_TOKENS", 0, "0"},  // 235
    {"SUBFOLDERS", 0, "1"},  // 236
    {"MISSING", 0, "0"},  // 237
    {"PRINT_BIG_ARRAY", 0, "1"},  // 238
    {"PRINT_SMALL_ARRAY", 0, "1"},  // 239
    {"WRITE_SAVE", 0, "1"},  // 240
    {"READ_SAVE", 0, "0"},  // 241
    {"AVER_LEN", 0, "20"},  // 242
    {"PRINT_FILES", 0, "0"},  // 243
    {"PRINT_FOLDERS", 0, "0"},  // 244
    {"PRINT_BAD_FILES", 0, "0"},  // 245
    {"PAUSEIFLOCKEDFILE", 0, "1"},  // 246
    {"BAD_FILES", 0, "1"},  // 247
    {"LANG_CT", 0, "20"},  // 248
    {"LANG_SZ", 0, "500"},  // 249
    {"LANG_WORD_MIN", 0, "5"},  // 250
    {"LANG_PRT_MIN", 0, "6"},  // 251
    {"COPY_BAD_FILES", 0, "0"},  // 252
    {"MAX_INVALID_PRINT", 0, "500"},  // 253
}};

// One store for the pairs of both settings files, laid end to end; arls_nd is the number of slots
// in use and the start of the next file's slice.
std::array<WordPair, kSettingsPairs> arls;
long arls_nd = 0;

// The order is tied to the `tables` array in init_settings: entry 0 fills opt_common and entry 1
// fills opt.
std::array<SettingsFileInfo, 2> settings_files = {{
    {"settings_common", 1, ""},
    {"settings", 1, ""},
}};

namespace {

// Keys, flags and default texts stay. The numbers become 0, not their defaults, so a cleared table
// must be filled again before it is read through OP.
void clear_values(std::span<OptionEntry> table) {
  for (OptionEntry& e : table) {
    e.found = 0;
    e.int_value = 0;
    e.string_value = nullptr;
  }
}

// Compares bytes directly because a Cyrillic 1251 letter is negative in a signed char, and the
// standard isspace must not be given such a value. The result does not depend on the locale
// either.
bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool print_options_on() { return OP && OP[opt_row::PRINT_OPTIONS].int_value > 0; }

}  // namespace

// Brings the module back to the state before the first load. Since OP becomes null too, option_int
// and option_text return the defaults again instead of the cleared values. The texts that the
// dropped pointers referred to are not released here.
void reset_settings() {
  clear_values(opt_common);
  clear_values(opt);
  OPCOMMON = nullptr;
  OP = nullptr;
  arls.fill(WordPair{});
  arls_nd = 0;
  // The file name and the sort flag are fixed settings of the entry and stay; only the results of
  // the last load go.
  for (SettingsFileInfo& f : settings_files) {
    f.count = 0;
    f.first = nullptr;
  }
}

// Reads an optional sign and the leading digits and ignores the rest: "12abc" gives 12, "abc" and
// null give 0. A number outside the 32-bit range is held at its end, so "2147483648" gives
// 2147483647.
int32_t settings_atol(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (is_c_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  // The negative side reaches one further, to 2147483648; the negation is done in long long
  // because that value does not fit in 32 bits.
  const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > limit) {
      // Holding v here also keeps the next step small: ten times the limit plus a digit fits
      // easily in long long, however many digits follow.
      v = limit;  // keep consuming digits; the value stays held at the end
    }
  }
  return static_cast<int32_t>(negative ? -v : v);
}

// Returns the index of the first pair with this key, or -1. The pairs must be ascending under
// cp1251::icmp, since the search gives up at the first greater key: with the keys B, A a search
// for A stops at B and finds nothing. Of duplicate keys the first one counts.
long settings_inlist(std::span<const WordPair> pairs, const char* key) {
  for (size_t i = 0; i < pairs.size(); ++i) {
    // An entry without a key has no place in the order, so it is passed over and does not end the
    // search.
    if (!pairs[i].key) continue;
    int c = cp1251::icmp(pairs[i].key, key);
    if (c == 0) return static_cast<long>(i);
    if (c > 0) break;
  }
  return -1;
}

// Gives each row its value from the pairs, or its default when the key is absent. The walk goes
// over the table, so a key in the file that no row knows has no effect. A number row without a
// line gets its default, as 2 for RANK_FILTER, but a line "RANK_FILTER abc" gives 0, because the
// text is present and simply has no digits.
void fill_option_table(std::span<OptionEntry> table, std::span<const WordPair> pairs) {
  for (size_t row = 0; row < table.size(); ++row) {
    OptionEntry& e = table[row];
    long at = settings_inlist(pairs, e.key);
    // A key that stands in the file without a value pointer is treated like a missing key.
    const char* value = at >= 0 ? pairs[static_cast<size_t>(at)].value : nullptr;
    if (value) {
      e.found = 1;
      // Only the pointer is taken, so the text behind the pair has to outlive the table's use. A
      // text row has the number 0 and a number row a null string, which is what a caller gets from
      // the wrong accessor.
      e.string_value = e.is_string ? value : nullptr;
      e.int_value = e.is_string ? 0 : settings_atol(value);
    } else {
      e.found = 0;
      e.string_value = e.is_string ? e.default_text : nullptr;
      e.int_value = e.is_string ? 0 : settings_atol(e.default_text);
    }
    if (!print_options_on()) continue;
    auto n = static_cast<unsigned>(row);
    if (e.found)
      std::fprintf(stderr, "Option %u: %s %s     (default: %s)\n", n, e.key, value, e.default_text);
    else
      std::fprintf(stderr, "Option %u: %s missing in the settings file. Default: %s = %s\n", n,
                   e.key, e.key, e.default_text);
  }
}

// Loads both settings files from the start folder and fills their tables. It may be called again:
// everything from the earlier load is cleared first, so string pointers obtained from option_text
// before that should be fetched anew.
void init_settings(const std::filesystem::path& start_folder) {
  reset_settings();
  // From here on option_int reads the rows rather than the defaults, and a row holds 0 until its
  // table has been filled further down.
  OPCOMMON = opt_common.data();
  OP = opt.data();
  const std::array<std::span<OptionEntry>, 2> tables = {std::span<OptionEntry>(opt_common),
                                                        std::span<OptionEntry>(opt)};
  // The second file gets what the first left of the store: if settings_common.txt gave 3 pairs,
  // those of settings.txt begin at arls[3].
  for (size_t i = 0; i < settings_files.size(); ++i) {
    SettingsFileInfo& file = settings_files[i];
    std::string plain = std::string(file.name) + ".txt";
    // The reader stops at the end of the store with its own "Oops!" box.
    std::span<WordPair> room = std::span<WordPair>(arls).subspan(size_t(arls_nd));
    // A settings file far larger than any of its keys could make is named
    // and not read: its defaults hold, as for a missing one.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(start_folder / plain, ec);
    // On an error file_size returns the largest possible value, so ec has to be tested as well;
    // otherwise a missing file would be reported as too large.
    const bool overgrown = !ec && size > std::uintmax_t(kSettingsFileLimit);
    if (overgrown) platform::name_overgrown_file(start_folder / plain, kSettingsFileLimit, "it is not read; its defaults hold");
    // With 0 pairs the fill below still runs and gives every row of the table its default.
    long n = overgrown ? 0 : fl_to_list(room, start_folder, plain.c_str(), file.sort_check, 1, 0);
    file.first = room.data();
    file.count = n;
    arls_nd += n;
    // Each table sees only the pairs of its own file, so a key written into the other file is not
    // found. The slice also keeps the search within one sorted list, as two lists in a row need
    // not be in order.
    fill_option_table(tables[i], std::span<const WordPair>(file.first, size_t(n)));
  }
}

// The row must be a valid opt_row index; it is not checked. Before init_settings the default is
// parsed anew at each call, so options can be asked for early. A text row gives 0.
int32_t option_int(int row) {
  if (OP) return OP[row].int_value;
  const OptionEntry& e = opt[static_cast<size_t>(row)];
  return e.is_string ? 0 : settings_atol(e.default_text);
}

// Gives null for a number row, loaded or not. The pointer is borrowed from the table or the loaded
// text and must not be freed.
const char* option_text(int row) {
  if (OP) return OP[row].string_value;
  const OptionEntry& e = opt[static_cast<size_t>(row)];
  return e.is_string ? e.default_text : nullptr;
}

// Before the settings are loaded this compares the default of REGKEY, which is 0.
bool is_maintainer_mode() { return option_int(opt_row::REGKEY) == kMaintainerCode; }

namespace {

// The key of a settings line: the bytes before its first blank or tab;
// empty for blank lines and "/" comments.
std::string_view line_key(std::string_view line) {
  // Lines are split at '\n', so a CRLF file leaves a '\r' here, and a key without a value would
  // otherwise end in it and match nothing.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '/') return {};
  // A line that begins with a blank or a tab gives an empty key as well, so callers skip an
  // indented setting like a comment. Without any blank the whole line is the key.
  return line.substr(0, line.find_first_of(" \t"));
}

bool bare(std::string_view s, std::string_view banned) { return s.find_first_of(banned) == std::string_view::npos; }

}  // namespace

// Sets the given keys inside the text of a settings file and leaves the other lines as they are. A
// known key has its line replaced; a new one goes in before the first greater key, or at the end,
// which keeps a sorted file sorted for settings_inlist. Values are applied one after another, so
// of two entries with the same key the later one stays.
bool edit_settings_text(std::string& text, std::span<const SettingValue> values) {
  // Everything is tested before the first change, so a false result leaves the text untouched. A
  // line break in a value would start a line of its own, and a blank in a key would move part of
  // it into the value.
  for (const SettingValue& v : values)
    if (v.key.empty() || !bare(v.key, " \t\r\n") || !bare(v.value, "\r\n")) return false;
  // Added lines end in "\n" only when the text has line breaks and none of them is "\r\n"; an
  // empty text therefore gets "\r\n".
  const std::string eol = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos ? "\r\n" : "\n";
  for (const SettingValue& v : values) {
    const std::string line = v.value.empty() ? v.key : v.key + " " + v.value;
    size_t insert_at = std::string::npos;
    bool done = false;
    // The scan goes on after an insertion place is found, because in an unsorted file the key
    // itself may still follow, and inserting at once would make a duplicate.
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      const size_t next = end == std::string::npos ? text.size() : end + 1;
      std::string_view whole(text.data() + at, (end == std::string::npos ? text.size() : end) - at);
      const std::string_view key = line_key(whole);
      if (!key.empty()) {
        const int c = cp1251::icmp(std::string(key).c_str(), v.key.c_str());
        if (c == 0) {
          // The '\r' is left out of the replaced part, so the line keeps its own ending.
          const size_t body = whole.size() - (!whole.empty() && whole.back() == '\r' ? 1 : 0);
          text.replace(at, body, line);
          done = true;
          // The replacement may move the text's storage, after which `whole` and `key` are no
          // longer valid; the loop must end here. Only the first of duplicate lines is changed,
          // the same one that settings_file_value returns.
          break;
        }
        // In "A 1\r\nC 3\r\n" the new key B is placed at offset 5, before C. Comments and blank
        // lines have no key, so a comment directly above C ends up above B.
        if (c > 0 && insert_at == std::string::npos) insert_at = at;
      }
      at = next;
    }
    if (done) continue;
    if (insert_at != std::string::npos) {
      text.insert(insert_at, line + eol);
    } else {
      // A last line without a line break is closed first; otherwise the new setting would be glued
      // to it. "A 1" plus B with value 2 becomes "A 1\r\nB 2\r\n".
      if (!text.empty() && text.back() != '\n') text += eol;
      text += line + eol;
    }
  }
  return true;
}

// Reads settings.txt itself and not the option table, so it also sees what save_settings_values
// wrote after the last init_settings. A key without a value gives an empty string, while an absent
// key or a file that cannot be read whole gives nullopt.
std::optional<std::string> settings_file_value(const std::filesystem::path& start_folder, std::string_view key) {
  // Checked, without a box: a FIFO or a device in its place is never waited
  // on nor read, and the value is missing.
  platform::RegularFile file;
  std::string text;
  if (file.open(start_folder / "settings.txt") != platform::FileOpen::regular ||
      file.read_all(text, kSettingsFileLimit) != platform::ReadEnd::whole)
    return std::nullopt;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view k = line_key(line);
    if (k.empty() || cp1251::icmp(std::string(k).c_str(), std::string(key).c_str()) != 0) continue;
    // The key begins at the first byte of the line, so its length is also where the rest starts.
    // From "RANK_FILTER \t2\r" the result is "2"; blanks after the value are kept.
    std::string_view value = std::string_view(line).substr(k.size());
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    return std::string(value);
  }
  return std::nullopt;
}

// Reads the file, edits the text in memory and writes it back whole; each failure before the last
// step returns with the file unwritten. The option tables are not touched, so option_int keeps its
// old answers until init_settings runs again. why may be null.
bool save_settings_values(const std::filesystem::path& start_folder, std::span<const SettingValue> values,
                          std::string* why) {
  const std::filesystem::path file = start_folder / "settings.txt";
  std::string text;
  // A FIFO or a device in its place is named, and neither read nor written.
  platform::RegularFile in;
  const platform::OwnFile found = platform::open_own_file(file, in);
  if (found == platform::OwnFile::not_regular) {
    if (why) *why = file.string() + " is not a regular file";
    return false;
  }
  if (found == platform::OwnFile::regular && in.size() > kSettingsFileLimit) {
    // The message spells the limit out, so it has to be changed together with kSettingsFileLimit.
    if (why) *why = file.string() + " is larger than 16 MiB";
    return false;
  }
  // A missing file is no error: the text stays empty and the new file holds just the given values.
  // An existing one must have been read to its end, because saving a partly read text would lose
  // the remaining settings.
  if (found != platform::OwnFile::missing &&
      (found != platform::OwnFile::regular || in.read_all(text, kSettingsFileLimit) != platform::ReadEnd::whole)) {
    if (why) *why = "cannot read " + file.string();
    return false;
  }
  if (!edit_settings_text(text, values)) {
    if (why) *why = "a key or value that does not fit on one settings line";
    return false;
  }
  return platform::save_file_replacing(file, text, why);
}

}  // namespace wb
