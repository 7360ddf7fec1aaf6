# The game runner's videos, read back with FFmpeg's decoders (and libwebp's,
# which reads animated WebP).
pkg_check_modules(WEBP_DEMUX REQUIRED IMPORTED_TARGET libwebpdemux)
file(GLOB SHOOTZ_VIDEO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(shootz_video_tests ${SHOOTZ_VIDEO_TEST_SOURCES})
target_include_directories(shootz_video_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(shootz_video_tests PRIVATE shootz_tooling PkgConfig::FFMPEG PkgConfig::WEBP_DEMUX
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(shootz_video_tests PRIVATE
  SHOOTZ_HEADLESS_RUNNER="$<TARGET_FILE:spronglehopper-headless>"
  SHOOTZ_OPS_RUNNER="$<TARGET_FILE:spronglehopper-ops>"
  SHOOTZ_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(shootz_video_tests spronglehopper-headless)
gtest_discover_tests(shootz_video_tests DISCOVERY_TIMEOUT 60)
