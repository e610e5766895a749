# kv_add_subfolders(): adds every folder below the current one that has a
# build file, in name order. The build looks again at every run, so a new
# folder is picked up without a manual reconfigure.
include_guard(GLOBAL)

function(kv_add_subfolders)
  file(GLOB build_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT build_files)
  foreach(file ${build_files})
    cmake_path(GET file PARENT_PATH dir)
    add_subdirectory(${dir})
  endforeach()
endfunction()
