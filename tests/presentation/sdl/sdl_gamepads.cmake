# Game pads through SDL's game controller support, with SDL's virtual pads:
# no display and no real pad needed. The last test plays the game on the
# headless host with two of them.
if(SHOOTZ_WITH_SDL)
  add_executable(sdl_gamepads_test ${CMAKE_CURRENT_LIST_DIR}/sdl_gamepads_test.cpp)
  target_include_directories(sdl_gamepads_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(sdl_gamepads_test PRIVATE shootz_sdl shootz_headless GTest::gtest GTest::gtest_main)
  gtest_discover_tests(sdl_gamepads_test DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
