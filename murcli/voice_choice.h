// The engines of a run: each family is started and its voices listed and
// named, one voice is chosen by -n name and -id language (or the default
// voice), and that voice is started with rate, pitch, volume and output
// format. The three families are searched in the order voices, platform,
// modes; any of them may be missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "murcli/main_flow.h"
#include "murcli/render_routines.h"
#include "murcli/sound_device.h"
#include "murcli/speech_engine.h"
#include "murcli/subtitle_render.h"
#include "murcli/timed_text.h"
#include "murcli/visemes.h"
#include "murcli/voice_tags.h"

namespace wb::murcli {

// needle occurs in haystack with no letter just before or just after it.
bool MatchWholeWord(std::u16string_view needle, std::u16string_view haystack);
// The leading hexadecimal digits read as a number; 0 when there are none.
int32_t LanguageFromAttribute(std::u16string_view text);
// The display name of a voice of the voice families: the vendor word, when
// one fits, in front of the Name; the description when there is no Name.
std::u16string VoiceDisplayName(const VoiceToken& token, bool vendor_words);
// The format type of a rate in kHz, a bit depth and a channel count (4 for
// 8 kHz 8-bit mono up to 39 for 48 kHz 16-bit stereo); current when any is
// -1 or the combination has none.
int32_t AudioFormatTypeOf(int32_t khz, int32_t bits, int32_t channels, int32_t current);

struct ListedVoice {
  std::u16string display;
  size_t token = 0;  // index into the engine's Voices() (the enumeration index for modes)
  VoiceToken info;
};

class EngineSet : public SpeechEngines {
 public:
  // Any engine may be null (that family does not exist).
  EngineSet(std::unique_ptr<VoiceEngine> voices, std::unique_ptr<VoiceEngine> platform,
            std::unique_ptr<VoiceEngine> modes);

  bool SelectVoice(const std::u16string& name, int32_t language_id, bool listing) override;
  VoiceLists voices() const override;
  std::vector<std::u16string> ListAudioOutputs() override;
  int SpeechEngine() const override { return static_cast<int>(family_); }
  bool InitVoice(Options& options) override;
  void PrintVoiceParams(std::ostream& out) override;
  VoiceTagConverter SubtitleVoiceTags() const override;
  bool Render(const RenderRequest& request) override;
  void FreeEngines() override {}

  // The chosen family's engine (null before a voice is chosen).
  VoiceEngine* engine() const;
  const TVoiceInfoList& voice_infos() const { return family_ == EngineFamily::platform ? PlatformVoiceInfos : Sapi5VoiceInfos; }

  // Lists in the order each family's voices are kept (sorted by display
  // name, case aside), the info lists in enumeration order.
  std::vector<ListedVoice> Sapi5Voices, PlatformVoices, Sapi4Voices;
  std::vector<std::u16string> AcapelaSapi4Voices;
  TVoiceInfoList Sapi5VoiceInfos, PlatformVoiceInfos;
  VoiceTextFlags VoiceFlags;
  WaveFormat EngineFormat;  // the output's format
  WaveFormat SpokenFormat;  // the format the engine itself speaks in
  int32_t AudioFormatType = -1;
  std::u16string ChosenName;
  // The sound device of the device road.
  std::function<std::unique_ptr<SoundDevice>(const std::string& output)> make_device = MakePulseDevice;
  std::function<std::vector<AudioOutput>()> list_outputs = ListPulseOutputs;
  // The notification-area icon of -tray; this system has none.
  TrayIcon* tray_icon = nullptr;
  // The tray state of the last render (captions, hint, items).
  std::unique_ptr<TrayControl> tray;

 private:
  void start_voices();
  // (Re)fills the voice family's lists from its engine's Voices().
  void list_voices();
  // The search of SelectVoice over the lists as they are.
  const ListedVoice* choose(const std::u16string& wanted, int32_t language, bool listing);
  void start_platform();
  void start_modes();
  std::u16string default_voice_name() const;
  bool init_voice_family(VoiceEngine& engine, const std::vector<ListedVoice>& list, bool name_flags, Options& o);
  bool init_modes(Options& o);
  bool render_subtitles(const RenderRequest& r, ProgressDisplay& progress, RunFlags& flags);
  bool write_visemes(const RenderRequest& r, const VisemeLog& visemes);
  // False, with each file named, when one could not be saved.
  bool save_timed_text(const RenderRequest& r, const TimedText& timed);

  std::unique_ptr<VoiceEngine> voices_, platform_, modes_;
  bool voices_started_ = false, platform_started_ = false, modes_started_ = false;
  std::vector<std::u16string> descriptions_, displays_;  // voice family, enumeration order
  std::vector<AudioOutput> outputs_;                      // as listed last
  EngineFamily family_ = EngineFamily::voices;
  bool chosen_by_language_ = false;  // the chosen voice was found by its language
};

}  // namespace wb::murcli
