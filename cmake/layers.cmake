# Writes the library graph for the layer check: one line per wb_ library, in
# the order the libraries are defined:
#   <target> <folder relative to the source root> <linked wb_ libraries...>
function(wb_collect_libraries dir out)
  set(lines "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(t MATCHES "^wb_" AND type STREQUAL "STATIC_LIBRARY")
      get_target_property(folder ${t} WB_FOLDER)
      if(NOT folder)
        get_target_property(folder ${t} SOURCE_DIR)
      endif()
      get_target_property(links ${t} LINK_LIBRARIES)
      set(own "")
      foreach(l ${links})
        if(l MATCHES "^wb_")
          list(APPEND own ${l})
        endif()
      endforeach()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
      list(JOIN own " " own)
      string(APPEND lines "${t} ${rel} ${own}\n")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    wb_collect_libraries(${sub} sublines)
    string(APPEND lines "${sublines}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(wb_layer_check)
  wb_collect_libraries(${PROJECT_SOURCE_DIR} lines)
  file(WRITE ${PROJECT_BINARY_DIR}/libraries.txt "${lines}")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME layer_check
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layers.py
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/libraries.txt)
  # The check itself, on a tree of its own making.
  add_test(NAME layer_check_selftest
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_layers_test.py
                   ${PROJECT_SOURCE_DIR}/scripts/check_layers.py)
  # No new circle of modules: files whose headers include one another
  # (scripts/module_circles.txt lists the known ones).
  add_test(NAME module_circles
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_circles.py
                   ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/scripts/module_circles.txt)
  add_test(NAME module_circles_selftest
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_circles_test.py
                   ${PROJECT_SOURCE_DIR}/scripts/check_circles.py)
endfunction()

# The reset check: every process-wide variable of a library is put back by
# the library's reset, or named with its reason in scripts/kept_state.txt.
# It reads the built archives, so it runs after the build, as every test.
function(wb_reset_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME reset_check
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_resets.py
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  # The check itself, on a small library of its own making.
  add_test(NAME reset_check_selftest
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_resets_test.py
                   ${PROJECT_SOURCE_DIR}/scripts/check_resets.py)
endfunction()

# The prefetch check: every prefetch goes through platform::fetch_ahead,
# whose calls the compiler keeps (scripts/check_prefetch.py).
function(wb_prefetch_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME prefetch_check
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_prefetch.py ${PROJECT_SOURCE_DIR})
endfunction()
