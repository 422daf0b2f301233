/*
 * Exercises the kept copy of the espeak-ng voice list, from its text form up to the files on disk.
 * A key of version, data path and folder times is written with the voices, and the text is
 * accepted only under an equal key and when it is complete. CachedVoiceList joins the steps: it
 * reads the file, falls back to the lister when the text is refused, and writes a new copy.
 * Counting the lister's calls shows which way a run took. The later tests put links, devices,
 * folders and oversized files in the cache's place, and the last one compares list entries with
 * the voice files themselves.
 */
#include "murcli/voice_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

namespace fs = std::filesystem;

// The order of the folders matters to the tests: the key changes below address the third entry by
// index.
VoiceCacheKey sample_key() {
  return {"1.51", "/usr/share/espeak-ng-data", {{"voices", 100}, {"lang", 200}, {"lang/zls", 300}}};
}

// The entries cover what the format has to carry: several languages with priorities, none at all,
// and a non-ASCII name with the colon and comma that separate languages elsewhere in the line. The
// Bulgarian entry comes first because the damage tests replace the first match of its text.
std::vector<EspeakVoice> sample_voices() {
  return {
      {"Bulgarian", "zls/bg", {{5, "bg"}}, 1, 0, 0x402},
      {"English (America)", "gmw/en-US", {{2, "en-us"}, {3, "en"}}, 2, 35, 0x409},
      {"Chinese (Mandarin, latin as Pinyin)", "sit/cmn-Latn-pinyin", {{5, "cmn"}}, 0, 0, 0x804},
      {"Нещо: с двоеточие, запетая", "x/y", {}, 0, 0, 0},
  };
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The empty list has to come back as an empty list, not as nullopt, or a machine without voices
// would never get a usable cache.
TEST(VoiceCache, RoundTripsEveryField) {
  const std::string text = FormatVoiceCache(sample_key(), sample_voices());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ParseVoiceCache(text, sample_key()), sample_voices());
  const std::vector<EspeakVoice> none;
  EXPECT_EQ(ParseVoiceCache(FormatVoiceCache(sample_key(), none), sample_key()), none);
}

