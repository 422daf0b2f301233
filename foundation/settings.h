// The two option tables read from settings_common.txt and settings.txt.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "foundation/word_pair.h"

namespace wb {

struct OptionEntry {
  const char* key;
  uint8_t is_string;         // 1 for a text key, 0 for a number key
  const char* default_text;  // always text, also for number keys
  uint8_t found = 0;         // 1 when the file gave the key a value
  int32_t int_value = 0;     // number keys; 0 for text keys
  const char* string_value = nullptr;  // text keys; null for number keys
};

// Set by init_settings; rows are addressed by the numbers in opt_row.
// Both are null until then (and after reset_settings).
extern OptionEntry* OPCOMMON;
extern OptionEntry* OP;

namespace opt_common_row {
inline constexpr int PRINT_TIME = 0;
inline constexpr int WRITESORTED = 1;
inline constexpr int WRITE_ZERO = 2;
}  // namespace opt_common_row

namespace opt_row {
inline constexpr int LITE_VERSION = 0;
inline constexpr int ENGLISH_VERSION = 1;
inline constexpr int LOAD_B_BULGARIAN = 2;
inline constexpr int LOAD_BG = 3;
inline constexpr int LOAD_WL_ENGLISH2 = 4;
inline constexpr int LOAD_B_CORPUS = 5;
inline constexpr int LOAD_B_BULGARIAN_ENGLISH = 6;
inline constexpr int LOAD_ENGLISH_RTF = 7;
inline constexpr int LOAD_BULGARIAN_RTF = 8;
inline constexpr int LOAD_ENGLISH_AUDIO0 = 9;
inline constexpr int LOAD_ENGLISH_AUDIO1 = 10;
inline constexpr int LOAD_ENGLISH_AUDIO2 = 11;
inline constexpr int LOAD_AUDIO8 = 12;
inline constexpr int LOAD_AUDIO8_BIG = 13;
inline constexpr int LOAD_SMAKE2 = 14;
inline constexpr int COLOR_RIGHT = 15;
inline constexpr int START_MAIN_WINDOW = 16;
inline constexpr int START_LIVE_CLIPBOARD = 17;
inline constexpr int START_DICTIONARY_EDIT_MODE = 18;
inline constexpr int CHARSET_ENG = 19;
inline constexpr int CHARSET_UTF8 = 20;
inline constexpr int CHARSET_EXTRA = 21;
inline constexpr int CHARSET_NUMBER = 22;
inline constexpr int CHARSET_ASCII = 23;
inline constexpr int TRANSLATE_CLIPBOARD = 24;
inline constexpr int REAL_TIME = 25;
inline constexpr int TRANSLATE_IN_TRAY_BALLOON = 26;
inline constexpr int FOLDER = 27;
inline constexpr int INPUT_FILE = 28;
inline constexpr int MAX_DEFINITION_LENGTH = 29;
inline constexpr int RANK_FILTER = 30;
inline constexpr int PRINT_FILTERED = 31;
inline constexpr int SPELL_UPPERCASE = 32;
inline constexpr int PARSE_LATIN_WORDS = 33;
inline constexpr int PRINT_ALL_LATIN = 34;
inline constexpr int COLOR_COLLOCATIONS = 35;
inline constexpr int COLOR_COLLOCATIONS_UP_TO_LEN_4 = 36;
inline constexpr int COLOR_MISSING = 37;
inline constexpr int COLOR_HARD = 38;
inline constexpr int STRESS_MODE = 39;
inline constexpr int AUTO_STRESS = 40;
inline constexpr int AUTO_STRESS_AGGRESSIVE = 41;
inline constexpr int AUTO_PHRASING = 42;
inline constexpr int UNKNOWN_STRESS_LIST = 43;
inline constexpr int SKIP_STRESSED = 44;
inline constexpr int STRESS_SILENT = 45;
inline constexpr int OLD_ILVR = 46;
inline constexpr int SKIP_LOG = 47;
inline constexpr int PRINT_MISSING_STRESS_ALPHABETICALLY = 48;
inline constexpr int PRINT_MISSING_STRESS_BY_COUNT = 49;
inline constexpr int PRINT_MISSING_STRESS_CASE = 50;
inline constexpr int STRESS_COLORING = 51;
inline constexpr int STRESS_COLORING_CONCAT = 52;
inline constexpr int AUTO_CLIPBOARD_DISABLE = 53;
inline constexpr int COLOR_RARE = 54;
inline constexpr int RANK_RARE = 55;
inline constexpr int AUTO_SPELL = 56;
inline constexpr int AUTO_OCR = 57;
inline constexpr int REPEATED_PARTS = 58;
inline constexpr int REPEATED_CHECK_EACH = 59;
inline constexpr int REPEATED_LONGER_THAN = 60;
inline constexpr int LOOSE_SPLIT = 61;
inline constexpr int CHECK_PUNCTUATION = 62;
inline constexpr int MEZHDUDUMIE_LIST = 63;
inline constexpr int MEZHDUDUMIE_ERRORS_ONLY = 64;
inline constexpr int FIND_SHT_SH = 65;
inline constexpr int FIND_SH_SHT = 66;
inline constexpr int FIND_PO_NAI = 67;
inline constexpr int FIND_COMMA = 68;
inline constexpr int FIND_TWO_LETTERS = 69;
inline constexpr int FIND_NO_STOP = 70;
inline constexpr int FIND_TWO_NOUNS = 71;
inline constexpr int FIND_CONCORD = 72;
inline constexpr int FIND_ARTICLES = 73;
inline constexpr int FONT_SIZE = 74;
inline constexpr int FONT_SIZE_LEFT = 75;
inline constexpr int FONT_SIZE_RIGHT = 76;
inline constexpr int FONT_SIZE_BOT = 77;
inline constexpr int FONT_SIZE_INFO_TOP = 78;
inline constexpr int FONT_SIZE_INFO_BOT = 79;
inline constexpr int FONT_NAME = 80;
inline constexpr int FONT_NAME_LEFT = 81;
inline constexpr int FONT_NAME_RIGHT = 82;
inline constexpr int FONT_NAME_BOT = 83;
inline constexpr int FONT_NAME_INFO = 84;
inline constexpr int TEST_FONT_SIZE = 85;
inline constexpr int LAZY_MODE = 86;
inline constexpr int NOVEL_MODE = 87;
inline constexpr int PRINT_UNKNOWN_ALPHABETICALLY = 88;
inline constexpr int BG_CORPUS = 89;
inline constexpr int MISSING_LIST_IS_NOT_NUMBERED = 90;
inline constexpr int TREAT_AS_UNKNOWN = 91;
inline constexpr int TREAT_AS_UNKNOWN_CASE = 92;
inline constexpr int ALLWAYS_SUGGEST = 93;
inline constexpr int COLOR_STRESSED_VOWELS = 94;
inline constexpr int DO_NOT_SHOW_RISKY_BG_WORDS = 95;
inline constexpr int SHOW_SUGGESTIONS_FROM_TEXT = 96;
inline constexpr int TALKING_MODE = 97;
inline constexpr int ENGLIST_ALL = 98;
inline constexpr int ENGLIST_CASE = 99;
inline constexpr int ENGLIST_ALPHABETICALLY = 100;
inline constexpr int ENGLIST_UPPERCASE = 101;
inline constexpr int ENGLIST_ALLWAYS_SUGGEST = 102;
inline constexpr int ENGLIST_UNGROUPED = 103;
inline constexpr int ENGLIST_MISSING_MACHINE = 104;
inline constexpr int ENGLIST_MISSING_RANK = 105;
inline constexpr int ENGLIST_MISSING_RANK2 = 106;
inline constexpr int ENGLIST_HARD = 107;
inline constexpr int ENGLIST_COPRUS_70000 = 108;
inline constexpr int ENGLIST_SKIP_APOS1 = 109;
inline constexpr int ENGLIST_SKIP_APOS2 = 110;
inline constexpr int ENGLIST_VERTICAL = 111;
inline constexpr int ENGLIST_SHORT_BG = 112;
inline constexpr int ENGLIST_NO_BG = 113;
inline constexpr int ENGLIST_GENARATE_FILE = 114;
inline constexpr int AUDIO_BG_TO_EN = 115;
inline constexpr int AUDIO_BG_AFTER_EN = 116;
inline constexpr int AUDIO_MAKE_LONG = 117;
inline constexpr int AUDIO_OGG_INDEX = 118;
inline constexpr int AUDIO_OGG_INDEX_END = 119;
inline constexpr int AUDIO_OGG_CLEAN = 120;
inline constexpr int AUDIO_OGG_WORD_ONLY = 121;
inline constexpr int AUDIO_OGG_NO_BG = 122;
inline constexpr int AUDIO_DIGITS_ONLY = 123;
inline constexpr int SHOW_MESSAGES = 124;
inline constexpr int MACHINE_TRANSLATION = 125;
inline constexpr int SHOW_CONTEXT = 126;
inline constexpr int CORPUS_TRANSLATION = 127;
inline constexpr int ENGLISH_TEST = 128;
inline constexpr int CORPUS_LIMITED = 129;
inline constexpr int CORPUS_UNDERLINE = 130;
inline constexpr int CORPUS_MAXTWO = 131;
inline constexpr int CORPUS_STRICT_NOUN = 132;
inline constexpr int CORPUS_GOOD_TRESHOLD = 133;
inline constexpr int CORPUS_FAST_RANGE = 134;
inline constexpr int CORPUS_RANGE = 135;
inline constexpr int CORPUS_WIDE = 136;
inline constexpr int CORPUS_SKIP_CT = 137;
inline constexpr int RTF_NEIGHBOR = 138;
inline constexpr int RTF_FILE_LIMIT_MANY = 139;
inline constexpr int RTF_FILE_LIMIT_ONE = 140;
inline constexpr int RTF_TOTAL_LIMIT = 141;
inline constexpr int TEST_PRESET = 142;
inline constexpr int TEST_SHOW_TRANS = 143;
inline constexpr int TEST_SHOW_RTF = 144;
inline constexpr int TEST_SHOWMORE_TRANS = 145;
inline constexpr int TEST_SHOWMORE_TRANS_EXTRA = 146;
inline constexpr int TEST_PRINT_ALL_INFO_IN_BIG = 147;
inline constexpr int PRINT_ENGLISH_ENGLISH_UP = 148;
inline constexpr int PRINT_ENGLISH_ENGLISH_DOWN = 149;
inline constexpr int CONTEXT_IN_BOTTOM_PANEL = 150;
inline constexpr int CONTEXT_CASE_SENSITIVE = 151;
inline constexpr int SEARCH_IN_BULK_EN = 152;
inline constexpr int PRINT_C_SYNSETS = 153;
inline constexpr int PRINT_ALL_EN_FORMS = 154;
inline constexpr int SEARCH_IN_BULK_BG = 155;
inline constexpr int SEARCH_IN_BULK_BG_SINGLE = 156;
inline constexpr int SEARCH_IN_BULK_FORCED = 157;
inline constexpr int SEARCH_IN_C_PART = 158;
inline constexpr int SEARCH_IN_C_WORD = 159;
inline constexpr int SEARCH_IN_C_LEMMA = 160;
inline constexpr int SEARCH_ENG_IN_UNSORTED = 161;
inline constexpr int SEARCH_BG_IN_UNSORTED = 162;
inline constexpr int PRINT_BG_TYPE = 163;
inline constexpr int PRINT_BG_SIMILAR = 164;
inline constexpr int PRINT_BG_RTF_FROM_LEFT = 165;
inline constexpr int SEARCH_IN_C_BG = 166;
inline constexpr int SEARCH_ALL_BG_FORMS = 167;
inline constexpr int SEARCH_ALL_BG_VERB_FORMS = 168;
inline constexpr int SHOW_INFO = 169;
inline constexpr int STRIP_TIMECODE = 170;
inline constexpr int SHOW_PARALLEL_TRANSLATION = 171;
inline constexpr int SPELL_CHECKER_LOG = 172;
inline constexpr int PRINT_DOWN = 173;
inline constexpr int TEXT_COLORING = 174;
inline constexpr int SPELL_CHECKER = 175;
inline constexpr int DEEP_SPELL = 176;
inline constexpr int RESPOND_TOKEN = 177;
inline constexpr int AUTO_INTERNET_ONELOOK = 178;
inline constexpr int AUTO_INTERNET_WIKTIONARY = 179;
inline constexpr int AUTO_INTERNET_GOOGLE = 180;
inline constexpr int AUTO_INTERNET_GOOGLE_BG = 181;
inline constexpr int AUTO_INTERNET_E = 182;
inline constexpr int UPDATE_DEFINITION_AFTER_ADD = 183;
inline constexpr int SENTENCE = 184;
inline constexpr int PRINT_RANK_IN_ONELINE = 185;
inline constexpr int HIDE_MARKERS = 186;
inline constexpr int LOCALE = 187;
inline constexpr int MAX_WORDS_IN_FILE = 188;
inline constexpr int MAX_TOKENS_IN_ALL_DICTIONARIES = 189;
inline constexpr int MAX_TOKENS_IN_ADD_DICTIONARIES = 190;
inline constexpr int MAX_TOKENS_IN_SENTENCE_DICTIONARIES = 191;
inline constexpr int PRINT_OPTIONS = 192;
inline constexpr int REGKEY = 193;
inline constexpr int PLAYER_PATH = 194;
inline constexpr int PLAYER_OPTIONS = 195;
inline constexpr int PLAYER_WINDOW = 196;
inline constexpr int LINK1 = 197;
inline constexpr int LINKL1 = 198;
inline constexpr int LINK2 = 199;
inline constexpr int LINKL2 = 200;
inline constexpr int LINK3 = 201;
inline constexpr int LINKL3 = 202;
inline constexpr int LINK4 = 203;
inline constexpr int LINKL4 = 204;
inline constexpr int LINK5 = 205;
inline constexpr int LINKL5 = 206;
inline constexpr int LINK1B = 207;
inline constexpr int LINKL1B = 208;
inline constexpr int LINK2B = 209;
inline constexpr int LINKL2B = 210;
inline constexpr int LINK3B = 211;
inline constexpr int LINKL3B = 212;
inline constexpr int LINK4B = 213;
inline constexpr int LINKL4B = 214;
inline constexpr int LINK5B = 215;
inline constexpr int LINKL5B = 216;
inline constexpr int LINKAUTO1 = 217;
inline constexpr int LINKAUTOL1 = 218;
inline constexpr int LINKBACK1 = 219;
inline constexpr int LINKBACK2 = 220;
inline constexpr int LINKBACK3 = 221;
inline constexpr int LINKBACK4 = 222;
inline constexpr int LINKBACK5 = 223;
inline constexpr int LINKBACK6 = 224;
inline constexpr int LINKBACK7 = 225;
inline constexpr int LINKBACK8 = 226;
inline constexpr int LINKBACK9 = 227;
inline constexpr int LINKBACK10 = 228;
inline constexpr int MAX_UNIQUE_TOKENS = 229;
inline constexpr int MAX_UNIQUE_TOKENS4 = 230;
inline constexpr int TOKENS_IN_SECTION = 231;
inline constexpr int TOKENS_IN_SECTION4 = 232;
inline constexpr int MAX_TOKEN_LENGTH = 233;
inline constexpr int MAX_TOKEN_LENGTH4 = 234;
inline constexpr int DIGITS_ONLY_TOKENS = 235;
inline constexpr int SUBFOLDERS = 236;
inline constexpr int MISSING = 237;
inline constexpr int PRINT_BIG_ARRAY = 238;
inline constexpr int PRINT_SMALL_ARRAY = 239;
inline constexpr int WRITE_SAVE = 240;
inline constexpr int READ_SAVE = 241;
inline constexpr int AVER_LEN = 242;
inline constexpr int PRINT_FILES = 243;
inline constexpr int PRINT_FOLDERS = 244;
inline constexpr int PRINT_BAD_FILES = 245;
inline constexpr int PAUSEIFLOCKEDFILE = 246;
inline constexpr int BAD_FILES = 247;
inline constexpr int LANG_CT = 248;
inline constexpr int LANG_SZ = 249;
inline constexpr int LANG_WORD_MIN = 250;
inline constexpr int LANG_PRT_MIN = 251;
inline constexpr int COPY_BAD_FILES = 252;
inline constexpr int MAX_INVALID_PRINT = 253;
inline constexpr int kCount = 254;
}  // namespace opt_row

// The two option tables: key, kind and default are fixed; init_settings
// fills the found flags and values.
extern std::array<OptionEntry, 3> opt_common;
extern std::array<OptionEntry, opt_row::kCount> opt;

// REGKEY holding this value switches on the maintainer mode.
inline constexpr int32_t kMaintainerCode = 47;

// The settings pair store: the pairs of settings_common.txt, then those of
// settings.txt right behind them. Keys and values point into the file
// texts, which the list reader keeps for the life of the process.
inline constexpr size_t kSettingsPairs = 10000;
extern std::array<WordPair, kSettingsPairs> arls;
extern long arls_nd;  // pairs stored in arls

// One row per settings file, in reading order.
struct SettingsFileInfo {
  const char* name;            // base name, without ".txt"
  uint8_t sort_check;          // 1: the reader checks the order
  const char* label;           // empty
  long count = 0;              // pairs read
  WordPair* first = nullptr;   // first pair of the file in arls
};
extern std::array<SettingsFileInfo, 2> settings_files;

// Reads settings_common.txt, then settings.txt, from the start folder and
// fills both tables. A missing file leaves its keys at their defaults. The
// two files together hold at most kSettingsPairs key lines: the reader stops
// at the end of the store and says so in an "Oops!" box; keys read so far
// still count.
void init_settings(const std::filesystem::path& start_folder);

// Back to the state before init_settings: no values, null OP and OPCOMMON,
// an empty pair store.
void reset_settings();

// Fills every row of a table from one file's pairs (the assignment step of
// init_settings). Writes the PRINT_OPTIONS lines on standard error while
// OP's PRINT_OPTIONS row holds a value above 0.
void fill_option_table(std::span<OptionEntry> table, std::span<const WordPair> pairs);

// Linear case-insensitive search for a key; stops at the first pair whose
// key sorts after it. Index of the pair, or -1.
long settings_inlist(std::span<const WordPair> pairs, const char* key);

// Text to number as the C library's atol does: leading white space, an
// optional sign, decimal digits up to the first other byte; no digits give
// 0. Values beyond the 32-bit range are held at its ends.
int32_t settings_atol(const char* text);

// The integer value of a settings.txt row; the row's default while the
// table is not filled (OP null).
int32_t option_int(int row);
// The text of a settings.txt text row; its default while OP is null.
const char* option_text(int row);

// 1 when REGKEY holds the maintainer code.
bool is_maintainer_mode();

// A key and the value to keep for it in settings.txt (1251 text).
struct SettingValue {
  std::string key;
  std::string value;
};
// settings.txt with the values put in: the line of each key (found without
// regard to case) gets the new value, a missing key is added where the
// sorted order of the keys puts it, every other line (comments too) stays
// byte for byte; new lines take the file's line end (CR LF when it has
// none). Keys must be bare words: a blank, tab or line break in a key or a
// line break in a value is refused (false).
bool edit_settings_text(std::string& text, std::span<const SettingValue> values);
// The value of one key in settings.txt of the start folder, read without
// loading the settings (for what must be said before they load); nothing
// when the file or the key is missing, and when the file is no regular
// file (a FIFO or a device is never waited on nor read) or is larger than
// kSettingsFileLimit.
inline constexpr std::int64_t kSettingsFileLimit = std::int64_t{16} << 20;
std::optional<std::string> settings_file_value(const std::filesystem::path& start_folder, std::string_view key);
// Writes the values into settings.txt of the start folder (created when
// missing) through the one save path: on failure the old file stays whole
// and `why` says what went wrong.
bool save_settings_values(const std::filesystem::path& start_folder, std::span<const SettingValue> values,
                          std::string* why = nullptr);

}  // namespace wb
