# The real game binary in a window on a virtual X display (Xvfb), keys sent
# with xdotool, screenshots with ImageMagick's import, closed through a window
# manager (openbox); and the game started without any display. A player's
# way in: the calibration, the title, the menu, the round card and a round,
# left with Esc. X's libraries leak by design, so the sanitizer build does
# not count leaks here: the headless tests look after the game's own.
if(SHOOTZ_WITH_SDL)
  set(SHOOTZ_GAME_WINDOW_TEST ${CMAKE_CURRENT_LIST_DIR}/game_window_test.sh)
  add_test(NAME GameWindow.PlaysFromTheCalibrationToARoundAndEndsOnEsc
           COMMAND bash ${SHOOTZ_GAME_WINDOW_TEST} window $<TARGET_FILE:spronglehopper>)
  add_test(NAME GameWindow.ClosingTheWindowEndsTheGame
           COMMAND bash ${SHOOTZ_GAME_WINDOW_TEST} close $<TARGET_FILE:spronglehopper>)
  add_test(NAME GameWindow.WithoutADisplaySaysSoAndExitsWithOne
           COMMAND bash ${SHOOTZ_GAME_WINDOW_TEST} no-display $<TARGET_FILE:spronglehopper>)
  set_tests_properties(GameWindow.PlaysFromTheCalibrationToARoundAndEndsOnEsc GameWindow.ClosingTheWindowEndsTheGame
                       GameWindow.WithoutADisplaySaysSoAndExitsWithOne
                       PROPERTIES TIMEOUT 60 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
