# The installed game: cmake --install into a scratch DESTDIR, the files
# validated as desktops and software centres read them, the icons held to
# player 1's figure of the golden sprites picture, then the uninstall.
if(SHOOTZ_WITH_SDL)
  add_test(NAME Install.PutsValidFilesInPlaceAndUninstallRemovesThemAll
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_SOURCE_DIR}/tests/data/golden/sprites.png ${PROJECT_VERSION})
  set_tests_properties(Install.PutsValidFilesInPlaceAndUninstallRemovesThemAll PROPERTIES TIMEOUT 120)
endif()
