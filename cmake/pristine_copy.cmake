# cmake -DFROM=<start folder> -DTO=<copy> -P pristine_copy.cmake
# Replaces TO with a copy of FROM, the start folder as the build made it,
# for the tests: a run of the program writes into its start folder (the run
# counter, the recent file, the search log...), never into this copy. The
# recorded pack, hundreds of MB that nothing writes once built, is
# hard-linked (copied where the file system has no links).
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "pristine_copy: no start folder ${FROM}")
endif()
set(pack alt/audio8/audio)
file(REMOVE_RECURSE "${TO}.new")
file(COPY "${FROM}/" DESTINATION "${TO}.new" REGEX "/${pack}$" EXCLUDE)
if(EXISTS "${FROM}/${pack}")
  file(CREATE_LINK "${FROM}/${pack}" "${TO}.new/${pack}" COPY_ON_ERROR)
endif()
file(REMOVE_RECURSE "${TO}")
file(RENAME "${TO}.new" "${TO}")
