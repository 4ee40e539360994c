# Test programs of the headless browser: they link the client library and the
# IPC layer, and find the fake child (fake_child/) through
# PAGE_PROBE_FAKE_CHILD, its path in this build.
include(${CMAKE_CURRENT_LIST_DIR}/fake_child/fake_child.cmake)

target_link_libraries(${name} PRIVATE page_probe page_probe_ipc)
target_compile_definitions(${name} PRIVATE
  PAGE_PROBE_FAKE_CHILD="$<TARGET_FILE:page_probe_fake_child>")
add_dependencies(${name} page_probe_fake_child)
