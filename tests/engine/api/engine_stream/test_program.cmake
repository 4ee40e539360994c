# Streaming runs through the engine: the roads that analyse a page or play in
# the web player start chromium, so one such program at a time. The engine
# finds the headless shell in its module folder, the programs' folder in these
# builds; the streams peer serves the test media.
add_dependencies(${name} headless_shell zelto_test_media)
target_compile_definitions(${name} PRIVATE ZELTO_TEST_MEDIA_DIR="${ZELTO_TEST_MEDIA_DIR}")
# The warm-up page is fixed while the engine loads, before a test can point
# the engine at its local web service: it is the "/" of this URL, where the
# tests' web service listens (a fixed port below the ephemeral range), since
# the web player plays only after a warm-up that loaded.
set_tests_properties(${name} PROPERTIES
  RESOURCE_LOCK chromium
  ENVIRONMENT "ZELTO_WEB_SERVICE_HOST=127.0.0.1;ZELTO_WEB_SERVICE_URL=https://127.0.0.1:28443/ruvoV2")
