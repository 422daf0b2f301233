/*
 * Keeps one speaker callback for the program; a null word never reaches it.
 */
#include "pipeline/run/speech_seam.h"

namespace wb {

namespace {
WordSpeaker g_speaker = nullptr;
}  // namespace

void set_word_speaker(WordSpeaker speaker) { g_speaker = speaker; }

void speak_word(const char* word) {
  if (g_speaker && word) g_speaker(word);
}

}  // namespace wb
