#include "stress/context_stress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "morphology/context_patterns.h"
#include "stress/context_stress_internal.h"
#include "tests/kit/temp_dir.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

using stresstest::a;
using stresstest::TestTokenTable;
using stresstest::u8;

class ContextStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("", {{"b_str_concat",
               {{"2в_ръце", "ръц`е"},
                {"2на_ръка", "р`ъка"},
                {"1ръка_и", "р`ъка"},
                {"1под_моста", "0@п`од"},
                {"1под", "п`от"},
                {"2книга,,ръце", "ръц`е"},
                {"2книга,_ръце", "р`ъце"},
                {"2книга››ръце", "ръц`е"},  // two tabs
                {"2книга¶ръце", "ръц`е"},   // a run of line breaks
                {"2_в_вода", "вод`а"},
                {"1вода", "в`ода"},
                {"2и_да", "да"},
                {"2и_в", "в"},
                {"3ще_дойда_вкъщи", "вк`ъщи"},
                {"2само_дума", ""},
                {"2две_думи", "1д`уми"},
                {"2двете_думи", "4д`уми"}}},
              {"b_str_concat_ERR", {{"2в_ръце", "р`ъце"}, {"2с_ръце", "р`ъце"}}},
              {"b_S_log_conc", {{"2от_ръце", "@ръц`е"}}, true}});
  }
  // The stressed form decided for the n-th token with that word, or "-"
  // when nothing decides (out untouched).
  static std::string decide(const TestTokenTable& t, const char* word, int n = 0,
                            char* risk = nullptr) {
    std::string out = "-";
    get_stress_from_conc(t.find(word, n), out, risk, 0);
    return u8(out);
  }
};

TEST_F(ContextStressTest, NeighboursDecide) {
  struct {
    const char* text;
    const char* word;
    const char* stressed;
  } cases[] = {
      {"Държа в ръце книга", "ръце", "ръц`е"},
      {"книга в ръце", "ръце", "ръц`е"},             // the last token of the table
      {"ръка и крак", "ръка", "р`ъка"},              // the first: its word opens the key
      {"взех го на ръка", "ръка", "р`ъка"},
      {"държа в ръц`е", "ръц`е", "ръц`е"},           // the text's marks are not looked up
      {"държа с ръце", "ръце", "р`ъце"},             // the error list
      {"държа от ръце", "ръце", "ръц`е"},            // the learned list
      {"държа ръце", "ръце", "-"},
      {"книга,,ръце", "ръце", "ръц`е"},              // ",," would become empty: kept
      {"книга, ,,ръце", "ръце", "р`ъце"},            // ",," dropped: ", " is left
      {"книга\t\tръце", "ръце", "ръц`е"},
      {"книга\r\n\r\nръце", "ръце", "ръц`е"},
      {"пак, в вода", "вода", "вод`а"},              // a leading ", " trimmed to the blank
      {"ето: вода.", "вода", "в`ода"},               // a trailing "." trimmed
      {"и да", "да", "д'а"},                         // unmarked да gets a half stress
      {"и в", "в", "в"},                             // в stays as it is
      {"само дума", "дума", "-"},                    // an entry without a value
      {"ще дойда вкъщи", "вкъщи", "вк`ъщи"},
  };
  for (auto c : cases) {
    TestTokenTable t(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decide(t, c.word), c.stressed);
  }
}

TEST_F(ContextStressTest, ClauseDigitsOfValues) {
  char risk = 0;
  {
    TestTokenTable t("мина, под моста");
    EXPECT_EQ(decide(t, "под", 0, &risk), "п`од");
    EXPECT_EQ(risk, '@');
  }
  risk = 0;
  {
    // No boundary before под: the value is passed over, the shorter key decides.
    TestTokenTable t("мина под моста");
    EXPECT_EQ(decide(t, "под", 0, &risk), "п`от");
    EXPECT_EQ(risk, 0);
  }
  {
    // 1: a boundary must follow the span's last word.
    TestTokenTable t("две думи. Край");
    EXPECT_EQ(decide(t, "думи"), "д`уми");
    TestTokenTable u("две думи и още");
    EXPECT_EQ(decide(u, "думи"), "-");
  }
  {
    // 4: a boundary before the first word and within three tokens after.
    TestTokenTable t("Ето. Двете думи са тук, нали");
    EXPECT_EQ(decide(t, "думи"), "д`уми");
    TestTokenTable u("Ето. Двете думи са тук и там");
    EXPECT_EQ(decide(u, "думи"), "-");
  }
  {
    // Clause digits need the main table; elsewhere the value never holds.
    TestTokenTable t("мина, под моста", TokenTableKind::dictionary);
    EXPECT_EQ(decide(t, "под"), "п`от");
  }
}

