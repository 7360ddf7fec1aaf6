# The window's icon, as the X server holds it for the desktop: the 64 px
# picture of player 1's figure that is installed in the hicolor theme.
if(SHOOTZ_WITH_SDL)
  add_test(NAME GameWindow.ShowsPlayerOnesFigureAsItsIcon
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_icon_test.sh $<TARGET_FILE:spronglehopper>
                   ${SHOOTZ_ICON_DIR}/64x64/apps/spronglehopper.png)
  set_tests_properties(GameWindow.ShowsPlayerOnesFigureAsItsIcon PROPERTIES
                       TIMEOUT 90 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
