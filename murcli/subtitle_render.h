// Subtitle rendering: the entries are spoken one after the other into one
// audio stream, each placed at its start time by silence in front of it.
// An entry that runs past its slot can be fitted: spoken again at higher
// rates (fit mode 1) or its audio raised in tempo (fit mode 2).
//
// The voice families speak entry texts in their own markup; the voice
// modes family (which only writes files, never standard output) is not
// fitted and reads its pauses as "\Pau=N\" tags; its entries are spoken
// into memory like the others', so no entry file is joined to the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/copies.h"
#include "murcli/dictionaries.h"
#include "murcli/options.h"
#include "murcli/progress.h"
#include "murcli/render_routines.h"
#include "murcli/speech_engine.h"
#include "murcli/subtitle_input.h"
#include "murcli/visemes.h"
#include "murcli/voice_tags.h"
#include "murcli/write_loop.h"

namespace wb::murcli {

// An entry's text as the readers leave it (text with SAPI XML elements)
// in an engine's markup: SSML elements around escaped text, or the voice
// modes' pause tags with every other element left out.
std::u16string EntryMarkup(std::u16string_view text, Markup markup);

struct SubtitleRenderSetup {
  VoiceEngine* engine = nullptr;
  VoiceTextFlags voice_flags;
  WaveFormat format;  // the working format: what the target receives
  // The format the engine speaks in (SamplesPerSec 0: the same).
  WaveFormat engine_format{0, 0, 0, 0, 0, 1};
  const TSubtitleList* list = nullptr;
  const Options* options = nullptr;
  Dictionaries* dictionaries = nullptr;
  RunFlags* flags = nullptr;
  ProgressDisplay* progress = nullptr;
  // The voice's rate when rendering starts (-10..10).
  int32_t saved_rate = 0;
  // Mouth shapes of the speech written into the output, by output byte.
  VisemeLog* visemes = nullptr;
  // For tests: every text handed to the engine (trials too), and the
  // output position (ms) at which each entry's speech begins.
  std::vector<std::u16string>* spoken = nullptr;
  std::vector<int64_t>* entry_starts = nullptr;
};

// Renders the entries into the target; false with the message of the
// step that failed. A stop request ends the rendering normally.
bool RenderSubtitles(const SubtitleRenderSetup& setup, AudioTarget& target, std::string& error);

}  // namespace wb::murcli