TEST(VoiceCache, TextOfAnotherKeyIsNotTrusted) {
  const std::string text = FormatVoiceCache(sample_key(), sample_voices());
  struct Case {
    const char* what;
    void (*change)(VoiceCacheKey&);
  };
  // Each case alters one part of the key. Added and missing folders are both tried, so comparing
  // only the folders that the two keys share would not pass.
  const Case cases[] = {
      {"another version", [](VoiceCacheKey& k) { k.version = "1.52"; }},
      {"another data folder", [](VoiceCacheKey& k) { k.data_path = "/opt/espeak-ng-data"; }},
      {"a folder changed", [](VoiceCacheKey& k) { k.folders[2].second = 301; }},
      {"a folder added", [](VoiceCacheKey& k) { k.folders.emplace_back("lang/zle", 400); }},
      {"a folder gone", [](VoiceCacheKey& k) { k.folders.pop_back(); }},
      {"a folder renamed", [](VoiceCacheKey& k) { k.folders[2].first = "lang/zlw"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VoiceCacheKey now = sample_key();
    c.change(now);
    EXPECT_EQ(ParseVoiceCache(text, now), std::nullopt);
  }
}

TEST(VoiceCache, TextThatIsNotWholeIsNotTrusted) {
  const std::string good = FormatVoiceCache(sample_key(), sample_voices());
  // Every cut-off copy, as a write broken off would leave it.
  for (size_t n = 0; n < good.size(); ++n) {
    // The longest copy lacks only the final line end and must still be refused, so the end line
    // counts only when it is complete.
    SCOPED_TRACE(n);
    ASSERT_EQ(ParseVoiceCache(good.substr(0, n), sample_key()), std::nullopt);
  }
  // Replaces the first match only. If the format changes and the text is no longer found, the
  // check fails and std::string::replace throws for npos, so a case cannot pass on undamaged text.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // A voice line holds name, identifier, gender, age, language id and languages, separated by
  // tabs, so the first voice reads Bulgarian, zls/bg, 1, 0, 1026, 5:bg. The end line repeats the
  // number of voices, 4 here, which is why a count of 5 is refused.
  const std::pair<const char*, std::string> cases[] = {
      {"another format", replaced("voices 1", "voices 2")},
      {"gender not a number", replaced("zls/bg\t1\t", "zls/bg\tx\t")},
      {"language id with junk", replaced("\t1026\t", "\t1026z\t")},
      {"language without priority", replaced("5:bg", "bg")},
      {"empty language", replaced("5:bg", "5:")},
      {"a field missing", replaced("\t1026\t5:bg", "\t5:bg")},
      {"a voice without a name", replaced("voice\tBulgarian", "voice\t")},
      {"a voice file outside the data", replaced("zls/bg", "../../../home/x/voice")},
      {"a voice file by full path", replaced("zls/bg", "/tmp/voice")},
      {"a language with a colon", replaced("5:bg", "5:b:g")},
      {"count too high", replaced("end\t4", "end\t5")},
      {"an unknown line", replaced("voice\tBulgarian", "sound\tBulgarian")},
      {"a folder after the voices", good.substr(0, good.rfind("end")) + "folder\t1\tlang/x\nend\t4\n"},
      {"a line after the end", good + "end\t4\n"},
      {"nothing but noise", std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ParseVoiceCache(text, sample_key()), std::nullopt);
  }
}

// The format has no escaping, so a field holding one of its separators could not be read back as
// it was. The whole text is given up then, not just the one voice, and an empty string stands for
// that.
TEST(VoiceCache, FieldsTheFileCannotHoldGiveNoText) {
  const std::pair<const char*, EspeakVoice> cases[] = {
      {"tab in a name", {"Bul\tgarian", "zls/bg", {{5, "bg"}}, 0, 0, 0}},
      {"line end in an identifier", {"Bulgarian", "zls/\nbg", {{5, "bg"}}, 0, 0, 0}},
      {"comma in a language", {"Bulgarian", "zls/bg", {{5, "b,g"}}, 0, 0, 0}},
      {"colon in a language", {"Bulgarian", "zls/bg", {{5, "b:g"}}, 0, 0, 0}},
      {"a file outside the voice folders", {"Bulgarian", "../bg", {{5, "bg"}}, 0, 0, 0}},
  };
  for (const auto& [what, voice] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(FormatVoiceCache(sample_key(), {voice}), "");
  }
  // The same rule holds for the key: a line end in the data path would split its line.
  VoiceCacheKey key = sample_key();
  key.data_path = "/data\nfolder";
  EXPECT_EQ(FormatVoiceCache(key, sample_voices()), "");
}

// A data folder whose folders all carry an old time, so that any change
// made now shows.
struct DataFolder {
  testkit::TempDir dir;
  DataFolder() {
    dir.write("voices/!v/female", "name female\n");
    dir.write("lang/zls/bg", "name Bulgarian\nlanguage bg\n");
    dir.write("lang/gmw/en", "name English\nlanguage en\n");
    age();
  }
  // Only folders are set back, as adding, removing or renaming an entry updates the time of the
  // folder that holds it. Setting a folder's own time leaves its parent's alone, so the order of
  // the walk does not matter. The top folder is not visited, and the key does not list it either.
  void age() const {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_directory()) fs::last_write_time(e.path(), old);
  }
  // With version and path fixed, two keys of one DataFolder can differ only in the folders.
  VoiceCacheKey key() const { return CurrentVoiceCacheKey("1.51", dir.path()); }
};

TEST(VoiceCacheKey, ShowsEveryChangeToTheVoiceFolders) {
  DataFolder data;
  const VoiceCacheKey before = data.key();
  EXPECT_EQ(before.folders.size(), 5u);  // voices, voices/!v, lang, lang/gmw, lang/zls
  // Reading the key must not disturb the times it is made of.
  EXPECT_EQ(data.key(), before);
  const std::pair<const char*, void (*)(const fs::path&)> changes[] = {
      {"a voice added", [](const fs::path& d) { std::ofstream(d / "lang/zls/mk") << "name Macedonian\n"; }},
      {"a voice removed", [](const fs::path& d) { fs::remove(d / "lang/gmw/en"); }},
      {"a variant added", [](const fs::path& d) { std::ofstream(d / "voices/!v/male") << "name male\n"; }},
      {"a family added", [](const fs::path& d) { fs::create_directory(d / "lang/zle"); }},
      {"a voice renamed", [](const fs::path& d) { fs::rename(d / "lang/zls/bg", d / "lang/zls/bg2"); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // A new folder for each change, so that no earlier change can account for the difference.
    DataFolder fresh;
    const VoiceCacheKey old = fresh.key();
    change(fresh.dir.path());
    EXPECT_NE(fresh.key(), old);
  }
}

// A lister of sample_voices() that counts its calls.
std::function<std::vector<EspeakVoice>()> counting(int& calls) {
  // The lambda keeps a reference, so the counter has to outlive the function returned.
  return [&calls] {
    ++calls;
    return sample_voices();
  };
}

TEST(CachedVoiceList, ListsOnceThenReadsTheFile) {
  DataFolder data;
  testkit::TempDir cache;
  // The murcli folder does not exist yet; the first call has to create it, or the second one would
  // list again.
  const fs::path file = cache.path() / "murcli" / "espeak-voices";
  int listed = 0;
  EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed)), sample_voices());
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed)), sample_voices());
  EXPECT_EQ(listed, 1) << "the second run reads the file";
}

