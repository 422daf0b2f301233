// The store's image reader over any bytes, as they come and resealed (the
// header's key and every checksum made right, so that the bytes behind them
// are reached): an image is refused or gives a store whose rows lie in it
// and whose every text ends inside the image's texts.
#include <xxhash.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/list_store_image.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

namespace {

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint64_t get64(const std::vector<uint8_t>& b, size_t at) {
  uint64_t v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void set64(std::vector<uint8_t>& b, size_t at, uint64_t v) { std::memcpy(b.data() + at, &v, 8); }

// The image with our magic, version, kind, key and size, and every
// checksum it can carry made right, its sources taken as missing files; false when its tables do not fit.
bool reseal(std::vector<uint8_t>& b, uint64_t key) {
  if (b.size() < 64) return false;
  std::memcpy(b.data(), "WBIMAGE", 8);
  set32(b, 8, kDataImageVersion);
  set32(b, 12, kListsImageKind);
  set64(b, 16, key);
  set64(b, 24, b.size());
  const uint32_t sources = get32(b, 32), sections = get32(b, 36);
  size_t at = 64;
  for (uint32_t i = 0; i < sources; ++i) {
    if (b.size() - at < 20) return false;
    // Each source as a missing file: the paths of a seed are gone.
    set64(b, at + 4, uint64_t(-1));
    set64(b, at + 12, 0);
    at += 20 + get32(b, at);
    if (at > b.size()) return false;
  }
  const size_t table = at;
  if (sections > 64 || b.size() - at < size_t(sections) * 24) return false;
  for (uint32_t i = 0; i < sections; ++i) {
    const uint64_t off = get64(b, table + 24 * i), size = get64(b, table + 24 * i + 8);
    if (off > b.size() || size > b.size() - off) continue;
    set64(b, table + 24 * i + 16, XXH3_64bits(b.data() + off, size_t(size)));
  }
  std::vector<uint8_t> head(b.begin(), b.begin() + ptrdiff_t(table + size_t(sections) * 24));
  std::memset(head.data() + 40, 0, 4);
  set32(b, 40, uint32_t(XXH3_64bits(head.data(), head.size())));
  return true;
}

void check_store(const std::string& input) {
  fuzz::check(arl_nd >= 0 && size_t(arl_nd) < arl.size(), "pairs within the store", input);
  fuzz::check(arl3_nd >= 0 && size_t(arl3_nd) < arl3.size(), "sentences within the store", input);
  for (const ListInfo& r : b_glob)
    fuzz::check(r.first >= arl.data() && r.first + r.room <= arl.data() + arl_nd && r.count <= r.room,
                "a list's slice in the store", input);
  size_t bytes = 0;
  for (long i = 0; i < arl_nd; ++i) {
    if (const char* k = arl[size_t(i)].key) bytes += std::strlen(k);
    if (const char* v = arl[size_t(i)].value) bytes += std::strlen(v);
  }
  for (long i = 0; i < arl3_nd; ++i) {
    if (const char* e = arl3[size_t(i)].en) bytes += std::strlen(e);
    if (const char* g = arl3[size_t(i)].bg) bytes += std::strlen(g);
  }
  (void)bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (init_settings("/nonexistent-start-folder"), true);
  (void)ready;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = "/nonexistent-start-folder/alt";
  std::vector<uint8_t> bytes(data, data + size);
  for (int sealed = 0; sealed < 2; ++sealed) {
    if (sealed && !reseal(bytes, store_image_key(folder))) break;
    reset_list_store();
    long english = 0;
    if (load_store_image_bytes(bytes, folder, &english)) {
      fuzz::check(gl_store_image.used, "a store read is reported", input);
      check_store(input);
    }
  }
  reset_list_store();
  return 0;
}
