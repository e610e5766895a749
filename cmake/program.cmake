# Code that goes into program files (the programs, the kit, the run time):
# -fno-gnu-unique lets a program file unload at the end of each run, so its
# globals start fresh on the next Exec; hidden symbols keep each program's
# copy of the kit and the run time its own.
function(kv_program_code_flags target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique> -fvisibility=hidden)
endfunction()

# A program file: a shared object named exactly like the DOS file (e.g.
# "!KV.EXE"), linked with the program run time.
function(_kv_program_module target file outdir sources libs)
  add_library(${target} MODULE ${sources})
  kv_program_code_flags(${target})
  target_link_libraries(${target} PRIVATE kv_rt ${libs})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME "${file}" LIBRARY_OUTPUT_DIRECTORY ${outdir})
endfunction()

# kv_add_program(<target> FILE <show file name> SOURCES ... [LIBS ...]):
# a program of the show, in the show directory.
function(kv_add_program target)
  cmake_parse_arguments(P "" "FILE" "SOURCES;LIBS" ${ARGN})
  _kv_program_module(${target} "${P_FILE}" ${KV_SHOW_DIR} "${P_SOURCES}" "${P_LIBS}")
  set_property(GLOBAL APPEND PROPERTY KV_SHOW_PROGRAMS ${target})
endfunction()

# kv_add_test_program(<target> FILE <name> SOURCES ... [DIR <subdir>]): a
# program file for tests, in build/testprograms (or a folder below it).
function(kv_add_test_program target)
  cmake_parse_arguments(P "" "FILE;DIR" "SOURCES;LIBS" ${ARGN})
  set(outdir ${CMAKE_BINARY_DIR}/testprograms)
  if(P_DIR)
    set(outdir ${outdir}/${P_DIR})
  endif()
  _kv_program_module(${target} "${P_FILE}" ${outdir} "${P_SOURCES}" "${P_LIBS}")
endfunction()
