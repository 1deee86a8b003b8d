# What an installation holds, and the Debian package made of it (cpack -G DEB, or `make package`).
include(GNUInstallDirs)

install(TARGETS zarn RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/dist/zarn.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size IN LISTS ZARN_ICON_SIZES)
  install(FILES "${ZARN_ICON_DIR}/zarn-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME zarn.png)
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/dist/zarn.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/DIFFERENCES.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The pictures the README shows, where its links look for them.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs/screenshots" DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs"
        FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "THE ZARN team")
set(CPACK_PACKAGE_CONTACT "THE ZARN team <zarn@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player keyboard speed game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Two players share one keyboard: after a countdown of three tones, player 1 taps the\n"
       "space bar and player 2 the 0 key, and the first bar to reach the bottom of its track\n"
       "wins. An old PC game in French, Jeu de rapidité pour deux, in a window of its own at 4:3.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
include(CPack)
