// The start folder the build made from Debian's language data: checks that
// run only where the build made it (the packages are installed).
#ifdef WB_REAL_START_DIR

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "text/cp1251.h"

namespace {

// Common words get the classes the traditional classification gives them.
TEST(RealStartFolder, CommonWordsHaveTheirClasses) {
  std::ifstream in(std::string(WB_REAL_START_DIR) + "/alt/bgtypes2/_a2.txt", std::ios::binary);
  ASSERT_TRUE(in) << WB_REAL_START_DIR;
  const std::string text = wb::cp1251::to_utf8(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  std::set<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) break;  // the trailer
    lines.insert(text.substr(pos, end - pos));
    pos = end + 1;
  }
  for (const char* expected : {"град 1", "жена 41a", "село 54", "нов 76", "чета 145az", "пиша 159az",
                               "прав 76", "прост 76", "кон 24a", "рано 188", "отгоре 188",
                               "късно 188", "Петров 203", "Петрова 204",
                               // a perfective verb by its imperfective partner (чувам, плащам)
                               "чуя 163da", "платя 174da",
                               // the plural that running text shows (небеса, дървета)
                               "небе 70", "дърво 54b"})
    EXPECT_TRUE(lines.count(expected)) << expected;
  // добър is an adjective (of one of the two classes that give it the same
  // forms), and no noun of правя's forms.
  EXPECT_TRUE(lines.count("добър 78b") || lines.count("добър 80"));
  EXPECT_FALSE(lines.count("прав 31"));
  EXPECT_GT(lines.size(), 50000u);
  // Closed-class words have their own classes, and no noun or verb class
  // made of their forms.
  for (const char* expected : {"съм 142", "да 189", "да 191", "не 191", "по 192", "с 192", "до 192",
                               "който 118", "той 92", "аз 90", "под 1"})
    EXPECT_TRUE(lines.count(expected)) << expected;
  for (const char* wrong : {"е 301", "да 43e", "не 65", "с 75", "до 31", "по 31", "кой 301",
                            "го 31", "ме 1c", "сме 1c", "една 41a"})
    EXPECT_FALSE(lines.count(wrong)) << wrong;
}

}  // namespace

#endif
