# One library per folder of src/: the folder's own sources (not its sub-folders'), or an
# interface library where the folder has headers only. The includes are named from src/, so the
# folder's place in the tree is the include path.
#   zarn_folder_library(NAME FOLDER [PUBLIC deps...] [PRIVATE deps...])
function(zarn_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    list(TRANSFORM ARGN REPLACE "^PUBLIC$" "INTERFACE")
    target_link_libraries(${name} ${ARGN})
  endif()
endfunction()
