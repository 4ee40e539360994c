# The engine's public headers, as a host of the shared library sees them.
#
# A host may include what the library offers it and nothing else:
#   - the records and vocabularies it reads (engine/api, outside the class
#     API's engine/api/engine and the C API's engine/api/c, whose other headers
#     are the engine's own side of those APIs);
#   - every header that declares what the library exports (ZELTO_EXPORT): the
#     class API, the C header, the event loop a host implements or borrows,
#     the log callback;
#   - whatever these include, followed to the end.
# zelto_engine_public_tree() links exactly these headers into a tree under the
# build folder, the way each engine layer gets its own (engine/CMakeLists.txt),
# and makes the INTERFACE target zelto_engine_public_headers that puts the
# tree on a consumer's include path in place of the project root. An include of
# any other engine header then fails to compile.
#
# zelto_engine_boundary_test(<name> <header> <target>...) proves it for one
# consumer: an object library that compiles as the consumer does (linked to
# the targets it links) and includes <header> is never built with the rest; a
# CTest test builds it and passes only when the compiler says that header was
# not found.
include_guard(GLOBAL)

function(zelto_engine_public_tree engine_dir)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${engine_dir}/*.h)
  set(pending)
  foreach(header IN LISTS headers)
    if(header MATCHES "^engine/api/" AND NOT header MATCHES "^engine/api/(engine|c)/")
      list(APPEND pending ${header})
    else()
      file(STRINGS ${PROJECT_SOURCE_DIR}/${header} exports REGEX "ZELTO_EXPORT")
      if(exports)
        list(APPEND pending ${header})
      endif()
    endif()
  endforeach()

  set(public)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST public)
      continue()
    endif()
    list(APPEND public ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]+\"engine/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${included})
        message(FATAL_ERROR "${header} includes ${included}, which does not exist")
      endif()
      list(APPEND pending ${included})
    endforeach()
  endwhile()

  set(root ${CMAKE_CURRENT_BINARY_DIR}/public)
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS public)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  add_library(zelto_engine_public_headers INTERFACE)
  target_include_directories(zelto_engine_public_headers INTERFACE ${root})
endfunction()

function(zelto_engine_boundary_test name header)
  if(NOT ZELTO_BUILD_TESTS)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${name})
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${header}")
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory"
    LABELS "apps;boundary")
endfunction()
