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
set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
