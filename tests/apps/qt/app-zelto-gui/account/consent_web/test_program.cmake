# The consent pop-up's pages run the embedded web engine (a chromium of its
# own) in the test process: one browser at a time, as the other chromium
# tests, and without chromium's sandbox, which refuses to run as root.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK chromium)
  zelto_gui_test_session(${name} ENV QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1)
endif()
