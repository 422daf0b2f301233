// The one way the text run asks for speech. Speech from recorded parts
// sits above the text run, so the program hands its word speaker in at
// start-up; until then (and in programs without speech) asking speaks
// nothing.
#pragma once

namespace wb {

using WordSpeaker = void (*)(const char* word);
void set_word_speaker(WordSpeaker speaker);  // nullptr: speak nothing

// Pronounces an English or Bulgarian word (1251) through the speaker.
void speak_word(const char* word);

}  // namespace wb
