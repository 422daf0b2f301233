// Opening a page (a web address, a local help page) from a window: the
// page goes to the platform's web opener, and a page that cannot be opened
// is named in an "Oops!" box with the reason, in the interface's language
// (English in the English-interface edition, Bulgarian otherwise).
#pragma once

#include <string>

#include "platform/web_opener.h"

namespace wb {

// A local page ("file://" address or an absolute path) must exist. False
// when the page was not opened (the box has been shown).
bool open_web_page(platform::Window owner, const std::u16string& address);

// The box text for a page that was not opened.
std::u16string web_page_failure_text(const std::u16string& address, const platform::WebOpenResult& result);

}  // namespace wb
