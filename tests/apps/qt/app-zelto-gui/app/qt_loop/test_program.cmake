# The event loop's tests run the engine's own runtime and engine process on
# the program's Qt loop: unlike the program and its other tests, they include
# the engine's internals, as the engine's tests do.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endif()
