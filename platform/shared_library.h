// A shared library opened on its first use rather than at program start, so
// that a run which never needs it does not pay for mapping it and the
// libraries it pulls in. Functions are looked up by name into pointers typed
// from the library's own header (decltype(&function)), so a changed
// signature still fails to compile.
#pragma once

#include <cstring>
#include <string>

namespace wb::platform {

class SharedLibrary {
 public:
  // soname: the name the loader finds, e.g. "libsndfile.so.1". Opens it;
  // it stays loaded for the rest of the process.
  explicit SharedLibrary(std::string soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Looks name up into function; null (and error() says so) when the
  // library or the function is missing.
  template <class Function>
  void bind(const char* name, Function& function) {
    static_assert(sizeof(Function) == sizeof(void*));
    void* found = symbol(name);
    std::memcpy(&function, &found, sizeof found);  // POSIX: function addresses fit a void*
  }
  // Empty while the library and every function bound so far were found.
  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace wb::platform
