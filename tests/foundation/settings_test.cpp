/*
 * Checks how settings get from compiled-in rows and two text files into the option tables, and how
 * changed values get back into a file. A load reads settings_common.txt, then settings.txt, into
 * one shared store of key and value pairs; each table is then filled from its own file's pairs, a
 * row without a usable pair taking its default. Tables, store and the pointers OP and OPCOMMON are
 * global, so a test that loads them must reset them afterwards, by the fixture or by hand. Lookups
 * stop early in key order, so lists written here are sorted unless disorder is the point.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"
#include "platform/message_box.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// A final newline adds no empty line and an empty text gives no lines, so the size of the result
// can be compared with a number of printed rows.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Gives each test cleared settings, an empty list of recorded message boxes and its own directory.
// Both sides of a test reset: before, so that OP is null at the start, which one test asserts;
// after, so that tests outside the fixture do not meet tables filled here.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_settings();
    boxes().clear();
  }
  void TearDown() override {
    reset_settings();
    boxes().clear();
  }
  // One recorder serves the whole process and its calls pile up, so tests that count boxes depend
  // on the clearing in SetUp.
  static platform::RecordingMessageBoxHost& boxes() { return platform::default_message_box_host(); }

  // Writes a settings file from UTF-8 lines, as 1251 with CR LF line ends.
  void write(const char* name, std::initializer_list<std::string_view> lines) {
    std::string bytes;
    // The last line gets a line end too. A test that needs other bytes calls dir_.write itself.
    for (std::string_view l : lines) bytes += cp1251::from_utf8(l) + "\r\n";
    dir_.write(name, bytes);
  }
  // init_settings with standard error captured.
  std::string init() {
    // The capture must start before the load, because the option listing is written while the
    // tables are being filled. Taking the text ends the capture, so a test may call init() more
    // than once.
    CaptureStderr();
    init_settings(dir_.path());
    return GetCapturedStderr();
  }

  testkit::TempDir dir_;
};

// ---- The compiled-in tables -------------------------------------------------

TEST(OptionTable, RowsMatchTheirNamesAndKinds) {
  // The listing tests below also rest on this size: with PRINT_OPTIONS at row 192, they expect 254
  // - 192 = 62 lines.
  ASSERT_EQ(opt.size(), 254u);
  ASSERT_EQ(opt_common.size(), 3u);
  std::set<std::string> keys;
  int text_rows = 0;
  for (const OptionEntry& e : opt) {
    // insert() reports false for a key already present. The set compares exactly, but the next
    // check holds keys to upper case, so two keys differing only in case cannot slip through; the
    // lookup would not tell them apart.
    EXPECT_TRUE(keys.insert(e.key).second) << "repeated key " << e.key;
    EXPECT_EQ(cp1251::to_upper(std::string_view(e.key)), e.key);
    // Stops the test here on null, since strlen and strspn below may not be given one.
    ASSERT_NE(e.default_text, nullptr) << e.key;
    if (e.is_string) {
      ++text_rows;
    } else {
      // Every number default is plain digits, so it converts exactly.
      EXPECT_GT(std::strlen(e.default_text), 0u) << e.key;
      // The run of leading digits is as long as the text just when nothing else occurs in it. An
      // empty text would pass as 0 == 0, which is why the length is checked first.
      EXPECT_EQ(std::strspn(e.default_text, "0123456789"), std::strlen(e.default_text)) << e.key;
    }
  }
  // The other 254 - 43 = 211 rows hold numbers.
  EXPECT_EQ(text_rows, 43);

  // The string_view makes this compare characters, not the addresses of two literals.
  EXPECT_EQ(opt_common[opt_common_row::WRITE_ZERO].key, std::string_view("WRITE_ZERO"));
}

// Every row of both tables against the settings table's own listing
// (option_rows.inc): file, row, key, kind and default.
TEST(OptionTable, EveryRowAsListed) {
  struct Row {
    int file, row;
    const char* key;
    bool is_string;
    const char* def;  // nullptr: an address template (checked below)
  };
  // The included text supplies the initializers of this array, so each entry must follow the field
  // order of Row.
  static constexpr Row kListed[] = {
#include "tests/foundation/option_rows.inc"
  };
  // The next row number expected for each file. The two files' rows may be mixed in the listing,
  // but within a file they must run 0, 1, 2 without a gap.
  size_t counts[2] = {0, 0};
  for (const Row& r : kListed) {
    SCOPED_TRACE(std::string(r.key) + " row " + std::to_string(r.row));
    // The casts give both branches of the conditional one type, whatever the size of either table.
    const std::span<const OptionEntry> table =
        r.file == 0 ? std::span<const OptionEntry>(opt_common) : std::span<const OptionEntry>(opt);
    // Compares first and counts afterwards: after rows 0 and 1 the count is 2, so a listed row 3
    // fails here. The assertion also keeps later rows from being compared with the wrong entries.
    ASSERT_EQ(size_t(r.row), counts[r.file]++);  // the listing has every row, in order
    ASSERT_LT(size_t(r.row), table.size());
    const OptionEntry& e = table[size_t(r.row)];
    EXPECT_STREQ(e.key, r.key);
    EXPECT_EQ(e.is_string != 0, r.is_string);
    if (r.def) EXPECT_STREQ(e.default_text, r.def);
    else EXPECT_NE(std::string_view(e.default_text).find("XXXXX"), std::string_view::npos);
  }
  // The loop proves that listed rows are in the tables; these totals prove the reverse, that no
  // table row is left out of the listing.
  EXPECT_EQ(counts[0], opt_common.size());
  EXPECT_EQ(counts[1], opt.size());
}

TEST(OptionTable, WebAddressDefaultsAreTemplatesForTheWord) {
  // Walks by row number, so it covers whatever rows stand between these two, labels included;
  // those are passed over below.
  for (int row = opt_row::LINK1; row <= opt_row::LINKBACK10; ++row) {
    const OptionEntry& e = opt[size_t(row)];
    std::string key = e.key;
    // rfind with position 0 tries a match at the start only, so this asks whether the key begins
    // with LINKL. Such rows hold a short label such as "AH", not an address.
    bool label = key.rfind("LINKL", 0) == 0 || key == "LINKAUTOL1";
    if (label || key == "LINKAUTO1") continue;
    std::string def = e.default_text;
    EXPECT_EQ(def.rfind("https://", 0), 0u) << key;
    EXPECT_NE(def.find("XXXXX"), std::string::npos) << key;
  }
  // The mark for the word can stand inside an address as well as at its end, as XXXXX+interview
  // shows, so it has to be replaced where it stands.
  EXPECT_NE(std::string(opt[opt_row::LINK4].default_text).find("term=XXXXX"), std::string::npos);
  EXPECT_NE(std::string(opt[opt_row::LINKBACK1].default_text).find("SWord=XXXXX"),
            std::string::npos);
  EXPECT_NE(std::string(opt[opt_row::LINKBACK3].default_text).find("XXXXX+interview"),
            std::string::npos);
}

// ---- Conversion and search --------------------------------------------------

TEST(SettingsAtol, ConvertsLikeTheCLibrary) {
  // Leading blanks and one sign are taken, then digits up to the first other character: "1 2"
  // gives 1 and "0x10" stops at the x with 0. Text without digits gives 0, so the result alone
  // cannot tell "x1" from "0".
  struct Case {
    const char* in;
    int32_t out;
  } cases[] = {
      {"2000000x", 2000000}, {"x1", 0},         {"", 0},         {"  42", 42},
      {"\t-17", -17},        {"+8", 8},         {"1 2", 1},      {"0x10", 0},
      {"-", 0},              {"007", 7},        {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"99999999999999999999", INT32_MAX},  // held at the end, no wrap
      {"-99999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(settings_atol(c.in), c.out) << '"' << c.in << '"';
  // Null is accepted here, which the C library's own atol does not promise.
  EXPECT_EQ(settings_atol(nullptr), 0);
}

// The result is a position in the list, or -1. Since the search gives up at the first key that
// sorts after the wanted one, a list must be sorted before it is searched.
TEST(SettingsInlist, FindsWithoutRegardToCaseAndStopsAfterTheKey) {
  std::vector<WordPair> pairs = {
      {"alpha", "1"}, {"BETA", "2"}, {"delta", "4"}, {"gamma", "3"}, {"beta2", "x"}};
  EXPECT_EQ(settings_inlist(pairs, "ALPHA"), 0);
  EXPECT_EQ(settings_inlist(pairs, "beta"), 1);
  EXPECT_EQ(settings_inlist(pairs, "Gamma"), 3);
  // "beta2" sits after "delta": the search stops at "delta" and misses it.
  EXPECT_EQ(settings_inlist(pairs, "beta2"), -1);
  EXPECT_EQ(settings_inlist(pairs, "zeta"), -1);
  EXPECT_EQ(settings_inlist({}, "alpha"), -1);

  // Cyrillic folds like Latin.
  std::string up = std::string("ЛОКАЛ"_cp), lo = std::string("локал"_cp);
  // A pair holds the address of its text, not a copy, so lo has to outlive the list.
  std::vector<WordPair> cyr = {{lo.c_str(), "v"}};
  EXPECT_EQ(settings_inlist(cyr, up.c_str()), 0);
}

// ---- Filling a table from pairs --------------------------------------------

TEST_F(SettingsTest, FillsFoundValuesAndDefaults) {
  // A full load through init_settings sets OP itself; this test fills the table directly and so
  // sets it by hand.
  OP = opt.data();
  std::vector<WordPair> pairs = {
      {"CHARSET_ASCII", "39 45"},
      {"FONT_NAME", "Liberation Sans Narrow"},
      {"FONT_SIZE", "12pt"},
      {"LOCALE", nullptr},  // key alone: default
      {"MAX_TOKENS_IN_ALL_DICTIONARIES", "2000000x"},
      {"RANK_RARE", "x1"},
      {"UNKNOWN_KEY", "5"},
  };
  fill_option_table(opt, pairs);

  const OptionEntry& ascii = opt[opt_row::CHARSET_ASCII];
  EXPECT_EQ(ascii.found, 1);
  // Addresses are compared, not characters: the row borrows the text, which must therefore stay in
  // place for as long as the table is used.
  EXPECT_EQ(ascii.string_value, pairs[0].value);  // points into the loaded text
  // A text row is not converted, or "39 45" would have left 39 here.
  EXPECT_EQ(ascii.int_value, 0);

  EXPECT_STREQ(opt[opt_row::FONT_NAME].string_value, "Liberation Sans Narrow");
  // Conversion stops at the "p", leaving 12. A number row keeps no text, hence the null
  // string_value.
  EXPECT_EQ(opt[opt_row::FONT_SIZE].int_value, 12);
  EXPECT_EQ(opt[opt_row::FONT_SIZE].string_value, nullptr);

  // A key without a value counts as not found, exactly as if its line were absent.
  EXPECT_EQ(opt[opt_row::LOCALE].found, 0);
  EXPECT_STREQ(opt[opt_row::LOCALE].string_value, "");

  EXPECT_EQ(opt[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].found, 1);
  EXPECT_EQ(opt[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 2000000);
  // A value that is present but not a number still counts as found: "x1" gives 0 and does not
  // bring the default back.
  EXPECT_EQ(opt[opt_row::RANK_RARE].found, 1);
  EXPECT_EQ(opt[opt_row::RANK_RARE].int_value, 0);

  // Not in the pairs: default text, converted for number keys.
  EXPECT_EQ(opt[opt_row::CORPUS_RANGE].found, 0);
  EXPECT_EQ(opt[opt_row::CORPUS_RANGE].int_value, 2000);
  EXPECT_STREQ(opt[opt_row::PLAYER_OPTIONS].string_value, opt[opt_row::PLAYER_OPTIONS].default_text);
}

TEST_F(SettingsTest, OptionAccessorsFallBackToDefaultsBeforeTheTableIsFilled) {
  // The premise of the test: with OP null, the accessors have only the compiled-in default texts
  // to answer from.
  ASSERT_EQ(OP, nullptr);
  EXPECT_EQ(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES), 1340000);
  EXPECT_STREQ(option_text(opt_row::FONT_NAME), "Microsoft Sans Serif");
  // Asking for the text of a number row gives null, even though the row has a default text.
  EXPECT_EQ(option_text(opt_row::FONT_SIZE), nullptr);
  EXPECT_FALSE(is_maintainer_mode());

  OP = opt.data();
  // Kept in a variable so that the digits outlive the pair that points to them.
  std::string code = std::to_string(kMaintainerCode);
  std::vector<WordPair> pairs = {{"REGKEY", code.c_str()}};
  fill_option_table(opt, pairs);
  EXPECT_TRUE(is_maintainer_mode());
  EXPECT_EQ(option_int(opt_row::REGKEY), kMaintainerCode);
}

TEST_F(SettingsTest, PrintOptionsWritesRowsFromItsOwnRowOn) {
  OP = opt.data();
  std::vector<WordPair> pairs = {
      {"FONT_SIZE", "9"},
      {"LINKL2", "AH2"},
      {"PRINT_OPTIONS", "1"},
  };
  CaptureStderr();
  // Filling the common table must print nothing, or its rows would upset the line count below.
  fill_option_table(opt_common, {});
  fill_option_table(opt, pairs);
  std::vector<std::string> lines = lines_of(GetCapturedStderr());

  // Rows are filled in order and printing starts once PRINT_OPTIONS itself has its value, so rows
  // 0 to 191 are never listed and rows 192 to 253 are.
  ASSERT_EQ(lines.size(), 254u - 192u);
  EXPECT_EQ(lines.front(), "Option 192: PRINT_OPTIONS 1     (default: 0)");
  EXPECT_EQ(lines[1], "Option 193: REGKEY missing in the settings file. Default: REGKEY = 0");
  EXPECT_EQ(lines[size_t(opt_row::LINKL2 - 192)], "Option 200: LINKL2 AH2     (default: AH)");
  EXPECT_EQ(lines.back(),
            "Option 253: MAX_INVALID_PRINT missing in the settings file. Default: "
            "MAX_INVALID_PRINT = 500");
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind("Option " + std::to_string(192 + i) + ": ", 0), 0u) << lines[i];
}

TEST_F(SettingsTest, PrintOptionsZeroOrNegativePrintsNothing) {
  OP = opt.data();
  // "no" converts to 0, so printing needs a value above zero, not merely a key that is present.
  for (const char* v : {"0", "-1", "no"}) {
    std::vector<WordPair> pairs = {{"PRINT_OPTIONS", v}};
    CaptureStderr();
    fill_option_table(opt, pairs);
    EXPECT_EQ(GetCapturedStderr(), "") << v;
  }
}

// ---- Reading the files ------------------------------------------------------

TEST_F(SettingsTest, BothFilesMissingGiveTheDefaults) {
  EXPECT_EQ(init(), "");
  EXPECT_EQ(OP, opt.data());
  EXPECT_EQ(OPCOMMON, opt_common.data());
  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 1340000);
  EXPECT_EQ(OP[opt_row::PRINT_OPTIONS].int_value, 0);
  EXPECT_EQ(OPCOMMON[opt_common_row::PRINT_TIME].int_value, 1);
  for (const OptionEntry& e : opt) {
    EXPECT_EQ(e.found, 0) << e.key;
    if (e.is_string) {
      // The same address, not just equal characters: a default is borrowed from the table's own
      // literal.
      EXPECT_EQ(e.string_value, e.default_text) << e.key;
    } else {
      EXPECT_EQ(e.int_value, settings_atol(e.default_text)) << e.key;
    }
  }
  EXPECT_EQ(arls_nd, 0);
  EXPECT_TRUE(boxes().calls.empty());
  // Nothing is created while WRITE_ZERO is off.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "settings.txt"));
}

// A settings file far larger than its keys could make (3 GiB, sparse here)
// is named and not read: the defaults hold, as for a missing file, rather
// than the store filling up; the Settings window's save refuses it too.
TEST_F(SettingsTest, AnOvergrownSettingsFileIsNamedAndNotRead) {
  // A valid key line stands at the front, so reading even the start of the file would set found
  // and fail the check below.
  write("settings.txt", {"MAX_WORDS_IN_FILE 2048"});
  // Growing the file after writing keeps that first line. The wide type matters, because 3 << 30
  // is 3,221,225,472, more than a 32-bit int holds.
  std::filesystem::resize_file(dir_.path() / "settings.txt", std::uintmax_t{3} << 30);
  write("settings_common.txt", {"PRINT_TIME 0"});
  init();
  EXPECT_EQ(OP[opt_row::MAX_WORDS_IN_FILE].found, 0);
  EXPECT_EQ(OPCOMMON[opt_common_row::PRINT_TIME].int_value, 0);  // the other file is read
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].text, cp1251::utf8_to_utf16((dir_.path() / "settings.txt").string()) +
                                       u" is larger than 16 MiB: it is not read; its defaults hold.");
  std::string why;
  const SettingValue value{"PRINT_OPTIONS", "1"};
  EXPECT_FALSE(save_settings_values(dir_.path(), std::span<const SettingValue>(&value, 1), &why));
  EXPECT_EQ(why, (dir_.path() / "settings.txt").string() + " is larger than 16 MiB");
  // A refused save leaves the file as it was, neither cut nor rewritten.
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "settings.txt"), std::uintmax_t{3} << 30);
}

TEST_F(SettingsTest, LinesFollowTheListFileRules) {
  write("settings_common.txt", {"/ common", "WRITE_ZERO 0", "writesorted 1"});
  // Key order disregards case and comment lines, so the lower-case key and the "/FONT_SIZE" line
  // do not make this file unsorted.
  write("settings.txt", {
                            "/ comment before the keys",
                            "charset_ascii 39 45",      // lower-case key
                            "CORPUS_RANGE\t150",         // tab separator
                            "/FONT_SIZE 20",            // a comment changes nothing
                            "FONT_NAME   DejaVu Sans Mono  \t ",  // inner blanks kept
                            "LOCALE",                   // key alone: default
                            "MAX_TOKENS_IN_ALL_DICTIONARIES 2000000x",
                            "PRINT_TIME 0",             // not a key of this file's table
                            "RANK_RARE x1",
                            "STRESS_MODE     ",         // blanks only: no value
                            "TEXT_COLORING 0",
                            "UNKNOWN_KEY 5",
                            "ЮЗЪР стойност",            // Cyrillic key, ignored
                        });
  EXPECT_EQ(init(), "");  // sorted: no notice
  EXPECT_TRUE(boxes().calls.empty());

  EXPECT_EQ(OPCOMMON[opt_common_row::WRITESORTED].found, 1);
  EXPECT_EQ(OPCOMMON[opt_common_row::WRITESORTED].int_value, 1);
  EXPECT_EQ(OPCOMMON[opt_common_row::PRINT_TIME].int_value, 1);  // settings.txt has no say

  EXPECT_STREQ(OP[opt_row::CHARSET_ASCII].string_value, "39 45");
  EXPECT_EQ(OP[opt_row::CHARSET_ASCII].found, 1);
  EXPECT_EQ(OP[opt_row::CORPUS_RANGE].int_value, 150);
  EXPECT_EQ(OP[opt_row::FONT_SIZE].found, 0);
  EXPECT_EQ(OP[opt_row::FONT_SIZE].int_value, 8);
  EXPECT_STREQ(OP[opt_row::FONT_NAME].string_value, "DejaVu Sans Mono");
  EXPECT_EQ(OP[opt_row::LOCALE].found, 0);
  EXPECT_STREQ(OP[opt_row::LOCALE].string_value, "");
  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 2000000);
  EXPECT_EQ(OP[opt_row::RANK_RARE].found, 1);
  EXPECT_EQ(OP[opt_row::RANK_RARE].int_value, 0);
  // Trailing blanks are dropped before the value is looked at, so this line equals a key alone.
  EXPECT_EQ(OP[opt_row::STRESS_MODE].found, 0);
  EXPECT_EQ(OP[opt_row::TEXT_COLORING].int_value, 0);

  // Comment lines take no place in the store, while keys alone and unknown keys do: 2 pairs from
  // the first file and 11 from the second. The second file's pairs follow directly, from index 2,
  // and 2 + 11 = 13 are in use.
  EXPECT_EQ(settings_files[0].count, 2);
  EXPECT_EQ(settings_files[1].count, 11);
  EXPECT_EQ(settings_files[1].first, arls.data() + 2);
  EXPECT_EQ(arls_nd, 13);
}

TEST_F(SettingsTest, PrintOptionsInTheFileListsRowsFrom192On) {
  write("settings_common.txt", {"PRINT_TIME 1"});
  write("settings.txt", {"FONT_SIZE 9", "PRINT_OPTIONS 1", "REGKEY 12"});
  std::vector<std::string> lines = lines_of(init());
  ASSERT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines[0], "Option 192: PRINT_OPTIONS 1     (default: 0)");
  EXPECT_EQ(lines[1], "Option 193: REGKEY 12     (default: 0)");
  EXPECT_EQ(lines[2],
            "Option 194: PLAYER_PATH missing in the settings file. Default: PLAYER_PATH = "
            "\\ffplay\\ffplay.exe");
  EXPECT_EQ(lines[61].rfind("Option 253: MAX_INVALID_PRINT missing", 0), 0u);
}

TEST_F(SettingsTest, OfRepeatedKeysTheValueThatSortsFirstWins) {
  // In order: the first line wins. Out of order: the file is re-sorted by
  // value (a box and a notice), and again the smaller value wins.
  write("settings.txt", {"FONT_NAME Arial", "FONT_NAME Courier", "FONT_SIZE 9", "FONT_SIZE 11"});
  std::string err = init();
  // The two FONT_NAME lines are already in order; it is the FONT_SIZE lines that cause the
  // re-sort, since values compare as text and not as numbers.
  EXPECT_STREQ(OP[opt_row::FONT_NAME].string_value, "Arial");
  EXPECT_EQ(OP[opt_row::FONT_SIZE].int_value, 11);  // "11" sorts before "9"
  EXPECT_NE(err.find("settings.txt NOT SORTED"), std::string::npos) << err;
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].caption, u"Oops!");
}

TEST_F(SettingsTest, WriteZeroCreatesAnEmptySettingsFile) {
  // The switch works because settings_common.txt is read before settings.txt is looked for.
  write("settings_common.txt", {"WRITE_ZERO 1"});
  init();
  EXPECT_EQ(OPCOMMON[opt_common_row::WRITE_ZERO].int_value, 1);
  // Asserted, because file_size throws when the file is missing.
  ASSERT_TRUE(std::filesystem::exists(dir_.path() / "settings.txt"));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "settings.txt"), 0u);
  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 1340000);
}

TEST_F(SettingsTest, MoreKeyLinesThanTheStoreHoldsStopAtItsEnd) {
  // These three pairs take the first places in the store and leave room for 9,997 from
  // settings.txt.
  write("settings_common.txt", {"PRINT_TIME 0", "WRITE_ZERO 0", "WRITESORTED 0"});
  // Sorted: CORPUS_RANGE, 10,050 fillers, then MAX_TOKENS_IN_ALL_DICTIONARIES.
  std::string bytes = "CORPUS_RANGE 77\r\n";
  char line[64];
  for (int i = 0; i < 10050; ++i) {
    // Padding to five digits makes text order equal number order. Without it the file would count
    // as unsorted and a second message box would spoil the count below.
    std::snprintf(line, sizeof line, "MAX_FILL_%05d %d\r\n", i, i);
    bytes += line;
  }
  bytes += "MAX_TOKENS_IN_ALL_DICTIONARIES 5\r\n";
  dir_.write("settings.txt", bytes);

  std::string err = init();
  // The store ends full at 10,000 pairs. Of the 10,052 key lines in settings.txt it holds
  // CORPUS_RANGE and 9,996 fillers, up to MAX_FILL_09995; the last key is among those dropped.
  EXPECT_EQ(arls_nd, long(kSettingsPairs));
  EXPECT_EQ(settings_files[1].count, long(kSettingsPairs) - 3);
  // The user is told, once, which file was cut.
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].caption, u"Oops!");
  std::string text = cp1251::utf16_to_utf8(boxes().calls[0].text);
  EXPECT_NE(text.find("settings.txt"), std::string::npos) << text;
  EXPECT_NE(text.find("9997"), std::string::npos) << text;
  // Keys read before the end still count; those past it take defaults.
  EXPECT_EQ(OP[opt_row::CORPUS_RANGE].int_value, 77);
  EXPECT_EQ(OPCOMMON[opt_common_row::PRINT_TIME].int_value, 0);
  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].found, 0);
  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 1340000);
}

TEST_F(SettingsTest, ReadingAgainStartsFromAClearTable) {
  write("settings.txt", {"FONT_SIZE 9", "PRINT_OPTIONS 1"});
  init();
  EXPECT_EQ(OP[opt_row::FONT_SIZE].int_value, 9);
  // With the file gone and no reset in between, any value left over from the first load would show
  // in the checks below.
  std::filesystem::remove(dir_.path() / "settings.txt");
  EXPECT_EQ(init(), "");  // PRINT_OPTIONS of the earlier run prints nothing
  EXPECT_EQ(OP[opt_row::FONT_SIZE].found, 0);
  EXPECT_EQ(OP[opt_row::FONT_SIZE].int_value, 8);
}

TEST_F(SettingsTest, SampleSettingsAreSortedAndValid) {
  const std::filesystem::path sample = WB_SAMPLE_DIR;
  ASSERT_TRUE(std::filesystem::exists(sample / "settings.txt")) << sample;
  // Captured by hand, because init() loads from dir_ and this test reads the sample directory.
  CaptureStderr();
  init_settings(sample);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(boxes().calls.empty());
  EXPECT_GT(settings_files[0].count, 0);
  EXPECT_GT(settings_files[1].count, 5);
  // Every key of the samples is a key of its table.
  for (size_t f = 0; f < 2; ++f) {
    // Looks up each loaded key in the table of its own file. The loader passes over unknown keys
    // without a word, so a misspelt sample key would go unnoticed but for this check.
    std::span<const OptionEntry> table =
        f == 0 ? std::span<const OptionEntry>(opt_common) : std::span<const OptionEntry>(opt);
    for (long i = 0; i < settings_files[f].count; ++i) {
      const char* key = settings_files[f].first[i].key;
      bool known = false;
      for (const OptionEntry& e : table) known = known || cp1251::icmp(e.key, key) == 0;
      EXPECT_TRUE(known) << key;
    }
  }
  EXPECT_EQ(OP[opt_row::SPELL_CHECKER].found, 1);
  EXPECT_EQ(OP[opt_row::LOCALE].found, 0);
  EXPECT_EQ(OP[opt_row::PRINT_OPTIONS].int_value, 0);
  EXPECT_EQ(OP[opt_row::REGKEY].int_value, 0);
}

// Works on plain strings and leaves the global tables alone, so it needs no fixture. A changed
// line is written anew with the key as the caller spells it, which turns rank_filter into
// RANK_FILTER.
TEST(SettingsSave, EditsKeepOtherLinesAndTheSortedOrder) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<SettingValue> values;
    std::string after;
  } cases[] = {
      {"replace keeps the comment and the line end",
       "/ comment RANK_FILTER 9\r\nMAX_DEFINITION_LENGTH 8000\r\nRANK_FILTER 2\r\n",
       {{"RANK_FILTER", "5"}},
       "/ comment RANK_FILTER 9\r\nMAX_DEFINITION_LENGTH 8000\r\nRANK_FILTER 5\r\n"},
      {"a key is found without regard to case", "rank_filter 2\n", {{"RANK_FILTER", "7"}}, "RANK_FILTER 7\n"},
      {"a missing key goes before the first key after it", "A 1\r\nZ 2\r\n", {{"M", "3"}},
       "A 1\r\nM 3\r\nZ 2\r\n"},
      {"after the last key; the file's LF kept", "A 1\nB 2", {{"C", "3"}}, "A 1\nB 2\nC 3\n"},
      {"an empty file takes CR LF", "", {{"K", "1"}}, "K 1\r\n"},
      {"a key alone with an empty value", "LOCALE bg\r\n", {{"LOCALE", ""}}, "LOCALE\r\n"},
      {"a value with blanks and Cyrillic", "X 1\r\n", {{"X", "\xE0 \xE1"}}, "X \xE0 \xE1\r\n"},
      {"a key that is a prefix of another is not mixed up", "RANK 1\r\nRANK_FILTER 2\r\n",
       {{"RANK_FILTER", "4"}}, "RANK 1\r\nRANK_FILTER 4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.before;
    // The text is edited in place. In the "A 1\nB 2" case the unfinished last line must first get
    // its line end, or the new key would run on from "B 2".
    ASSERT_TRUE(edit_settings_text(text, c.values));
    EXPECT_EQ(text, c.after);
  }
  // Keys and values that would break the line format are refused whole.
  for (const SettingValue& bad : std::vector<SettingValue>{{"A B", "1"}, {"", "1"}, {"A", "1\r\nREGKEY 46"}}) {
    std::string text = "A 1\r\n";
    // A blank in the key would move part of it into the value, and a line break in the value would
    // start a second key line. Refusal must leave the text untouched, which the next check proves.
    EXPECT_FALSE(edit_settings_text(text, std::span<const SettingValue>(&bad, 1)));
    EXPECT_EQ(text, "A 1\r\n");
  }
}

TEST(SettingsSave, ValuesSavedAreReadAtTheNextStart) {
  testkit::TempDir dir;
  dir.write("settings.txt", "/ keep me\r\nMAX_DEFINITION_LENGTH 8000\r\nSPELL_CHECKER 1\r\n");
  // Given out of key order on purpose of both paths: RANK_FILTER is missing and goes in before
  // SPELL_CHECKER, while MAX_DEFINITION_LENGTH is replaced where it stands.
  const SettingValue values[] = {{"RANK_FILTER", "12"}, {"MAX_DEFINITION_LENGTH", "300"}};
  std::string why;
  ASSERT_TRUE(save_settings_values(dir.path(), values, &why)) << why;
  init_settings(dir.path());
  EXPECT_EQ(option_int(opt_row::RANK_FILTER), 12);
  EXPECT_EQ(option_int(opt_row::MAX_DEFINITION_LENGTH), 300);
  EXPECT_EQ(option_int(opt_row::SPELL_CHECKER), 1);
  // Outside the fixture nothing else clears the global tables, so the test does it itself.
  reset_settings();
}

// One value read before the settings load (the language of a refusal of
// the command line): a settings file that is no regular file is never
// waited on nor read, and gives nothing.
TEST(SettingsFileValue, ReadsOnlyARegularFile) {
  testkit::TempDir dir;
  dir.write("settings.txt", "/ c\r\nenglish_version   1\r\nREGKEY 7\r\n");
  // The key matches without regard to case, and the whole run of blanks before the value is
  // skipped.
  EXPECT_EQ(settings_file_value(dir.path(), "ENGLISH_VERSION"), "1");
  // An absent key gives nullopt, which a caller can tell from an empty value.
  EXPECT_EQ(settings_file_value(dir.path(), "SPELL_CHECKER"), std::nullopt);

  testkit::TempDir fifo_dir;
  // An ordinary open of a FIFO for reading blocks until a writer appears, and here none comes, so
  // the kind of file must be settled without such an open. Declared after fifo_dir, the FIFO
  // object is destroyed before its directory.
  testkit::FifoWithoutWriter fifo(fifo_dir.path() / "settings.txt", std::chrono::milliseconds(1000));
  EXPECT_EQ(settings_file_value(fifo_dir.path(), "ENGLISH_VERSION"), std::nullopt);
  EXPECT_FALSE(fifo.stuck()) << "waited for a writer";
}

}  // namespace
}  // namespace wb
