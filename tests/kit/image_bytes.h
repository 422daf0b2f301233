// A data image's bytes changed by hand: where its sections lie, and its
// sums made right again after a change, so that only the check under test
// can catch what was changed (layout in foundation/data_image.h).
#pragma once

#include <xxhash.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace wb::testkit {

inline uint32_t image_u32(const std::string& image, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, image.data() + at, sizeof v);
  return v;
}

// Where the section table starts: after the header and the source table.
inline size_t image_section_table(const std::string& image) {
  size_t at = 64;
  for (uint32_t s = 0, sources = image_u32(image, 32); s < sources; ++s) at += 20 + image_u32(image, at);
  return at;
}

// Section `i`: its entry in the section table, its offset and size.
struct ImageSectionPlace {
  size_t entry, offset, size;
};
inline ImageSectionPlace image_section_place(const std::string& image, size_t i) {
  ImageSectionPlace p{image_section_table(image) + 24 * i, 0, 0};
  uint64_t v[2];
  std::memcpy(v, image.data() + p.entry, sizeof v);
  p.offset = size_t(v[0]);
  p.size = size_t(v[1]);
  return p;
}

// The header's sum over the header (its sum field 0) and both tables.
inline void reseal_image_header(std::string& image) {
  std::string head = image.substr(0, image_section_table(image) + 24 * size_t(image_u32(image, 36)));
  std::memset(head.data() + 40, 0, 4);
  const uint32_t sum = uint32_t(XXH3_64bits(head.data(), head.size()));
  std::memcpy(image.data() + 40, &sum, sizeof sum);
}

// A header field set, the header's sum made right.
inline void set_image_header(std::string& image, size_t at, uint32_t value) {
  std::memcpy(image.data() + at, &value, sizeof value);
  reseal_image_header(image);
}

// Section `i` summed again, then the header.
inline void reseal_image_section(std::string& image, size_t i) {
  const ImageSectionPlace p = image_section_place(image, i);
  const uint64_t sum = XXH3_64bits(image.data() + p.offset, p.size);
  std::memcpy(image.data() + p.entry + 16, &sum, sizeof sum);
  reseal_image_header(image);
}

}  // namespace wb::testkit
