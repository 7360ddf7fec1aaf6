# The real game binary in a window on a virtual X display (Xvfb), keys sent
# with xdotool, screenshots with ImageMagick's import, closed through a window
# manager (openbox); and the game started where the machine fails it: no
# display, a display with no server, a display that goes away, no sound card.
# A player's way in (the start-up count, the title, the menu, the round card
# and a round, left with Esc), the whole cycle of the game by keystrokes, with
# and without a window manager, and the window closed on each screen: the game
# ends with status 0 and nothing on stderr, and the replay it kept plays in the
# headless runner to that end. How quickly it ends is a figure of
# `make measure`, never a check here: the time bounds only catch a hang.
#
# They run once, in the sanitizer tree: each of their checks holds there as in
# the normal build (the tests wait for what the game shows, not for a time),
# and there AddressSanitizer and UndefinedBehaviorSanitizer also watch the
# window host's own code, which no other test runs: events, resizes, the audio
# thread, the ends by key, close and a lost display. The normal build's speed
# is what `make measure` reports. X's libraries leak by design, so these tests
# do not count leaks; the headless tests look after the game's own, and one
# test below runs the sanitizer build with its leak check on.
if(SHOOTZ_WITH_SDL AND SHOOTZ_SANITIZE)
  set(SHOOTZ_WINDOW_TESTS ${CMAKE_CURRENT_LIST_DIR})
  set(SHOOTZ_GAME $<TARGET_FILE:spronglehopper>)

  set(SHOOTZ_WINDOW_CASES
      PlaysFromTheCalibrationToARoundAndEndsOnEsc window
      ClosingTheWindowEndsTheGame close
      WithoutADisplaySaysSoAndExitsWithOne no-display
      ADisplayWithNoServerIsNamedAsNotOpening no-server
      ADisplayGoingAwayEndsTheGameWithOneLineOfItsOwn display-lost
      WithoutASoundCardOnlyTheGameSaysSo no-sound-card
      EscAfterResizesAndFullscreenEndsTheGame resize)
  set(SHOOTZ_WINDOW_TEST_NAMES)
  while(SHOOTZ_WINDOW_CASES)
    list(POP_FRONT SHOOTZ_WINDOW_CASES name mode)
    add_test(NAME GameWindow.${name}
             COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_window_test.sh ${mode} ${SHOOTZ_GAME})
    list(APPEND SHOOTZ_WINDOW_TEST_NAMES GameWindow.${name})
  endwhile()
  set_tests_properties(${SHOOTZ_WINDOW_TEST_NAMES} PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  add_test(NAME GameWindow.WholeCycleByKeystrokesWithoutAWindowManager
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_cycle_test.sh bare ${SHOOTZ_GAME})
  add_test(NAME GameWindow.WholeCycleByKeystrokesUnderAWindowManager
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_cycle_test.sh window-manager ${SHOOTZ_GAME})
  set_tests_properties(GameWindow.WholeCycleByKeystrokesWithoutAWindowManager
                       GameWindow.WholeCycleByKeystrokesUnderAWindowManager
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  foreach(screen Title Menu Card Round Rays Fan Credits)
    string(TOLOWER ${screen} mode)
    add_test(NAME GameWindow.ClosingTheWindowOnThe${screen}EndsTheGame
             COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_close_test.sh ${mode} ${SHOOTZ_GAME}
                     $<TARGET_FILE:spronglehopper-headless>)
    set_tests_properties(GameWindow.ClosingTheWindowOnThe${screen}EndsTheGame
                         PROPERTIES TIMEOUT 200 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()

  # The sanitizer build counts leaks in a hand run too: the system libraries'
  # deliberate ones are suppressed by the file built into it, so a player's
  # way in and Esc end with status 0 and nothing on stderr.
  add_test(NAME GameWindow.TheSanitizerBuildEndsCleanlyWithItsLeakCheck
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_window_test.sh window ${SHOOTZ_GAME})
  set_tests_properties(GameWindow.TheSanitizerBuildEndsCleanlyWithItsLeakCheck PROPERTIES
                       TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=")
endif()
