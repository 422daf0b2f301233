/*
 * Compiles small rule texts into a RuleBook and runs their conditions, groups and chains against a
 * ClauseWindow filled by hand over a real token table. What a rule decides is read back from the
 * window: a chosen form, or a form deferred to its phase or speech slot. The fixture needs a call
 * of window() before anything is evaluated, because the rules read both the window's own words and
 * the tokens behind T0. The closing tests turn to the built-in rule book and check that it
 * compiles, that its expected groups exist and that its chain forms keep the spelling of their
 * target words.
 */
#include "pipeline/stress/clause_rules.h"
#include "pipeline/stress/clause_pass.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/char_classes.h"
#include "morphology/context_patterns.h"
#include "pipeline/tokens/separator_tests.h"
#include "pipeline/tokens/token_tables.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Words are compared and measured in cp1251, one byte per letter, so "види" has length 4 here
// although its UTF-8 literal takes 8 bytes.
std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

// A window over a small token table: the words of `text` split at blanks,
// each token's separator the blank before it (the first has none).
class RuleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    init_ascii_LETTERS_arrays();
    smake();
  }
  // The token table is a global and not a member of the fixture, so it has to be reset between
  // tests.
  void TearDown() override { reset_token_tables(); }

  // Treats the whole text as one clause and t0 as the index of the current word. For "да се види
  // вратата на къщата" with t0 = 2, W is "види", before is 2, after is 3, wm[1] is "се" and wp[1]
  // is "вратата". t0 must be a valid index into the split words.
  ClauseWindow& window(std::string_view utf8, int t0, std::vector<std::string> seps = {}) {
    words_.clear();
    std::string text = cp(utf8);
    size_t p = 0;
    // With <= an empty text still gives one empty word, so seps[0] and words_[0] exist below.
    // After the last word q is text.size(), p becomes one more than that, and the loop ends.
    while (p <= text.size()) {
      size_t q = text.find(' ', p);
      if (q == std::string::npos) q = text.size();
      words_.push_back(text.substr(p, q - p));
      p = q + 1;
    }
    // Separators not given become a blank and surplus ones are dropped. The next line empties the
    // first one if it is a blank, even when the caller passed it.
    seps.resize(words_.size(), " ");
    seps[0] = seps[0] == " " ? "" : seps[0];
    std::vector<SeparatorWord> pairs;
    for (size_t i = 0; i < words_.size(); ++i) pairs.push_back({seps_.emplace_back(seps[i]), words_[i]});
    fill_token_table(dictionary_token_table, pairs);
    // Starting from a fresh window drops the chosen form, the deferred slots and the flags of an
    // earlier run. It also leaves sepm unset: the separators go only into the token table, so a
    // test whose rules read sep0 fills sepm[0] itself after this call.
    w_ = ClauseWindow{};
    w_.first = dictionary_token_table.first();
    w_.end = dictionary_token_table.end();
    w_.t0 = w_.first + t0;
    w_.cstart = w_.first;
    w_.cend = w_.end;
    w_.before = t0;
    w_.after = int(words_.size()) - t0 - 1;
    w_.W = words_[size_t(t0)];
    // Four words ahead and twelve behind are copied; positions outside the text keep the empty
    // string of the fresh window, which is why w-3 and w+4 can be tested there without a bounds
    // check.
    for (int k = 1; k <= 4 && t0 + k < int(words_.size()); ++k) w_.wp[size_t(k)] = words_[size_t(t0 + k)];
    for (int k = 1; k <= t0 && k <= 12; ++k) w_.wm[size_t(k)] = words_[size_t(t0 - k)];
    return w_;
  }

  // Expecting an empty error keeps a mistyped condition from passing as one that is merely false.
  bool holds(std::string_view condition_utf8) {
    std::string error;
    const bool r = book_.evaluate(cp(condition_utf8), hooks_, w_, &error);
    EXPECT_EQ(error, "") << condition_utf8;
    return r;
  }
  std::string add_error(std::string_view utf8) {
    std::string error;
    EXPECT_FALSE(book_.add(cp(utf8), hooks_, &error));
    return error;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so later checks in the
  // test still run and may fail as a consequence.
  void add(std::string_view utf8) {
    std::string error;
    ASSERT_TRUE(book_.add(cp(utf8), hooks_, &error)) << error;
  }
  std::string chosen() const { return cp1251::to_utf8(w_.chosen); }

  std::vector<std::string> words_;
  // A deque does not move its elements when it grows at the end, so the strings handed to the
  // pairs stay in place while more are added. The words need no such care, as words_ is complete
  // before the pairs are built.
  std::deque<std::string> seps_;
  ClauseWindow w_;
  RuleBook book_;
  RuleHooks hooks_;
};

