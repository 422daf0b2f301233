// Puts the number and time-code lines of a subtitle sentence back around
// its translation: a sentence that runs over several subtitle blocks gets
// its translation spread over as many blocks, each behind its own header.
//
// Texts are 1251 with CR alone as line end; blocks end with an empty line
// ("\r\r"). A header is the number line and the time-code line (holding
// " --> "), extended over the angle-bracket tags that open the next line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

// Bytes of the merged text and of the re-divided translation, terminator
// included: longer results are cut.
inline constexpr size_t kMergedTextSize = 1024;

struct MergedText {
  std::string text;       // at most kMergedTextSize - 1 bytes
  size_t translation_at;  // where the translation starts: after the first header, else 0
};

// The translation merged with the headers of the timed source text. When
// the translation has fewer block breaks than the timed text, it is first
// joined into one line and re-divided into as many parts, words shared out
// evenly (the last part takes the rest); with fewer words than parts it
// stays one part. A tag without its ">" shows a box and ends the header.
MergedText mix_many_time_codes(std::string_view translation, std::string_view timed_text);

// The re-division alone (for the merge and its tests): `breaks` "\r\r"
// inserted between words of the joined translation.
std::string redivide_translation(std::string_view translation, size_t breaks);

// Occurrences of "\r\r", a search restarting one byte after each hit.
size_t count_block_breaks(std::string_view text);

}  // namespace wb
