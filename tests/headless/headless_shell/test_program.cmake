# The headless shell's tests: its parts on their own (headless_shell_internal)
# and whole browsers with Debian's chromium through libpage_probe. Only the
# nearest test_program.cmake applies, so the library's comes first.
include(${CMAKE_CURRENT_SOURCE_DIR}/headless/test_program.cmake)

target_link_libraries(${name} PRIVATE headless_shell_internal)
target_compile_definitions(${name} PRIVATE
  HEADLESS_SHELL_PATH="$<TARGET_FILE:headless_shell>")
add_dependencies(${name} headless_shell)
# A chromium launch costs about 7 CPU-seconds: one such program at a time.
set_tests_properties(${name} PROPERTIES RESOURCE_LOCK chromium)
