# The game in the browser (make web): the core, the page's host and the
# entry compiled to WebAssembly by emscripten, beside the page that loads it.
# Everything the page needs ends up in site/.
set(SHOOTZ_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(SHOOTZ_WEB_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/src/presentation/web")

# The game throws to end the program; the page's host sleeps inside the
# game's own loops and waits (Asyncify unwinds to the browser and back).
target_compile_options(shootz_core PUBLIC -fexceptions)
target_link_options(shootz_core PUBLIC -fexceptions)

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
  LINK_DEPENDS "${SHOOTZ_WEB_SOURCE}/web_page.js")
set(SHOOTZ_WEB_EXPORTS _main _shootz_take_audio _shootz_state _shootz_digest _shootz_status _shootz_sound_log
    _shootz_hold_at_pass)
list(JOIN SHOOTZ_WEB_EXPORTS "," SHOOTZ_WEB_EXPORT_LIST)
target_link_options(spronglehopper-web PRIVATE
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=${SHOOTZ_WEB_EXPORT_LIST}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "--js-library=${SHOOTZ_WEB_SOURCE}/web_page.js")

# The page and its script, copied whenever they change.
set(SHOOTZ_WEB_PAGE_FILES index.html page.js)
set(SHOOTZ_WEB_PAGE_COPIES "")
foreach(file IN LISTS SHOOTZ_WEB_PAGE_FILES)
  add_custom_command(
    OUTPUT "${SHOOTZ_WEB_SITE}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}" "${SHOOTZ_WEB_SITE}/${file}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}")
  list(APPEND SHOOTZ_WEB_PAGE_COPIES "${SHOOTZ_WEB_SITE}/${file}")
endforeach()
add_custom_target(shootz_web_page ALL DEPENDS ${SHOOTZ_WEB_PAGE_COPIES})
