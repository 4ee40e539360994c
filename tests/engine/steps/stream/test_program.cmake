# The stream steps' tests play the test media (tests/support/media) from the
# streams peer once with the native player.
add_dependencies(${name} zelto_test_media)
target_compile_definitions(${name} PRIVATE ZELTO_TEST_MEDIA_DIR="${ZELTO_TEST_MEDIA_DIR}")
# The web player step's browsers are the fake child of tests/headless.
include(${PROJECT_SOURCE_DIR}/tests/engine/tests/browse/test_program.cmake)
