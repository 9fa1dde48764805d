# Build helpers shared by every folder: portable and Windows-only libraries,
# GoogleTest executables, fuzzers and benchmarks.

set(QV_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(QV_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzzer runs as a test")
# Benchmarks are measured in a native tree configured with QV_SANITIZE=OFF.
option(QV_SANITIZE "Build native targets with AddressSanitizer and UBSan" ON)

if(WIN32)
  set(QV_WINDOWS ON)
else()
  set(QV_WINDOWS OFF)
endif()

set(QV_WARNINGS -Wall -Wextra -Wshadow -Wno-unused-parameter)

if(QV_WINDOWS)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX STRICT UNICODE _UNICODE _WIN32_WINNT=0x0601)
  add_link_options(-static)
elseif(QV_SANITIZE)
  # Every native target carries the sanitizers, the libraries as well as the tests.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Coverage counters in the libraries too, so that the fuzzers see which
    # paths of the code under test an input reaches.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# qv_library(name [WINDOWS_ONLY] SOURCES ... [WIN_SOURCES ...] [POSIX_SOURCES ...] [LIBS ...])
# A portable library builds in both builds; WIN_SOURCES are added only in the
# Windows build and POSIX_SOURCES only in the native one.
function(qv_library name)
  cmake_parse_arguments(ARG "WINDOWS_ONLY" "" "SOURCES;WIN_SOURCES;POSIX_SOURCES;LIBS" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT QV_WINDOWS)
    return()
  endif()
  set(srcs ${ARG_SOURCES})
  if(QV_WINDOWS)
    list(APPEND srcs ${ARG_WIN_SOURCES})
  else()
    list(APPEND srcs ${ARG_POSIX_SOURCES})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# qv_test(name [WINDOWS_ONLY] [USES_DISPLAY] SOURCES ... [LIBS ...])
# One GoogleTest executable; under the Windows build ctest runs it through the
# emulator (wine64). USES_DISPLAY marks tests that rely on the display's one
# keyboard focus, mouse position or foreground window: ctest runs them one at
# a time so that parallel test programs cannot take those from each other,
# each such program as one test.
function(qv_test name)
  cmake_parse_arguments(ARG "WINDOWS_ONLY;USES_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT QV_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(QV_WINDOWS)
    set(prefix "win.")
  else()
    set(prefix "native.")
  endif()
  if(ARG_USES_DISPLAY)
    # These run one at a time, so each of their cases started as a process
    # of its own would cost the whole run a Wine start-up per case: the
    # program runs as one test, its cases one after another.
    add_test(NAME ${prefix}${name} COMMAND ${name})
    set_tests_properties(${prefix}${name} PROPERTIES TIMEOUT 1500 RESOURCE_LOCK display)
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${prefix}"
                       DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# qv_fuzzer(name SOURCES ... [LIBS ...]): a libFuzzer target (native clang build
# only), run as a test for QV_FUZZ_SECONDS seconds.
function(qv_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(QV_WINDOWS OR NOT QV_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${QV_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  add_test(NAME native.fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:${name}> -max_total_time=${QV_FUZZ_SECONDS}
                   -rss_limit_mb=2048 -print_final_stats=1 ${corpus}
                   ${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds/${name})
  set_tests_properties(native.fuzz.${name} PROPERTIES TIMEOUT 600)
  file(MAKE_DIRECTORY ${corpus})
endfunction()

# qv_benchmark(name SOURCES ... [LIBS ...]): a program that measures and prints
# figures; native build only, never run as a test.
function(qv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(QV_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# Third-party libraries as qv::zlib, qv::minizip and qv::jpeg. The Windows
# build links the static ones scripts/setup.sh builds from Debian's sources
# (QV_DEPS_PREFIX comes from the toolchain file); the native build has only
# the system's zlib.
if(QV_WINDOWS)
  set(QV_DEPS_PREFIX "${QV_DEPS_PREFIX}" CACHE PATH "Static Windows libraries built by scripts/setup.sh")
  foreach(_qv_dep IN ITEMS zlib:z minizip:minizip jpeg:jpeg)
    string(REPLACE ":" ";" _qv_dep "${_qv_dep}")
    list(GET _qv_dep 0 _qv_name)
    list(GET _qv_dep 1 _qv_lib)
    set(_qv_archive "${QV_DEPS_PREFIX}/lib/lib${_qv_lib}.a")
    if(NOT EXISTS "${_qv_archive}")
      message(FATAL_ERROR "${_qv_archive} is missing: run scripts/setup.sh")
    endif()
    add_library(qv::${_qv_name} STATIC IMPORTED GLOBAL)
    set_target_properties(qv::${_qv_name} PROPERTIES
      IMPORTED_LOCATION "${_qv_archive}"
      INTERFACE_INCLUDE_DIRECTORIES "${QV_DEPS_PREFIX}/include")
  endforeach()
  set_property(TARGET qv::minizip PROPERTY INTERFACE_LINK_LIBRARIES qv::zlib)
else()
  find_package(ZLIB QUIET)
  if(ZLIB_FOUND)
    add_library(qv::zlib ALIAS ZLIB::ZLIB)
  endif()
endif()

# With QV_NATIVE_BUILD_DIR set, this tree's ctest also runs the native tree's
# tests, so one ctest run covers both builds.
set(QV_NATIVE_BUILD_DIR "" CACHE PATH "Native build tree whose tests this tree's ctest runs too")
if(QV_NATIVE_BUILD_DIR)
  get_filename_component(_qv_native "${QV_NATIVE_BUILD_DIR}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  file(WRITE "${CMAKE_BINARY_DIR}/qv-native-tests.cmake" "subdirs(\"${_qv_native}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_BINARY_DIR}/qv-native-tests.cmake")
endif()
