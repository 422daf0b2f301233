# Warnings for our own targets.
function(wb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # An object passed through "..." (printf and friends) is an error, as in
  # clang: a text handle that reaches a format as "%s" is caught here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wconditionally-supported)
  endif()
endfunction()

# Build speed: unity builds (a few sources compiled as one) and precompiled
# headers cut the time spent parsing the same headers again and again.
option(WB_UNITY "Compile the sources of a library or test program in batches" ON)
set(WB_UNITY_BATCH 12)
include(${CMAKE_CURRENT_LIST_DIR}/unity_alone.cmake)
# GCC 12 loses the system-header status of what a precompiled header holds,
# so false warnings from inside the standard library stop the build: only
# clang builds use them by default.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(wb_pch_default ON)
else()
  set(wb_pch_default OFF)
endif()
option(WB_PCH "Precompile the standard, GoogleTest and Qt headers" ${wb_pch_default})
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # For the compiler cache to serve precompiled headers to another clone,
  # their paths reach clang as plain -include and -include-pch options (ccache
  # makes those relative to its base folder, not paths behind -Xclang) and
  # the header holds no time stamp. It is not named <header>.pch, where clang
  # would look for it, and read a stale one, while making it anew.
  set(CMAKE_PCH_EXTENSION .pchx)
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -fno-pch-timestamp -Xclang -emit-pch -include <PCH_HEADER>
      -x c++-header)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -fno-pch-timestamp -include-pch <PCH_FILE>)
endif()
set(WB_STD_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(WB_TEST_HEADERS ${WB_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
set(WB_QT_HEADERS <QApplication> <QTextEdit> <QWidget>)

# Keeps the sources of WB_UNITY_ALONE out of the unity batches of every
# target below DIR that has them; called once every target is defined (a
# library may add sources after wb_library). A listed file that no target
# compiles is named, so that the list does not go stale.
function(wb_keep_alone dir)
  set(found "")
  wb_keep_alone_below(${dir} found)
  foreach(rel ${WB_UNITY_ALONE})
    if(NOT rel IN_LIST found)
      message(WARNING "cmake/unity_alone.cmake names ${rel}, which no unity target compiles")
    endif()
  endforeach()
endfunction()
function(wb_keep_alone_below dir found_var)
  set(found ${${found_var}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(unity ${t} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    foreach(src ${sources})
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if(rel IN_LIST WB_UNITY_ALONE)
        set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        list(APPEND found ${rel})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    wb_keep_alone_below(${sub} found)
  endforeach()
  set(${found_var} ${found} PARENT_SCOPE)
endfunction()

function(wb_speed_up target)
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  if(WB_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WB_UNITY_BATCH})
    # In a batch every source but the first counts as a header to GCC, which
    # then warns of each test fixture in an unnamed namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(WB_PCH AND arg_HEADERS)
    target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  endif()
endfunction()

# A library made of every .cpp in a folder (no subfolders).
function(wb_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES WB_FOLDER ${dir})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  wb_warnings(${name})
  wb_speed_up(${name} HEADERS ${WB_STD_HEADERS})
endfunction()

# One test program per folder of tests/, made of every *.cpp in it. ctest
# runs the program once, all its tests in one process (GTEST_SHUFFLE and
# GTEST_RANDOM_SEED, set by scripts/test, shuffle them).
function(wb_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  wb_warnings(${name})
  wb_speed_up(${name} HEADERS ${WB_TEST_HEADERS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
endfunction()

# wb_paths(target NAME VALUE [NAME VALUE ...]): string macros NAME for the
# target's sources, naming absolute paths of this checkout or build (VALUE
# may hold generator expressions). The values live in one generated source
# of the target; each macro names a `const char*` declared in a generated
# header that every source of the target includes (-include). So no object
# depends on where the checkout lies, and the compiler cache serves them to
# every clone; only the small generated source is compiled again. A macro is
# an expression, not a literal: write std::string(NAME) + "/file", not
# NAME "/file".
function(wb_paths target)
  set(pairs ${ARGN})
  list(LENGTH pairs n)
  math(EXPR odd "${n} % 2")
  if(n EQUAL 0 OR odd)
    message(FATAL_ERROR "wb_paths(${target}): NAME VALUE pairs expected, got: ${ARGN}")
  endif()
  list(GET pairs 0 first)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/wb_paths/${target}_${first})
  set(header "// Generated by wb_paths (cmake/wb.cmake): the paths of this build.\n#pragma once\n")
  set(source "// Generated by wb_paths (cmake/wb.cmake): the paths of this build.\n")
  while(pairs)
    list(POP_FRONT pairs name value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND header "extern const char* const wb_path_${name};\n#define ${name} wb_path_${name}\n")
    string(APPEND source "extern const char* const wb_path_${name} = \"${value}\";\n")
  endwhile()
  file(GENERATE OUTPUT ${base}.h CONTENT "${header}")
  file(GENERATE OUTPUT ${base}.cpp CONTENT "${source}")
  # Alone in its object, so that a new clone compiles nothing else again.
  set_source_files_properties(${base}.cpp TARGET_DIRECTORY ${target}
                              PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${base}.cpp)
  target_compile_options(${target} PRIVATE "SHELL:-include ${base}.h")
endfunction()
