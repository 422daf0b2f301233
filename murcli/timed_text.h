// LRC and SRT files written beside the audio: time stamps, the clean-up of
// a chunk into display text, the entry writers with the proportional split
// of long texts, the LRC ID tags and the saving of both files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/options.h"

namespace wb::murcli {

using TextList = std::vector<std::u16string>;

// "[mm:ss.hh]", truncated; negative times count as 0.
std::u16string LrcTimeStamp(int64_t ms);
// "HH:MM:SS,mmm"; an end time is printed one millisecond early.
std::u16string SrtTimeStamp(bool is_end, int64_t ms);
// CR to blank, LF removed, ends trimmed, "<...>" tags removed, blank runs
// reduced to one.
std::u16string CleanTimedText(std::u16string_view text);

void AddSrtEntry(std::u16string_view text, int32_t& counter, TextList& list, int64_t start_ms, int64_t end_ms);
// One entry (or LRC line) per wrapped line, times in proportion to length.
void AddSrtEntries(TextList& list, std::u16string_view text, int max_length, int32_t& counter, int64_t start_ms,
                   int64_t end_ms, int64_t tail_ms);
void AddLrcLines(TextList& list, std::u16string_view text, int max_length, int64_t start_ms, int64_t end_ms,
                 int64_t tail_ms);

// The ID-tag lines that open an LRC file.
TextList LrcIdTags(const TLRCData& settings);

// Lines ending with CR LF: encoding 0 the ANSI code page, 1 UTF-8 with a
// byte-order mark, 2 UTF-16 little-endian with one. Saved whole through the
// one save path (a failure leaves the old file as it was); false when the
// file cannot be written.
bool SaveTextList(const std::string& path, const TextList& lines, int encoding, std::string* why = nullptr);

// The timed-text state of one write loop.
class TimedText {
 public:
  explicit TimedText(const Options& o);
  bool wanted() const { return lrc_ || srt_; }

  // After a chunk (clip false) or a clip (clip true): its lines and entries,
  // from the previous end to output_ms.
  void EmitTimedText(bool clip, std::u16string_view subtitle_text, int64_t output_ms, int64_t chunk_silence);
  // Blank-line flags of the LRC file.
  bool blank_pending = false, blank_next = false;
  // Saves the files; each that could not be saved is named with its reason
  // in `failures` ("LRC file saving error (a.lrc: Is a directory)"), and
  // the other is still saved. False when one failed.
  bool Save(std::vector<std::string>* failures = nullptr) const;

  const TextList& lrc() const { return lrc_list_; }
  const TextList& srt() const { return srt_list_; }

 private:
  const Options& o_;
  bool lrc_, srt_;
  TextList lrc_list_, srt_list_;
  int32_t counter_ = 0;
  int64_t chunk_end_ = 0;
};

}  // namespace wb::murcli
