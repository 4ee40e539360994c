# The globe draws with OpenGL: the program runs on a virtual X display with
# Mesa's software renderer, on one thread (LP_NUM_THREADS=0) to stay cheap.
# The session bus is pointed nowhere, so that Qt's desktop integration gives
# up without a connection. Mesa's driver leaves two blocks behind from a
# library it has already unloaded when the leak check runs, where no
# suppression can name it: leaks are checked in the offscreen globe tests
# instead.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  find_program(zelto_xvfb_run xvfb-run REQUIRED)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${zelto_xvfb_run};-a;-s;-screen 0 1024x768x24 -nolisten tcp")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=0;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
endif()
