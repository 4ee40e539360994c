# Test programs of the browser worker and the browsing test (this folder and
# those below it; ${name} and ${dir} set). They start the fake child of
# tests/headless (PAGE_PROBE_FAKE_CHILD) by its path; the programs under
# chromium/ start real browsers through headless_shell, built beside them.
include(${PROJECT_SOURCE_DIR}/tests/headless/fake_child/fake_child.cmake)

target_compile_definitions(${name} PRIVATE
  PAGE_PROBE_FAKE_CHILD="$<TARGET_FILE:page_probe_fake_child>")
add_dependencies(${name} page_probe_fake_child)

if(dir MATCHES "/chromium$")
  add_dependencies(${name} headless_shell)
  # A chromium launch costs seconds of processor time: one such program at a
  # time.
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK chromium)
endif()
