/*
 * Checks that SharedLibrary fills a function pointer from a library opened by name, and that a
 * failure leaves the pointer null and an error text to read.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb::platform {
namespace {

TEST(SharedLibrary, BindsTheFunctionsOfALibraryOpenedOnUse) {
  SharedLibrary library("libm.so.6");
  // decltype takes just the signature from the header, so the address can come from nowhere but
  // bind.
  decltype(&::cbrt) root = nullptr;
  library.bind("cbrt", root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(library.error(), "");
  EXPECT_DOUBLE_EQ(root(27.0), 3.0);
}

TEST(SharedLibrary, SaysWhichLibraryOrFunctionIsMissing) {
  SharedLibrary absent("libwb-no-such-library.so.9");
  void (*function)() = nullptr;
  absent.bind("anything", function);
  EXPECT_EQ(function, nullptr);
  // Only the start is compared, as the reason after it may differ between systems.
  EXPECT_EQ(absent.error().rfind("libwb-no-such-library.so.9 cannot be loaded: ", 0), 0u) << absent.error();

  SharedLibrary math("libm.so.6");
  math.bind("wb_no_such_function", function);
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(math.error(), "libm.so.6 has no function wb_no_such_function");
  // The first missing function stays the one named.
  math.bind("wb_another_missing", function);
  EXPECT_EQ(math.error(), "libm.so.6 has no function wb_no_such_function");
}

}  // namespace
}  // namespace wb::platform
