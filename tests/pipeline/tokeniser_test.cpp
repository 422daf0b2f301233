#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/char_classes.h"
#include "pipeline/tokens/tokeniser.h"
#include "stress/stress_sets.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::cp;
using testkit::u8;
using Tokens = std::vector<std::pair<std::string, std::string>>;  // separator, word (UTF-8)

class TokeniserTest : public testkit::RunWorld {
 protected:
  // Tokenises 1251 text into the dictionary table; the steps as UTF-8.
  Tokens cut_1251(std::string& text, bool stress_context = false, bool profile = true) {
    smake();
    TokeniserOptions opt;
    opt.table = &dictionary_token_table;
    opt.stress_context = stress_context;
    opt.profile = profile;
    Tokeniser tok(text, opt, states_);
    Tokens out;
    TokenStep step;
    while (tok.next(step) == TokenResult::token) {
      out.emplace_back(u8(step.separator), u8(step.word));
      steps_.push_back(step);
    }
    return out;
  }
  Tokens cut(std::string_view utf8, bool stress_context = false, bool profile = true) {
    text_ = cp(utf8);
    return cut_1251(text_, stress_context, profile);
  }
  std::string text_;
  std::vector<TokenStep> steps_;
  TokeniserStates states_;
};

// The cases that decide what a word is, each with the words the counter finds.
TEST_F(TokeniserTest, WordBoundaries) {
  english_keys({"e.g.", "'tis"});
  bulgarian_keys({"ул."});
  const std::string long_word(600, 'a');
  struct Case {
    std::string text;
    Tokens tokens;
    uint64_t counted;
  };
  const std::vector<Case> cases = {
      {"don't", {{"", "don't"}}, 1},
      {"the boys' toys", {{"", "the"}, {" ", "boys'"}, {" ", "toys"}}, 3},
      {"goin' home", {{"", "goin'"}, {" ", "home"}}, 2},
      {"word- x", {{"", "word"}, {"- ", "x"}}, 2},
      {"cats- x", {{"", "cats-"}, {" ", "x"}}, 2},
      {"12,5 and 3.14", {{"", "12,5"}, {" ", "and"}, {" ", "3.14"}}, 3},
      {"12, x", {{"", "12"}, {", ", "x"}}, 2},
      {"e.g. x", {{"", "e.g."}, {" ", "x"}}, 3},
      {"i.e. x", {{"", "i.e"}, {". ", "x"}}, 3},
      {"1999г. x", {{"", "1999г."}, {" ", "x"}}, 2},
      {"град. x", {{"", "град"}, {". ", "x"}}, 2},
      {"ул. x", {{"", "ул."}, {" ", "x"}}, 2},
      {"a:b a,b", {{"", "a:b"}, {" ", "a,b"}}, 4},
      {"a: b", {{"", "a"}, {": ", "b"}}, 2},
      {"<i>дума</i> x", {{"<i>", "дума"}, {"</i> ", "x"}}, 4},  // the counter knows no tags
      {"'tis x", {{"", "'tis"}, {" ", "x"}}, 2},
      {"'twas x", {{"'", "twas"}, {" ", "x"}}, 2},
      {"-дума", {{"-", "дума"}}, 1},
      {"x--y", {{"", "x"}, {"--", "y"}}, 2},
      {"U.S.A. x", {{"", "U.S.A"}, {". ", "x"}}, 2},
      {"!?", {{"!?", ""}}, 0},
      {"дума!", {{"", "дума"}, {"!", ""}}, 1},
      {long_word + " x", {{"", long_word}, {" ", "x"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cut(c.text), c.tokens);
    EXPECT_EQ(cut(c.text, false, false), c.tokens);  // without the profile
    EXPECT_EQ(get_token_count_in_string(cp(c.text).c_str()), c.counted);
  }
}

// Without the profile the tokens are the same, offsets included, at every
// edge of the bytes passed over in one loop.
TEST_F(TokeniserTest, TokensWithoutProfileMatchTheFullScan) {
  english_keys({"e.g.", "'tis"});
  bulgarian_keys({"ул."});
  const std::vector<std::string> texts = {
      "Ёжът яде ябълка, а Щъркелът — жаби.\r\nКрай",  // high-bit letters, CR LF, no final line end
      "Сърцето\r\n",
      "rock-'n'-roll don't cats' goin' -дума- ''x'' --",
      "1999г. 12,5% 3.14 №7 1,000,000 2-ри x1.y2",
      "«Да», каза той; „не“? „Не!“ ‘x’ “y”",
      "<i>дума</i><b>x</b> <ab> a<b",
      "ул. e.g. i.e. U.S.A. 'tis 'twas град.",
      "a\x7F\x7F" "b \x7F x\u00A0y\tz",
      "Ана-`Мария дума` `ами",
      "a:b a,b a: b ?!; x?y x!",
      "x",
      "",
      "...",
      "дума.",
  };
  for (bool stress : {false, true})
    for (const std::string& utf8 : texts) {
      SCOPED_TRACE(utf8);
      std::string full_text = cp(utf8), fast_text = full_text;
      const Tokens full = cut_1251(full_text, stress, true);
      const std::vector<TokenStep> full_steps = std::exchange(steps_, {});
      EXPECT_EQ(cut_1251(fast_text, stress, false), full);
      ASSERT_EQ(steps_.size(), full_steps.size());
      for (size_t i = 0; i < steps_.size(); ++i) EXPECT_EQ(steps_[i].offset, full_steps[i].offset) << i;
      EXPECT_EQ(fast_text, full_text);
      steps_.clear();
    }
}

TEST_F(TokeniserTest, TypographicApostropheComesBackPlainWhenTheKeyIsKnown) {
  english_keys({"'tis"});
  text_ = "\x92tis x";
  EXPECT_EQ(cut_1251(text_), (Tokens{{"", "'tis"}, {" ", "x"}}));
  EXPECT_EQ(text_[0], '\'');  // made plain in the run's copy
  // The counter looks the key up as written: the typographic one is unknown.
  EXPECT_EQ(get_token_count_in_string("\x92tis x"), 2u);
}

TEST_F(TokeniserTest, StressContextKeepsLeadingGraveAndHalfStressSpellings) {
  EXPECT_EQ(cut("`ами x", true), (Tokens{{"", "`ами"}, {" ", "x"}}));
  EXPECT_EQ(cut("`ами x", false), (Tokens{{"`", "ами"}, {" ", "x"}}));
  // A half-stress spelling of the fixed table keeps its plain apostrophe.
  ASSERT_FALSE(gl_fixed_drop_stress.empty() && (init_fixed_stress_tables(), gl_fixed_drop_stress.empty()));
  std::string half;
  for (const char* w : gl_fixed_drop_stress)
    if (w[0] == '\'' && w[1] != 0) {
      half = w;
      break;
    }
  ASSERT_FALSE(half.empty());
  std::string text = half + " x";
  Tokens kept = cut_1251(text, true);
  EXPECT_EQ(kept.front(), (std::pair<std::string, std::string>{"", u8(half)}));
  // A grave at the end of a Bulgarian word stays; the stressed hyphen pair is inside a word.
  EXPECT_EQ(cut("дума` x"), (Tokens{{"", "дума`"}, {" ", "x"}}));
  EXPECT_EQ(cut("Ана-`Мария"), (Tokens{{"", "Ана-`Мария"}}));
}

TEST_F(TokeniserTest, StoresOffsetsCutTextsAndGuards) {
  const std::string long_word(600, 'b');
  cut("  ab, " + long_word + " cd.");
  ASSERT_EQ(dictionary_token_table.count(), 4);
  const TextToken* t = sen_floor;
  EXPECT_STREQ(t[0].separator, "  ");
  EXPECT_STREQ(t[0].word, "ab");
  EXPECT_EQ(t[0].offset, 2);
  EXPECT_EQ(std::string(t[1].word), std::string(511, 'b'));
  EXPECT_EQ(t[1].offset, 6);
  EXPECT_STREQ(t[2].word, "cd");
  EXPECT_EQ(t[2].offset, 607);  // after the whole long word
  EXPECT_STREQ(t[3].separator, ".");
  EXPECT_STREQ(t[3].word, "");
  EXPECT_EQ(t[3].offset, 610);
  for (int i = 0; i < kDictionaryTrailGuards; ++i) {
    EXPECT_EQ(sen_nd[i].word[0], 0);
    EXPECT_EQ(sen_nd[i].separator[0], 0);
    EXPECT_EQ(sen_nd[i].offset, 610) << i;
  }
  // The step gives the word whole; the table keeps 511 bytes.
  EXPECT_EQ(steps_[1].word.size(), 600u);
}

TEST_F(TokeniserTest, WordProfileCountsTheKindsOfBytes) {
  cut("Дума-Word12,5 ёЫ:a x");
  ASSERT_GE(steps_.size(), 1u);
  WordProfile p = steps_[0].profile;
  EXPECT_EQ(p.bg_capital, 1);
  EXPECT_EQ(p.bg_small, 3);
  EXPECT_EQ(p.latin_capital, 1);
  EXPECT_EQ(p.latin_small, 3);
  EXPECT_EQ(p.digits, 3);
  EXPECT_EQ(p.digit_commas, 1);
  EXPECT_EQ(p.hyphens, 1);
  EXPECT_EQ(u8(steps_[0].word), "Дума-Word12,5");
  WordProfile q = steps_[1].profile;
  EXPECT_EQ(q.russian, 2);
  EXPECT_EQ(q.inner_marks, 1);
  EXPECT_EQ(q.length, 4);
}

// The letters and digits of every word are counted, whichever bytes stand
// around them: random texts of letters of both cases and scripts, digits,
// marks, inner marks and blanks, each word's counts against its own bytes.
TEST_F(TokeniserTest, WordProfileCountsEveryLetterOfRandomTexts) {
  english_keys({"e.g."});
  const std::vector<std::string> pieces = {"а", "Б", "ж", "Я", "x", "Q", "7", "0", "ё", "Ы", "'", "-",
                                           "`", ",", ".", "?", ":", " ", "\r\n", "<i>", "\x7F"};
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    std::string utf8;
    const int n = int(random() % 40);
    for (int i = 0; i < n; ++i) utf8 += pieces[random() % pieces.size()];
    SCOPED_TRACE(utf8);
    cut(utf8);
    for (const TokenStep& s : steps_) {
      WordProfile want;
      for (char c : s.word) {
        if (ascii_cyrillic.has(c)) ascii_cyrillic_lower.has(c) ? ++want.bg_small : ++want.bg_capital;
        else if (ascii_latin.has(c)) ascii_latin_lower.has(c) ? ++want.latin_small : ++want.latin_capital;
        else if (ascii_digit.has(c)) ++want.digits;
      }
      EXPECT_EQ(s.profile.bg_small, want.bg_small) << u8(s.word);
      EXPECT_EQ(s.profile.bg_capital, want.bg_capital) << u8(s.word);
      EXPECT_EQ(s.profile.latin_small, want.latin_small) << u8(s.word);
      EXPECT_EQ(s.profile.latin_capital, want.latin_capital) << u8(s.word);
      EXPECT_EQ(s.profile.digits, want.digits) << u8(s.word);
      EXPECT_EQ(s.profile.length, int(s.word.size()));
    }
    steps_.clear();
  }
}

TEST_F(TokeniserTest, DictionaryTableStopsStoringAt2000Tokens) {
  std::string text;
  for (int i = 0; i < 2100; ++i) text += "w ";
  Tokens all = cut_1251(text);
  EXPECT_EQ(all.size(), 2101u);  // the word pass still sees every word
  EXPECT_EQ(dictionary_token_table.count(), kDictionaryRealTokens);
  EXPECT_EQ(sen_nd[0].word[0], 0);  // guards follow the last stored token
}

TEST_F(TokeniserTest, SoftHyphenWarnsOncePerRun) {
  cut("a\xAD" "b c\x1F" "d");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(boxes()[0].icon(), platform::MB_ICONERROR);
  EXPECT_EQ(states_.soft_hyphen_warned, 1);
}

TEST_F(TokeniserTest, CounterTreatsTypographicQuotesAsSeparators) {
  for (char q : {'\x93', '\x94'}) ascii_valid[uint8_t(q)] = 1;
  EXPECT_EQ(get_token_count_in_string(cp("\x84" "дума\x93 и\x94" "x").c_str()), 3u);
  EXPECT_EQ(get_token_count_in_string(nullptr), 0u);
  EXPECT_EQ(get_token_count_in_string("   "), 0u);
}

}  // namespace
}  // namespace wb