TEST_F(ContextStressTest, TokensThatCannotBeDecided) {
  std::string out = "keep";
  char risk = 'x';
  EXPECT_EQ(get_stress_from_conc(nullptr, out, &risk, 0), nullptr);
  TextToken loose{a("ръце"), a(" "), 0};
  EXPECT_EQ(get_stress_from_conc(&loose, out, &risk, 0), nullptr);
  TestTokenTable t("в ръце ");
  EXPECT_EQ(get_stress_from_conc(t.at(t.size() - 1), out, &risk, 0), nullptr);  // empty word
  EXPECT_EQ(out, "keep");
  EXPECT_EQ(risk, 'x');
  // The dictionary table decides as well.
  TestTokenTable d("книга в ръце", TokenTableKind::dictionary);
  EXPECT_EQ(decide(d, "ръце"), "ръц`е");
}

TEST_F(ContextStressTest, WindowOfSevenTokensEachSide) {
  // A 600-byte word and long separators are cut, never overrun.
  std::string text = "в ръце " + std::string(600, 'x') + " и още, и още,,,,,,,,,,,,,,,, ръка";
  TestTokenTable t(text);
  EXPECT_EQ(decide(t, "ръце"), "ръц`е");
  EXPECT_EQ(decide(t, "ръка"), "-");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "дума ";
  many += "в ръце";
  for (int i = 0; i < 40; ++i) many += " дума";
  TestTokenTable u(many);
  EXPECT_EQ(decide(u, "ръце"), "ръц`е");
}

// Look-ups token after token reuse the window of the previous one; edits
// between the calls (a word overwritten where it stands, a separator
// replaced, another table in the same memory) must give the decisions of a
// window built afresh for every call.
TEST_F(ContextStressTest, ReusedWindowDecidesAsAFreshOne) {
  std::string text;
  for (int i = 0; i < 25; ++i)
    text += "Държа в ръце книга, взех го на ръка и крак; мина, под моста с ръце. "
            "книга\t\tръце, пак, в вода ето: вода. и да, книга, ,,ръце мина под моста, "
            "мина, под моста. Две думи. Ето. Двете думи са тук, нали ";
  struct Edit {
    size_t step;   // before the look-up of this step
    size_t token;
    const char* word;       // overwritten in place, or
    const char* separator;  // replaced
  };
  std::vector<Edit> edits;
  std::vector<size_t> order;
  size_t edited_v = 0, edited_ruka = 0, edited_sep = 0;
  {
    TestTokenTable probe(text);
    const auto index = [&](const char* w, int n) { return size_t(probe.find(w, n) - probe.at(0)); };
    edited_v = index("в", 4);         // в ръце becomes с ръце: the error list decides
    edited_ruka = index("ръка", 9);   // на ръка becomes на ръце: nothing decides
    edited_sep = index("ръце", 20);   // its blank becomes " - "
    edits = {{edited_v - 3, edited_v, "с", nullptr},
             {edited_ruka - 6, edited_ruka, "ръце", nullptr},
             {edited_sep - 1, edited_sep, nullptr, " - "},
             {edited_sep + 2, edited_sep + 9, nullptr, ",,,, "}};  // the window's closing separator
    for (size_t i = 0; i < probe.size(); ++i) order.push_back(i);
    // Steps back and jumps ahead start the window anew.
    for (size_t i = probe.size(); i-- > probe.size() - 40;) order.push_back(i);
    for (size_t i = 3; i < probe.size(); i += 5) order.push_back(i);
  }
  const auto walk = [&](bool fresh) {
    TestTokenTable t(text);
    std::vector<std::string> decided;
    for (size_t step = 0; step < order.size(); ++step) {
      for (const Edit& e : edits) {
        if (e.step != step) continue;
        if (e.word) t.overwrite_word(e.token, e.word);
        if (e.separator) t.replace_separator(e.token, e.separator);
      }
      if (fresh) reset_context_stress_state();
      std::string out = "-";
      char risk = 0;
      const WordPair* found = get_stress_from_conc(t.at(order[step]), out, &risk, 0);
      decided.push_back(u8(out) + (risk ? " @" : "") + " " + (found ? u8(found->key.get()) : ""));
    }
    return decided;
  };
  const std::vector<std::string> reused = walk(false);
  // A second walk over a new table, likely in the memory of the first.
  EXPECT_EQ(walk(false), reused);
  const std::vector<std::string> fresh = walk(true);
  ASSERT_EQ(reused.size(), fresh.size());
  for (size_t step = 0; step < fresh.size(); ++step)
    EXPECT_EQ(reused[step], fresh[step]) << "step " << step << ", token " << order[step];
  // The edits changed what was decided.
  EXPECT_EQ(fresh[edited_v + 1], "р`ъце 2с_ръце");
  EXPECT_EQ(fresh[edited_ruka], "- ");
  EXPECT_EQ(fresh[edited_sep], "- ");
  EXPECT_EQ(fresh[0], "- ");
  EXPECT_EQ(fresh[2], "ръц`е 2в_ръце");
  // Values that ask for clause boundaries were met, held and passed over.
  for (const char* d : {"п`од @ 1под_моста", "п`от 1под", "д`уми 2двете_думи"})
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), d), fresh.end()) << d;
}

