// Where a chunk of text handed to a speech engine ends. The search looks
// forward from Start, inside a window that ends at Limit, for the end of a
// sentence; without one it falls back to weaker punctuation, then to the
// last blank, then to the window edge. It never swallows the opener of an
// in-text tag ("{{voice=", "{{pause=", "{{audio=").
//
// Positions are 1-based UTF-16 code units. Line breaks are expected as CR LF.
#pragma once

#include <string_view>

namespace wb::murcli {

// Window lengths the render loops add to Start.
inline constexpr long kSentenceWindow = 3500;       // StopAtFirst false
inline constexpr long kFirstSentenceWindow = 1024;  // StopAtFirst true

struct SentenceEnd {
  // Last position of the chunk; the next chunk starts at End + 1. It may be
  // Start - 1 (a tag opener at Start) or Limit + 1 (no cut point in the
  // window); the caller clamps it to the text length.
  long End = 0;
  // A paragraph break follows the chunk.
  bool ParagraphBreak = false;
};

struct SentenceOptions {
  bool StopAtFirst = false;  // end at the first sentence end after a word character
  bool LineMode = false;     // every line break ends a sentence (LRC/SRT output)
  long SentencePause = 0;    // pause between sentences (-e)
};

// Start 0 is taken as 1. An empty text, a start beyond the text or a limit
// below the start give End = Start and no paragraph break.
SentenceEnd FindSentenceEnd(long Start, long Limit, std::u16string_view Text, const SentenceOptions& options);

// T[p..p+7], lower-cased, is "{{audio=", "{{pause=" or "{{voice=".
bool IsTagStart(std::u16string_view text, long p);

}  // namespace wb::murcli
