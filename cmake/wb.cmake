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
option(WB_UNITY "Compile the sources of a library or test program in batches" OFF)
# GCC 12 loses the system-header status of what a precompiled header holds,
# so false warnings from inside the standard library stop the build: only
# clang builds use them by default.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(wb_pch_default ON)
else()
  set(wb_pch_default OFF)
endif()
option(WB_PCH "Precompile the standard, GoogleTest and Qt headers" ${wb_pch_default})
set(WB_UNITY_BATCH 12)
set(WB_STD_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(WB_TEST_HEADERS ${WB_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
set(WB_QT_HEADERS <QApplication> <QTextEdit> <QWidget>)

function(wb_speed_up target)
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  if(WB_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WB_UNITY_BATCH})
  endif()
  if(WB_PCH AND arg_HEADERS)
    target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  endif()
endfunction()

# A library made of every .cpp in a folder (no subfolders).
# RECURSE takes the sources of the folder's subfolders too (one library
# whose files are grouped by folder).
function(wb_library name dir)
  cmake_parse_arguments(arg "RECURSE" "" "" ${ARGN})
  if(arg_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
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
