/*
 * Sorts a colour into a click class by searching two tables in turn; one found in neither, such as
 * 0x2A00FF, is active unless allways_suggest is set.
 */
#include "pipeline/run/colours.h"

#include <algorithm>
#include <iterator>

namespace wb::colour {

ClickClass click_class(Colour c, bool allways_suggest) {
  c &= 0xFFFFFF;
  if (std::find(std::begin(kInertColours), std::end(kInertColours), c) != std::end(kInertColours))
    return ClickClass::inert;
  if (allways_suggest) return ClickClass::suggestion;
  if (std::find(std::begin(kSuggestionColours), std::end(kSuggestionColours), c) !=
      std::end(kSuggestionColours))
    return ClickClass::suggestion;
  return ClickClass::active;
}

}  // namespace wb::colour
