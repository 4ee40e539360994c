# The crash report's test has the engine's own loggers write from several
# threads into the report: unlike the program and its other tests, it includes
# the engine's internals, as the engine's tests do.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(TARGET zelto_gui_core)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endif()
