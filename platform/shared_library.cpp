/*
 * Opens a library and looks up its functions, keeping the first failure as the error text.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace wb::platform {

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {
  // RTLD_NOW resolves the library's undefined functions here, so a broken one fails at once
  // instead of at a later call.
  handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* why = dlerror();
  error_ = soname_ + " cannot be loaded: " + (why ? why : "not found");
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found && error_.empty()) error_ = soname_ + " has no function " + name;
  return found;
}

}  // namespace wb::platform
