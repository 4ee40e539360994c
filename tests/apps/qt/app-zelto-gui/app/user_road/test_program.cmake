# The user's road runs the whole program on a virtual X display, as a user
# meets it: real windows, real mouse clicks. The session bus is pointed
# nowhere, so that Qt's desktop integration gives up without a connection.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  find_program(zelto_xvfb_run xvfb-run REQUIRED)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${zelto_xvfb_run};-a;-s;-screen 0 1280x900x24 -nolisten tcp")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")
endif()
