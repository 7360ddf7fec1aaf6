# The game's own command line: --help prints the controls, anything else the usage.
if(SHOOTZ_WITH_SDL)
  add_test(NAME CommandLine.HelpPrintsTheControls COMMAND $<TARGET_FILE:spronglehopper> --help)
  set_tests_properties(CommandLine.HelpPrintsTheControls PROPERTIES
                       PASS_REGULAR_EXPRESSION "player 1.*UP +w +up arrow.*FIRE +d +left arrow")
  add_test(NAME CommandLine.OtherArgumentsAreStatusTwo
           COMMAND sh -c "'$<TARGET_FILE:spronglehopper>' --fullscreen 2>&1; echo status $?")
  set_tests_properties(CommandLine.OtherArgumentsAreStatusTwo PROPERTIES PASS_REGULAR_EXPRESSION "usage: spronglehopper.*status 2")
endif()

# A replay is read before the window opens: one that cannot be played is one
# line naming the file and its line, status 2, with or without a display.
if(SHOOTZ_WITH_SDL)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/wrong-version.replay "spronglehopper-replay 9 1.0.0 window\nend 1 1 0123456789abcdef\n")
  add_test(NAME CommandLine.AReplayThatCannotBePlayedIsOneLineAndStatusTwo
           COMMAND sh -c "DISPLAY= '$<TARGET_FILE:spronglehopper>' --replay '${CMAKE_CURRENT_BINARY_DIR}/wrong-version.replay' 2>&1; echo status $?")
  set_tests_properties(CommandLine.AReplayThatCannotBePlayedIsOneLineAndStatusTwo PROPERTIES PASS_REGULAR_EXPRESSION
                       "^[^\n]*/wrong-version.replay:1: format \"9\" is not one this game reads [^\n]*\nstatus 2\n$")
  add_test(NAME CommandLine.ARecordingIsNoReplay
           COMMAND sh -c "'$<TARGET_FILE:spronglehopper>' --record a.replay --replay b.replay 2>&1; echo status $?")
  set_tests_properties(CommandLine.ARecordingIsNoReplay PROPERTIES PASS_REGULAR_EXPRESSION "usage: spronglehopper.*status 2")
endif()
