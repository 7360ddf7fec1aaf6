# A short tune through the real SDL2 audio output, written to a file by SDL's
# disk audio driver (the program sets the driver up itself); it checks each
# note's pitch and length in the written samples, and a tone's level and
# length at the player's volume and through the player's pause.
if(SHOOTZ_WITH_SDL)
  add_executable(audio_disk_test ${CMAKE_CURRENT_LIST_DIR}/audio_disk_test.cpp)
  target_link_libraries(audio_disk_test PRIVATE shootz_sdl GTest::gtest GTest::gtest_main)
  foreach(name PlaysTheTuneAtItsPitchesAndLengths AtHalfVolumeAndHeldInItsMiddleAToneSoundsItsWholeLengthAtHalfTheLevel)
    add_test(NAME AudioDisk.${name} COMMAND audio_disk_test --gtest_filter=AudioDisk.${name})
    set_tests_properties(AudioDisk.${name} PROPERTIES TIMEOUT 30 RUN_SERIAL TRUE)
  endforeach()
endif()
