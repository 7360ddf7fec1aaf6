# make install, make uninstall and make deb: the game, its desktop entry, its
# icons in the hicolor theme, its AppStream metainfo, its man page and its
# licence. Everything is in the component "game". The headless runners are
# tools for the game's developers and stay in the build tree.
#
# SHOOTZ_DEBIAN_PACKAGE lays the files out as a Debian package wants them
# (make deb configures a build of its own with it): the game in /usr/games,
# the licence as the package's copyright file, beside its changelog.
option(SHOOTZ_DEBIAN_PACKAGE "Lay the installed files out as the Debian package of make deb" OFF)
include(GNUInstallDirs)

set(SHOOTZ_APP_ID io.github.spronglehopper.shootz)
set(SHOOTZ_PACKAGING "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(SHOOTZ_PACKAGING_BUILD "${CMAKE_BINARY_DIR}/packaging")
set(SHOOTZ_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/spronglehopper")
if(SHOOTZ_DEBIAN_PACKAGE)
  set(SHOOTZ_GAME_DIR games)
else()
  set(SHOOTZ_GAME_DIR "${CMAKE_INSTALL_BINDIR}")
endif()

# Manual pages and changelogs are installed compressed; -n keeps the date
# out, so the same sources give the same bytes.
find_program(SHOOTZ_GZIP gzip REQUIRED)
function(shootz_gzip source output)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${SHOOTZ_GZIP}" -9nc "${source}" > "${output}.tmp"
    COMMAND "${CMAKE_COMMAND}" -E rename "${output}.tmp" "${output}"
    DEPENDS "${source}"
    COMMENT "Compressing ${source}")
endfunction()
file(MAKE_DIRECTORY "${SHOOTZ_PACKAGING_BUILD}")
shootz_gzip("${SHOOTZ_PACKAGING}/spronglehopper.6" "${SHOOTZ_PACKAGING_BUILD}/spronglehopper.6.gz")
set(SHOOTZ_INSTALLED_BUILT_FILES "${SHOOTZ_PACKAGING_BUILD}/spronglehopper.6.gz" ${SHOOTZ_ICON_FILES})

install(TARGETS spronglehopper RUNTIME DESTINATION "${SHOOTZ_GAME_DIR}" COMPONENT game)
install(FILES "${SHOOTZ_PACKAGING}/spronglehopper.desktop"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications" COMPONENT game)
install(FILES "${SHOOTZ_PACKAGING}/${SHOOTZ_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo" COMPONENT game)
install(DIRECTORY "${SHOOTZ_ICON_DIR}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons" COMPONENT game
        FILES_MATCHING PATTERN "*.png")
install(FILES "${SHOOTZ_PACKAGING_BUILD}/spronglehopper.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)

if(SHOOTZ_DEBIAN_PACKAGE)
  # The machine-readable copyright file, with the licence text of LICENSE.
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" SHOOTZ_LICENSE_TEXT)
  string(REGEX REPLACE "^MIT License\n\n" "" SHOOTZ_LICENSE_TEXT "${SHOOTZ_LICENSE_TEXT}")
  string(REGEX REPLACE "\n+$" "" SHOOTZ_LICENSE_TEXT "${SHOOTZ_LICENSE_TEXT}")
  string(REPLACE "\n\n" "\n.\n" SHOOTZ_LICENSE_TEXT "${SHOOTZ_LICENSE_TEXT}")
  string(REPLACE "\n" "\n " SHOOTZ_LICENSE_TEXT " ${SHOOTZ_LICENSE_TEXT}")
  configure_file("${SHOOTZ_PACKAGING}/debian/copyright.in" "${SHOOTZ_PACKAGING_BUILD}/copyright" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
  shootz_gzip("${SHOOTZ_PACKAGING}/debian/changelog" "${SHOOTZ_PACKAGING_BUILD}/changelog.gz")
  list(APPEND SHOOTZ_INSTALLED_BUILT_FILES "${SHOOTZ_PACKAGING_BUILD}/changelog.gz")
  install(FILES "${SHOOTZ_PACKAGING_BUILD}/copyright" "${SHOOTZ_PACKAGING_BUILD}/changelog.gz"
          DESTINATION "${SHOOTZ_DOC_DIR}" COMPONENT game)
  # What Debian's own packaging strips besides the symbols: the compilers'
  # tags and notes.
  add_custom_command(TARGET spronglehopper POST_BUILD
                     COMMAND "${CMAKE_OBJCOPY}" --remove-section=.comment --remove-section=.note
                             "$<TARGET_FILE:spronglehopper>")
else()
  install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" DESTINATION "${SHOOTZ_DOC_DIR}" COMPONENT game)
endif()

# Built with everything; make install builds it beside the game alone.
add_custom_target(shootz_installed_files ALL DEPENDS ${SHOOTZ_INSTALLED_BUILT_FILES})
# The icons are drawn by their own target alone (see Icons.cmake).
add_dependencies(shootz_installed_files shootz_icons)

# make deb: CPack's Debian generator, the libraries' packages found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spronglehopper)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Spronglehopper Shootz developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade duel of two shooters bouncing on trampolines")
# Lines within 80 columns, as terminals show them; "." an empty line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A small arcade duel with the look and sound of a VGA-era PC. Two shooters\n"
  "bounce on trampolines at the left and right edges of the arena and fire at\n"
  "each other across it. A shooter cannot steer: it changes speed only by the\n"
  "recoil of its own up and down shots. A hit wins the round.\n"
  ".\n"
  "Two players play at one keyboard or with game pads, or one player plays a\n"
  "tournament against six computer opponents.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Spronglehopper Shootz developers <spronglehopper@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/spronglehopper/spronglehopper-shootz")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
