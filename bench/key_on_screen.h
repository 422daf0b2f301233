// When a typed key shows on the screen, from pictures of the text pane
// taken from outside the program (bench/key_to_screen): the typed
// character, not just any change. The pane changes for other reasons while
// keys are typed: a run's colours written back recolour words (their
// glyphs keep their shapes: the pixels of the background stay background),
// and the caret blinks (one column of pixels comes or goes). A key shows
// when ink (pixels other than the pane's background) comes where the
// picture before it had background in two columns or more (a glyph, a
// word wrapped to the next line, the view scrolled), or in one column while
// another column loses ink (the caret moved: a space).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace wb::bench {

// A picture of a rectangle of the screen: rows of pixel values.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, row by row
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The pane's background: the commonest pixel value.
inline std::uint32_t background_of(const Frame& f) {
  std::map<std::uint32_t, std::size_t> counts;
  for (std::uint32_t p : f.pixels) ++counts[p];
  std::uint32_t best = 0;
  std::size_t most = 0;
  for (const auto& [value, n] : counts)
    if (n > most) {
      best = value;
      most = n;
    }
  return best;
}

// Watches pictures of one rectangle for a key typed after `before` was
// taken.
class TypedKeyWatch {
 public:
  explicit TypedKeyWatch(Frame before) : before_(std::move(before)), bg_(background_of(before_)) {}

  // Whether any pixel of `now` differs from the picture before the key.
  bool changed(const Frame& now) const { return now.pixels != before_.pixels; }

  // Whether `now` shows the key.
  bool shown(const Frame& now) const {
    if (before_.width != now.width || before_.height != now.height || before_.pixels.empty()) return false;
    std::set<int> inked, cleared;
    for (int y = 0; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x) {
        const bool was = before_.at(x, y) != bg_, is = now.at(x, y) != bg_;
        if (!was && is) inked.insert(x);
        if (was && !is) cleared.insert(x);
      }
    if (inked.size() >= 2) return true;
    if (inked.size() == 1)
      for (int x : cleared)
        if (x != *inked.begin()) return true;
    return false;
  }

 private:
  Frame before_;
  std::uint32_t bg_;
};

}  // namespace wb::bench
