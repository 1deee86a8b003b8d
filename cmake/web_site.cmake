# The game as a static web page: the program on the web machine (zarn_web), compiled by
# emscripten, and the page's own files. Configured by `make web` (emcmake cmake -B build-web);
# the page ends up in build-web/site.
include(ExternalProject)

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
  "-sEXPORTED_FUNCTIONS=['_main','_zarn_web_key_down','_zarn_web_pointer_down','_zarn_web_pad_connected','_zarn_web_pad_disconnected','_zarn_web_pad_pressed','_zarn_web_present','_zarn_web_resize','_zarn_web_remote_linked','_zarn_web_remote_received','_zarn_web_remote_unlinked','_malloc','_free']"
  "--js-library=${zarn_page_dir}/web_library.js")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The page, with the style sheets it marks written into it (cmake/inline_styles.py).
set(zarn_inlined_styles "${zarn_page_dir}/touch_controls.css")
add_custom_command(OUTPUT "${zarn_site_dir}/index.html"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/inline_styles.py"
          "${zarn_page_dir}/index.html" "${zarn_site_dir}/index.html"
  DEPENDS "${zarn_page_dir}/index.html" ${zarn_inlined_styles} "${CMAKE_SOURCE_DIR}/cmake/inline_styles.py"
  VERBATIM)
set(zarn_page_files "${zarn_site_dir}/index.html")

# Its scripts and its manifest, as they are.
foreach(page_file zarn_page.js screen_text.js touch_controls.js page_loader.js page_controls.js
                  page_legend.js game_pads.js remote_link.js remote_rooms.js remote_serverless.js remote_panel.js
                  remote_panel.css manifest.json zarn-site.json)
  add_custom_command(OUTPUT "${zarn_site_dir}/${page_file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${zarn_page_dir}/${page_file}" "${zarn_site_dir}/${page_file}"
    DEPENDS "${zarn_page_dir}/${page_file}"
    VERBATIM)
  list(APPEND zarn_page_files "${zarn_site_dir}/${page_file}")
endforeach()

# The client libraries of remote play, from the npm packages install-deps.sh put in node_modules
# (package-lock.json): nothing is fetched at build time.
set(zarn_node_modules "${CMAKE_SOURCE_DIR}/node_modules")
foreach(library peerjs/dist/peerjs.min.js qrcode-generator/dist/qrcode.js)
  get_filename_component(library_name "${library}" NAME)
  if(NOT EXISTS "${zarn_node_modules}/${library}")
    message(FATAL_ERROR "${zarn_node_modules}/${library} is missing: run scripts/install-deps.sh web")
  endif()
  add_custom_command(OUTPUT "${zarn_site_dir}/${library_name}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${zarn_node_modules}/${library}
            -DOUTPUT=${zarn_site_dir}/${library_name} -P "${CMAKE_SOURCE_DIR}/cmake/copy_script.cmake"
    DEPENDS "${zarn_node_modules}/${library}" "${CMAKE_SOURCE_DIR}/cmake/copy_script.cmake"
    VERBATIM)
  list(APPEND zarn_page_files "${zarn_site_dir}/${library_name}")
endforeach()

# The icons of the tab and of an installed page, drawn by the desktop's icon tool from the
# game's own screen. The tool runs on the build machine, so it is built there, on its own.
set(zarn_icon_tool_dir "${CMAKE_BINARY_DIR}/icon-tool")
set(zarn_make_icons "${zarn_icon_tool_dir}/tools/make_icons")
ExternalProject_Add(zarn_icon_tool
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${zarn_icon_tool_dir}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZARN_ICON_TOOL_ONLY=ON -DZARN_WERROR=${ZARN_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build "${zarn_icon_tool_dir}" --target make_icons
  BUILD_BYPRODUCTS "${zarn_make_icons}"
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE)
# Built before the page's own sources, so the two builds never share the machine's jobs.
add_dependencies(zarn_base zarn_icon_tool)

# The home screen's shape cuts a maskable icon: its own size, the picture in the safe zone.
set(zarn_web_icon_sizes 32 180 192 512)
set(zarn_web_maskable_size 512)
set(zarn_web_icons "${zarn_site_dir}/icons/zarn-maskable-${zarn_web_maskable_size}.png")
foreach(size IN LISTS zarn_web_icon_sizes)
  list(APPEND zarn_web_icons "${zarn_site_dir}/icons/zarn-${size}.png")
endforeach()
add_custom_command(OUTPUT ${zarn_web_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${zarn_site_dir}/icons"
  COMMAND "${zarn_make_icons}" "${zarn_site_dir}/icons" ${zarn_web_icon_sizes}
  COMMAND "${zarn_make_icons}" --maskable "${zarn_site_dir}/icons" ${zarn_web_maskable_size}
  DEPENDS zarn_icon_tool "${zarn_make_icons}"
  COMMENT "Drawing the page's icons from the game's screen"
  VERBATIM)

# Last, the service worker: the list of the site's files and the version that names its cache,
# both from the files as built; the step fails where the site gzipped passes its size limit.
set(zarn_worker "${zarn_site_dir}/service_worker.js")
add_custom_command(OUTPUT "${zarn_worker}"
  COMMAND ${CMAKE_COMMAND} -E copy "${zarn_page_dir}/service_worker.js" "${zarn_worker}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/site_version.py" "${zarn_site_dir}"
  DEPENDS "${zarn_page_dir}/service_worker.js" "${CMAKE_SOURCE_DIR}/cmake/site_version.py"
          zarn_web ${zarn_page_files} ${zarn_web_icons}
          "${zarn_site_dir}/zarn.js"
  COMMENT "Listing the site's files for its service worker"
  VERBATIM)
add_custom_target(zarn_site ALL DEPENDS zarn_web ${zarn_page_files} ${zarn_web_icons} "${zarn_worker}")
