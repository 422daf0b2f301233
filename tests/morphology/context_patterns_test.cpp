#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "text/cp1251.h"
#include "foundation/token_bounds.h"
#include "morphology/context_patterns.h"
#include "platform/message_box.h"

namespace wb {
namespace {

// A token table made from a UTF-8 sentence and installed as one of the
// readable tables while the object lives. Words are the runs of ascii_word
// bytes; the text after the last word becomes a word-less token. Exactly
// `trail` guards follow the end, so a read beyond them is an overflow.
class Sentence {
 public:
  enum Table { dictionary, subtitle, main, bgtext };
  explicit Sentence(const char* utf8, Table table = dictionary, size_t lead = 0, size_t trail = 2)
      : table_(table) {
    save();
    const std::string text = cp1251::from_utf8(utf8);
    tokens_.assign(lead, TextToken{glZero, glZero, 0});
    size_t i = 0;
    while (i < text.size()) {
      size_t s = i;
      while (i < text.size() && !ascii_word.has(text[i])) ++i;
      size_t w = i;
      while (i < text.size() && ascii_word.has(text[i])) ++i;
      tokens_.push_back(TextToken{keep(text.substr(w, i - w)), keep(text.substr(s, w - s)),
                                  int32_t(w)});
    }
    const size_t count = tokens_.size() - lead;
    tokens_.resize(tokens_.size() + trail, TextToken{glZero, glZero, int32_t(text.size())});
    TextToken* first = tokens_.data() + lead;
    TextToken* end = first + count;
    switch (table) {
      case dictionary: sen_floor = first, sen_nd = end; break;
      case subtitle: sen_floorS = first, sen_ndS = end; break;
      case main: sen_floorR = first, sen_ndR = end; break;
      case bgtext: sen_floor2 = first, sen_nd2 = end; break;
    }
    first_ = first;
    count_ = count;
  }
  ~Sentence() { restore(); }
  Sentence(const Sentence&) = delete;
  Sentence& operator=(const Sentence&) = delete;

  const TextToken* at(size_t i) const { return first_ + i; }
  size_t size() const { return count_; }
  // The first token whose word is the given UTF-8 word.
  const TextToken* word(const char* utf8) const {
    const std::string w = cp1251::from_utf8(utf8);
    for (size_t i = 0; i < count_; ++i)
      if (w == first_[i].word) return first_ + i;
    ADD_FAILURE() << "no word " << utf8;
    return nullptr;
  }
  const TextToken* last() const { return first_ + count_ - 1; }
  // Any slot of the array, guards included, relative to the first token.
  TextToken& slot(ptrdiff_t i) { return first_[i]; }

