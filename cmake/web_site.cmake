# The game as a static web page: the program on the web machine (zarn_web), compiled by
# emscripten, and the page's own files. Configured by `make web` (emcmake cmake -B build-web);
# the page ends up in build-web/site.
set(zarn_page_dir "${CMAKE_SOURCE_DIR}/src/machines/web/page")
set(zarn_site_dir "${CMAKE_BINARY_DIR}/site")
set_target_properties(zarn_web PROPERTIES
  OUTPUT_NAME zarn
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${zarn_site_dir}"
  LINK_DEPENDS "${zarn_page_dir}/web_library.js")
# One browser thread, no SharedArrayBuffer: a plain static host cannot send the headers threads
# need. Nothing is fetched but zarn.wasm beside the page.
target_link_options(zarn_web PRIVATE
  -fexceptions -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['zarn_web_sleep','zarn_web_wait_for_page']"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216
  -sFILESYSTEM=0 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  "-sEXPORTED_FUNCTIONS=['_main','_zarn_web_key_down','_zarn_web_pointer_down','_zarn_web_present','_zarn_web_resize','_malloc','_free']"
  "--js-library=${zarn_page_dir}/web_library.js")

# The page itself and its script, as they are.
set(zarn_page_files "")
foreach(page_file index.html zarn_page.js touch_controls.js touch_controls.css)
  add_custom_command(OUTPUT "${zarn_site_dir}/${page_file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${zarn_page_dir}/${page_file}" "${zarn_site_dir}/${page_file}"
    DEPENDS "${zarn_page_dir}/${page_file}"
    VERBATIM)
  list(APPEND zarn_page_files "${zarn_site_dir}/${page_file}")
endforeach()
add_custom_target(zarn_site ALL DEPENDS zarn_web ${zarn_page_files})
