/*
 * Compares the usage text byte for byte with a golden file and pins the exact layout of the voice
 * and device listings, all captured through string streams.
 */
#include "murcli/usage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace wb::murcli {
namespace {

TEST(Usage, TextMatchesTheGoldenFile) {
  std::ifstream in(std::string(MURCLI_TEST_DATA) + "/usage.txt", std::ios::binary);
  ASSERT_TRUE(in) << "golden file missing";
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ostringstream out;
  ShowUsage(out);
  EXPECT_EQ(out.str(), golden);
  EXPECT_NE(golden.find("\n  -l               : print list of voices\n"), std::string::npos);
}

TEST(Usage, Listings) {
  std::ostringstream voices;
  // The three lists are the families in fixed order; an empty one loses its heading too.
  PrintVoiceList(voices, {{}, {u"Anna", u"Милена"}, {}});
  EXPECT_EQ(voices.str(), "\nSAPI 5:\n  Anna\n  Милена\n");
  std::ostringstream all;
  PrintVoiceList(all, {{u"A"}, {u"B"}, {u"C"}});
  EXPECT_EQ(all.str(), "\nSAPI 4:\n  A\nSAPI 5:\n  B\nMicrosoft Speech Platform:\n  C\n");
  std::ostringstream devices;
  PrintDeviceList(devices, {u"Speakers", u"Headphones"});
  EXPECT_EQ(devices.str(), "\n1: Speakers\n2: Headphones\n");
  std::ostringstream none;
  PrintDeviceList(none, {});
  EXPECT_EQ(none.str(), "\n");
}

}  // namespace
}  // namespace wb::murcli