 private:
  const char* keep(std::string s) {
    if (s.empty()) return glZero;
    return texts_.emplace_back(std::move(s)).c_str();
  }
  void save() {
    saved_ = {sen_floor, sen_nd, sen_floorS, sen_ndS, sen_floorR, sen_ndR, sen_floor2, sen_nd2};
    sen_floor = sen_nd = sen_floorS = sen_ndS = sen_floorR = sen_ndR = sen_floor2 = sen_nd2 =
        nullptr;
  }
  void restore() {
    sen_floor = saved_[0], sen_nd = saved_[1], sen_floorS = saved_[2], sen_ndS = saved_[3];
    sen_floorR = saved_[4], sen_ndR = saved_[5], sen_floor2 = saved_[6], sen_nd2 = saved_[7];
  }
  Table table_;
  std::deque<std::string> texts_;
  std::vector<TextToken> tokens_;
  std::vector<TextToken*> saved_;
  TextToken* first_ = nullptr;
  size_t count_ = 0;
};

std::string cp(const char* utf8) { return cp1251::from_utf8(utf8); }

class ContextPatternsTest : public ::testing::Test {
 protected:
  void SetUp() override { boxes().clear(); }
  static platform::RecordingMessageBoxHost& boxes() { return platform::default_message_box_host(); }
  static std::u16string caption(size_t i) {
    return i < boxes().calls.size() ? boxes().calls[i].caption : u"(none)";
  }
};

// ------------------------------------------------------------- separators

TEST_F(ContextPatternsTest, SeparatorClasses) {
  struct {
    const char* s;
    int white, plus, comma, nl, strict;
  } cases[] = {
      {"", 0, 0, 1, 0, 0},
      {" ", 1, 1, 1, 0, 0},
      {"\r\n", 1, 1, 1, 1, 0},
      {"\xA0 ", 1, 1, 1, 0, 0},
      {" , ", 0, 0, 1, 0, 0},
      {",", 0, 0, 1, 0, 0},
      {". ", 0, 0, 0, 0, 0},
      {" \x84", 0, 1, 0, 0, 1},   // space, opening quote
      {" \xAB", 0, 1, 0, 0, 1},
      {"\x93 ", 0, 1, 0, 0, 1},   // closing quote, space
      {"\xBB ", 0, 1, 0, 0, 1},
      {"\x84 ", 0, 0, 0, 0, 0},   // an opening quote before the blank
      {" \x93", 0, 0, 0, 0, 0},
      {" \"", 0, 1, 0, 0, 1},     // the plain quote opens and closes
      {"\" ", 0, 1, 0, 0, 1},
      {" _", 0, 1, 0, 0, 0},
      {"_ ", 0, 1, 0, 0, 0},
      {" '", 0, 1, 0, 0, 0},
      {"' ", 0, 1, 0, 0, 0},
      {" \x92", 0, 1, 0, 0, 0},
      {"| ", 0, 1, 0, 0, 0},
      {" | ", 0, 0, 0, 0, 0},     // three characters, not all white
      {"abc", 0, 0, 0, 0, 0},
      {"-\n", 0, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "separator \"" << c.s << "\"");
    EXPECT_EQ(white_only(c.s), c.white);
    EXPECT_EQ(white_only_plus(c.s), c.plus);
    EXPECT_EQ(white_comma_only(c.s), c.comma);
    EXPECT_EQ(has_nl(c.s), c.nl);
    EXPECT_EQ(strict_quote(c.s), c.strict);
  }
  EXPECT_EQ(white_only(nullptr), 0);
  EXPECT_EQ(white_only_plus(nullptr), 0);
}

// ---------------------------------------------------------------- matcher

TEST_F(ContextPatternsTest, VariantsDifferInTheOuterSeparators) {
  Sentence s("Дойде, пак дойде, и си отиде.");
  const TextToken* pak = s.word("пак");
  const TextToken* doide2 = pak + 1;  // "дойде" before the second comma
  const std::string p_pak = cp("пак"), p_doide = cp("дойде");
  EXPECT_EQ(iz2(pak, p_pak.c_str()), 1);  // whatever stands before
  EXPECT_EQ(iz1(pak, p_pak.c_str()), 0);  // after a comma
  EXPECT_EQ(iz3(pak, p_pak.c_str()), 1);  // a blank follows
  EXPECT_EQ(iz1(doide2, p_doide.c_str()), 1);
  EXPECT_EQ(iz3(doide2, p_doide.c_str()), 0);  // a comma follows
  EXPECT_EQ(iz2(doide2, p_doide.c_str()), 1);
}

TEST_F(ContextPatternsTest, PositionsNeverMatchAcrossPunctuation) {
  Sentence s("да, чета. да чета „да“ чета");
  const std::string p = cp("да чета");
  EXPECT_EQ(iz2(s.at(0), p.c_str()), 0);  // comma between
  EXPECT_EQ(iz2(s.at(2), p.c_str()), 1);
  EXPECT_EQ(iz2(s.at(1), cp("чета да").c_str()), 0);  // full stop between
  // A space and a lone opening mark, a lone closing mark and a space.
  EXPECT_EQ(iz2(s.at(3), cp("чета да чета").c_str()), 1);
}

TEST_F(ContextPatternsTest, AlternativesIgnoreCaseButNotStressMarks) {
  Sentence s("Не н'е НЕ к’во");
  const std::string p = cp("не|ще");
  EXPECT_EQ(iz2(s.at(0), p.c_str()), 1);
  EXPECT_EQ(iz2(s.at(1), p.c_str()), 0);
  EXPECT_EQ(iz2(s.at(2), p.c_str()), 1);
  EXPECT_EQ(iz2(s.at(1), cp("н`е|н'е").c_str()), 1);
  EXPECT_EQ(iz2(s.at(3), cp("к'во").c_str()), 0);  // the typographic apostrophe differs
  EXPECT_EQ(iz2(s.at(3), cp("к’во").c_str()), 1);
  EXPECT_EQ(iz2(s.at(0), cp("не, н'е").c_str()), 1);  // commas also separate positions
}

TEST_F(ContextPatternsTest, WildcardMatchesAnyWordAndTheTrailingToken) {
  {
    Sentence s("идва някой\n");  // the line break: a word-less trailing token
    EXPECT_EQ(iz2(s.at(0), "XXX"), 1);
    EXPECT_EQ(iz2(s.at(0), cp("идва XXX").c_str()), 1);
    EXPECT_EQ(iz2(s.at(1), "XXX XXX"), 1);  // the empty word after a white trailing text
    EXPECT_EQ(iz2(s.at(1), "XXX XXX XXX"), 0);
    EXPECT_EQ(iz3(s.at(1), "XXX XXX"), 0);  // nothing white follows the trailing token
    EXPECT_EQ(iz2(s.at(0), "xxx"), 0);      // lower case is an ordinary word
  }
  {
    Sentence s("идва някой");  // the text ends with the word
    EXPECT_EQ(iz2(s.at(1), "XXX XXX"), 0);
    EXPECT_EQ(iz2(s.at(1), "XXX XXX XXX XXX XXX"), 0);
  }
  {
    Sentence s("идва някой.");
    EXPECT_EQ(iz2(s.at(1), "XXX XXX"), 0);  // the trailing text is not white
  }
  Sentence xxx("xxx");
  EXPECT_EQ(iz2(xxx.at(0), "xxx"), 1);
}

TEST_F(ContextPatternsTest, TokensOutsideTheTablesNeverMatch) {
  {
    Sentence s("да чета", Sentence::bgtext);
    EXPECT_EQ(iz2(s.at(0), "XXX"), 0);
    EXPECT_EQ(forbidden_imperative(s.at(1)), 0);
  }
  Sentence s("да чета\n");
  EXPECT_EQ(iz1(nullptr, "XXX"), 0);
  EXPECT_EQ(iz2(s.at(0), nullptr), 0);
  EXPECT_EQ(iz2(s.at(2), "XXX"), 0);  // the word-less trailing token
  EXPECT_EQ(iz2(s.at(3), "XXX"), 0);  // a guard: past the table
  EXPECT_EQ(forbidden_imperative(nullptr), 0);
  TextToken loose{"x", " ", 0};
  EXPECT_EQ(iz2(&loose, "x"), 0);
  EXPECT_TRUE(boxes().calls.empty());
}

TEST_F(ContextPatternsTest, EveryTableIsReadable) {
  {
    Sentence s("да чета", Sentence::subtitle);
    EXPECT_EQ(iz2(s.at(0), cp("да чета").c_str()), 1);
    EXPECT_EQ(forbidden_imperative(s.at(1)), 1);
  }
  Sentence s("да чета", Sentence::main, 1024, 1024);
  EXPECT_EQ(iz2(s.at(0), cp("да чета").c_str()), 1);
  EXPECT_EQ(forbidden_imperative(s.at(1)), 1);
}

TEST_F(ContextPatternsTest, MalformedPatternsAreReportedAndMatchedAsTheyAre) {
  Sentence s(" да ще чета");
  // Empty: any token with a word; iz3 when its own separator passes.
  EXPECT_EQ(iz1(s.at(0), ""), 1);
  EXPECT_EQ(caption(0), u"1Oops!");
  EXPECT_EQ(iz2(s.at(0), ""), 1);
  EXPECT_EQ(caption(1), u"2Oops!");
  EXPECT_EQ(iz3(s.at(0), ""), 1);
  EXPECT_EQ(caption(2), u"3Oops!");
  EXPECT_EQ(boxes().calls[0].icon(), unsigned(platform::MB_ICONERROR));
  EXPECT_EQ(boxes().calls[0].owner, 0u);
  {
    Sentence comma("а, б");
    EXPECT_EQ(iz3(comma.at(1), ""), 0);
  }

  boxes().clear();
  const std::string bars = cp("да||ще");
  EXPECT_EQ(iz1(s.at(0), bars.c_str()), 1);
  EXPECT_EQ(caption(0), u"11 Oops!");
  EXPECT_EQ(iz1(s.at(1), bars.c_str()), 1);
  EXPECT_EQ(caption(1), u"12 Oops!");
  EXPECT_EQ(iz2(s.at(2), bars.c_str()), 0);
  EXPECT_EQ(caption(2), u"22 Oops!");

  boxes().clear();
  EXPECT_EQ(iz3(s.at(0), cp("да |ще").c_str()), 0);  // "|ще" is then a word of its own
  EXPECT_EQ(caption(0), u"3 || Oops!");
  EXPECT_EQ(boxes().calls[0].text, cp1251::utf8_to_utf16("да |ще"));
  EXPECT_EQ(iz2(s.at(0), cp(" да").c_str()), 0);
  EXPECT_EQ(caption(1), u"2Oops!");

  boxes().clear();
  std::string longp = cp("да ще чета");
  longp += std::string(600, ' ');
  EXPECT_EQ(iz2(s.at(0), longp.c_str()), 1);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(caption(0), u"Oops!");
  EXPECT_EQ(boxes().calls[0].text.size(), 511u);
}

TEST_F(ContextPatternsTest, MatcherStopsAtTheGuardsOfATable) {
  // Two guards only: a long pattern of wildcards may not read past them
  // (the sanitizer build would report it).
  Sentence s("едно две\n");
  EXPECT_EQ(iz1(s.at(1), "XXX XXX XXX XXX XXX XXX"), 0);
  EXPECT_EQ(iz2(s.at(1), "XXX XXX XXX XXX XXX XXX"), 0);
  EXPECT_EQ(iz3(s.at(1), "XXX XXX"), 0);
}

// ------------------------------------------------------------ imperatives

TEST_F(ContextPatternsTest, ForbiddenImperativeOneSentencePerGroup) {
  struct {
    const char* sentence;
    const char* word;
    int expected;
  } cases[] = {
      // Group A.
      {"чети ли това", "чети", 1},        // A1: "ли" after the word
      {"да чета", "чета", 1},             // A2
      {"да, чета", "чета", 0},            // A2 needs white space after "да"
      {"ще пиши", "пиши", 1},             // A2
      {"той е виж", "виж", 1},            // A3
      {"ако дойде", "дойде", 1},          // A6
      {"защо пиши", "пиши", 1},           // A8
      {"ето защо пиши", "пиши", 0},       // A8 unless "ето"
      {"че ме виж", "виж", 1},            // A20
      {"тъй че ме виж", "виж", 0},        // A20 unless "тъй" before it
      {"все едно че виж", "виж", 1},      // A14: a three-word phrase
      // Group B: after "не".
      {"да не чети", "чети", 1},          // B1
      {"да н'е чети", "чети", 1},         // B1 with the half stress
      {"да н`е чети", "чети", 0},         // the group is not entered
      {"кой ли не прави", "прави", 1},    // B6
      {"едва ли не прави", "прави", 0},   // B6 unless "едва ... не"
      // Group C: after a short pronoun.
      {"ако ми кажи", "кажи", 1},         // C3
      {"ако я виж", "виж", 1},            // C3
      {"като я виж", "виж", 0},           // the group's exception
      // Group D: after "не" and a short pronoun.
      {"дали не ми казвай", "казвай", 1},  // D2
      // Group E.
      {"да ни се смей", "смей", 1},       // E1
      // Nothing.
      {"виж", "виж", 0},
      {"хайде виж", "виж", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Sentence s(c.sentence);
    EXPECT_EQ(forbidden_imperative(s.word(c.word)), c.expected);
  }
  EXPECT_TRUE(boxes().calls.empty());  // the stored patterns are well formed
}

TEST_F(ContextPatternsTest, ForbiddenImperativeAtTheEndsOfATable) {
  {
    // First token: A1 still applies.
    Sentence s("чети ли");
    EXPECT_EQ(forbidden_imperative(s.at(0)), 1);
  }
  {
    // Last token: the next slot lies outside the table, whatever it holds.
    Sentence s("виж");
    s.slot(1) = TextToken{"\xeb\xe8", " ", 4};  // "ли" in the first guard
    EXPECT_EQ(forbidden_imperative(s.at(0)), 0);
  }
  // Tokens before the first one of a table are never read, even where
  // guards stand.
  Sentence s(" чети", Sentence::main, 1024, 1024);
  s.slot(-1) = TextToken{"\xe4\xe0", glZero, 0};  // "да"
  EXPECT_EQ(forbidden_imperative(s.at(0)), 0);
}

}  // namespace
}  // namespace wb
