// The neighbourhood of a word in a sorted list: the entries around the
// place where the word stands or would stand, one line per entry, and which
// line is marked. Texts are Windows-1251.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/word_pair.h"

namespace wb {

// Longest value shown on one line.
inline constexpr size_t kShownValueMax = 30719;

// What a neighbourhood gives besides its text.
struct ChunkMark {
  int found = 0;     // 1 when the word is a key of the list (case ignored)
  long index = 0;    // the marked entry in the list
  long offset = 0;   // byte offset of the marked entry's line in the text
};

// Lines "key value" (the value numbered and, while HIDE_MARKERS is set,
// without provenance labels) or "key" for half entries on each side of the
// marked one, joined by line feeds. The list must not be empty.
std::string GetRichChunk(const char* word, const WordPair* list, long count, long half,
                         ChunkMark* mark);
// The same for a Bulgarian list, each line completed with the key's
// analysis from the word-form table; values as stored.
std::string GetRichChunkBg(const char* word, const WordPair* list, long count, long half,
                           ChunkMark* mark);

// Buffer forms: out holds out_size bytes. When the lines do not fit, lines
// are dropped from the far end, then from the near end, and a marked line
// longer than the buffer is cut at a sense boundary with a mark; the
// marked line's offset stays right. Returns the bytes written.
size_t GetRichChunk(const char* word, const WordPair* list, long count, char* out,
                    size_t out_size, long half, long* offset, long* index, int* found);
size_t GetRichChunkBg(const char* word, const WordPair* list, long count, char* out,
                      size_t out_size, long half, long* offset, long* index, int* found);

// Leading characters on which a and b agree, case ignored.
int start_overlap(const char* a, const char* b);

}  // namespace wb
