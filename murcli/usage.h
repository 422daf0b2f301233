// The usage text and the two listings (-l voices, -g audio outputs).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wb::murcli {

void ShowUsage(std::ostream& out);

struct VoiceLists {
  std::vector<std::u16string> Sapi4Voices, Sapi5Voices, PlatformVoices;  // display names, sorted
};
void PrintVoiceList(std::ostream& out, const VoiceLists& voices);
void PrintDeviceList(std::ostream& out, const std::vector<std::u16string>& devices);

}  // namespace wb::murcli
