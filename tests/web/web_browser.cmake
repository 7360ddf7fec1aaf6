# The browser build (make web, in its own directory; make test makes it
# before the tests) played in the system's headless Chromium through
# puppeteer-core, against the headless runner. Once is enough: not again in
# the sanitizer build, whose code it does not run.
set(SHOOTZ_WEB_BUILD "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where make web builds the browser version")
if(NOT SHOOTZ_SANITIZE AND NOT SHOOTZ_FUZZ)
  add_test(NAME WebPage.PlaysAsTheHeadlessRunnerInChromium
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_browser_test.sh ${CMAKE_SOURCE_DIR} ${SHOOTZ_WEB_BUILD}
                   $<TARGET_FILE:spronglehopper-headless>)
  # Only catches a hang: the build is make web's, and the locked packages
  # come once.
  set_tests_properties(WebPage.PlaysAsTheHeadlessRunnerInChromium PROPERTIES TIMEOUT 300)
  # The page's sound schedule alone, in node (no browser, no build).
  add_test(NAME WebPage.SoundCourse COMMAND node --test --test-reporter=tap ${CMAKE_CURRENT_LIST_DIR}/sound_course_test.js)
endif()
