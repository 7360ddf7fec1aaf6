# The window's replay of a whole cycle played by keystrokes, played back in
# the window, the headless runner and the browser (make web's build, which
# make test makes before the sanitizer tree's tests); and the runner's replay
# of a whole cycle and a game kept by the page, played back in the window. With the other window
# tests, once, in the sanitizer tree, which watches the recording and the
# playing in the window's host as well.
set(SHOOTZ_WEB_BUILD "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where make web builds the browser version")
if(SHOOTZ_WITH_SDL AND SHOOTZ_SANITIZE)
  add_test(NAME GameWindow.AWholeCycleKeptByTheWindowPlaysBackInTheWindowTheRunnerAndTheBrowser
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_replay_test.sh $<TARGET_FILE:spronglehopper>
                   $<TARGET_FILE:spronglehopper-headless> ${CMAKE_SOURCE_DIR} ${SHOOTZ_WEB_BUILD})
  # Only catches a hang.
  set_tests_properties(GameWindow.AWholeCycleKeptByTheWindowPlaysBackInTheWindowTheRunnerAndTheBrowser
                       PROPERTIES TIMEOUT 600 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
