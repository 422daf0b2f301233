#include "speech/speech_state.h"

#include "speech/packs.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"

namespace wb {

void reset_speech_state() {
  reset_audio_packs();
  reset_wav_output();
  reset_token_reader();
}

}  // namespace wb
