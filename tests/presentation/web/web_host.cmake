# The browser host's plain C++ (its key mapping; the square wave is a header
# alone) is tested in the ordinary build.
target_sources(shootz_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/presentation/web/web_keys.cpp)
