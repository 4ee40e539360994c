# The about page runs the embedded web engine in the test process, as the
# consent pages' program does: under the same lock and settings.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/qt/app-zelto-gui/account/consent_web/test_program.cmake)