TEST(CachedVoiceList, StaleOrBrokenFileIsListedAnewAndRewritten) {
  DataFolder data;
  testkit::TempDir cache;
  const fs::path file = cache.path() / "espeak-voices";
  // A list recognisably different from the sample, so that a stale file wrongly accepted would
  // show in the result.
  const std::vector<EspeakVoice> old_list{{"Old", "x/old", {{5, "xx"}}, 0, 0, 0}};
  const std::string stale = FormatVoiceCache(data.key(), old_list);
  std::string broken = FormatVoiceCache(data.key(), sample_voices());
  broken.resize(broken.size() / 2);
  // The zero bytes need an explicit length, since a string built from the pointer alone would end
  // at the first one.
  const std::pair<const char*, std::string> cases[] = {
      {"folders changed since", stale},
      {"cut off", broken},
      {"not text", std::string("\0\0\0\0", 4)},
  };
  for (const auto& [what, contents] : cases) {
    SCOPED_TRACE(what);
    cache.write("espeak-voices", contents);
    // The voice is added after the stale text was made and before the next key is taken. That
    // moves the time of lang/zls, and the old text no longer fits.
    if (std::string(what) == "folders changed since") std::ofstream(data.dir.path() / "lang/zls/mk") << "name Mk\n";
    int listed = 0;
    EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed)), sample_voices());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(ParseVoiceCache(read(file), data.key()), sample_voices()) << "rewritten";
  }
}

TEST(CachedVoiceList, UnwritableCacheStillGivesTheList) {
  DataFolder data;
  testkit::TempDir cache;
  // A regular file takes the folder's name, so the folder cannot be created and nothing can be
  // stored.
  cache.write("murcli", "a file where the folder would be");
  const fs::path file = cache.path() / "murcli" / "espeak-voices";
  // The second run lists again because the first could keep nothing; neither may fail or touch the
  // file in the way.
  for (int run = 0; run < 2; ++run) {
    int listed = 0;
    EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed)), sample_voices());
    EXPECT_EQ(listed, 1);
  }
  EXPECT_EQ(read(cache.path() / "murcli"), "a file where the folder would be");
}

