# What an installation holds, and the Debian package made of it (cpack -G DEB, or `make package`).
include(GNUInstallDirs)

set(ZARN_PACKAGE_RELEASE 1)
set(ZARN_PACKAGE_VERSION "${PROJECT_VERSION}-${ZARN_PACKAGE_RELEASE}")

# Installed beside the system's programs the game goes where Debian keeps games; anywhere else
# (/usr/local, ~/.local) beside the other programs, on the PATH users already have.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$")
    set(ZARN_PROGRAM_DIR games)
  else()
    set(ZARN_PROGRAM_DIR bin)
  endif()
]])
install(TARGETS zarn RUNTIME DESTINATION "\${ZARN_PROGRAM_DIR}")

# The manual page and the package's changelog, compressed as Debian keeps them.
find_program(ZARN_GZIP gzip REQUIRED)
set(dist_dir "${CMAKE_BINARY_DIR}/dist")
configure_file("${CMAKE_SOURCE_DIR}/dist/changelog.Debian.in" "${dist_dir}/changelog.Debian" @ONLY)
# The AppStream metadata software centres show the game by, with its version. The project has no
# web site of its own: a distribution that publishes one, or the pictures of docs/screenshots,
# gives their addresses here (README, Packaging), and the metadata names them.
set(ZARN_HOMEPAGE "" CACHE STRING "The game's home page, for the AppStream metadata (none if empty)")
set(ZARN_SCREENSHOTS_URL "" CACHE STRING
    "Where docs/screenshots is published, ending in /, for the AppStream metadata (none if empty)")
set(ZARN_METAINFO_HOMEPAGE "")
if(ZARN_HOMEPAGE)
  set(ZARN_METAINFO_HOMEPAGE "  <url type=\"homepage\">${ZARN_HOMEPAGE}</url>")
endif()
set(ZARN_METAINFO_SCREENSHOTS "")
if(ZARN_SCREENSHOTS_URL)
  file(READ "${CMAKE_SOURCE_DIR}/dist/metainfo_screenshots.xml.in" screenshots)
  string(CONFIGURE "${screenshots}" ZARN_METAINFO_SCREENSHOTS @ONLY)
  string(STRIP "${ZARN_METAINFO_SCREENSHOTS}" ZARN_METAINFO_SCREENSHOTS)
  string(PREPEND ZARN_METAINFO_SCREENSHOTS "  ")
endif()
configure_file("${CMAKE_SOURCE_DIR}/dist/org.example.zarn.metainfo.xml.in"
               "${dist_dir}/org.example.zarn.metainfo.xml" @ONLY)
set(zarn_dist_files)
foreach(source IN ITEMS "${CMAKE_SOURCE_DIR}/dist/zarn.6" "${dist_dir}/changelog.Debian")
  get_filename_component(name "${source}" NAME)
  add_custom_command(
    OUTPUT "${dist_dir}/${name}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${dist_dir}/${name}.plain"
    COMMAND "${ZARN_GZIP}" -9nf -S .gz "${dist_dir}/${name}.plain"
    COMMAND "${CMAKE_COMMAND}" -E rename "${dist_dir}/${name}.plain.gz" "${dist_dir}/${name}.gz"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND zarn_dist_files "${dist_dir}/${name}.gz")
endforeach()
add_custom_target(zarn_dist ALL DEPENDS ${zarn_dist_files})
install(FILES "${CMAKE_SOURCE_DIR}/dist/zarn.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist_dir}/org.example.zarn.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN LISTS ZARN_ICON_SIZES)
  install(FILES "${ZARN_ICON_DIR}/zarn-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME zarn.png)
endforeach()
install(FILES "${dist_dir}/zarn.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/DIFFERENCES.md"
              "${CMAKE_SOURCE_DIR}/dist/copyright" "${dist_dir}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/dist/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME zarn)
# The pictures the README shows, where its links look for them.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs/screenshots" DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs"
        FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "THE ZARN team")
set(CPACK_PACKAGE_CONTACT "THE ZARN team <zarn@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player keyboard speed game")
# Lines of the description stay under 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Two players share one keyboard: after a countdown of three tones, player 1\n"
       "taps the space bar and player 2 the 0 key, and the first bar to reach the\n"
       "bottom of its track wins. An old PC game in French, Jeu de rapidité pour\n"
       "deux, in a window of its own at 4:3.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZARN_PACKAGE_RELEASE})
include(CPack)
