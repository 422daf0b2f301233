// When a typed key shows, from pictures of the pane: the typed character
// and a moved caret count; recoloured words and a blinking caret do not.
#include "bench/key_on_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::bench {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xCC0000, kGrey = 0x808080;

// A 40 x 10 picture drawn from rows of characters: '.' background, '#'
// black ink, '+' grey (an edge), 'r' red, '|' the caret (black).
Frame picture(const std::vector<std::string>& rows) {
  Frame f;
  f.width = 40;
  f.height = int(rows.size());
  for (const std::string& row : rows)
    for (int x = 0; x < f.width; ++x) {
      const char c = x < int(row.size()) ? row[size_t(x)] : '.';
      f.pixels.push_back(c == '#' || c == '|' ? kBlack : c == '+' ? kGrey : c == 'r' ? kRed : kWhite);
    }
  return f;
}

// A line of text ending in "ab", the caret after it.
const std::vector<std::string> kBefore = {
    "........................................",
    "..##...#+....##..........|..............",
    ".#..#..#.#..#............|..............",
    ".####..##...#............|..............",
    ".#..#..#.#...##..........|..............",
    "........................................",
};

TEST(KeyOnScreen, TheTypedCharacterAndAMovedCaretShowTheKey) {
  const TypedKeyWatch watch(picture(kBefore));
  const struct {
    const char* what;
    std::vector<std::string> now;
  } cases[] = {
      {"a letter after the caret, the caret after it",
       {"........................................",
        "..##...#+....##..........##..|..........",
        ".#..#..#.#..#...........#....|..........",
        ".####..##...#...........#....|..........",
        ".#..#..#.#...##..........##..|..........",
        "........................................"}},
      {"a space: the caret moved on",
       {"........................................",
        "..##...#+....##.............|...........",
        ".#..#..#.#..#...............|...........",
        ".####..##...#...............|...........",
        ".#..#..#.#...##.............|...........",
        "........................................"}},
      {"the letter with the words recoloured by a run at once",
       {"........................................",
        "..rr...r+....rr..........##..|..........",
        ".r..r..r.r..r...........#....|..........",
        ".rrrr..rr...r...........#....|..........",
        ".r..r..r.r...rr..........##..|..........",
        "........................................"}},
  };
  for (const auto& c : cases) EXPECT_TRUE(watch.shown(picture(c.now))) << c.what;
}

TEST(KeyOnScreen, RecolouredWordsAndTheCaretsBlinkingDoNot) {
  const TypedKeyWatch watch(picture(kBefore));
  const struct {
    const char* what;
    std::vector<std::string> now;
  } cases[] = {
      {"nothing changed", kBefore},
      {"a run's colours written back",
       {"........................................",
        "..rr...r#....rr..........|..............",
        ".r..r..r.r..r............|..............",
        ".rrrr..rr...r............|..............",
        ".r..r..r.r...rr..........|..............",
        "........................................"}},
      {"the caret blinked off",
       {"........................................",
        "..##...#+....##.........................",
        ".#..#..#.#..#...........................",
        ".####..##...#...........................",
        ".#..#..#.#...##.........................",
        "........................................"}},
  };
  for (const auto& c : cases) EXPECT_FALSE(watch.shown(picture(c.now))) << c.what;

  // The caret off before the key, and back on (its blink) after it.
  std::vector<std::string> off = kBefore;
  for (std::string& row : off)
    if (row[25] == '|') row[25] = '.';
  EXPECT_FALSE(TypedKeyWatch(picture(off)).shown(picture(kBefore)));
}

}  // namespace
}  // namespace wb::bench
