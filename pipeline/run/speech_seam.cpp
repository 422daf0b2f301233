#include "pipeline/run/speech_seam.h"

namespace wb {

void say_word_outer(const char*) {}

}  // namespace wb
