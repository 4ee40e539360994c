# The programs of tests/engine/api/c and the folders below it.
if(dir STREQUAL "engine/api/c")
  # The C host (c_host.c) is built as strict C11 against the public header
  # alone, with every warning an error, and linked into the program that runs
  # it.
  add_library(${name}_c_host OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/c_host.c)
  set_target_properties(${name}_c_host PROPERTIES
    C_STANDARD 11
    C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF
    UNITY_BUILD OFF)
  target_compile_options(${name}_c_host PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_include_directories(${name}_c_host PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${name}_c_host)

  # The C host's runner uses the test support, whose namespace zelto_test is
  # also the C handle type of the live test: they cannot share a unity batch.
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${dir}/c_host_test.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

  # The public header on its own, as strict C11 and as strict C++23.
  set(header_sources "")
  foreach(language c cpp)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_header.${language})
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"engine/api/c/zelto.h\"\n")
    list(APPEND header_sources ${source})
  endforeach()
  add_library(${name}_header OBJECT ${header_sources})
  set_target_properties(${name}_header PROPERTIES
    C_STANDARD 11
    C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF
    CXX_STANDARD 23
    CXX_EXTENSIONS OFF
    UNITY_BUILD OFF)
  target_compile_options(${name}_header PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_include_directories(${name}_header PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(${name} ${name}_header)

  # The names test reads the exported symbols of the library hosts link.
  add_dependencies(${name} zelto_engine)
  target_compile_definitions(${name} PRIVATE
    ZELTO_ENGINE_LIBRARY="$<TARGET_FILE:zelto_engine>")
endif()
