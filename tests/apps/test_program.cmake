# Included by tests/CMakeLists.txt for every test program under tests/apps
# (${name} and ${dir} set). The programs test the desktop program's code: they
# link zelto_gui_core beside the engine the test programs already load, get a
# QApplication before the first test (support/), run offscreen, and each test
# gets fresh data, runtime and temporary folders.
if(NOT TARGET zelto_gui_core)
  # A build without the desktop program (ZELTO_BUILD_GUI OFF): the program
  # is not built and its test is reported as disabled.
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  set_tests_properties(${name} PROPERTIES DISABLED ON)
  return()
endif()

# zelto_gui_test_session(<name> [XVFB <width>x<height>x<depth>] ENV NAME=VALUE...)
# CTest starts the program through fresh_session.sh, in a session like a new
# machine's (no session bus, no runtime folder, an empty home, nothing else of
# the caller's environment but PATH and the sanitizers' options). The ENV
# pairs are all the environment the test adds; with XVFB the program runs on a
# virtual X display of that screen. A test program's folder calls it again to
# replace these.
if(NOT COMMAND zelto_gui_test_session)
  function(zelto_gui_test_session name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "XVFB" "ENV")
    set(session ${PROJECT_SOURCE_DIR}/tests/apps/fresh_session.sh ${arg_ENV})
    if(arg_XVFB)
      find_program(zelto_xvfb_run xvfb-run REQUIRED)
      list(APPEND session ${zelto_xvfb_run} -a -s "-screen 0 ${arg_XVFB} -nolisten tcp")
    endif()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${session}")
  endfunction()
endif()

# Qt's imported targets are local to the folder that found them.
if(NOT TARGET Qt6::Test)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Sql Test)
endif()

if(NOT TARGET zelto_gui_test_support)
  # An object library: the QApplication environment registers itself from a
  # static initialiser that a static archive would drop.
  file(GLOB zelto_gui_test_support_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/apps/support/*.cpp)
  add_library(zelto_gui_test_support OBJECT ${zelto_gui_test_support_sources})
  set_target_properties(zelto_gui_test_support PROPERTIES AUTOMOC ON)
  target_include_directories(zelto_gui_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(zelto_gui_test_support PUBLIC
    zelto_gui_core zelto_test_support Qt6::Test Qt6::Widgets GTest::gtest)
  # A test that includes an engine internal does not compile.
  zelto_engine_boundary_test(zelto_gui_tests_engine_boundary
    engine/core/engine_process/engine_process.h zelto_gui_test_support zelto_engine_testing_host)
endif()

set_target_properties(${name} PROPERTIES AUTOMOC ON)
# Tests also reach the engine's internals, which have members named "emit":
# Qt's emit keyword is off there (Q_EMIT still works).
target_compile_definitions(${name} PRIVATE QT_NO_EMIT)
# The engine again after the program's code, which uses it (a static archive
# outside the sanitizer builds is searched once, in order).
target_link_libraries(${name} PRIVATE zelto_gui_test_support zelto_gui_core zelto_engine_testing_host
  Qt6::Test Qt6::Widgets Qt6::Network Qt6::Sql)
zelto_gui_test_session(${name} ENV QT_QPA_PLATFORM=offscreen)
