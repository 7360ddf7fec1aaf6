# make deb's package, as a player's machine takes it: built afresh, lintian,
# apt install, the game from the command line and the menu, apt remove. It
# installs into the machine itself, so it needs root (skipped otherwise), and
# runs only in the plain build (the sanitizer build's run would add nothing to a
# package built on its own). Two runs on one machine take turns on a lock of
# their own, and wait for apt's lock, so the test runs beside the others.
if(SHOOTZ_WITH_SDL AND NOT SHOOTZ_SANITIZE)
  add_test(NAME DebianPackage.InstallsWithAptRunsAndRemovesCleanly
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian_package_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(DebianPackage.InstallsWithAptRunsAndRemovesCleanly PROPERTIES
                       TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
