# The manual pages go into build/man/ as the build's own copies; ctest
# checks them and the Markdown documents (scripts/check_docs.py).
function(wb_docs)
  foreach(page murcli.1 wbdev.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${PROJECT_BINARY_DIR}/man/${page} COPYONLY)
  endforeach()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_docs.py)
  add_test(NAME doc_links COMMAND ${check} links ${PROJECT_SOURCE_DIR})
  add_test(NAME doc_figures COMMAND ${check} figures ${PROJECT_SOURCE_DIR})
  # The checks themselves, on fixtures holding each fault they exist for.
  add_test(NAME doc_checks_selftest COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/check_docs_test.py)
  add_test(NAME man_pages_groff COMMAND ${check} man-lint ${PROJECT_BINARY_DIR}/man/murcli.1
                                        ${PROJECT_BINARY_DIR}/man/wbdev.1)
  # murcli's names come from its parsers' tables; wbdev's parsers compare
  # their arguments with literals, which the check reads from the sources.
  add_executable(murcli_option_names ${PROJECT_SOURCE_DIR}/tests/docs/murcli_option_names.cpp)
  target_link_libraries(murcli_option_names PRIVATE wb_murcli)
  wb_warnings(murcli_option_names)
  add_test(NAME murcli_man_options
           COMMAND ${check} man-options ${PROJECT_BINARY_DIR}/man/murcli.1 --program $<TARGET_FILE:murcli_option_names>)
  file(GLOB wbdev_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/devtools/app/*.cpp)
  add_test(NAME wbdev_man_options
           COMMAND ${check} man-options ${PROJECT_BINARY_DIR}/man/wbdev.1 --sources ${wbdev_sources})
  # The library list the documents point to, rendered from the build's own.
  add_test(NAME library_list COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/libraries.py
                                     ${PROJECT_BINARY_DIR}/libraries.txt)
endfunction()
