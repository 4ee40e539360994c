# The console host's parts that hold logic of their own, compiled into its
# test program (the host itself links the shared engine, the tests the
# testing library).
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/console/frame_counter.cpp)
