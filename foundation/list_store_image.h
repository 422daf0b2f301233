// The image of the loaded word-list store (data_image.h): the list texts as
// the readers left them (unpacked, cut into keys and values, sorted where
// the sort check sorted), the pairs of both stores as places in those
// texts, and every row's slice. Made after a load of the packed lists that
// showed no box and no notice, in the data folder as "lists.wbimage" (or,
// when that folder cannot be written, in the user's cache folder); at the
// next start it is mapped, its texts shared with the system's file cache,
// and the word store's slots are the image's own, read in place: the image
// holds them as text handles of its texts (text_ref.h), each checked once
// when the image is taken. Maintainer mode reads the plain lists and never
// uses an image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/data_image.h"
#include "foundation/list_reader.h"
#include "foundation/word_pair.h"

namespace wb {

inline constexpr const char* kListsImageName = "lists.wbimage";
inline constexpr uint32_t kListsImageKind = 0x5453494C;  // "LIST"

// Images of derived data are used and made only when this is on: the
// programs turn it on; library users (tests) get the lists alone unless
// they ask.
void set_data_images(bool on);
bool data_images_on();

// What the last store load did with its image.
struct StoreImageReport {
  bool used = false;     // the store came from the image
  bool written = false;  // an image was made after loading the lists
  std::filesystem::path path;  // the image used or written
  std::string refused;   // why an image that was there was not used
  long places_served = 0;  // lists whose filter and places came from it so far
};
extern StoreImageReport gl_store_image;

// A key over what the image's contents depend on besides its sources: the
// build (a hash of the programs' sources, the same in wordbench and wbdev),
// the data folder's path and the settings the loaders read. `extra` adds
// the caller's own.
ImageKey program_image_key();

// The lists' files a load read or found missing, and the texts it kept,
// for the image made after it.
struct StoreLoadRecord {
  std::vector<ImageSource> sources;
  std::vector<ListText> texts;
  long boxes_before = 0;
  long notices_before = 0;
};

// Fills the store from its image: rows, pairs, arl_nd, arl3_nd and the
// missing-folder flag; `english_lists` gets the English lists read. False
// (the store untouched) when there is no usable image.
bool load_store_image(const std::filesystem::path& data_folder, long* english_lists);
// The same from an image's bytes (tests and the fuzz target), checked as a
// file is but for the file's own checks.
bool load_store_image_bytes(std::span<const uint8_t> bytes, const std::filesystem::path& data_folder,
                            long* english_lists);
// The key an image of the store of `data_folder` must carry now.
uint64_t store_image_key(const std::filesystem::path& data_folder);
// Unmaps the store's image (the store must be empty or reset with it).
void release_store_image();
// Makes the image after a load from the lists; false (nothing written)
// when the load showed a box or a notice, a list changed meanwhile, or a
// pair points outside the texts.
bool save_store_image(const std::filesystem::path& data_folder, const StoreLoadRecord& record,
                      long english_lists);

// A table of a library above this one, made from the lists and kept in
// their image as a section of its own: `make` gives its bytes (empty: none)
// when the image is written. Set once at start by that library.
using ListsImageTableMaker = std::vector<uint8_t> (*)();
void set_lists_image_table(ListsImageTableMaker make);
// That table's bytes in the image in use (empty when there is none). The
// caller checks them, and uses them only while the rows it made them from
// are as the image filled them (list_as_in_image).
std::span<const uint8_t> lists_image_table();
// Gives back the pages of the image's bytes [p, p + n), read once (see
// DataImage::release); they are read again from the file when touched.
void release_lists_image_bytes(const void* p, size_t n);
// True while general list `b_row` is as the image in use filled it: the
// same place, count and stamp.
bool list_as_in_image(int b_row);
// A hash of a slice's keys as they are (never 0): lists with the same
// hash hold the same keys.
uint64_t list_keys_hash(const WordPair* first, long count);
// list_keys_hash of general list `b_row`, kept in the image in use with its
// filter, while the row is as the image filled it; 0 otherwise (no image,
// a list without a filter in it, or one changed since).
uint64_t list_keys_hash_in_image(int b_row);

// The texts section of the lists' image, for a table of a library above
// that refers to texts of the store by their places in it: the image in
// use, else the one the last load wrote (its texts where the store holds
// them). Size 0: none.
struct ListsImageTexts {
  uint64_t size = 0;
  uint64_t sum = 0;  // the section's checksum
  friend bool operator==(const ListsImageTexts&, const ListsImageTexts&) = default;
};
ListsImageTexts lists_image_texts();
// The place in those texts of a text the store holds from its lists; false
// for any other (an edit's, a literal).
bool lists_image_text_place(const char* p, uint32_t& at);
// The texts of the image in use (`texts`, ending in a NUL), mapped while
// the holder lives, also after the store lets go of the image; null and
// empty texts when no image is in use.
std::shared_ptr<const void> hold_lists_image_texts(std::span<const char>& texts);

// Opens the image `name` of a data folder, in the folder or else in the
// cache folder (data_image_in_cache); the path used in *where, the reason
// of a refusal in *refused (empty when there was none).
bool open_folder_image(DataImage& image, const std::filesystem::path& folder, const char* name, uint32_t kind,
                       uint64_t key, bool copy_on_write, std::filesystem::path* where, std::string* refused);
// Saves an image of a data folder: in the folder, or, when it cannot be
// written there, in the cache folder, with one line on standard error
// saying where. The path written in *where.
bool save_folder_image(const DataImageWriter& writer, const std::filesystem::path& folder, const char* name,
                       std::filesystem::path* where);

}  // namespace wb
