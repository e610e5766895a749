# Content made at build time and carried by the programs as read-only data.
#
# kv_generate(<name> TOOL <tool target> [ARGS ...] OUTPUTS <files> [DEPENDS <files>])
#   Runs the host tool in the current binary directory to make OUTPUTS
#   (relative paths are taken there) and adds the target <name> for them. The
#   command runs again when the tool or one of DEPENDS changes. The same
#   command with "--preview <dir>" added is registered with kv_preview.
#
# kv_embed(<library> NAME <CName> FILE <binary>)
#   Adds the bytes of FILE (a relative path is taken in the current binary
#   directory, where kv_generate puts its outputs) to the static library
#   <library> (created on first use, position-independent) as
#     extern const uint8_t k<CName>[];
#     extern const uint32_t k<CName>Size;
#   declared in the header "<library>.h", which is on the include path of
#   every target that links <library>. The object is rebuilt when FILE changes.
#
# kv_add_generator(<tool> MAIN <main.cpp> [SOURCES ...] [LIBS ...]
#                  [TESTS ...] [TEST_LIBS ...])
#   A content generator: the library <tool>_lib of SOURCES (linked with the
#   content toolkit and LIBS), the executable <tool> from MAIN, and with TESTS
#   the test executable <tool>_tests (GoogleTest, linked with <tool>_lib, the
#   toolkit's test support and TEST_LIBS). The tests run in the generator's
#   source directory's binary directory; KV_FONT_DIR is defined for them.
#
# kv_preview (target): writes every generated picture as PNG and every voice
#   as WAV into KV_PREVIEW_DIR, for a person to look at and listen to.
include_guard(GLOBAL)

set(KV_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "The DejaVu fonts the content is drawn with")
set(KV_PREVIEW_DIR ${CMAKE_BINARY_DIR}/preview CACHE PATH "Where kv_preview writes PNG and WAV files")
# The generated headers; a function, so that every directory sees the same
# path whichever directory included this file first.
function(_kv_embed_include_dir out)
  set(${out} ${CMAKE_BINARY_DIR}/embedded/include PARENT_SCOPE)
endfunction()

if(NOT TARGET kv_preview)
  add_custom_target(kv_preview COMMENT "Content previews in ${KV_PREVIEW_DIR}")
endif()

function(kv_generate name)
  cmake_parse_arguments(G "" "TOOL" "ARGS;OUTPUTS;DEPENDS" ${ARGN})
  if(NOT G_TOOL OR NOT G_OUTPUTS)
    message(FATAL_ERROR "kv_generate(${name}): TOOL and OUTPUTS are required")
  endif()
  set(outputs "")
  foreach(out ${G_OUTPUTS})
    cmake_path(ABSOLUTE_PATH out BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE)
    list(APPEND outputs ${out})
    set_property(GLOBAL PROPERTY KV_GENERATED_BY_${out} ${name})
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND $<TARGET_FILE:${G_TOOL}> ${G_ARGS}
    DEPENDS ${G_TOOL} ${G_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Making ${name}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${outputs})

  add_custom_target(${name}_preview
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_PREVIEW_DIR}
    COMMAND $<TARGET_FILE:${G_TOOL}> ${G_ARGS} --preview ${KV_PREVIEW_DIR}
    DEPENDS ${G_TOOL} ${G_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Previewing ${name}"
    VERBATIM)
  add_dependencies(kv_preview ${name}_preview)
endfunction()

function(kv_add_generator tool)
  cmake_parse_arguments(G "" "MAIN" "SOURCES;LIBS;TESTS;TEST_LIBS" ${ARGN})
  if(NOT G_MAIN)
    message(FATAL_ERROR "kv_add_generator(${tool}): MAIN is required")
  endif()
  add_library(${tool}_lib STATIC ${G_SOURCES})
  target_link_libraries(${tool}_lib PUBLIC kv_content ${G_LIBS})
  add_executable(${tool} ${G_MAIN})
  target_link_libraries(${tool} PRIVATE ${tool}_lib)
  if(G_TESTS)
    add_executable(${tool}_tests ${G_TESTS})
    target_link_libraries(${tool}_tests PRIVATE ${tool}_lib kv_content_testing ${G_TEST_LIBS}
                          GTest::gtest_main)
    target_compile_definitions(${tool}_tests PRIVATE KV_FONT_DIR="${KV_FONT_DIR}")
    gtest_discover_tests(${tool}_tests)
  endif()
endfunction()

function(kv_embed library)
  cmake_parse_arguments(E "" "NAME;FILE" "" ${ARGN})
  if(NOT E_NAME OR NOT E_FILE)
    message(FATAL_ERROR "kv_embed(${library}): NAME and FILE are required")
  endif()
  cmake_path(ABSOLUTE_PATH E_FILE BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE)
  set(symbol k${E_NAME})
  set(source ${CMAKE_BINARY_DIR}/embedded/${library}/${E_NAME}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Made by kv_embed from @E_FILE@.
#include <cstdint>

__asm__(
    ".section .rodata.@symbol@,\"a\",%progbits\n"
    ".balign 16\n"
    ".globl @symbol@\n"
    ".hidden @symbol@\n"
    ".type @symbol@, %object\n"
    "@symbol@:\n"
    ".incbin \"@E_FILE@\"\n"
    ".L@symbol@End:\n"
    ".size @symbol@, .L@symbol@End - @symbol@\n"
    ".balign 4\n"
    ".globl @symbol@Size\n"
    ".hidden @symbol@Size\n"
    ".type @symbol@Size, %object\n"
    "@symbol@Size:\n"
    ".long .L@symbol@End - @symbol@\n"
    ".size @symbol@Size, 4\n"
    ".previous\n");
]=] @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${E_FILE})

  if(NOT TARGET ${library})
    _kv_embed_include_dir(include_dir)
    add_library(${library} STATIC)
    set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${library} PUBLIC ${include_dir})
    # A deferred call reads its arguments when it runs: pass the name as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _kv_write_embed_header [[${library}]])")
  endif()
  target_sources(${library} PRIVATE ${source})
  set_property(TARGET ${library} APPEND PROPERTY KV_EMBEDDED_NAMES ${E_NAME})
  get_property(generator GLOBAL PROPERTY KV_GENERATED_BY_${E_FILE})
  if(generator)
    add_dependencies(${library} ${generator})
  endif()
endfunction()

# Writes "<library>.h" once all of a directory's kv_embed calls are known;
# the file is only touched when its text changes.
function(_kv_write_embed_header library)
  get_property(names TARGET ${library} PROPERTY KV_EMBEDDED_NAMES)
  set(declarations "")
  foreach(name ${names})
    string(APPEND declarations "extern const uint8_t k${name}[];\nextern const uint32_t k${name}Size;\n")
  endforeach()
  _kv_embed_include_dir(include_dir)
  file(CONFIGURE OUTPUT ${include_dir}/${library}.h CONTENT [=[
// The data that kv_embed puts into @library@ (generated).
#pragma once

#include <cstdint>

@declarations@]=] @ONLY)
endfunction()
