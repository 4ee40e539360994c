# The program's resources, all ours or from Debian packages, built at build
# time into the Qt resource ":/src/..." that zelto_gui_core carries (listed in
# zelto.qrc), and its English translation beside the program:
# - zelto.ttf, the icon font, from one SVG drawing per code point
#   (icon_font/glyphs/<code point>_<meaning>.svg) by icon_font/build_icon_font.py
#   with fontTools; it fails when a code point of icon_font/code_points.txt
#   has no drawing;
# - Roboto-Regular.ttf and RobotoCondensed-Regular.ttf from fonts-roboto-unhinted;
# - the SVG pictures as drawn (pictures/*.svg);
# - the PNG pictures rasterised from pictures/raster_sources/*.svg by svg_to_png;
# - translations/zeltoGui_en.qm compiled by lrelease from translations/zeltoGui_en.ts.
# Included from the program's CMakeLists.txt after zelto_gui_core and zeltoGui.
set(zelto_resources_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(zelto_staged_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${zelto_staged_dir})

# fontTools comes with Debian's python3-fonttools, which another python3 on the
# PATH (a virtual environment, pyenv) may not see: take the first that has it.
if(NOT ZELTO_FONTTOOLS_PYTHON)
  find_program(zelto_path_python3 python3)
  foreach(candidate IN ITEMS ${zelto_path_python3} /usr/bin/python3)
    if(EXISTS "${candidate}")
      execute_process(COMMAND ${candidate} -c "import fontTools"
                      RESULT_VARIABLE zelto_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
      if(zelto_fonttools_missing EQUAL 0)
        set(ZELTO_FONTTOOLS_PYTHON ${candidate} CACHE FILEPATH
            "A python3 that can import fontTools (python3-fonttools)")
        break()
      endif()
    endif()
  endforeach()
  if(NOT ZELTO_FONTTOOLS_PYTHON)
    message(FATAL_ERROR "No python3 with fontTools: install python3-fonttools")
  endif()
endif()

set(zelto_roboto_dir /usr/share/fonts/truetype/roboto/unhinted CACHE PATH
    "Folder of fonts-roboto-unhinted")
mark_as_advanced(zelto_roboto_dir)
foreach(font IN ITEMS RobotoTTF/Roboto-Regular.ttf RobotoCondensed-Regular.ttf)
  if(NOT EXISTS ${zelto_roboto_dir}/${font})
    message(FATAL_ERROR "${zelto_roboto_dir}/${font} is missing: install fonts-roboto-unhinted")
  endif()
endforeach()

set(zelto_staged_files "")

# The icon font.
file(GLOB zelto_glyphs CONFIGURE_DEPENDS ${zelto_resources_dir}/icon_font/glyphs/*.svg)
add_custom_command(
  OUTPUT ${zelto_staged_dir}/zelto.ttf
  COMMAND ${ZELTO_FONTTOOLS_PYTHON} ${zelto_resources_dir}/icon_font/build_icon_font.py
          --glyphs ${zelto_resources_dir}/icon_font/glyphs
          --code-points ${zelto_resources_dir}/icon_font/code_points.txt
          --out ${zelto_staged_dir}/zelto.ttf
  DEPENDS ${zelto_resources_dir}/icon_font/build_icon_font.py
          ${zelto_resources_dir}/icon_font/code_points.txt ${zelto_glyphs}
  COMMENT "Building the icon font zelto.ttf"
  VERBATIM)
list(APPEND zelto_staged_files ${zelto_staged_dir}/zelto.ttf)

# The text fonts, as Debian ships them.
foreach(font IN ITEMS RobotoTTF/Roboto-Regular.ttf RobotoCondensed-Regular.ttf)
  get_filename_component(font_name ${font} NAME)
  add_custom_command(
    OUTPUT ${zelto_staged_dir}/${font_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${zelto_roboto_dir}/${font} ${zelto_staged_dir}/${font_name}
    DEPENDS ${zelto_roboto_dir}/${font}
    VERBATIM)
  list(APPEND zelto_staged_files ${zelto_staged_dir}/${font_name})
endforeach()

# The SVG pictures, as drawn.
foreach(picture IN ITEMS loader toolTip placemark gauge ZWL ZWRT ZWRB ZRx3 ZRx5 line
                        ZLRx5 ZLSRx5 ZSR)
  add_custom_command(
    OUTPUT ${zelto_staged_dir}/${picture}.svg
    COMMAND ${CMAKE_COMMAND} -E copy ${zelto_resources_dir}/pictures/${picture}.svg
            ${zelto_staged_dir}/${picture}.svg
    DEPENDS ${zelto_resources_dir}/pictures/${picture}.svg
    VERBATIM)
  list(APPEND zelto_staged_files ${zelto_staged_dir}/${picture}.svg)
endforeach()

# The globe's world picture (made once by 3D/make_world_texture.sh) and its
# shaders, as committed.
foreach(file IN ITEMS _zeltoWorldBig.png texturedWithOwnShadowShader.vs
                      texturedWithOwnShadowShader.fs coloredShader.vs coloredShader.fs
                      shadowRotatedScaledShader.vs shadowRotatedScaledShader.fs)
  add_custom_command(
    OUTPUT ${zelto_staged_dir}/3D/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${zelto_resources_dir}/3D/${file} ${zelto_staged_dir}/3D/${file}
    DEPENDS ${zelto_resources_dir}/3D/${file}
    VERBATIM)
  list(APPEND zelto_staged_files ${zelto_staged_dir}/3D/${file})
endforeach()

# The PNG pictures: name, width, height. A sanitizer build's rasteriser is
# instrumented too; its leak report would fail the build.
add_executable(svg_to_png ${zelto_resources_dir}/svg_to_png/svg_to_png.cpp)
target_link_libraries(svg_to_png PRIVATE Qt6::Gui Qt6::Svg)
set(zelto_rasters
  "logo 256 256"
  "logoZelto 292 292"
  "logo_zelto_rect_darkbg 220 80"
  "logo_baseline_black 330 143"
  "arrow 14 8"
  "arrowDown 14 8"
  "server_basic 54 56"
  "server_cs 54 56"
  "server_ios 54 56"
  "server_ips 54 56"
  "server_os 54 56"
  "server_ps 54 56"
  "placemark 25 35"
  "tweeter 70 70"
  "facebook 70 70"
  "yt 70 70"
  "ipv4 10 27"
  "ipv6 10 27")
foreach(raster IN LISTS zelto_rasters)
  separate_arguments(raster)
  list(GET raster 0 picture)
  list(GET raster 1 width)
  list(GET raster 2 height)
  add_custom_command(
    OUTPUT ${zelto_staged_dir}/${picture}.png
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:svg_to_png> ${zelto_resources_dir}/pictures/raster_sources/${picture}.svg
            ${zelto_staged_dir}/${picture}.png ${width} ${height}
    DEPENDS svg_to_png ${zelto_resources_dir}/pictures/raster_sources/${picture}.svg
    VERBATIM)
  list(APPEND zelto_staged_files ${zelto_staged_dir}/${picture}.png)
endforeach()

# The manifest beside the files it names, then compiled by rcc into an object
# library: its registration runs from a static initialiser, which a static
# archive would drop, so every program linking zelto_gui_core links the
# objects themselves.
add_custom_command(
  OUTPUT ${zelto_staged_dir}/zelto.qrc
  COMMAND ${CMAKE_COMMAND} -E copy ${zelto_resources_dir}/zelto.qrc ${zelto_staged_dir}/zelto.qrc
  DEPENDS ${zelto_resources_dir}/zelto.qrc
  VERBATIM)
add_custom_command(
  OUTPUT ${zelto_staged_dir}/qrc_zelto.cpp
  COMMAND Qt6::rcc --name zelto --output ${zelto_staged_dir}/qrc_zelto.cpp
          ${zelto_staged_dir}/zelto.qrc
  DEPENDS ${zelto_staged_dir}/zelto.qrc ${zelto_staged_files}
  COMMENT "Compiling the resources of zelto.qrc"
  VERBATIM)
add_library(zelto_gui_resources OBJECT ${zelto_staged_dir}/qrc_zelto.cpp)
set_target_properties(zelto_gui_resources PROPERTIES AUTORCC OFF AUTOMOC OFF AUTOUIC OFF
                                                     UNITY_BUILD OFF)
target_link_libraries(zelto_gui_resources PRIVATE Qt6::Core)
target_link_libraries(zelto_gui_core INTERFACE $<TARGET_OBJECTS:zelto_gui_resources>)
add_dependencies(zelto_gui_core zelto_gui_resources)

# The country flags ":/src/flags/flag_<code>.png": famfamfam-flag-png's 16 x 11
# pictures, renamed, in a manifest of their own ("fam.png" is no flag).
set(zelto_flags_dir /usr/share/flags/countries/16x11 CACHE PATH "Folder of famfamfam-flag-png")
mark_as_advanced(zelto_flags_dir)
if(NOT EXISTS ${zelto_flags_dir}/fr.png)
  message(FATAL_ERROR "${zelto_flags_dir} holds no flags: install famfamfam-flag-png")
endif()
file(GLOB zelto_flag_sources CONFIGURE_DEPENDS ${zelto_flags_dir}/*.png)
list(FILTER zelto_flag_sources EXCLUDE REGEX "/fam\\.png$")
set(zelto_flag_files "")
set(zelto_flags_manifest "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/src/flags\">\n")
foreach(flag IN LISTS zelto_flag_sources)
  get_filename_component(code ${flag} NAME_WE)
  add_custom_command(
    OUTPUT ${zelto_staged_dir}/flags/flag_${code}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${flag} ${zelto_staged_dir}/flags/flag_${code}.png
    DEPENDS ${flag}
    VERBATIM)
  list(APPEND zelto_flag_files ${zelto_staged_dir}/flags/flag_${code}.png)
  string(APPEND zelto_flags_manifest "    <file>flag_${code}.png</file>\n")
endforeach()
string(APPEND zelto_flags_manifest "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${zelto_staged_dir}/flags/flags.qrc CONTENT "${zelto_flags_manifest}")
add_custom_command(
  OUTPUT ${zelto_staged_dir}/qrc_flags.cpp
  COMMAND Qt6::rcc --name flags --output ${zelto_staged_dir}/qrc_flags.cpp
          ${zelto_staged_dir}/flags/flags.qrc
  DEPENDS ${zelto_staged_dir}/flags/flags.qrc ${zelto_flag_files}
  COMMENT "Compiling the flags"
  VERBATIM)
target_sources(zelto_gui_resources PRIVATE ${zelto_staged_dir}/qrc_flags.cpp)

# The translation, compiled into the program's "translations" folder.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(zelto_translations_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
add_custom_command(
  OUTPUT ${zelto_translations_dir}/zeltoGui_en.qm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zelto_translations_dir}
  COMMAND Qt6::lrelease -silent ${CMAKE_CURRENT_SOURCE_DIR}/translations/zeltoGui_en.ts
          -qm ${zelto_translations_dir}/zeltoGui_en.qm
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/zeltoGui_en.ts
  COMMENT "Compiling the translation zeltoGui_en.qm"
  VERBATIM)
add_custom_target(zelto_gui_translations DEPENDS ${zelto_translations_dir}/zeltoGui_en.qm)
add_dependencies(zeltoGui zelto_gui_translations)
