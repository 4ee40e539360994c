# The stream player's tests play the test media (tests/support/media) from the
# streams peer: the program waits for the media and is told where they are.
add_dependencies(${name} zelto_test_media)
target_compile_definitions(${name} PRIVATE ZELTO_TEST_MEDIA_DIR="${ZELTO_TEST_MEDIA_DIR}")
# The tests also read the media with FFmpeg directly, to compare with what the
# player's own library (opened at run time) reports.
target_link_libraries(${name} PRIVATE PkgConfig::FFMPEG_PLAYER PkgConfig::SWSCALE)
