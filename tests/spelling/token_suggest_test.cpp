/*
 * Checks the report made for one misspelled or known token, and the definition texts built from a
 * short list of suggestions. Each test fills small word lists, loads them into the store and
 * compares the written text with a fixed line or with what a direct spellcheck leaves. The results
 * live in globals shared by spellcheck, token_suggest and define_all_suggestions, so a test copies
 * the direct results before it asks for a report. A second fixture reuses the same lists but puts
 * the short list into spelling_sh by hand and reads bF and bW.
 */
#include "spelling/token_suggest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dictionary/text/scratch_buffers.h"
#include "foundation/common.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "spelling/english_suggest.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;
using testkit::cp;

// A value of exactly n bytes for the definition cut.
std::string value_of(size_t n) {
  // The ten-letter pattern always starts at its beginning, so value_of(101) begins with
  // value_of(100), and the cut test can use the shorter one as the expected text.
  std::string v;
  while (v.size() < n) v += "abcdefghij";
  v.resize(n);
  return v;
}

class TokenSuggestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    testkit::store_size_settings(d);
    d.list("wl_english", {{"a", "5"},
                          {"cat", "900"},
                          {"going", "300"},
                          {"in", "7"},
                          {"it", "9"},
                          {"known", "500"},
                          {"law", "800"},
                          {"mother", "400"},
                          {"the", "1"},
                          {"well", "60"}});
    // The second list that holds law: its label becomes "Eng, !name", where a word of wl_english
    // alone gets "Eng".
    d.list("wl_surname", {{"law", std::nullopt}});
    // Entries in stored form: 0xBA is the substitute of ae, 0x9F a stressed i.
    d.list("b_en_bg", {{"cat", "[k\xD1\x94t] n # котка # котарак (M)"},  // є = 0xBA
                       {"cut", value_of(100)},
                       {"cutter", value_of(101)},
                       {"happy", "щастлив [BULK]"},
                       {"known", std::nullopt},
                       {"ski", "ск\xD1\x9F"}});  // џ = 0x9F
  }
  void TearDown() override { clean(); }
  // Runs before and after each test, because the store, the results and these settings are globals
  // that outlive the fixture object.
  static void clean() {
    testkit::reset_store();
    clear_suggestion_results();
    gl_ENGLIST_ALLWAYS_SUGGEST = 0;
    gl_ENGLISH_VERSION = 0;
    gl_ALLWAYS_SUGGEST = 0;
  }
  void load() {
    testkit::load_store_from(d);
    // This list is the one check() hands to spellcheck; if it were empty, the direct results would
    // prove nothing.
    ASSERT_GT(m_glob[0].count, 0);
  }
  // Runs token_suggest on a writable copy; checks that the token comes back.
  std::string report(const std::string& token) {
    std::vector<char> word(token.begin(), token.end());
    word.push_back(0);
    token_suggest(word.data(), glMsg);
    EXPECT_STREQ(word.data(), token.c_str());
    // The return makes a copy, so a later report may overwrite glMsg without changing a text
    // already taken.
    return glMsg;
  }
  // What spellcheck leaves for a word against wl_english.
  struct Results {
    std::string sh, lg;
    int ct;
  };
  static Results check(const char* word) {
    // Copied into strings at once, since the next spellcheck or report writes over the globals.
    spellcheck(word, 0, 0, m_glob[0].first, m_glob[0].count);
    return {spelling_sh, spelling_long, gl_suggest_ct};
  }
  static Results results() { return {spelling_sh, spelling_long, gl_suggest_ct}; }

  DataBuilder d;
};

TEST_F(TokenSuggestTest, KnownTokenGetsNothingUnlessAlwaysSuggest) {
  load();
  check("knwn");  // leaves results behind
  ASSERT_GT(gl_suggest_ct, 0);
  // With old text in the buffer, the empty report below shows that the buffer is really emptied
  // and not just left alone.
  std::strcpy(glMsg, "old");
  EXPECT_EQ(report("cat"), "");
  EXPECT_STREQ(spelling_sh, "");
  EXPECT_STREQ(spelling_long, "");
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_EQ(false_positive, 0);

  gl_ENGLIST_ALLWAYS_SUGGEST = 1;
  Results direct = check("cat");
  std::string r = report("cat");
  ASSERT_EQ(r.rfind("cat (CORRECT! similar: ", 0), 0u) << r;
  // The direct check decides which form is expected, so the test holds whatever near words the
  // small list happens to give for cat.
  if (direct.lg.empty())
    EXPECT_EQ(r, "cat (CORRECT! similar: no suggestions)\r\n");
  else
    EXPECT_EQ(r, "cat (CORRECT! similar: " + direct.sh + ") (suggest extra: " + direct.lg + ")\r\n");
}

