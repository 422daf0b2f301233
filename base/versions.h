// Version texts of the editions (dictionary, spell checker, English interface).
#pragma once

#include <string>

namespace wb {

extern const std::u16string wordbench_version, wordbench_versionS, wordbench_versionEnglish;

}  // namespace wb
