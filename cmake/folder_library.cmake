# One library per folder of src/: the folder's own sources (not its sub-folders'), or an
# interface library where the folder has headers only, linking the libraries of the folders
# src/layers.txt says it may use (zarn_ and the folder, / as _: machines/sdl is
# zarn_machines_sdl). The includes are named from src/, so the folder's place in the tree is the
# include path; every library has all of src/ on it, and the layer check, not the compiler,
# keeps a folder from the headers it may not use.
#   zarn_folder_library(FOLDER [PUBLIC deps...] [PRIVATE deps...])   the deps outside src/
set(ZARN_LAYER_TABLE "${CMAKE_SOURCE_DIR}/src/layers.txt")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                             "${ZARN_LAYER_TABLE}")

function(zarn_library_name folder out)
  string(REPLACE "/" "_" name "zarn_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The libraries of the folders that `folder` may use, from its line of the table.
function(zarn_layer_uses folder out)
  file(STRINGS "${ZARN_LAYER_TABLE}" lines REGEX "^${folder}( |$)")
  if(NOT lines)
    message(FATAL_ERROR "src/${folder} has no line in src/layers.txt")
  endif()
  string(REGEX MATCHALL "[^ ]+" words "${lines}")
  list(POP_FRONT words)
  set(libraries "")
  foreach(used IN LISTS words)
    zarn_library_name(${used} library)
    list(APPEND libraries ${library})
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

function(zarn_folder_library folder)
  zarn_library_name(${folder} name)
  zarn_layer_uses(${folder} uses)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${uses} ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    list(TRANSFORM ARGN REPLACE "^PUBLIC$" "INTERFACE")
    target_link_libraries(${name} INTERFACE ${uses} ${ARGN})
  endif()
endfunction()
