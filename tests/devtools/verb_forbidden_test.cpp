#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/verb_forbidden.h"
#include "text/cp1251.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

class VerbForbiddenTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("чета 41\nчета 145az\nрев 1\nрева 145az\nжена 41\nлуна 41\nнов 76\nроден 76\nкрило 54\n", {});
  }
};

TEST_F(VerbForbiddenTest, GeneratedFirstThenTheFixedForms) {
  struct Case {
    const char* word;
    const char* out;  // "" when there is no answer
  };
  const std::vector<Case> cases = {
      {"чета", "чета"},      // the noun reading comes first, a verb after it
      {"рева", "рев`Ъ"},     // a generated рев`а is written with its spoken ending
      {"жена", "жена"},
      {"луна", ""},          // a noun-pass exclusion, and no other way
      {"нова", "н`ова"},     // the adjective pass
      {"роден", ""},         // "Роден" excludes роден too
      {"Наши", "н`аши"},     // a fixed form, found whatever the case
      {"тая", "т`ая"},
      {"крило", "крило"},    // the generated answer wins over the fixed крил`о
      {"опита", ""},         // the опит forms need опит as the first lemma
      {"непознато", ""},
  };
  for (const Case& c : cases) {
    char out[128] = "junk";
    const int r = verb_forbidden(cp1251::from_utf8(c.word).c_str(), out);
    EXPECT_EQ(cp1251::to_utf8(out), c.out) << c.word;
    EXPECT_EQ(r, *c.out != 0 ? 1 : 0) << c.word;
  }
}

}  // namespace
}  // namespace wb
