# The web player's tests: its browser is the fake child of tests/headless
# (PAGE_PROBE_FAKE_CHILD), named in place of the headless shell.
include(${PROJECT_SOURCE_DIR}/tests/engine/tests/browse/test_program.cmake)
