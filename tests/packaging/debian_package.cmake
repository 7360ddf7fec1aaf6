# make deb's package, as a player's machine takes it: built afresh, lintian,
# apt install, the game from the command line and the menu, apt remove. It
# installs into the machine itself, so it needs root (skipped otherwise), runs
# alone, and only in the plain build (the sanitizer build's run would race it
# for dpkg's lock and adds nothing to a package built on its own).
if(SHOOTZ_WITH_SDL AND NOT SHOOTZ_SANITIZE)
  add_test(NAME DebianPackage.InstallsWithAptRunsAndRemovesCleanly
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian_package_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(DebianPackage.InstallsWithAptRunsAndRemovesCleanly PROPERTIES
                       TIMEOUT 900 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endif()
