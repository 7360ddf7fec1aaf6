# What the game says about its window, on a virtual X display (Xvfb) where
# one is needed: the one line of its own when SDL_VIDEODRIVER or the
# environment leaves no window to show, --help on where Esc counts, and the
# window opening inside the usable part of a small desktop under a window
# manager (openbox) with a panel. The sanitizer build would find nothing
# more here, so they run in the normal build alone.
if(SHOOTZ_WITH_SDL AND NOT SHOOTZ_SANITIZE)
  set(SHOOTZ_MESSAGE_CASES
      WithNoWindowToShowOnlyTheGamesOwnLineSaysWhy no-window
      HelpSaysWhereEscEndsTheGame help
      OnASmallDesktopTheWindowOpensInsideItsUsablePart small-desktop)
  while(SHOOTZ_MESSAGE_CASES)
    list(POP_FRONT SHOOTZ_MESSAGE_CASES name mode)
    add_test(NAME GameWindow.${name}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_messages_test.sh ${mode} $<TARGET_FILE:spronglehopper>)
    set_tests_properties(GameWindow.${name} PROPERTIES TIMEOUT 90)
  endwhile()
endif()