// Entries of the cache's name that are not a regular file of the user's
// own: none is read or written through; each is replaced by a new regular
// file, and whatever it pointed to stays as it was.
TEST(CachedVoiceList, ForeignEntryIsReplacedNeverFollowed) {
  DataFolder data;
  // What the link reaches is a current list itself: read through the link
  // it would be taken.
  const std::string notes_text = FormatVoiceCache(data.key(), {{"Old", "x/old", {{5, "xx"}}, 0, 0, 0}});
  struct Case {
    const char* what;
    void (*make)(const fs::path& entry, const fs::path& notes);
  };
  // A hard link is a regular file, so its type does not give it away, but its link count of 2
  // does. Reading /dev/zero would never reach an end, and a plain open of a FIFO would wait for a
  // writer. The dangling link points below notes.txt, which is no folder, so its target cannot be
  // created either.
  const Case cases[] = {
      {"a symbolic link to another file", [](const fs::path& e, const fs::path& n) { fs::create_symlink(n, e); }},
      {"a hard link to another file", [](const fs::path& e, const fs::path& n) { fs::create_hard_link(n, e); }},
      {"a symbolic link to a device that never ends",
       [](const fs::path& e, const fs::path&) { fs::create_symlink("/dev/zero", e); }},
      {"a FIFO", [](const fs::path& e, const fs::path&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }},
      {"a dangling symbolic link", [](const fs::path& e, const fs::path& n) { fs::create_symlink(n / "gone", e); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir cache;
    const fs::path notes = cache.write("notes.txt", notes_text);
    const fs::path file = cache.path() / "murcli" / "espeak-voices";
    fs::create_directories(file.parent_path());
    c.make(file, notes);
    int listed = 0;
    std::ostringstream said;
    // Starts as true so that the check below proves the call sets it.
    bool from_cache = true;
    EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed), &from_cache, &said), sample_voices());
    EXPECT_EQ(listed, 1);
    EXPECT_FALSE(from_cache);
    // Replacing such an entry succeeds, so there is nothing to report; the note is for entries
    // that stay.
    EXPECT_EQ(said.str(), "");
    EXPECT_EQ(read(notes), notes_text) << "written through";
    struct stat st {};
    // lstat looks at the entry itself; stat would follow a link left in place and report its
    // target.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // One link means the name now has a file of its own and no longer shares one with the notes.
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(ParseVoiceCache(read(file), data.key()), sample_voices()) << "a new cache in its place";
  }
}

TEST(CachedVoiceList, CacheThatIsAListThroughALinkIsNotRead) {
  // A current list behind a link is a file the run does not own: not read.
  DataFolder data;
  testkit::TempDir cache;
  const fs::path elsewhere = cache.write("elsewhere", FormatVoiceCache(data.key(), sample_voices()));
  const fs::path file = cache.path() / "espeak-voices";
  fs::create_symlink(elsewhere, file);
  EXPECT_EQ(ReadVoiceCacheFile(file), std::nullopt);
  // The same text is returned when asked for by its real path, so it was the link that caused the
  // refusal and not the contents.
  EXPECT_EQ(ReadVoiceCacheFile(elsewhere), read(elsewhere));
}

TEST(CachedVoiceList, OversizedCacheIsNotRead) {
  DataFolder data;
  testkit::TempDir cache;
  const fs::path file = cache.path() / "espeak-voices";
  // A whole list first, then far more than any list: not read (a sparse
  // file, so the test writes nothing of that size).
  std::string text = FormatVoiceCache(data.key(), sample_voices());
  cache.write("espeak-voices", text);
  // Growing the file fills it with zero bytes up to one byte past the cap.
  fs::resize_file(file, kMaxVoiceCacheBytes + 1);
  EXPECT_EQ(ReadVoiceCacheFile(file), std::nullopt);
  int listed = 0;
  EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed)), sample_voices());
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(read(file), text) << "replaced by the list, at its own size";
  // Exactly at the cap the file is returned although the zero padding makes it no valid list:
  // reading checks the size and the kind of file, parsing checks the text.
  fs::resize_file(file, kMaxVoiceCacheBytes);
  EXPECT_TRUE(ReadVoiceCacheFile(file)) << "the cap itself is read";
}

