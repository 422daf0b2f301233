// Speaking a single word or short phrase: the selection of a pane (audio
// buttons and menu items), the word of a dictionary look-up in talking
// mode, the word of the vocabulary test.
//
// An English word is spoken from whole clips of packs 0 to 5, copied out
// as "<clip>.opus" into "audio_opus/<pack>" of the data folder; a Bulgarian
// word or phrase is made from pack-8 parts into "audio_opus/8/<word>.wav"
// and played on the sound device; digits come from pack 3. Every call
// leaves behind the clip list "___bulk.txt" (rewritten), the growing list
// "___date.txt", empty marker files for clips a pack lacks (packs 4 to 6)
// and, where clips were listed, a batch file "__bulk_<word>.bat". Each is
// saved whole when the call closes it ("___date.txt" gets the call's lines
// in one append): one that cannot be saved keeps its old contents and gets
// the close-error box. A selection that holds Cyrillic text is read aloud
// instead (reading_run.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/handle_types.h"
#include "speech/reading_run.h"

namespace wb {

// Switches of the pronunciation menu without a settings key.
extern uint8_t gl_AUDIO_TEXT_ONLY, gl_AUDIO_GER, gl_AUDIO_SKIP, gl_AUDIO_REPEAT, gl_AUDIO_OGG_WITHOUT_H;
extern uint8_t gl_AUDIO_NOLATIN;  // 1 at start-up
// Words may be spoken (cleared around look-ups that must stay silent).
extern uint8_t gl_say_word;

// The open lists of the current call (null outside one).
extern std::FILE* gl_fl_audio_date;
extern std::FILE* gl_fl_audio_bulk_eng;

// How the last word went: 1 spoken, 2 not spoken, 0 nothing asked yet (the
// audio buttons show it).
extern uint8_t gl_audio_result;
void show_audio_result(bool spoken);

// The audio command of a window: the selection of the current pane.
void AudioFromMenuOrButton(const ReadAloudWindow& window = {});
// The selection of a pane (1 to 127 characters) spoken or read aloud.
void GetCleanTokenAudio(Pane pane, const ReadAloudWindow& window = {});
// The second audio command: speaks nothing (its voices are outside
// programs this one does not start).
void audio_direct();

// A word or phrase (1251), spoken as the pack order says.
void say_word_outer(const char* text);
// 0 not spoken, 1 done, 2 not in the pack.
int say_word(const std::string& key, int unused, int list, uint8_t play);
// 0 when the clip was written, -1 otherwise.
int say_word_internal(const std::string& clip, int list, uint8_t play);
// 1 done, -1 when pack 8 is not available.
int say_word_internal8(const std::string& word, int list, uint8_t play);
int fake_bg_audio(const std::string& word, int pack, uint8_t play);
// A placeholder clip for one a pack lacks, with its marker file.
void print_fake_audio(const std::string& clip, const std::string& entry, int pack);

// The working folder "audio_opus" of the data folder.
std::filesystem::path audio_opus_folder();

void reset_word_pronunciation();

}  // namespace wb
