#include "devtools/text_counts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "tests/pipeline/run_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using Counted = std::vector<std::pair<std::string, uint32_t>>;

Counted all_of(const TextCounts& c) {
  Counted out;
  c.each([&](std::string_view t, uint32_t n) { out.emplace_back(std::string(t), n); });
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TextCountsTest, CountsOneByteAndLongerTextsAndStopsAtTheTop) {
  TextCounts c;
  const std::string text = "a bb a \xFF bb bb ccccccccccccccccc";  // one-byte texts, a high-bit byte, a long one
  for (std::string_view t : {"a", " ", "bb", "a", "\xFF", "bb", "bb", "ccccccccccccccccc", " "})
    c.add(t);
  c.add("", 2);
  c.add("a", 0);  // nothing
  EXPECT_EQ(c.size(), 6u);
  EXPECT_EQ(all_of(c), (Counted{{"", 2}, {" ", 2}, {"a", 2}, {"bb", 3}, {"ccccccccccccccccc", 1}, {"\xFF", 1}}));
  c.add("bb", UINT32_MAX - 1);
  c.add("\xFF", UINT32_MAX);
  c.add("\xFF", 5);
  EXPECT_EQ(all_of(c)[3], (std::pair<std::string, uint32_t>{"bb", UINT32_MAX}));
  EXPECT_EQ(all_of(c)[5], (std::pair<std::string, uint32_t>{"\xFF", UINT32_MAX}));
  c.clear();
  EXPECT_EQ(c.size(), 0u);
  EXPECT_TRUE(all_of(c).empty());
}

// The second count: kept beside the first, a text with only a second count
// is no text of the first.
TEST(TextCountsTest, SecondCountsStandBesideTheFirst) {
  TextCounts c(true);
  c.add("word", 3);
  c.add("word", 0, 1);
  c.add("x", 0, 2);
  c.add("only", 0, 1);
  c.add("x", 1, 1);
  TextCounts run(true);
  run.add_all(c);
  run.add_all(c);
  Counted also;
  run.each_also([&](std::string_view t, uint32_t n) { also.emplace_back(std::string(t), n); });
  std::sort(also.begin(), also.end());
  EXPECT_EQ(all_of(run), (Counted{{"word", 6}, {"x", 2}}));
  EXPECT_EQ(also, (Counted{{"only", 2}, {"word", 2}, {"x", 6}}));
  EXPECT_EQ(run.size(), 3u);
}

// Texts a counter owns outlive what they came from; many of them make the
// table grow more than once and the store take more than one block.
TEST(TextCountsTest, OwnedTextsOutliveTheirSourceAndMergeAcrossCounters) {
  TextCounts run(true);
  std::map<std::string, uint32_t> expected;
  for (int file = 0; file < 3; ++file) {
    TextCounts one;
    auto source = std::make_unique<std::string>();
    std::vector<std::pair<size_t, size_t>> at;
    for (int i = 0; i < 9000; ++i) {
      const std::string w = "w" + std::to_string((i * 7 + file * 1000) % 5000) + std::string(size_t(i % 40), 'x');
      at.emplace_back(source->size(), w.size());
      *source += w;
      ++expected[w];
    }
    for (auto [from, size] : at) one.add(std::string_view(*source).substr(from, size));
    run.add_all(one);
    source->assign(source->size(), '#');  // the views of `one` now see other bytes
  }
  Counted want(expected.begin(), expected.end());
  EXPECT_EQ(all_of(run), want);
  // Its texts are C strings (the sets take them so), one-byte ones too.
  run.add("z", 0, 1);
  size_t unterminated = 0;
  run.each([&](std::string_view t, uint32_t) { unterminated += t.data()[t.size()] != '\0'; });
  run.each_also([&](std::string_view t, uint32_t) { unterminated += t.data()[t.size()] != '\0'; });
  EXPECT_EQ(unterminated, 0u);
}

// Files added from several threads at once, each with its own store, give
// the counts one thread gives: every spelling's count summed, and the
// file count only for each group's kept spelling; the texts outlive the
// files they came from.
TEST(SharedTextCountsTest, ThreadsAddingFilesAtOnceCountAsOneThread) {
  std::vector<std::string> files;
  for (int f = 0; f < 24; ++f) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
      const int w = (i * 13 + f * 7) % (400 + f * 50);
      text += (i % 2 == 0 ? "W" : "w") + std::to_string(w) + (w % 5 == 0 ? "" : "x") + " ";
    }
    text += "a b A ";  // one-byte texts
    files.push_back(text);
  }
  auto add = [&](SharedTextCounts& counts, TextStore& store, const std::string& file) {
    TextCounts one;
    auto copy = std::make_unique<std::string>(file);
    size_t from = 0;
    for (size_t at = copy->find(' '); at != std::string::npos; from = at + 1, at = copy->find(' ', from))
      one.add(std::string_view(*copy).substr(from, at - from));
    const CaseMerged merged = case_merged(one);
    std::vector<uint8_t> taken(merged.groups.size(), 1);
    taken[0] = 0;  // a group the set refuses: counted, in no file
    counts.add_file(merged, taken, store);
    copy->assign(copy->size(), '#');
  };
  auto all = [](const SharedTextCounts& c) {
    Counted counts, also;
    c.each([&](std::string_view t, uint32_t n) { counts.emplace_back(std::string(t), n); });
    c.each_also([&](std::string_view t, uint32_t n) { also.emplace_back(std::string(t), n); });
    std::sort(counts.begin(), counts.end());
    std::sort(also.begin(), also.end());
    return std::make_pair(counts, also);
  };
  SharedTextCounts one_thread;
  TextStore store;
  for (const std::string& f : files) add(one_thread, store, f);
  SharedTextCounts many;
  std::vector<TextStore> stores(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < stores.size(); ++t)
    threads.emplace_back([&, t] {
      for (size_t f = files.size(); f-- > 0;)
        if (f % stores.size() == t) add(many, stores[t], files[f]);
    });
  for (std::thread& t : threads) t.join();
  const auto want = all(one_thread);
  EXPECT_EQ(all(many), want);
  EXPECT_EQ(many.size(), want.first.size());
  // Each file's first group ("A" and "a", case-insensitively first) is
  // refused: counted, in no file; "b" is in all of them; where "W3x" and
  // "w3x" share a file, the byte-smallest, "W3x", counts it.
  const Counted& counts = want.first;
  const Counted& also = want.second;
  EXPECT_NE(std::find(counts.begin(), counts.end(), std::make_pair(std::string("A"), 24u)), counts.end());
  EXPECT_NE(std::find(also.begin(), also.end(), std::make_pair(std::string("b"), 24u)), also.end());
  EXPECT_NE(std::find_if(also.begin(), also.end(), [](const auto& e) { return e.first == "W3x"; }), also.end());
  for (const auto& [text, files_in] : also) {
    EXPECT_NE(text, "a");
    EXPECT_NE(text, "A");
  }
}

