#include "speech/speech_state.h"

#include "speech/letters.h"
#include "speech/packs.h"
#include "speech/player.h"
#include "speech/reading_walk.h"
#include "speech/reading_run.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "speech/word_pronunciation.h"

namespace wb {

void reset_speech_state() {
  reset_audio_packs();
  reset_wav_output();
  reset_token_reader();
  reset_reading_run();
  reset_word_pronunciation();
  reset_letters();
  reset_rewritten_words();
  // The installed device belongs to the caller, who may have freed it.
  set_speech_sound_device(nullptr);
}

}  // namespace wb
