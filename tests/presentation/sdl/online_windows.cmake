# An online match between two windows of the game on one virtual X display,
# played by xdotool keys on both sides (online_windows_test.sh).
# With the other window tests, once, in the sanitizer tree.
if(SHOOTZ_WITH_SDL AND SHOOTZ_SANITIZE)
  add_test(NAME GameWindow.TwoWindowsPlayAnOnlineMatchToTheSameCredits
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/online_windows_test.sh $<TARGET_FILE:spronglehopper>)
  set_tests_properties(GameWindow.TwoWindowsPlayAnOnlineMatchToTheSameCredits
                       PROPERTIES TIMEOUT 480 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
