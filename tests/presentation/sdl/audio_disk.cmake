# A short tune through the real SDL2 audio output, written to a file by SDL's
# disk audio driver (the program sets the driver up itself); it checks each
# note's pitch and length in the written samples.
if(SHOOTZ_WITH_SDL)
  add_executable(audio_disk_test ${CMAKE_CURRENT_LIST_DIR}/audio_disk_test.cpp)
  target_link_libraries(audio_disk_test PRIVATE shootz_sdl GTest::gtest GTest::gtest_main)
  add_test(NAME AudioDisk.PlaysTheTuneAtItsPitchesAndLengths COMMAND audio_disk_test)
  set_tests_properties(AudioDisk.PlaysTheTuneAtItsPitchesAndLengths PROPERTIES TIMEOUT 30 RUN_SERIAL TRUE)
endif()