// An entry found once is kept for its key, but not once the list holds
// another key in its place (the list's slots and size unchanged).
TEST_F(ContextStressTest, KeptEntryIsDroppedWhenItsKeyChanges) {
  TestTokenTable t("държа в ръце");
  EXPECT_EQ(decide(t, "ръце"), "ръц`е");
  auto* entry = const_cast<WordPair*>(find_in_b(conc_list::b_str_concat, a("2в_ръце")));
  ASSERT_NE(entry, nullptr);
  const std::string other = a("2в_ръцеи");
  const char* was = entry->key;
  entry->key = other.c_str();
  EXPECT_EQ(decide(t, "ръце"), "р`ъце");  // the error list holds the key now
  entry->key = was;
  EXPECT_EQ(decide(t, "ръце"), "ръц`е");
}

TEST_F(ContextStressTest, ClauseBoundaries) {
  struct {
    const char* text;
    const char* word;
    int previous_class;
    int expected;
  } cases[] = {
      {"едно,, две", "две", 0, 1},       {"едно,-, две", "две", 0, 1},
      {"едно,- две", "две", 0, 2},       {"едно,/две", "две", 0, 2},
      {"едно,. две", "две", 0, 3},       {"едно.- две", "две", 0, 31},
      {"едно.+ две", "две", 0, 0},       {"едно, две", "две", 0, 1},
      {"едно. Две", "Две", 0, 3},        {"едно две", "две", 0, 0},
      {"едно, но две", "но", 0, 3},      {"едно, — две", "две", 0, 3},
      {"едно... Две", "Две", 0, 3},
      {"едно, после две", "после", 0, 31},
      {"дойде и който", "и", 0, 31},     {"дойде и ако", "и", 0, 31},
      {"дойде и след като", "и", 0, 31}, {"дойде и за да", "и", 0, 31},
      {"дойде и това", "и", 0, 0},       {"не и който", "и", 0, 0},
      {"дойде и който", "и", 3, 0},      {"а понякога и който", "и", 0, 0},
      {"а пак и който", "и", 0, 31},
  };
  for (auto c : cases) {
    TestTokenTable t(c.text);
    SCOPED_TRACE(c.text);
    ASSERT_NE(t.find(c.word), nullptr);
    EXPECT_EQ(is_clause_end(t.find(c.word), c.previous_class), c.expected);
  }
  TestTokenTable d("едно, две", TokenTableKind::dictionary);
  EXPECT_EQ(is_clause_end(d.find("две"), 0), -1);
  EXPECT_EQ(is_clause_end(nullptr, 0), -1);
}

