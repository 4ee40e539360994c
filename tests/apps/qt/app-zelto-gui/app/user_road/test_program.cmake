# The user's road runs the whole program on a virtual X display, as a user
# meets it: real windows, real mouse clicks.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  zelto_gui_test_session(${name} XVFB 1280x900x24 ENV QT_QPA_PLATFORM=xcb)
endif()