TEST_F(TokenSuggestTest, SingleWordLines) {
  load();
  struct Case {
    const char* token;
    const char* line;
  };
  // In the first line the o missing from knwn is the third letter of known, hence "add o 3", and
  // 500 is the value of known in wl_english.
  const Case cases[] = {
      // Suggestion path, not the first part: no "sub->".
      {"knwn", "knwn (suggest: known) (suggest extra: 1. known (add o 3) (500))\r\n"},
      {"qqqqq", "qqqqq (suggest: no suggestions)\r\n"},
      // Apostrophe forms: the bare word, its labels and the note.
      {"goin'", "goin' (going is Eng)  in' -> ing\r\n"},
      {"it's", "it's (it is Eng) no sets\r\n"},
      {"law's", "law's (law is Eng, !name) no sets\r\n"},
      {"zork's", "zork's (zork correct, not found in sets) no sets\r\n"},
      // A leading hyphen stays in the first part: one part, no sub.
      {"-knwn", "-knwn (suggest: no suggestions)\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(report(c.token), c.line) << c.token;
  // No hyphen: the results are those of the one part.
  report("knwn");
  // The table ended on another token, so knwn was reported again just before its results are read
  // here.
  EXPECT_STREQ(spelling_sh, "known");
  EXPECT_EQ(gl_suggest_ct, 1);
}

TEST_F(TokenSuggestTest, HyphenatedTokenPartByPartThenWhole) {
  load();
  Results whole = check("well-knwn");
  // The globals still hold the results of the direct check, so without this text an untouched
  // spelling_sh would pass the comparison with whole.sh.
  std::strcpy(spelling_sh, "stale");
  // A known part gets its line even with the always-suggest settings off, unlike cat on its own,
  // which gave an empty report.
  EXPECT_EQ(report("well-knwn"),
            "   sub->well (CORRECT! similar: no suggestions)\r\n"
            "   sub->knwn (suggest: known) (suggest extra: 1. known (add o 3) (500))\r\n");
  // The last check was the whole token.
  EXPECT_EQ(results().sh, whole.sh);
  EXPECT_EQ(results().lg, whole.lg);
  EXPECT_EQ(results().ct, whole.ct);

  // Runs of hyphens are skipped; a trailing hyphen ends the token.
  EXPECT_EQ(report("well--knwn-"),
            "   sub->well (CORRECT! similar: no suggestions)\r\n"
            "   sub->knwn (suggest: known) (suggest extra: 1. known (add o 3) (500))\r\n");
  std::vector<char> w{'w', 'e', 'l', 'l', '-', 'k', 'n', 'w', 'n', 0};
  // The result 2 agrees with the two parts, well and knwn.
  EXPECT_EQ(token_suggest2(w.data(), glMsg, kGlMsgSize, 0), 2);
}

TEST_F(TokenSuggestTest, ApostropheLastPartHasNoSub) {
  load();
  Results mother = check("mother");
  Results in = check("in");
  // Builds the line for a known part from its direct results, in the same two forms as for a
  // single token: with no long text it ends in "no suggestions".
  auto suggest_line = [](const char* part, const Results& r) {
    std::string state = "CORRECT! similar: ";
    if (r.lg.empty()) return "   sub->" + std::string(part) + " (" + state + "no suggestions)\r\n";
    return "   sub->" + std::string(part) + " (" + state + r.sh + ") (suggest extra: " + r.lg +
           ")\r\n";
  };
  Results whole = check("mother-in-law's");
  EXPECT_EQ(report("mother-in-law's"),
            suggest_line("mother", mother) + suggest_line("in", in) +
                "law's (law is Eng, !name) no sets\r\n");
  EXPECT_EQ(results().sh, whole.sh);
  EXPECT_EQ(results().ct, whole.ct);

  // An apostrophe part before a hyphen gets "sub->".
  EXPECT_EQ(report("it's-knwn"),
            "   sub->it's (it is Eng) no sets\r\n"
            "   sub->knwn (suggest: known) (suggest extra: 1. known (add o 3) (500))\r\n");
}

TEST_F(TokenSuggestTest, ReportIsCutToItsBuffer) {
  load();
  const std::string line1 = "   sub->well (CORRECT! similar: no suggestions)\r\n";
  // The filler letter makes a write past the given size visible: the bytes from cap on must still
  // be g.
  std::vector<char> out(80, 'g');
  char word[] = "well-knwn";
  // Room for the first line and the mark only.
  size_t cap = line1.size() + 4;
  token_suggest(word, out.data(), cap);
  EXPECT_EQ(std::string(out.data()), line1 + kReportCutMark);
  for (size_t i = cap; i < out.size(); ++i) EXPECT_EQ(out[i], 'g') << i;
  // The token has to come back whole even when the report stops at its first part.
  EXPECT_STREQ(word, "well-knwn");

  // Too small for the first line: the mark alone.
  token_suggest(word, out.data(), 20);
  // Twenty bytes would hold the start of the first line, but a line goes in whole or not at all.
  EXPECT_EQ(std::string(out.data()), kReportCutMark);
  // Too small for the mark: empty, nothing written past the buffer.
  out.assign(80, 'g');
  token_suggest(word, out.data(), 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 'g');
}

TEST_F(TokenSuggestTest, PartLongerThanTheBareFormBuffer) {
  load();
  // Ten bytes more than bf_deriv has room for. The bare form is cut to kBfDerivSize - 1 bytes and
  // a final zero, while the report still shows the token in full.
  std::string token(kBfDerivSize + 10, 'x');
  token += "'s";
  std::string r = report(token);
  EXPECT_EQ(r, token + " (suggest: no suggestions)\r\n");
  EXPECT_EQ(std::strlen(bf_deriv), kBfDerivSize - 1);
}

// ----------------------------------------------------- define_all_suggestions

class DefineAllTest : public TokenSuggestTest {
 protected:
  // Puts old text into both outputs first, so an empty result must have been written, and checks
  // that reading the items leaves the short list as it was.
  void define(const char* short_list) {
    std::strcpy(spelling_sh, short_list);
    std::strcpy(bF, "stale");
    bW[0] = u'x';
    bW[1] = 0;
    const ListInfo& b = b_glob[2];
    define_all_suggestions(b.first, b.count);
    EXPECT_STREQ(spelling_sh, short_list);
  }
};

TEST_F(DefineAllTest, OneLinePerItem) {
  load();
  define("cat (FALSE POS) | in the | known | happy (FALSE POS, prefix un + happy) | Ski");
  // The brackets after an item, such as "(FALSE POS)", take no part in the lookup or the output.
  // Ski finds the entry ski but keeps its capital in the line.
  EXPECT_EQ(std::string(bF), cp("-> cat [k") + "\xBA" + cp("t] n # котка # котарак (M)\n") +
                                 "-> in the +en2 -bg\n"
                                 "-> known +en2, no definition\n" +
                                 cp("-> happy щастлив [BULK]\n") + cp("-> Ski ск") + "\x9F\n");
  // The wide text is tidied for reading: the parts after # become numbered, (M) and [BULK] go, and
  // the substitute bytes turn into real characters, 0xBA into æ and 0x9F into и with U+0300.
  EXPECT_EQ(std::u16string(bW),
            u"-> cat [kæt] n 1. котка 2. котарак\n"
            u"-> in the +en2 -bg\n"
            u"-> known +en2, no definition\n"
            u"-> happy щастлив\n"
            u"-> Ski ски\u0300\n");

  gl_ENGLISH_VERSION = 1;
  define("in the");
  EXPECT_STREQ(bF, "-> in the +en2\n");
}

TEST_F(DefineAllTest, DefinitionCutAfterHundredBytes) {
  load();
  define("cut | cutter");
  // A value of 100 bytes stays whole. One of 101 loses its last byte and gets 0x85, the cp1251
  // ellipsis, which is U+2026 in the wide text.
  EXPECT_EQ(std::string(bF),
            "-> cut " + value_of(100) + "\n-> cutter " + value_of(100) + "\x85\n");
  EXPECT_EQ(std::u16string(bW), cp1251::to_utf16("-> cut " + value_of(100) + "\n-> cutter " +
                                                  value_of(100)) +
                                    u"\u2026\n");
}

TEST_F(DefineAllTest, EmptyShortListEmptiesBoth) {
  load();
  define("");
  EXPECT_STREQ(bF, "");
  EXPECT_EQ(bW[0], 0);
  // An empty list slice: every item is not found.
  std::strcpy(spelling_sh, "cat");
  // cat has a definition in b_en_bg, but with no entries to search it gets the marks of an item
  // that was not found.
  define_all_suggestions(nullptr, 0);
  EXPECT_STREQ(bF, "-> cat +en2 -bg\n");
}

}  // namespace
}  // namespace wb
