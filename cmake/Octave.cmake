# GNU Octave as the MEX host: include and library flags come from mkoctfile.
find_program(MKOCTFILE_EXECUTABLE mkoctfile REQUIRED)
find_program(OCTAVE_CLI_EXECUTABLE octave-cli REQUIRED)

execute_process(COMMAND ${MKOCTFILE_EXECUTABLE} -p INCFLAGS
                OUTPUT_VARIABLE _octave_incflags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${MKOCTFILE_EXECUTABLE} -p OCTLIBDIR
                OUTPUT_VARIABLE _octave_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_octave_incflags UNIX_COMMAND "${_octave_incflags}")
set(_octave_includes "")
foreach(flag IN LISTS _octave_incflags)
  string(REGEX REPLACE "^-I" "" dir "${flag}")
  list(APPEND _octave_includes "${dir}")
endforeach()

add_library(som_octave INTERFACE)
target_include_directories(som_octave SYSTEM INTERFACE ${_octave_includes})
target_link_directories(som_octave INTERFACE ${_octave_libdir})
target_link_libraries(som_octave INTERFACE octinterp octave)

# Where the MEX files and their help files land; the Octave tests add this to the path.
set(SOM_MEX_DIR ${PROJECT_BINARY_DIR}/mex)

# som_add_mex(<name> SOURCES ... LIBRARIES ... [OUTPUT_DIR dir])
function(som_add_mex name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;OUTPUT_DIR" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${SOM_MEX_DIR})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} som_gateway som_console_mex som_octave)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".mex"
                        OUTPUT_NAME ${ARG_OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
)
  # Only mexFunction is exported; everything unresolved must be resolved now, not in the host.
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic)
  # The help text sits beside the MEX file so that "help <name>" works.
  # (copied at configure time; an edit of it makes CMake copy it again).
  configure_file(${PROJECT_SOURCE_DIR}/octave/${ARG_OUTPUT_NAME}.m
                 ${ARG_OUTPUT_DIR}/${ARG_OUTPUT_NAME}.m COPYONLY)
endfunction()