// Against the counting sets themselves: a slot filled with the same words
// and finished without regard to case holds what case_merged gives, in its
// order, whatever the spellings' case and high-bit letters.
class CaseMergedTest : public testkit::RunWorld {
 protected:
  void expect_agrees(const TextCounts& counts) {
    ResetGmake4(10);
    counts.each([](std::string_view t, uint32_t c) { PutInG4_n(10, std::string(t).c_str(), c); });
    FinishGmakeAlphaCase4(10);
    Counted finished;
    for (TokenCounter* e = g_floor4[10]; e < g_nd4[10]; ++e) finished.emplace_back(e->text, e->count);

    const CaseMerged m = case_merged(counts);
    Counted merged;
    for (const CaseMerged::Group& g : m.groups) merged.emplace_back(std::string(m.kept(g)), g.count);
    EXPECT_EQ(merged, finished);
    // Every spelling once, with its own count and hash, inside its group.
    Counted spellings, want = all_of(counts);
    for (size_t i = 0; i < m.spellings.size(); ++i) {
      const CaseMerged::Spelling& s = m.spellings[i];
      spellings.emplace_back(std::string(s.text), s.count);
      if (s.text.size() > 1) {
        EXPECT_EQ(s.hash, TextCounts::hash(s.text));
      }
    }
    std::sort(spellings.begin(), spellings.end());
    EXPECT_EQ(spellings, want);
    for (size_t g = 0; g < m.groups.size(); ++g) {
      const size_t end = g + 1 < m.groups.size() ? m.groups[g + 1].first : m.spellings.size();
      for (size_t k = m.groups[g].first + 1; k < end; ++k)
        EXPECT_EQ(cp1251::icmp(m.spellings[k].text, m.kept(m.groups[g])), 0) << m.spellings[k].text;
    }
  }
};

TEST_F(CaseMergedTest, AgreesWithAFinishedCaseInsensitiveSet) {
  std::vector<std::string> words;
  for (std::string_view w : {"Котка", "котка", "КОТКА", "котки", "Ёлка", "ёлка", "ЁЛКА", "ѓеѓ", "Ѓеѓ", "Ўўў", "ўўЎ",
                             "Ђаво", "ђаво", "Zebra", "zebra", "zebr", "zebraa", "Ябълка", "ябълка", "№5", "Ą", "A",
                             "a", "\xC0\xE0", "\xE0\xC0", "Щ", "щ", "ъ", "Ъ"})
    words.push_back(cp1251::from_utf8(w));
  // Every byte of the upper half as a word of its own and beside a letter.
  for (int b = 0x80; b < 0x100; ++b) {
    words.push_back(std::string(1, char(b)));
    words.push_back(std::string("x") + char(b));
  }
  TextCounts counts;
  uint32_t n = 1;
  for (const std::string& w : words) counts.add(w, n++ % 7 + 1);
  counts.add(words[0], UINT32_MAX);  // the merged count stops at the top
  expect_agrees(counts);
}

// A file's worth of words: many share their first bytes, in every case,
// short and long.
TEST_F(CaseMergedTest, AgreesOnManyWordsSharingTheirFirstBytes) {
  const std::vector<std::string> heads = {cp1251::from_utf8("ко"), cp1251::from_utf8("Ко"), cp1251::from_utf8("КО"),
                                          cp1251::from_utf8("кО"), "ab", "AB", "a", "\xFF", "\xDF",
                                          // longer than the sort's first eight bytes
                                          cp1251::from_utf8("представител"), cp1251::from_utf8("ПРЕДСТАВИТЕЛ"),
                                          cp1251::from_utf8("Представител")};
  TextCounts counts(true);
  uint32_t n = 1;
  for (const std::string& head : heads)
    for (int i = 0; i < 1200; ++i) {
      std::string w = head;
      for (int v = i; v > 0; v /= 5) w += "aAzZ\xE0"[v % 5];
      counts.add(w, n++ % 5 + 1);
    }
  ASSERT_GT(counts.size(), 11000u);
  expect_agrees(counts);
}

}  // namespace
}  // namespace wb
