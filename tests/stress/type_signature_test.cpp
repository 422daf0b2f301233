#include "stress/type_signature.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;

// бера: two verb lemmas with the same form; чета: a verb and a noun; нова:
// a noun and an adjective form; градина: two noun lemmas.
class TypeSignatureTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("бера 145az\nбера 145da\nчета 145az\nчета 41\nплета 145az\nнов 76\n"
         "нова 41\nкъща 41\nградина 41\nградина 41a\n",
         {{"b_stress_file3",
           {{"бера_145az", "бер`а"},
            {"бера_145da", "бер`а"},
            {"чета_145az", "чет`а"},
            {"чета_41", "чет`а"},
            {"плета_145az", "плет`а"},
            {"къща_41", "к`ъща"}}},
          {"b_str_adj_noun_pl", {{"къщи", ""}}},
          {"b_str_adj_noun_fem", {{"къща", ""}}},
          {"b_str_adj_noun_sreden", {{"дете", ""}}},
          {"b_str_adj_noun_male", {{"град", ""}}},
          {"b_audio_replace", {{"град", "гр`ат"}}},
          {"b_S3_prefer", {{"къщи", "к`ъщи"}}},
          {"b_S3_problem", {{"бера", ""}}}});
  }
  static std::string signature(const char* word) {
    std::string out = "pre:";
    get_types_string(a(word), out);
    return u8(out);
  }
  static std::string extra(const char* word) {
    std::string out = "old";
    get_types_string_EXTRA(a(word), &out);
    return u8(out);
  }
};

TEST_F(TypeSignatureTest, PartsOfSpeechAndForms) {
  struct {
    const char* word;
    const char* signature;
  } cases[] = {
      {"береш", "pre:v2=1"},                      // one form of both lemmas: no groups
      {"бера", "pre:v2=0"},
      {"бери", "pre:v2+18"},                      // an imperative
      {"плета", "pre:v=0"},                       // one verb lemma
      {"плете", "pre:v=2_7_8"},                   // three forms of one lemma
      {"чета", "pre:v=0n-100(0)"},                // a verb, then the noun's agreement
      {"нова", "pre:n-100(0)a-100(3)"},
      {"новата", "pre:n-101(1)a-101(4)"},
      {"градина", "pre:n2-100(0)-100(0)"},
      {"непознато", "pre:NO"},
      {"", "pre:"},
  };
  for (auto c : cases) EXPECT_EQ(signature(c.word), c.signature) << c.word;
}

TEST_F(TypeSignatureTest, ExtraTags) {
  struct {
    const char* word;
    const char* tags;
  } cases[] = {
      {"къщи", "_pl"},          // preferred stress: no _P
      {"къща", "_fm_P"},
      {"дете", "_sr_P"},
      {"град", "_ml_REPL_P"},
      {"бера", "_H"},           // a problem word never gets _P
      {"лежа", "_H"},
      {"не", "_CL"},            // unstressed: no _P
      {"непознато", "_P"},
  };
  for (auto c : cases) EXPECT_EQ(extra(c.word), c.tags) << c.word;
  std::string out = "old";
  get_types_string_EXTRA(nullptr, &out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(stresstest::boxes(), std::vector<std::string>{"get_indexed_word: key is NULL"});
  get_types_string_EXTRA(a("къща"), nullptr);  // no output asked for
}

TEST_F(TypeSignatureTest, ProblemWords) {
  for (const char* w : {"лежа", "ЛЕЖА", "цъфтя", "бера"}) EXPECT_EQ(is_problem_red(a(w)), 1) << w;
  for (const char* w : {"къща", "лежах", ""}) EXPECT_EQ(is_problem_red(a(w)), 0) << w;
  EXPECT_EQ(is_problem_red(nullptr), 0);
}

TEST_F(TypeSignatureTest, PiecesAreBounded) {
  std::string out;
  get_types_string(std::string(600, 'x').c_str(), out);
  EXPECT_EQ(out, "NO");
  std::string hyphens(600, '-');
  get_types_string(hyphens.c_str(), out);
  EXPECT_LE(out.size(), 2u + 2 * 63u);
}

}  // namespace
}  // namespace wb
