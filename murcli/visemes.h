// The viseme file (-vs): the mouth shapes and word starts of the speech
// written into a WAV file, one line each, stamped with their time in the
// file. Events are collected while the file is written and saved after it
// is complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/speech_engine.h"

namespace wb::murcli {

// The mouth shape of one espeak-ng phoneme mnemonic (0 silence ... 21
// p b m); stress marks and length marks do not count. -1 for what is no
// sound: a language switch "(en)", the word boundary "_|".
int32_t VisemeOfPhoneme(std::string_view mnemonic);

struct VisemeEvent {
  uint64_t byte = 0;     // output byte at which the event falls
  int32_t viseme = -1;   // -1: a word event
  std::u16string word;   // the word's text (word events)
};

// Events in the order they arrive.
struct VisemeLog {
  std::vector<VisemeEvent> events;
  void Viseme(uint64_t byte, int32_t viseme) { events.push_back({byte, viseme, {}}); }
  void Word(uint64_t byte, std::u16string word) { events.push_back({byte, -1, std::move(word)}); }
};

// "[HH:MM:SS,mmm]" for a byte position: trunc(position x 8000 /
// (rate x bits x channels)) milliseconds.
std::u16string VisemeTimeStamp(uint64_t position, const WaveFormat& format);
// Tabs, line ends and blanks removed at both ends; CR LF inside becomes one
// blank.
std::u16string CleanWordText(std::u16string_view text);

// The lines of the file: the legend, then a viseme line for each event
// whose shape differs from the one written last, and "## " + word for each
// word event with a word.
std::vector<std::u16string> VisemeLines(const VisemeLog& log, const WaveFormat& format);

// Reads the format of the WAV file wav and writes the viseme file: UTF-8
// with a byte-order mark, CR LF line ends. False with a message when the
// WAV file cannot be read or the file cannot be written; true without a
// file when the WAV file's format has a zero field. A WAV "file" that is
// not a regular file (a pipe, a device) is not read back: written_format,
// the format it was written in, stands for it.
bool WriteVisemeFile(const std::string& wav, const std::string& path, const VisemeLog& log, std::string& error,
                     const WaveFormat* written_format = nullptr);

}  // namespace wb::murcli