// The flags are set by hand because window() fills in only words and counts; adj[1] is what a
// condition reads as adj-1.
TEST_F(RuleWindow, ConditionsOverTheWindow) {
  window("да се види вратата на къщата", 2);
  w_.after_dash = true;
  w_.adj[1].pl = true;
  struct Case {
    const char* cond;
    bool holds;
  };
  // In a pattern a blank separates positions, | separates alternatives and XXX stands for a word
  // of no fixed value. The same span "да се види" matches with iz2 but not with iz1, which wants a
  // separator before the first position; iz3 wants white space after the last.
  const Case cases[] = {
      {"W is \"види|вижда\"", true},
      {"W is \"ВИДИ\"", true},
      {"W is exactly \"ВИДИ\"", false},
      {"W is exactly \"види\"", true},
      {"w-1 is \"се\" and w-2 is \"да\"", true},
      {"w+1 is \"вратата\"", true},
      {"w-3 is \"да\"", false},  // before the clause: empty
      {"w+4 is \"\"", true},     // past the text: empty
      {"iz2(T-2, \"да се види\")", true},
      {"iz1(T-2, \"да се види\")", false},  // the first token has no separator
      {"iz3(T-1, \"се види вратата\")", true},
      {"iz3(T-1, \"се види вратата на|от къщата\")", false},  // nothing white after the text
      {"iz3(T-1, \"се XXX вратата\")", true},
      {"iz2(T-15, \"да\")", false},  // before the table: no token
      {"iz2(T+4, \"XXX\")", false},  // the empty token after the text
      {"iz2(T-2, \"ДА|ще СЕ\")", true},  // the first position in any case
      {"iz2(T-2, \"те|ще се\")", false},
      {"iz2(T-2, \"XXX|те се види\")", true},
      {"iz2(T-2, \"те|XXX се види\")", true},
      {"before >= 2 and after == 3 and not (before > 2)", true},
      {"len(W) == 4 and len(w+1) == 7", true},
      {"after_dash and adj-1.pl and not adj-1.f", true},
      {"midsentence or def_trigger", false},
      {"has(w+1, \"рат\") and not has(W, \"рат\")", true},
      {"w-2 upper or W upper", false},
      {"in(w+2, gl_fixed_quest) or in(w-2, gl_fixed_without_stress_ne)", false},
      {"in(w-1, gl_fixed_without_stress_ne)", true},
      {"(w-1 is \"не\" or w-1 is \"се\") and (W is \"види\")", true},
      {"count(\"Аги\") >= 2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.cond), c.holds) << c.cond;
}

// A text of one word: whatever a rule reads before or after it is empty,
// and no pattern reads past the table's guards.
TEST_F(RuleWindow, NothingIsReadBeyondTheText) {
  window("пот", 0);
  struct Case {
    const char* cond;
    bool holds;
  };
  const Case cases[] = {
      {"iz2(T0, \"пот\")", true},
      {"iz3(T0, \"пот\")", false},  // the guard after it has no separator
      {"iz2(T0, \"пот XXX\")", false},
      {"iz1(T+1, \"XXX XXX XXX XXX XXX XXX\")", false},
      {"iz3(T-5, \"XXX XXX XXX XXX XXX XXX\")", false},
      {"iz2(T-1, \"XXX пот\")", false},
      {"w-12 is \"\" and w+4 is \"\" and bare+2 is \"\" and lem-2 is \"\"", true},
      {"before == 0 and after == 0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.cond), c.holds) << c.cond;
}

// A plain group stops at its first rule that holds, while one marked "all" goes on, so a later
// form replaces an earlier one.
TEST_F(RuleWindow, GroupsTakeTheFirstRuleThatHoldsOrEveryOne) {
  add(R"(
let DA = "да|д'а"
group first
  iz2(T-2, DA) -> "първо"
  W is "види" -> "второ"
  otherwise -> "трето"
group every all
  iz2(T-2, DA) -> "първо"
  W is "види" -> "второ"
  W is "друго" -> "трето"
group nothing
  W is "друго" -> "x"
  otherwise -> none
)");
  // Both the pattern at T-2 and the test of W hold for this text. "first" therefore ends with
  // "първо", and "every" writes "първо" and then "второ"; its third rule does not hold and leaves
  // that form alone.
  window("да се види", 2);
  EXPECT_TRUE(book_.run_group("first", w_));
  EXPECT_EQ(chosen(), "първо");
  w_.chosen.clear();
  EXPECT_TRUE(book_.run_group("every", w_));
  EXPECT_EQ(chosen(), "второ");
  w_.chosen.clear();
  // "none" counts as a rule that acted: the group answers true with no form chosen, unlike a group
  // in which nothing held or a name that does not exist.
  EXPECT_TRUE(book_.run_group("nothing", w_));
  EXPECT_EQ(chosen(), "");
  EXPECT_FALSE(book_.run_group("absent", w_));
}

// The first target that fits the word settles the chain, whether or not one of its rules holds.
// The second "вратата" target is there to show this: its form "never" must not appear.
TEST_F(RuleWindow, ChainStopsAtTheFirstMatchingTarget) {
  add(R"(
chain homographs
target exact "Аби"
  otherwise -> "`Аби"
target "аби|абе"
  w+1 is "каза" -> "аб`и"
target "вратата"
target "вратата"
  otherwise -> "never"
target "врат"
  iz2(T0, "врат на") -> defer phase 1 "вр`ат" "врат`ът"
  otherwise -> defer speech 3 "вр`ат"
)");
  struct Case {
    const char* text;
    int t0;
    bool matched;
    const char* form;
  };
  const Case cases[] = {
      {"Аби каза", 0, true, "`Аби"},
      {"АБИ каза", 0, true, "аб`и"},  // exact target skipped, the next one matches
      {"аби рече", 0, true, ""},      // matched, no condition held
      {"вратата е", 0, true, ""},     // a target without rules ends the chain
      {"стол е", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    window(c.text, c.t0);
    // The result tells that a target fitted, not that a form was chosen, so the two are checked
    // separately; "аби рече" gives true with an empty form.
    EXPECT_EQ(book_.run_chain("homographs", w_), c.matched);
    EXPECT_EQ(chosen(), c.form);
  }
  // The pattern "врат на" holds, so both forms go to the phase slot. The later text "врат е" falls
  // through to the otherwise rule and fills the speech slot instead.
  window("врат на", 0);
  EXPECT_TRUE(book_.run_chain("homographs", w_));
  EXPECT_EQ(w_.phase.kind, 1);
  EXPECT_EQ(cp1251::to_utf8(w_.phase.a), "вр`ат");
  EXPECT_EQ(cp1251::to_utf8(w_.phase.b), "врат`ът");
  window("врат е", 0);
  EXPECT_TRUE(book_.run_chain("homographs", w_));
  EXPECT_EQ(w_.speech.kind, 3);
  EXPECT_EQ(cp1251::to_utf8(w_.speech.c), "вр`ат");
}

TEST_F(RuleWindow, HooksAndEscapes) {
  int calls = 0;
  // Hooks have to be registered before add(), which already rejects names it does not know. The
  // predicate receives its arguments parsed, the number 2 and the text "x", together with the
  // window.
  hooks_.predicates["second_word"] = [&](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    ++calls;
    return a.size() == 2 && a[0].number == 2 && a[1].kind == RuleArg::Kind::text && w.before == 1;
  };
  hooks_.actions["upper"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { w.chosen = "UP"; };
  // The doubled backslashes leave \r and \t as escapes in the rule text, to be resolved by the
  // rule compiler and not by C++. The dash there becomes the cp1251 byte 0x97, the one used in the
  // separator below.
  add("group g\n  second_word(2, \"x\") and has(sep0, \"\\r\\t—\") -> call upper\n");
  window("а б", 1, {"", "\r\t\x97 "});
  w_.sepm[0] = "\r\t\x97 ";
  EXPECT_TRUE(book_.run_group("g", w_));
  EXPECT_EQ(w_.chosen, "UP");
  EXPECT_EQ(calls, 1);
}

TEST_F(RuleWindow, TextsSideBySideJoinAsPositions) {
  // ABLE DA acts as one pattern of two positions, "мога|успях да|д'а", starting at T-2.
  add(R"(
let ABLE = "мога|успях"
let DA = "да|д'а"
group g
  iz3(T-2, ABLE DA) -> "joined"
group p
  otherwise -> defer phase 3 "A"
rewrite "под" "п`от"
)");
  ASSERT_EQ(book_.letter_rewrites().size(), 1u);
  EXPECT_EQ(cp1251::to_utf8(book_.letter_rewrites()[0].second), "п`от");
  window("успях да видя всичко", 2);
  EXPECT_TRUE(book_.run_group("g", w_));
  EXPECT_EQ(chosen(), "joined");
  // Here T-2 is "ли", so the joined pattern fails although "успях" stands one word further back.
  window("успях ли да видя", 3);
  w_.chosen.clear();
  EXPECT_FALSE(book_.run_group("g", w_));
  // A phase deferral may name a single form; the second then stays empty.
  book_.run_group("p", w_);
  EXPECT_EQ(w_.phase.kind, 3);
  EXPECT_EQ(w_.phase.a, "A");
  EXPECT_EQ(w_.phase.b, "");
}

TEST_F(RuleWindow, NamedConditionsPassAndEnds) {
  // "ends" makes the group set verbs_ended when one of its rules acts. "phase a" and "speech"
  // choose forms that were deferred earlier, so the test puts "A" and "C" in those slots first.
  // With "се" before "види" the first rule does not hold, and the separator then decides: a blank
  // gives "A", a comma gives "C".
  add(R"(
cond AFTER_SE = w-1 is "се" and starts(W, "ви")
group g ends
  not AFTER_SE -> pass
  white(sep0) -> phase a
  otherwise -> speech
)");
  window("да се види", 2);
  w_.sepm[0] = " ";
  w_.phase.a = "A";
  w_.speech.c = "C";
  EXPECT_TRUE(book_.run_group("g", w_));
  EXPECT_EQ(w_.chosen, "A");
  EXPECT_TRUE(w_.verbs_ended);
  w_.chosen.clear();
  w_.sepm[0] = ",";
  EXPECT_TRUE(book_.run_group("g", w_));
  EXPECT_EQ(w_.chosen, "C");
  // pass leaves the group as if nothing held: the verb groups go on.
  window("да не види", 2);
  EXPECT_FALSE(book_.run_group("g", w_));
  EXPECT_FALSE(w_.verbs_ended);
  EXPECT_EQ(w_.chosen, "");
}

// A pattern longer than the pattern tests take is tried in pieces: every
// alternative still counts, and the other positions still have to match.
TEST_F(RuleWindow, LongPatternsKeepEveryAlternative) {
  // The alternatives alone take 1,090 bytes in cp1251: 10 of 6 bytes, 90 of 7 and 50 of 8, each
  // with its bar.
  std::string many;
  for (int i = 0; i < 150; ++i) many += "дума" + std::to_string(i) + "|";
  // Without this check the test could pass on a pattern short enough to be tried whole. If
  // kPatternMax grows past this size, the list has to grow too.
  ASSERT_GT(cp(many).size(), size_t(kPatternMax));
  // The long text is tried alone, before a second position and after one, since splitting must
  // keep the neighbouring position in each piece.
  add("let MANY = \"" + many + "пот\"\n"
      "group one\n  iz3(T-1, MANY) -> \"one\"\n"
      "group two\n  iz3(T-2, MANY \"в\") -> \"two\"\n"
      "group before\n  iz2(T-2, \"в\" MANY) -> \"before\"\n");
  struct Case {
    const char* text;
    int t0;
    const char* group;
    const char* form;
  };
  const Case cases[] = {
      {"пот обля", 1, "one", "one"},            // the last alternative
      {"дума0 обля", 1, "one", "one"},          // the first
      {"дума149 обля", 1, "one", "one"},
      {"дума150 обля", 1, "one", ""},           // none of them
      {"пот в обля", 2, "two", "two"},
      {"пот на обля", 2, "two", ""},            // the other position fails
      {"в дума77 обля", 2, "before", "before"},
      {"на дума77 обля", 2, "before", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    window(c.text, c.t0);
    book_.run_group(c.group, w_);
    EXPECT_EQ(chosen(), c.form);
  }
}

// A form that is too long is accepted by add() and shortened, not reported. The chosen form and
// the deferred slot have separate limits, and the test needs both to be no more than 300.
TEST_F(RuleWindow, FormsAreCutToTheirBuffers) {
  const std::string longform(300, 'a');
  add("group g\n  otherwise -> \"" + longform + "\"\ngroup s\n  otherwise -> defer speech 4 \"" +
      longform + "\"\n");
  window("а", 0);
  book_.run_group("g", w_);
  EXPECT_EQ(w_.chosen.size(), kFormMax);
  book_.run_group("s", w_);
  EXPECT_EQ(w_.speech.c.size(), kSlotFormMax);
}

TEST_F(RuleWindow, MistakesAreReportedWithTheirLineAndNothingIsKept) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"group g\n  W is \"а\" б", "line 2: unexpected character '\xe1'"},
      {"group g\n  W is \"а\" W", "line 2: expected '->'"},
      {"group g\n  W is \"а -> none", "line 2: text without its closing quote"},
      {"group g\n\n  W was \"а\" -> none", "line 3: expected 'is' or 'upper' after a word"},
      {"group g\n  w-13 is \"а\" -> none", "line 2: unknown condition: w-13"},
      {"group g\n  iz2(T-16, \"а\") -> none", "line 2: expected a token (T0, T-1, T+2)"},
      {"group g\n  in(W, b_nothing) -> none", "line 2: unknown list: b_nothing"},
      {"group g\n  some(W, thing) -> none", "line 2: unknown class: thing"},
      {"group g\n  adj-1.plural -> none", "line 2: unknown flag: adj-1.plural"},
      {"group g\n  mystery(W) -> none", "line 2: unknown predicate: mystery"},
      {"group g\n  otherwise -> call mystery", "line 2: unknown action: mystery"},
      {"group g\n  otherwise -> maybe", "line 2: unknown action: maybe"},
      {"target \"а\"\n  otherwise -> none", "line 1: target outside a chain"},
      {"group g\ngroup g", "line 2: group given twice: g"},
      {"group g\n  W is X -> none", "line 2: expected a text in double quotes or a let name"},
      {"group g\n  before >= -> none", "line 2: expected a number"},
      {"group g\n  W is \"а\" ; -> none", "line 2: unexpected character ';'"},
  };
  for (const Case& c : cases) EXPECT_EQ(add_error(c.text), c.error) << c.text;
  // Most rows start with a valid "group g" line, so its absence shows that a text with a mistake
  // adds nothing. A leftover group would also make later rows fail as given twice.
  EXPECT_FALSE(book_.has_group("g"));
  EXPECT_FALSE(book_.has_chain("homographs"));
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// A chain form is its target word with stress marks and spoken-spelling
// capitals, unless it is declared as a rewrite.
std::string written_spelling(std::string form) {
  std::string out;
  for (char c : form)
    if (c != '`' && c != '\'') out.push_back(c);
  // The pair ЙЪ must come first. "стоЙ`Ъ" without its mark is "стоЙЪ" and becomes "стоя";
  // replacing Ъ first would leave "стоЙа".
  for (auto [spoken, written] : {std::pair{"ЙЪ", "я"}, std::pair{"Ъ", "а"}, std::pair{"Я", "я"}}) {
    const std::string from = cp1251::from_utf8(spoken), to = cp1251::from_utf8(written);
    // The search restarts from the beginning after each replacement and ends because no
    // replacement contains the capitals it looks for.
    for (size_t p; (p = out.find(from)) != std::string::npos;) out.replace(p, from.size(), to);
  }
  return out;
}

TEST(ClauseRuleTables, ChainFormsKeepTheirLettersOrAreDeclared) {
  const RuleBook& book = clause_rule_book();
  const auto forms = book.chain_forms("homographs");
  // A lower bound on the count keeps the loop below from passing on an empty or mostly missing
  // chain.
  ASSERT_GT(forms.size(), 150u);
  for (const auto& f : forms) {
    bool same = false;
    // A target can list several words, and the form needs to agree with only one of them. Case is
    // ignored, because a form may be a capitalised name.
    for (const std::string& w : f.words) same = same || cp1251::icmp(written_spelling(f.form), w) == 0;
    bool declared = false;
    for (const auto& [w, form] : book.letter_rewrites()) declared = declared || (form == f.form);
    EXPECT_TRUE(same || declared) << cp1251::to_utf8(f.words[0]) << " -> " << cp1251::to_utf8(f.form);
  }
}

// The rules' words that are never taken as verbs are the pipeline's.
TEST_F(RuleWindow, NeverVerbsAreThePipelinesFakeVerbs) {
  // The samples include different capitalisations. Either answer is accepted for a word as long as
  // the rules' list and is_fake_verb agree, so a change to one has to be carried over to the
  // other.
  for (const char* word : {"преди", "Преди", "ми", "МИ", "мия", "да"}) {
    window(word, 0);
    std::string error;
    // The condition is evaluated in the built-in book and not in book_, because the name
    // NEVER_VERBS is defined there.
    EXPECT_EQ(clause_rule_book().evaluate(cp("W is NEVER_VERBS"), clause_rule_hooks(), w_, &error),
              is_fake_verb(cp(word).c_str()) == 1)
        << word;
    EXPECT_EQ(error, "");
  }
}

TEST(ClauseRuleTables, TheBuiltInRulesCompile) {
  EXPECT_EQ(clause_rule_errors(), "");
  // run_group answers false for an unknown name just as it does when no rule holds, so a renamed
  // group could go unnoticed by its caller. Checking the names here makes that visible.
  for (std::string_view g : {"comparative", "agree_clitic", "agree_direct", "dialogue", "dash_speech",
                             "prosti", "speech_slot_34", "speech_slot_5", "verb_unique", "after_da",
                             "after_neka", "bih_mogal", "nonimperative", "imperative_before",
                             "imperative_after"})
    EXPECT_TRUE(clause_rule_book().has_group(g)) << g;
  EXPECT_TRUE(clause_rule_book().has_chain("homographs"));
}

}  // namespace
}  // namespace wb
