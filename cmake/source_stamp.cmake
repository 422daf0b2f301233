# Writes OUT, a source file defining wb::kSourceStamp: a hash of every
# source file of the programs' libraries under ROOT. The data images carry
# it, so that every program of one build shares their images and a change
# of code makes them anew. OUT is rewritten only when the hash changes.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(FILTER files EXCLUDE REGEX "^(tests|bench|fuzz|tools|docs|scripts|data|build[^/]*|\\.[^/]*)/")
list(SORT files)
set(all "")
foreach(f IN LISTS files)
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 stamp "${all}")
set(text "// Made by cmake/source_stamp.cmake.\nnamespace wb {\nextern const char kSourceStamp[];\nconst char kSourceStamp[] = \"${stamp}\";\n}  // namespace wb\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
