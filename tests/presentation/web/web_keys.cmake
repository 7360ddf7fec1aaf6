# The page's key mapping is plain C++: its test runs in the ordinary build.
target_sources(shootz_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/presentation/web/web_keys.cpp)
