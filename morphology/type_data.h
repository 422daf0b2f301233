// The compiled-in data files of the inflection types (UTF-8 texts).
#pragma once

namespace wb::type_data {

extern const char* const kNominalText;  // data/types_nominal.txt
extern const char* const kVerbalText;   // data/types_verbal.txt
extern const char* const kSamplesText;  // data/type_samples.txt

inline constexpr const char* kNominalName = "morphology/data/types_nominal.txt";
inline constexpr const char* kVerbalName = "morphology/data/types_verbal.txt";
inline constexpr const char* kSamplesName = "morphology/data/type_samples.txt";

}  // namespace wb::type_data
