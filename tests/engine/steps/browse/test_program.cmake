# The browse steps' tests: the pages load in the fake child of tests/headless,
# which the tests name in place of the headless shell.
include(${PROJECT_SOURCE_DIR}/tests/engine/tests/browse/test_program.cmake)
