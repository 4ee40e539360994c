# Writes zelto_functions.txt: every function zelto.h declares, one prototype a
# line in the header's order, as the C preprocessor expands the header, so the
# record functions that the field lists make can be found by name.
#   cmake -DCOMPILER=<C compiler> -DSOURCE_DIR=<source root> -DOUTPUT=<file>
#         -P engine/api/c/list_functions.cmake
foreach(variable COMPILER SOURCE_DIR OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "list_functions.cmake needs -D${variable}=...")
  endif()
endforeach()

set(source ${OUTPUT}.c)
file(WRITE ${source} "#include \"engine/api/c/zelto.h\"\n")
execute_process(
  COMMAND ${COMPILER} -std=c11 -E -P -I${SOURCE_DIR} ${source}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
file(REMOVE ${source})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "preprocessing zelto.h failed:\n${errors}")
endif()

# Every exported declaration runs from the export attribute to its semicolon.
set(attribute "__attribute__ *\\(\\(visibility\\(\"default\"\\)\\)\\)")
string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
string(REGEX MATCHALL "${attribute}[^;]*" declarations "${text}")

set(listing "# Every function of engine/api/c/zelto.h with its prototype, in the header's\n")
string(APPEND listing "# order; what a record field means, and its unit, is on the field's line in\n")
string(APPEND listing "# ZELTO_C_FIELDS_<family> there. Written by list_functions.cmake from the\n")
string(APPEND listing "# preprocessed header; the C interface's tests fail while it is out of date.\n")
set(count 0)
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^${attribute} *" "" declaration "${declaration}")
  string(REGEX REPLACE " *\\* *" "* " declaration "${declaration}")
  string(REGEX REPLACE " *\\( *" "(" declaration "${declaration}")
  string(REGEX REPLACE " *\\)" ")" declaration "${declaration}")
  string(REGEX REPLACE " *, *" ", " declaration "${declaration}")
  string(REPLACE "_Bool" "bool" declaration "${declaration}")
  string(STRIP "${declaration}" declaration)
  # Each record family opens with its _copy.
  if(declaration MATCHES " zelto_[a-z0-9_]+_copy\\(")
    string(APPEND listing "\n")
  endif()
  string(APPEND listing "${declaration};\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no declaration found in the preprocessed zelto.h")
endif()
file(WRITE ${OUTPUT} "${listing}")
