# The window's replay of a whole cycle played by keystrokes, played back in
# the headless runner and in the browser (make web's build, as the browser
# test plays it), so only where that test runs: not in the sanitizer build.
if(SHOOTZ_WITH_SDL AND NOT SHOOTZ_SANITIZE)
  add_test(NAME GameWindow.AWholeCycleKeptByTheWindowPlaysBackInTheRunnerAndTheBrowser
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_replay_test.sh $<TARGET_FILE:spronglehopper>
                   $<TARGET_FILE:spronglehopper-headless> ${CMAKE_SOURCE_DIR} ${SHOOTZ_WEB_BUILD})
  set_tests_properties(GameWindow.AWholeCycleKeptByTheWindowPlaysBackInTheRunnerAndTheBrowser
                       PROPERTIES TIMEOUT 600 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
