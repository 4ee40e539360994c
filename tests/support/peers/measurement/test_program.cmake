# The program test starts the measurement server's program of this build.
target_compile_definitions(${name} PRIVATE
  ZELTO_MEASUREMENT_PEER_PROGRAM="$<TARGET_FILE:zelto_measurement_peer>")
add_dependencies(${name} zelto_measurement_peer)
