# The game's own command line: --help prints the controls, anything else the usage.
if(SHOOTZ_WITH_SDL)
  add_test(NAME CommandLine.HelpPrintsTheControls COMMAND $<TARGET_FILE:spronglehopper> --help)
  set_tests_properties(CommandLine.HelpPrintsTheControls PROPERTIES
                       PASS_REGULAR_EXPRESSION "player 1.*UP +w +up arrow.*FIRE +d +left arrow")
  add_test(NAME CommandLine.OtherArgumentsAreStatusTwo
           COMMAND sh -c "'$<TARGET_FILE:spronglehopper>' --fullscreen 2>&1; echo status $?")
  set_tests_properties(CommandLine.OtherArgumentsAreStatusTwo PROPERTIES PASS_REGULAR_EXPRESSION "usage: spronglehopper.*status 2")
endif()
