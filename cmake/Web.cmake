# The game in the browser (make web): the core, the page's host and the
# entry compiled to WebAssembly by emscripten, beside the page that loads it.
# Everything the page needs ends up in site/.
set(SHOOTZ_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(SHOOTZ_WEB_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/src/presentation/web")

# The page's host sleeps inside the game's own loops and waits (Asyncify
# unwinds to the browser and back). Without exceptions, which would cost
# a third of the download: the program's end, its errors and a replay's stops
# (played to its stop record, out of step) go to the host, which holds the
# game's flow there for good; the replay reader answers with its refusal.
# Nothing asks a type at run time (no RTTI); the code is made for size, and
# the whole program optimised at the link, across its files.
target_compile_options(shootz_core PUBLIC -fno-exceptions -fno-rtti -Oz -flto)
target_link_options(shootz_core PUBLIC -flto)

# nlohmann/json (the state JSON) and xxHash (the state's digest) are used as
# headers alone: the system's copies, seen through a directory of their own
# so that no other system header comes in with them.
find_path(SHOOTZ_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(SHOOTZ_XXHASH_INCLUDE xxhash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/thirdparty")
file(CREATE_LINK "${SHOOTZ_JSON_INCLUDE}/nlohmann" "${CMAKE_BINARY_DIR}/thirdparty/nlohmann" SYMBOLIC)
file(CREATE_LINK "${SHOOTZ_XXHASH_INCLUDE}/xxhash.h" "${CMAKE_BINARY_DIR}/thirdparty/xxhash.h" SYMBOLIC)
target_include_directories(shootz_core SYSTEM PUBLIC "${CMAKE_BINARY_DIR}/thirdparty")

file(GLOB SHOOTZ_WEB_HOST_SOURCES CONFIGURE_DEPENDS "${SHOOTZ_WEB_SOURCE}/*.cpp")
add_executable(spronglehopper-web src/web_main.cpp ${SHOOTZ_WEB_HOST_SOURCES})
target_link_libraries(spronglehopper-web PRIVATE shootz_core)
set_target_properties(spronglehopper-web PROPERTIES
  OUTPUT_NAME shootz SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SHOOTZ_WEB_SITE}"
  LINK_DEPENDS "${SHOOTZ_WEB_SOURCE}/web_page.js;${SHOOTZ_WEB_SOURCE}/asyncify_remove.json")
set(SHOOTZ_WEB_EXPORTS _main _shootz_show_frame _shootz_state _shootz_digest _shootz_status _shootz_sound_log
    _shootz_hold_at_pass _shootz_gamepad_connected)
list(JOIN SHOOTZ_WEB_EXPORTS "," SHOOTZ_WEB_EXPORT_LIST)
# Asyncify instruments every function that may sleep, and takes any that
# allocates or formats for one (they call through pointers); those listed in
# asyncify_remove.json never sleep (the allocator, strings, a function
# object's copies, the C library's formatting, destructors, the page's
# answers, the stop on an error: the host leaves the game without a
# sleep), and left alone they make the
# download a fifth smaller. A function wrongly listed there would break the
# game's first sleep through it: the browser test plays through them all.
target_link_options(spronglehopper-web PRIVATE
  -Oz
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IMPORTS=shootz_page_wait
  "-sASYNCIFY_REMOVE=@${SHOOTZ_WEB_SOURCE}/asyncify_remove.json"
  -sALLOW_MEMORY_GROWTH=1
  # The small allocator: the game allocates little, and seldom.
  -sMALLOC=emmalloc
  -sEXPORTED_FUNCTIONS=${SHOOTZ_WEB_EXPORT_LIST}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "--js-library=${SHOOTZ_WEB_SOURCE}/web_page.js")
# Binaryen's optimiser once more on the finished module: emscripten's own
# run comes before Asyncify's instrumenting and before its last steps drop
# what the page never calls; this one takes a further 3% of the module.
find_program(SHOOTZ_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET spronglehopper-web POST_BUILD
  COMMAND "${SHOOTZ_WASM_OPT}" -Oz --mvp-features "${SHOOTZ_WEB_SITE}/shootz.wasm" -o "${SHOOTZ_WEB_SITE}/shootz.wasm"
  VERBATIM)

# The page, its script and the tests' sound tap, copied whenever they change.
set(SHOOTZ_WEB_PAGE_FILES index.html page.js sound_tap.js)
set(SHOOTZ_WEB_PAGE_COPIES "")
foreach(file IN LISTS SHOOTZ_WEB_PAGE_FILES)
  add_custom_command(
    OUTPUT "${SHOOTZ_WEB_SITE}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}" "${SHOOTZ_WEB_SITE}/${file}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}")
  list(APPEND SHOOTZ_WEB_PAGE_COPIES "${SHOOTZ_WEB_SITE}/${file}")
endforeach()
add_custom_target(shootz_web_page ALL DEPENDS ${SHOOTZ_WEB_PAGE_COPIES})
