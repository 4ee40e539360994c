# How the builds are kept quick. ./test.sh compiles the engine and the test
# programs twice (ASan+UBSan, TSan), possibly on a two-core machine; most of
# that time is g++ instantiating and emitting the same library templates
# (nlohmann::json, fmt, spdlog, GoogleTest) in file after file.
#
# Every build: ccache when it is installed, keyed so that a fresh clone in
# another folder reuses what a build of the same sources left (paths under
# the source folder are hashed relative to it, the build folder is not
# hashed).
#
# Sanitizer builds (the test builds):
#   - unity batches: a batch of neighbouring sources is one translation unit,
#     so shared headers are parsed and their templates instantiated once per
#     batch instead of once per file;
#   - -g1: file, line and function names, all a sanitizer report and a stack
#     trace show, at a fraction of the debug information of -g;
#   - mold when installed: the test programs link in well under a second;
#   - the test programs load the engine as a shared library
#     (engine/CMakeLists.txt) and are not relinked when only its code changed;
#   - in an address,undefined build the test code (tests/) is compiled under
#     AddressSanitizer alone: UBSan's checks, kept for everything shipped,
#     took half the compile time of the suites' template-heavy code.
# Release and RelWithDebInfo builds keep the compiler's usual flags; ./run.sh's
# RelWithDebInfo build asks for unity batches too (-DZELTO_UNITY_BUILD=ON): a
# new user's first build is a build of every source.
include_guard(GLOBAL)

option(ZELTO_USE_CCACHE "Compile through ccache when it is installed" ON)
find_program(ZELTO_CCACHE_PROGRAM ccache)
if(ZELTO_USE_CCACHE AND ZELTO_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(zelto_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true ${ZELTO_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${zelto_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${zelto_launcher})
endif()

if(ZELTO_SANITIZE)
  set(zelto_unity_default ON)
else()
  set(zelto_unity_default OFF)
endif()
option(ZELTO_UNITY_BUILD "Compile sources in unity batches (default: in sanitizer builds)"
       ${zelto_unity_default})
if(ZELTO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # In a batch every source is an included file, so g++ takes a type of a
  # source's anonymous namespace used by one of its classes for a header's.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

set(ZELTO_TEST_CODE_SANITIZE "")
if(ZELTO_SANITIZE MATCHES "(^|,)address(,|$)" AND ZELTO_SANITIZE MATCHES "(^|,)undefined(,|$)")
  set(ZELTO_TEST_CODE_SANITIZE address)
endif()

if(ZELTO_SANITIZE)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  find_program(ZELTO_MOLD_PROGRAM mold)
  if(ZELTO_MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
