// Speaks its argument through espeak-ng with the system's own sound
// library and writes the samples to standard output.
#include <cstdio>

#include "tests/murcli_pcaudio/speak.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string samples = wb::testing::speak_line(argv[1]);
  if (samples.empty()) return 1;
  return std::fwrite(samples.data(), 1, samples.size(), stdout) == samples.size() ? 0 : 1;
}
