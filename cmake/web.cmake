# The game as a static web page: the same program on the web machine, compiled by emscripten.
# Configured by `make web` (emcmake cmake -B build-web); the page ends up in build-web/site.
# Included from the top-level CMakeLists.txt after the glyphs are set up.

file(GLOB_RECURSE zarn_web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp")
list(REMOVE_ITEM zarn_web_sources "${CMAKE_SOURCE_DIR}/src/main.cpp"
     "${CMAKE_SOURCE_DIR}/src/web_main.cpp")
# The other machines: SDL, the POSIX console and signals, the threads of the real tone clock.
list(FILTER zarn_web_sources EXCLUDE REGEX "/src/machine/(sdl|posix|headless)/")
list(FILTER zarn_web_sources EXCLUDE REGEX "/src/machine/real_[a-z_]*\\.cpp$")

# The end of the program travels as an exception; the blocking waits yield to the browser.
add_compile_options(-fexceptions -O2)
add_library(zarn_program STATIC ${zarn_web_sources} "${glyph_source}")
target_include_directories(zarn_program PUBLIC "${CMAKE_SOURCE_DIR}/src")

set(zarn_web_dir "${CMAKE_SOURCE_DIR}/src/machine/web")
set(zarn_site_dir "${CMAKE_BINARY_DIR}/site")
add_executable(zarn_web "${CMAKE_SOURCE_DIR}/src/web_main.cpp")
target_link_libraries(zarn_web PRIVATE zarn_program)
set_target_properties(zarn_web PROPERTIES
  OUTPUT_NAME zarn
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${zarn_site_dir}"
  LINK_DEPENDS "${zarn_web_dir}/web_library.js")
# One browser thread, no SharedArrayBuffer: a plain static host cannot send the headers threads
# need. Nothing is fetched but zarn.wasm beside the page.
target_link_options(zarn_web PRIVATE
  -fexceptions -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['zarn_web_sleep','zarn_web_wait_for_page']"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216
  -sFILESYSTEM=0 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  "-sEXPORTED_FUNCTIONS=['_main','_zarn_web_key_down','_zarn_web_pointer_down','_zarn_web_present','_zarn_web_resize','_malloc','_free']"
  "--js-library=${zarn_web_dir}/web_library.js")

# The page itself and its script, as they are.
set(zarn_page_files "")
foreach(page_file index.html zarn_page.js)
  add_custom_command(OUTPUT "${zarn_site_dir}/${page_file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${zarn_web_dir}/${page_file}" "${zarn_site_dir}/${page_file}"
    DEPENDS "${zarn_web_dir}/${page_file}"
    VERBATIM)
  list(APPEND zarn_page_files "${zarn_site_dir}/${page_file}")
endforeach()
add_custom_target(zarn_site ALL DEPENDS zarn_web ${zarn_page_files})
