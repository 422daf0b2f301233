// The pause after a phrase of the exporter, chosen from the text that
// follows it (punctuation, line breaks, TABs, dashes, phrasing codes) by an
// ordered table of tests; the first test that holds gives all three forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb {

struct PauseInput {
  bool forced = false;        // the phrase was ended by the length limit
  std::string_view separator;  // the separator after the phrase (1251)
  int next_mark = 0;           // the mark of the token after the phrase
  char next_first = 0;         // the first byte of the next word
};

struct PauseChoice {
  std::string main_code;      // "{{Audio=<wav77>/<code>.wav}}" of the main speech text
  std::string pause_text;     // UTF-8: punctuation or a wav78 tag (may be empty)
  std::string second_voice;   // the silence's name in the second-voice lists
  int rule = 0;               // the table row that decided (for tests)
};

// wav78: the folder of the wav78 silences (1251) used in the pause text's tags.
PauseChoice choose_pause(const PauseInput& in, const std::string& wav78);

// The separator text: the punctuation of the first 22 bytes, as UTF-8.
std::string separator_text(std::string_view separator);

// "\r\n{{Audio=<folder>/<code>.wav}}\r\n" (1251 folder, 1251 result).
std::string audio_tag(const std::string& folder, std::string_view code);

// Every pause clip the speech texts name, by folder: in wav77 the main
// codes, the G text's "0023" and the tags around the closing phrase
// numbers; in wav78 the pause texts' tags and the new text's.
struct PauseClipCodes {
  std::vector<std::string_view> wav77, wav78;
};
const PauseClipCodes& pause_clip_codes();

}  // namespace wb
