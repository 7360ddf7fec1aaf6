# The real game binary in a window on a virtual X display (Xvfb), keys sent
# with xdotool, screenshots with ImageMagick's import, closed through a window
# manager (openbox); and the game started where the machine fails it: no
# display, a display with no server, a display that goes away, no sound card.
# A player's way in (the start-up count, the title, the menu, the round card
# and a round, left with Esc), the whole cycle of the game by keystrokes, with
# and without a window manager, and the window closed on each screen: the game
# ends within 100 ms of Esc, of the close or of the last Enter. X's libraries
# leak by design, and a leak check would add its own time to the end, so the
# sanitizer build does not count leaks here: the headless tests look after the
# game's own.
if(SHOOTZ_WITH_SDL)
  set(SHOOTZ_WINDOW_TESTS ${CMAKE_CURRENT_LIST_DIR})
  set(SHOOTZ_END_LIMIT_MS 100)
  set(SHOOTZ_GAME $<TARGET_FILE:spronglehopper>)

  set(SHOOTZ_WINDOW_CASES
      PlaysFromTheCalibrationToARoundAndEndsOnEsc window
      ClosingTheWindowEndsTheGame close
      WithoutADisplaySaysSoAndExitsWithOne no-display
      ADisplayWithNoServerIsNamedAsNotOpening no-server
      ADisplayGoingAwayEndsTheGameWithOneLineOfItsOwn display-lost
      WithoutASoundCardOnlyTheGameSaysSo no-sound-card
      EscAfterResizesAndFullscreenEndsTheGameAtOnce resize)
  set(SHOOTZ_WINDOW_TEST_NAMES)
  while(SHOOTZ_WINDOW_CASES)
    list(POP_FRONT SHOOTZ_WINDOW_CASES name mode)
    add_test(NAME GameWindow.${name}
             COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_window_test.sh ${mode} ${SHOOTZ_GAME} ${SHOOTZ_END_LIMIT_MS})
    list(APPEND SHOOTZ_WINDOW_TEST_NAMES GameWindow.${name})
  endwhile()
  set_tests_properties(${SHOOTZ_WINDOW_TEST_NAMES} PROPERTIES TIMEOUT 90 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  add_test(NAME GameWindow.WholeCycleByKeystrokesWithoutAWindowManager
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_cycle_test.sh bare ${SHOOTZ_GAME} ${SHOOTZ_END_LIMIT_MS})
  add_test(NAME GameWindow.WholeCycleByKeystrokesUnderAWindowManager
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_cycle_test.sh window-manager ${SHOOTZ_GAME} ${SHOOTZ_END_LIMIT_MS})
  set_tests_properties(GameWindow.WholeCycleByKeystrokesWithoutAWindowManager
                       GameWindow.WholeCycleByKeystrokesUnderAWindowManager
                       PROPERTIES TIMEOUT 240 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  foreach(screen Title Menu Card Round Rays Fan Credits)
    string(TOLOWER ${screen} mode)
    add_test(NAME GameWindow.ClosingTheWindowOnThe${screen}EndsTheGameAtOnce
             COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_close_test.sh ${mode} ${SHOOTZ_GAME} ${SHOOTZ_END_LIMIT_MS})
    set_tests_properties(GameWindow.ClosingTheWindowOnThe${screen}EndsTheGameAtOnce
                         PROPERTIES TIMEOUT 150 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()

# The sanitizer build counts leaks in a hand run too: the system libraries'
# deliberate ones are suppressed by the file built into it, so a player's way
# in and Esc end with status 0 (the leak check itself takes a few hundred ms).
if(SHOOTZ_WITH_SDL AND SHOOTZ_SANITIZE)
  add_test(NAME GameWindow.TheSanitizerBuildEndsCleanlyWithItsLeakCheck
           COMMAND bash ${SHOOTZ_WINDOW_TESTS}/game_window_test.sh window ${SHOOTZ_GAME} 3000)
  set_tests_properties(GameWindow.TheSanitizerBuildEndsCleanlyWithItsLeakCheck PROPERTIES
                       TIMEOUT 90 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=")
endif()
