# kv_add_program(<target> FILE <show file name> SOURCES ... [LIBS ...])
#
# A program of the show: a shared object named exactly like the DOS file
# (e.g. "!KV.EXE") in the show directory, linked with the program run time.
# -fno-gnu-unique lets the object unload at the end of each run, so its
# globals start fresh on the next Exec.
function(kv_add_program target)
  cmake_parse_arguments(P "" "FILE" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_compile_options(${target} PRIVATE -fno-gnu-unique -fvisibility=hidden)
  target_link_libraries(${target} PRIVATE kv_rt ${P_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME "${P_FILE}"
    LIBRARY_OUTPUT_DIRECTORY ${KV_SHOW_DIR})
endfunction()

# kv_add_test_program(<target> FILE <name> SOURCES ...): a program file for
# tests, kept out of the show directory.
function(kv_add_test_program target)
  cmake_parse_arguments(P "" "FILE" "SOURCES;LIBS" ${ARGN})
  kv_add_program(${target} FILE ${P_FILE} SOURCES ${P_SOURCES} LIBS ${P_LIBS})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testprograms)
endfunction()
