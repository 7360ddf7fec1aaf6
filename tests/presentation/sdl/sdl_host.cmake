# The window's arithmetic, its scaler and keyboard (the player's keys for a
# round too), and where it keeps its games, without a display; and the real
# window on a virtual X display the test starts itself (Xvfb), read back
# through Xlib.
if(SHOOTZ_WITH_SDL)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(sdl_host_test ${CMAKE_CURRENT_LIST_DIR}/sdl_host_test.cpp ${CMAKE_CURRENT_LIST_DIR}/smooth_scale_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/sdl_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_keeper_test.cpp)
  target_link_libraries(sdl_host_test PRIVATE shootz_sdl PkgConfig::X11 GTest::gtest GTest::gtest_main)
  target_include_directories(sdl_host_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(sdl_host_test DISCOVERY_TIMEOUT 60)
endif()
