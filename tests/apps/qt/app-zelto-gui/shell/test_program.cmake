# The shell's own test program reads the program's sources (translation keys,
# icon code points) and its compiled English translation; the programs of the
# folders below it are plain Qt test programs.
include(${CMAKE_CURRENT_SOURCE_DIR}/apps/test_program.cmake)
if(dir STREQUAL "apps/qt/app-zelto-gui/shell" AND TARGET zelto_gui_translations)
  target_compile_definitions(${name} PRIVATE
    ZELTO_GUI_SOURCE_DIR="${PROJECT_SOURCE_DIR}/apps/qt/app-zelto-gui"
    ZELTO_GUI_TRANSLATIONS_DIR="$<TARGET_FILE_DIR:zeltoGui>/translations")
  add_dependencies(${name} zelto_gui_translations)
endif()
