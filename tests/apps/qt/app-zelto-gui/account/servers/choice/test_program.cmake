# Opening the choice opens the globe, which draws with OpenGL: the program
# runs as the globe's own tests do (virtual X display, software renderer), so
# that file is read as for its folder.
set(servers_choice_dir ${dir})
set(dir apps/qt/app-zelto-gui/account/globe/gl)
include(${CMAKE_CURRENT_SOURCE_DIR}/${dir}/test_program.cmake)
set(dir ${servers_choice_dir})
