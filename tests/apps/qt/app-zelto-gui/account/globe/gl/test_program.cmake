# The globe draws with OpenGL: the program runs on a virtual X display with
# Mesa's software renderer, on one thread (LP_NUM_THREADS=0) to stay cheap.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  zelto_gui_test_session(${name} XVFB 1024x768x24
    ENV QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0)
endif()
