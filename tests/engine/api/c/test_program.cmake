# The programs of tests/engine/api/c and the folders below it.
if(dir STREQUAL "engine/api/c")
  # C sources built as strict C11 against the public header alone, with every
  # warning an error.
  function(zelto_strict_c11 target source)
    add_library(${target} OBJECT ${source})
    set_target_properties(${target} PROPERTIES
      C_STANDARD 11
      C_STANDARD_REQUIRED ON
      C_EXTENSIONS OFF
      UNITY_BUILD OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  endfunction()

  # The C host (c_host.c), linked into the program that runs it.
  zelto_strict_c11(${name}_c_host ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/c_host.c)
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

  # A host that uses the header's names and passes a non-const array of
  # configurations: building it is the test.
  zelto_strict_c11(${name}_header_use ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/header_use.c)
  add_dependencies(${name} ${name}_header_use)

  # The function listing beside the header, as the preprocessor expands it
  # now; the constants test compares it with the committed one.
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.txt)
  add_custom_command(OUTPUT ${listing}
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_C_COMPILER} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DOUTPUT=${listing} -P ${PROJECT_SOURCE_DIR}/engine/api/c/list_functions.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/engine/api/c/list_functions.cmake
            ${PROJECT_SOURCE_DIR}/engine/api/c/zelto.h
            ${PROJECT_SOURCE_DIR}/engine/api/c/zelto_events.h
            ${PROJECT_SOURCE_DIR}/engine/api/export.h
    VERBATIM)
  add_custom_target(${name}_listing DEPENDS ${listing})
  add_dependencies(${name} ${name}_listing)
  target_compile_definitions(${name} PRIVATE
    ZELTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZELTO_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    ZELTO_C_FUNCTIONS_LISTING="${listing}")

  # The names test reads the exported symbols of the library hosts link.
  add_dependencies(${name} zelto_engine)
  target_compile_definitions(${name} PRIVATE
    ZELTO_ENGINE_LIBRARY="$<TARGET_FILE:zelto_engine>")
endif()
