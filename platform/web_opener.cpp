/*
 * Returns the installed web opener, or a process-wide recording one while none is set; neither is
 * freed here.
 */
#include "platform/web_opener.h"

namespace wb::platform {
namespace {
WebOpener* g_opener = nullptr;
}

RecordingWebOpener& default_web_opener() {
  static RecordingWebOpener opener;
  return opener;
}
WebOpener& web_opener() { return g_opener ? *g_opener : default_web_opener(); }
void set_web_opener(WebOpener* w) { g_opener = w; }

}  // namespace wb::platform