TEST_F(ContextStressTest, IndexedWordOfAKey) {
  std::string out;
  EXPECT_EQ(get_indexed_word(a("2в_ръце"), out), 2);
  EXPECT_EQ(u8(out), "ръце");
  EXPECT_EQ(get_indexed_word(a("1под_моста,_нали"), out), 3);
  EXPECT_EQ(u8(out), "под");
  EXPECT_TRUE(stresstest::boxes().empty());
  EXPECT_EQ(get_indexed_word(a("в_ръце"), out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(get_indexed_word(nullptr, out), 0);
  auto shown = stresstest::boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Token not starting with number in stress_concat в_ръце\r\n");
  EXPECT_EQ(shown[1], "get_indexed_word: key is NULL");
}

class ContextListsTest : public stresstest::StressFixture {};

// A run of bytes that start no word may reach from a kept token into the
// next one; when the next one changes, the run is counted again. Here "`"
// leaves the word of и empty, so the run from ", " went on into the ", "
// before в; with that one gone it ends at в, and no span may start inside
// the word (as "3_вода" would).
TEST_F(ContextListsTest, RunsIntoAChangedTokenAreCountedAgain) {
  load("", {{"b_str_concat", {{"3_вода", "в`ода"}, {"2нещо_вода", "вод`а"}}}});
  TestTokenTable t("пак, и, в вода");
  t.overwrite_word(1, "`");
  std::string out = "-";
  EXPECT_EQ(get_stress_from_conc(t.at(3), out, nullptr, 0), nullptr);
  t.replace_separator(2, "");
  EXPECT_EQ(get_stress_from_conc(t.at(3), out, nullptr, 0), nullptr);
  EXPECT_EQ(out, "-");
}

// The window reaches as far as the keys do: a key that decides its first
// word four words before its last, one that decides its fifth, and the
// same words one short of the key or with a long separator at the end.
TEST_F(ContextListsTest, TheWindowReachesTheFarEndsOfTheKeys) {
  load("", {{"b_str_concat", {{"1мама_тате_баба_дядо_леля", "м`ама"}, {"5мама_тате_баба_дядо_леля", "л`еля"},
                              {"2тате_баба", "б`аба"}}}});
  const auto decide = [](const TestTokenTable& t, const char* word) {
    std::string out = "-";
    get_stress_from_conc(t.find(word, 0), out, nullptr, 0);
    return u8(out);
  };
  const struct {
    const char* text;
    const char* word;
    const char* stressed;
  } cases[] = {
      {"и мама тате баба дядо леля и пак", "мама", "м`ама"},
      {"и мама тате баба дядо леля и пак", "леля", "л`еля"},
      {"мама тате баба дядо леля", "мама", "м`ама"},
      {"мама тате баба дядо леля", "леля", "л`еля"},
      {"мама тате баба дядо", "мама", "-"},
      {"тате баба дядо леля", "леля", "-"},
      {"мама тате баба дядо леля,,,,,,,,,,,,,,,,,,,,,,,, и", "мама", "м`ама"},
      {"мама тате баба", "баба", "б`аба"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.word);
    TestTokenTable t(c.text);
    EXPECT_EQ(decide(t, c.word), c.stressed);
  }
}

// A list reloaded with as many pairs at the same place in the store is a
// new list to the look-up: every load stamps its rows anew, and the
// look-up's key index is made again for a new stamp (here the pair is
// rewritten in place, as a reload into the same room does).
TEST_F(ContextListsTest, AListReloadedWithTheSameSizeIsLookedUpAnew) {
  ListInfo& list = b_glob[size_t(list_tables::b_list_row("b_str_concat"))];
  load("", {{"b_str_concat", {{"2в_ръце", "ръц`е"}}}});
  const uint64_t loaded = list.stamp;
  load("", {{"b_str_concat", {{"2в_ръце", "ръц`е"}}}});
  EXPECT_NE(list.stamp, loaded);

  TestTokenTable text("на ръце, в ръце");
  std::string out = "-";
  ASSERT_NE(get_stress_from_conc(text.find("ръце", 1), out, nullptr, 0), nullptr);
  const std::string key = cp1251::from_utf8("2на_ръце"), value = cp1251::from_utf8("р`ъце");
  list.first[0].key = key.c_str();
  list.first[0].value = value.c_str();
  stamp_list(list);
  out = "-";
  EXPECT_NE(get_stress_from_conc(text.find("ръце", 0), out, nullptr, 0), nullptr);
  EXPECT_EQ(u8(out), "р`ъце");
  out = "-";
  EXPECT_EQ(get_stress_from_conc(text.find("ръце", 1), out, nullptr, 0), nullptr);
}

// The window ends where the text no longer begins any key; a look-up that
// reads as far as the longest key reaches decides alike, on keys that
// start or end in separators (with non-word bytes trimmed), keys that are
// the beginnings of longer ones, deep digits, words of non-word bytes,
// empty separators and words cut at the piece limit, in text order and
// scattered.
TEST_F(ContextListsTest, KeyPrefixWalksDecideAsTheWholeWindow) {
  const std::string long_word(30, 'x');
  load("", {{"b_str_concat",
             {{"2в_ръце", "ръц`е"}, {"2в_ръцете", "ръц`ете"}, {"1ръце,_в", "р`ъце"},
              {"2,_в_ръце", "р`ъце"}, {"2_в_ръце", "ръц`е"}, {"1дума.", "д`ума"}, {"1дума._", "дум`а"},
              {"3под_моста,_край", "кр`ай"}, {"1под_моста,_край", "п`од"}, {"5мама_тате_баба_дядо_леля", "л`еля"},
              {"2и_да", "1д`а"}, {"1да", "3д`а"}, {"2«вода»,_вода", "в`ода"}, {"1вода»", "вод`а"},
              {"2в›ръце", "р`ъце"}, {"2в¶ръце", "р`ъце"}, {"2ето" + long_word, "`ето"},
              {"1" + long_word + "_ето", "x`x"}, {"2а_а", "`а"}, {"1а_а_а_а", "а`"}}},
            {"b_str_concat_ERR", {{"2с_ръце", "р`ъце"}, {"1ръцете_в", "р`ъцете"}}}});
  std::string text;
  for (int i = 0; i < 3; ++i)
    text += "в ръце, в ръцете, в ръце; дума. дума.. дума, под моста, край и да, да и мама тате баба дядо "
            "леля «вода», вода» вода в\tръце в\n\nръце ето" + long_word + " " + long_word + " ето а а а а а. ";
  TestTokenTable t(text);
  // A word of non-word bytes and an empty separator.
  t.overwrite_word(t.find("и", 1) - t.at(0), "`");
  t.replace_separator(t.find("ръцете", 1) - t.at(0), "");
  const auto walk = [&](bool prefixes, bool scattered) {
    use_key_prefix_walks(prefixes);
    std::vector<std::string> decided(t.size());
    for (size_t k = 0; k < t.size(); ++k) {
      const size_t i = scattered ? k * 7 % t.size() : k;
      std::string out = "-";
      char risk = 0;
      const WordPair* found = get_stress_from_conc(t.at(i), out, &risk, 0);
      decided[i] = u8(out) + (risk ? " @" : "") + " " + (found ? u8(found->key.get()) : "");
    }
    use_key_prefix_walks(true);
    return decided;
  };
  ASSERT_NE(t.size() % 7, 0u);
  const std::vector<std::string> whole = walk(false, false);
  EXPECT_EQ(walk(true, false), whole);
  EXPECT_EQ(walk(true, true), whole);
  EXPECT_EQ(walk(false, true), whole);
  const long decided = std::count_if(whole.begin(), whole.end(), [](const std::string& d) { return d[0] != '-'; });
  EXPECT_GT(decided, 40);
  const std::vector<std::string> met = {"ръц`ете 2в_ръцете", "р`ъце 2,_в_ръце", "ръц`е 2_в_ръце", "д`ума 1дума.",
                                       "кр`ай 3под_моста,_край", "л`еля 5мама_тате_баба_дядо_леля",
                                       "в`ода 2«вода»,_вода", "р`ъце 2в›ръце", "р`ъце 2в¶ръце", "а` 1а_а_а_а",
                                       "x`x 1" + long_word + "_ето"};
  for (const std::string& d : met)
    EXPECT_NE(std::find(whole.begin(), whole.end(), d), whole.end()) << d;
}

TEST_F(ContextListsTest, NegativeContexts) {
  load("", {{"b_str_concat_NO",
             {{"2в_ръце", "@ръц`е"}, {"3с_голяма_ръка", "#р`ъка"}, {"1ръка_на_рамо", "##"}}},
            {"b_str_concat", {{"2голяма_ръка", "р`ъка"}}}});
  struct {
    int before, after;
    const char *b2, *b1, *target, *a1, *a2;
    const char* key;  // null: none
  } cases[] = {
      {1, 1, nullptr, "в", "ръце", "книга", nullptr, "2в_ръце"},
      {2, 0, "с", "по-голяма", "ръка", nullptr, nullptr, "3с_голяма_ръка"},  // по- dropped
      {1, 0, nullptr, "голяма", "ръка", nullptr, nullptr, "2голяма_ръка"},   // positive list
      {0, 2, nullptr, nullptr, "ръка", "на", "рамо", "1ръка_на_рамо"},
      {0, 1, nullptr, nullptr, "ръка", "на", nullptr, nullptr},
      {0, 0, nullptr, nullptr, "ръце", nullptr, nullptr, nullptr},
  };
  for (auto c : cases) {
    const WordPair* e = is_tsen_in_concat_NO(c.before, c.after, c.b2 ? a(c.b2) : nullptr,
                                             c.b1 ? a(c.b1) : nullptr, a(c.target),
                                             c.a1 ? a(c.a1) : nullptr, c.a2 ? a(c.a2) : nullptr);
    SCOPED_TRACE(c.target);
    if (!c.key) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(u8(e->key.get()), c.key);
    }
  }
}

TEST_F(ContextListsTest, ConflictsWithThePositiveLists) {
  load("", {{"b_str_concat",
             {{"3мина_в_ръце", "ръц`е"}, {"1под_моста", "1п`од"}, {"2в_ръцете", "ръц`ете"}}},
            {"b_S_log_conc", {{"1ръце_горе", "@р`ъце"}}, true}});
  struct {
    const char *key, *value, *conflict;
  } cases[] = {
      {"2в_ръце", "р`ъце", "3мина_в_ръце"},  // the same words one word later
      {"2в_ръце", "@ръц`е", nullptr},         // the same stress
      {"1под_моста", "п`от", nullptr},        // п`од against п`от is no conflict
      {"1под_моста", "п`ад", "1под_моста"},
      {"1в_ръце", "р`ъце", nullptr},          // the positions do not line up
      {"1ръце", "ръц`е", "1ръце_горе"},       // "@" is no part of the stress
      {"в_ръце", "р`ъце", nullptr},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    const char* k = is_NO_in_stress_concat(a(c.key), a(c.value));
    if (!c.conflict)
      EXPECT_EQ(k, nullptr);
    else
      EXPECT_EQ(u8(k ? k : "(none)"), c.conflict);
  }
}

TEST_F(ContextListsTest, SummaryOfAWordsEntries) {
  load("", {{"b_S3_prefer", {{"ръце", "ръц`е"}}},
            {"b_S3_problem", {{"ръце", ""}}},
            {"b_S3_skip", {{"ръце", ""}}},
            {"b_str_concat",
             {{"2в_ръце", "ръц`е"}, {"2на_ръце", "@р`ъце"}, {"1ръце_горе", "0ръц`е"},
              {"2в_ръка", "р`ъка"}}},
            {"b_str_concat_NO", {{"2с_ръце", "@ръц`е"}, {"2за_ръце", "#р`ъце"}, {"2от_ръце", "##"}}}});
  std::string out;
  EXPECT_EQ(print_stress_concat_stat(a("ръце"), 0, &out), 5);
  EXPECT_EQ(u8(out), "ръц`е 3 1/1 @1 #1 ##1 MISSING:1 (conc_NO) - - - 2 1/1 @1 (conc)");
  EXPECT_EQ(print_stress_concat_stat(a("ръка"), 0, &out), 1);
  EXPECT_EQ(u8(out), " 0 0/0 @0 #0 ##0 (conc_NO) - - - 1 1/0 @0 (conc)");

  EXPECT_EQ(print_stress_prefer_problem_skip_manual(a("ръце"), out), 1);
  EXPECT_EQ(u8(out), "prefer: ръц`е (problem), skip | ръц`е 3 1/1 @1 #1 ##1 MISSING:1 (conc_NO)"
                     " - - - 2 1/1 @1 (conc)");
  EXPECT_EQ(print_stress_prefer_problem_skip_manual(a("не"), out), 1);
  EXPECT_EQ(u8(out).rfind("(КЛИТИКА) | ", 0), 0u);
  EXPECT_EQ(print_stress_prefer_problem_skip_manual("", out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(print_stress_concat_stat(nullptr, 0, &out), 0);
  EXPECT_EQ(stresstest::boxes().back(), "print_stress_concat_stat: key is NULL");
}

// The listing in the info window: one "key value" line per entry that
// decides the word, the key coloured by kind and by whether the value is
// the preferred stress; each pane emptied first.
TEST_F(ContextListsTest, ShowListsTheEntriesInTheInfoWindow) {
  load("", {{"b_S3_prefer", {{"ръце", "ръц`е"}}},
            {"b_str_concat",
             {{"2в_ръце", "ръц`е"}, {"2на_ръце", "@р`ъце"}, {"2по_ръце", "@ръц`е"},
              {"1ръце_горе", "0ръц`е"}, {"2от_ръце", "р`ъце"}, {"2в_ръка", "р`ъка"}}},
            {"b_str_concat_NO",
             {{"2с_ръце", "@ръц`е"}, {"2за_ръце", "#р`ъце"}, {"2до_ръце", "р`ъце"},
              {"2през_ръце", "ръц`е"}, {"2под_ръце", "##р`ъце"}}}});
  platform::MemoryRichPane top, bottom;
  top.set_text(u"earlier text");
  bottom.set_text(u"earlier text");
  hInfoReTop = &top;
  hInfoReBot = &bottom;

  // Without the info window, or with show off, nothing is listed.
  std::string out;
  EXPECT_EQ(print_stress_concat_stat(a("ръце"), 1, &out), 9);
  hInfo = 1;
  EXPECT_EQ(print_stress_concat_stat(a("ръце"), 0, &out), 9);
  EXPECT_EQ(top.get_text(), u"earlier text");
  EXPECT_EQ(bottom.get_text(), u"earlier text");

  EXPECT_EQ(print_stress_concat_stat(a("ръце"), 1, &out), 9);
  EXPECT_EQ(u8(out), "ръц`е 5 3/2 @1 #1 ##1 (conc_NO) - - - 4 2/2 @2 (conc)");
  struct Line {
    const char* text;
    platform::COLORREF key_colour;
  };
  auto check = [](const platform::MemoryRichPane& pane, std::initializer_list<Line> lines) {
    std::string expected;
    for (const Line& l : lines) expected += std::string(l.text) + "\r";
    EXPECT_EQ(u8(cp1251::from_utf16(pane.get_text())), expected);
    long at = 0;
    for (const Line& l : lines) {
      SCOPED_TRACE(l.text);
      const std::string text = cp1251::from_utf8(l.text);
      const long key = long(text.find(' '));
      EXPECT_EQ(pane.char_format_at(at).color, l.key_colour);
      EXPECT_EQ(pane.char_format_at(at + key - 1).color, l.key_colour);
      EXPECT_EQ(pane.char_format_at(at).effects & platform::CFE_BOLD, 0u);
      at += long(text.size()) + 1;
    }
  };
  check(top, {{"2в_ръце ръц`е", 0xFF5500},
              {"2на_ръце @р`ъце", 0x0055FF},
              {"2от_ръце р`ъце", 0x000000},
              {"2по_ръце @ръц`е", 0xFFAA00}});
  check(bottom, {{"2до_ръце р`ъце", 0x000000},
                 {"2за_ръце #р`ъце", 0x000000},
                 {"2под_ръце ##р`ъце", 0x5C5C5C},
                 {"2през_ръце ръц`е", 0xFF5500},
                 {"2с_ръце @ръц`е", 0xFFAA00}});

  // A second word replaces the listing; a word no entry decides leaves the panes.
  EXPECT_EQ(print_stress_concat_stat(a("ръка"), 1, &out), 1);
  check(top, {{"2в_ръка р`ъка", 0x000000}});
  EXPECT_EQ(print_stress_concat_stat(a("крак"), 1, &out), 0);
  check(top, {{"2в_ръка р`ъка", 0x000000}});
}

TEST_F(ContextListsTest, EmptyListsGiveNoSummary) {
  load("", {});
  std::string out = "keep";
  EXPECT_EQ(print_stress_concat_stat(a("ръце"), 0, &out), 0);
  EXPECT_EQ(out, "keep");
  EXPECT_EQ(print_stress_prefer_problem_skip_manual(a("ръце"), out), 0);
  EXPECT_EQ(out, "");
}

// ------------------------------------------------ log mode

std::string read_stream(FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

class ContextLogTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("", {{"b_str_concat", {{"2в_ръце", "ръц`е"}, {"2на_ръце", "1@р`ъце"}, {"2зле_ръце", "../`x"}}},
              {"b_S3_prefer", {{"ръце", "ръц`е"}}}});
    gl_conc_logs.folder = dir_.path() / "log";
    gl_conc_logs.context_line = [](const TextToken* t) { return std::string("<") + t->word + ">"; };
  }
  std::filesystem::path p(const char* utf8) const { return gl_conc_logs.folder / utf8; }
  testkit::TempDir dir_;
};

TEST_F(ContextLogTest, DecisionsAreFiledByWordAndStress) {
  TestTokenTable t("държа в ръце, на ръце. ");
  std::string out;
  ASSERT_NE(get_stress_from_conc(t.find("ръце"), out, nullptr, 1), nullptr);
  const std::string line = a("2в_ръце ръц`е <ръце>\r\n");
  EXPECT_EQ(file_bytes(p("s/ръце/ръц`е/2в_ръце ръц`е.txt")), line);
  EXPECT_EQ(file_bytes(p("s2/ръце_ръц`е/2в_ръце ръц`е.txt")), line);
  EXPECT_EQ(file_bytes(p("s3/ръце/ръце_ръц`е.txt")), line);
  EXPECT_EQ(file_bytes(p("s+/ръце/ръце_ръц`е.txt")), line);
  EXPECT_EQ(file_bytes(p("s1/ръце.txt")), line);

  // A stress other than the preferred one is marked "+".
  ASSERT_NE(get_stress_from_conc(t.find("ръце", 1), out, nullptr, 1), nullptr);
  const std::string marked = a("2на_ръце 1@р`ъце <ръце>\r\n");
  EXPECT_EQ(file_bytes(p("s/ръце/р`ъце+/2на_ръце 1@р`ъце.txt")), marked);
  EXPECT_EQ(file_bytes(p("s3/ръце/ръце_1@р`ъце+.txt")), marked);
  EXPECT_EQ(file_bytes(p("s-/ръце/ръце_1@р`ъце.txt")), marked);
  EXPECT_EQ(file_bytes(p("s1/ръце.txt")), line + marked);
}

TEST_F(ContextLogTest, ALineThatCannotBeWrittenIsLeftOutWholeAndSaid) {
  TestTokenTable t("държа в ръце. ");
  std::string out;
  const std::string line = a("2в_ръце ръц`е <ръце>\r\n");
  const std::filesystem::path first = p("s/ръце/ръц`е/2в_ръце ръц`е.txt");
  ASSERT_NE(get_stress_from_conc(t.find("ръце"), out, nullptr, 1), nullptr);

  // A full disk on the first file of the decision: it keeps its line; the
  // others get the new one.
  platform::SaveFault fault;
  fault.after_bytes = 4;
  platform::set_save_fault(fault);
  ASSERT_NE(get_stress_from_conc(t.find("ръце"), out, nullptr, 1), nullptr);
  EXPECT_EQ(file_bytes(first), line);
  EXPECT_EQ(file_bytes(p("s1/ръце.txt")), line + line);
  ASSERT_FALSE(stresstest::boxes().empty());
  EXPECT_EQ(stresstest::boxes().back().rfind("Context stress log: cannot write ", 0), 0u)
      << stresstest::boxes().back();

  // Killed in the middle of a line: the torn tail goes at the next append.
  fault.kill = true;
  platform::set_save_fault(fault);
  get_stress_from_conc(t.find("ръце"), out, nullptr, 1);
  EXPECT_EQ(file_bytes(first), line + line.substr(0, 4));
  get_stress_from_conc(t.find("ръце"), out, nullptr, 1);
  EXPECT_EQ(file_bytes(first), line + line);
  platform::set_save_fault(std::nullopt);
}

TEST_F(ContextLogTest, ConcordanceLogsWhileOpen) {
  FILE* short_log = std::tmpfile();
  FILE* change_log = std::tmpfile();
  gl_conc_logs.short_context = short_log;
  gl_conc_logs.short_change = change_log;
  gl_conc_logs.folder.clear();  // no files
  TestTokenTable t("държа в ръце, на ръце и още");
  std::string out;
  get_stress_from_conc(t.find("ръце"), out, nullptr, 1);
  get_stress_from_conc(t.find("ръце", 1), out, nullptr, 1);  // no boundary after: FAIL9
  get_stress_from_conc(t.find("ръце", 1), out, nullptr, 0);  // not logged
  // The failed value is met once per span that finds it.
  const std::string decided = a("2в_ръце ръц`е 9<ръце>\r\n");
  const std::string failed = a("+ FAIL9 2на_ръце 1@р`ъце 9<ръце>\r\n");
  std::string log = read_stream(short_log);
  ASSERT_EQ(log.rfind(decided + failed, 0), 0u);
  for (log.erase(0, decided.size()); !log.empty(); log.erase(0, failed.size()))
    ASSERT_EQ(log.rfind(failed, 0), 0u);
  EXPECT_EQ(read_stream(change_log), "");
  std::fclose(short_log);
  std::fclose(change_log);
  gl_conc_logs.short_context = gl_conc_logs.short_change = nullptr;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "log"));
}

TEST_F(ContextLogTest, NamesThatWouldLeaveTheFolderAreRefused) {
  TestTokenTable t("държа зле ръце");
  std::string out;
  ASSERT_NE(get_stress_from_conc(t.find("ръце"), out, nullptr, 1), nullptr);
  EXPECT_EQ(out, "../`x");  // the decision itself stands
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "log"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "x"));
  ASSERT_FALSE(stresstest::boxes().empty());
  EXPECT_EQ(stresstest::boxes().back().rfind("Context stress log: refused", 0), 0u);

  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a..b", "a\x01", "\x7f"})
    EXPECT_FALSE(conc_log_name_allowed(bad)) << bad;
  for (const char* good : {"s+", "ръце_ръц`е", "2в_ръце ръц`е.txt", ".a"})
    EXPECT_TRUE(conc_log_name_allowed(a(good))) << good;
}

}  // namespace
}  // namespace wb