TEST(CachedVoiceList, EntryThatCannotBeRemovedIsLeftAloneWithANote) {
  DataFolder data;
  testkit::TempDir cache;
  const fs::path file = cache.path() / "espeak-voices";
  // A folder with something in it cannot be replaced by a file without deleting its contents.
  cache.write("espeak-voices/kept.txt", "a folder of that name, not empty");
  for (int run = 0; run < 2; ++run) {
    int listed = 0;
    std::ostringstream said;
    // The flag for the list's origin is optional and is null here. The note has to come on each
    // run, since the obstacle is still there.
    EXPECT_EQ(CachedVoiceList(file, data.key(), counting(listed), nullptr, &said), sample_voices());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(said.str(), "[Warning] Voice cache left alone: " + file.string() +
                              " is not a regular file of this user's and cannot be replaced (Is a directory)\n");
  }
  EXPECT_EQ(read(file / "kept.txt"), "a folder of that name, not empty");
}

TEST(VoiceFile, DeclaresTheVoiceItsListEntrySays) {
  const std::string bulgarian = "name Bulgarian\nlanguage bg\n\nstressAmp 13 12 17 17 20 22 22 21\n";
  const std::string english =
      "// a comment\n#name Old\n  name Indented\nname English (America)\r\nlanguage en-us 2\n"
      "language en 3 // the family\ngender female 35\nphonemes en-us\n";
  const EspeakVoice bg{"Bulgarian", "zls/bg", {{5, "bg"}}, 1, 0, 0x402};
  const EspeakVoice us{"English (America)", "gmw/en-US", {{2, "en-us"}, {3, "en"}}, 2, 35, 0x409};
  // Commented and indented name lines are passed over, and the CR is cut from the name. The
  // identifier stays empty and the language id 0, as the file states neither.
  EXPECT_EQ(ReadVoiceFileHeader(english), (EspeakVoice{"English (America)", "", {{2, "en-us"}, {3, "en"}}, 2, 35, 0}));
  // Without a number a language has priority 5, and a file with no gender line agrees with gender
  // 1 and age 0. Identifier and language id take no part in the comparison, or these two entries
  // could not match.
  EXPECT_TRUE(VoiceFileDeclares(bulgarian, bg));
  EXPECT_TRUE(VoiceFileDeclares(english, us));
  // From the second case on, one field at a time departs from what the English file says, so each
  // comparison is needed for its case to be refused.
  const std::pair<const char*, EspeakVoice> wrong[] = {
      {"the English file under the Bulgarian name", {"Bulgarian", "gmw/en-US", {{5, "bg"}}, 0, 0, 0x402}},
      {"another language", {"English (America)", "", {{5, "bg"}}, 2, 35, 0}},
      {"another priority", {"English (America)", "", {{5, "en-us"}, {3, "en"}}, 2, 35, 0}},
      {"another gender", {"English (America)", "", {{2, "en-us"}, {3, "en"}}, 1, 35, 0}},
      {"the name of an indented line", {"Indented", "", {{2, "en-us"}, {3, "en"}}, 2, 35, 0}},
      {"another age", {"English (America)", "", {{2, "en-us"}, {3, "en"}}, 2, 60, 0}},
  };
  for (const auto& [what, voice] : wrong) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(VoiceFileDeclares(english, voice));
  }
  // Blanks before a comment stay in the name, as espeak-ng keeps them.
  EXPECT_EQ(ReadVoiceFileHeader("name Cherokee //https://example.org/voices  \n").name, "Cherokee ");
  EXPECT_EQ(ReadVoiceFileHeader("name X\ngender neutral\n").gender, 1);
  EXPECT_FALSE(VoiceFileDeclares("", bg));
  EXPECT_FALSE(VoiceFileDeclares("\x89PNG\r\n", bg));
}

}  // namespace
}  // namespace wb::murcli
