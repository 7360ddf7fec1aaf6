# The window's own keys and the player's files, in the real window on a
# virtual X display: the pause (the key, and a focus lost in a round, or not
# with the setting off), the screenshots, keys.conf and settings.conf. As the
# other window tests (game_window.cmake), they run once, in the sanitizer
# tree, where the sanitizers watch the window host's code as well.
if(SHOOTZ_WITH_SDL AND SHOOTZ_SANITIZE)
  set(SHOOTZ_COMFORT_CASES
      PauseDimsTheRoundAndHoldsItUntilF9DroppingTheKeysPressedMeanwhile pause
      LosingTheFocusPausesARoundUntilThePauseKey focus
      WithTheSettingOffARoundPlaysOnWithoutTheFocus focus-off
      F12SavesThePictureAtItsOwnAndTheWindowsSizeAndSaysWhere screenshot
      KeysConfGivesTheWantedKeysAndOneLineForEachBadLine keys
      SettingsConfGivesTheWindowItsSizeAndVolumeAndKeepsTheirChanges settings)
  while(SHOOTZ_COMFORT_CASES)
    list(POP_FRONT SHOOTZ_COMFORT_CASES name mode)
    add_test(NAME GameWindow.${name}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_comforts_test.sh ${mode} $<TARGET_FILE:spronglehopper>)
    set_tests_properties(GameWindow.${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endwhile()
endif()
