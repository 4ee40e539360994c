# The stream player's tests play the test media (tests/support/media) from the
# streams peer: the program waits for the media and is told where they are.
add_dependencies(${name} zelto_test_media)
target_compile_definitions(${name} PRIVATE ZELTO_TEST_MEDIA_DIR="${ZELTO_TEST_MEDIA_DIR}")
