#include "base/versions.h"

namespace wb {

const std::u16string wordbench_version = u"4.88";
// The spell checker's own number is ours to choose: it follows the program's.
const std::u16string wordbench_versionS = u"4.88";
const std::u16string wordbench_versionEnglish = u" revision 15";

}  // namespace wb
