# The soak: one headless run of 2000 rounds and more, judged on memory, stack,
# queues and speed (tools/soak/run_soak.py). It takes minutes, so it is no
# test of its own; run it with
#   cmake --build build --target soak
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_custom_target(soak
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/soak/run_soak.py
            --runner $<TARGET_FILE:spronglehopper-headless> --out ${CMAKE_BINARY_DIR}/soak
    DEPENDS spronglehopper-headless
    USES_TERMINAL
    COMMENT "A soak of 2000 rounds in the headless runner")
endif()
