# The console host's parts that hold logic of their own, compiled into its
# test program (the host itself links the shared engine, the tests the
# testing library).
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/console/frame_counter.cpp)
# The protocol test starts the measurement server's and the web service's
# programs of this build, as ./run.sh does.
target_compile_definitions(${name} PRIVATE
  ZELTO_MEASUREMENT_PEER_PROGRAM="$<TARGET_FILE:zelto_measurement_peer>"
  ZELTO_WEB_SERVICE_PEER_PROGRAM="$<TARGET_FILE:zelto_web_service_peer>")
add_dependencies(${name} zelto_measurement_peer zelto_web_service_peer)
# Its browsing and streaming runs start chromium through the console host's
# engine: one such program at a time. The host is built with the examples
# (ZELTO_BUILD_EXAMPLES), after the tests are configured.
if(ZELTO_BUILD_EXAMPLES)
  add_dependencies(${name} zelto_console)
endif()
set_tests_properties(${name} PROPERTIES RESOURCE_LOCK chromium)
