# The code page 437 fonts come from Debian's console-data package and are
# turned into a C++ source in the build tree; nothing generated is committed.
set(SHOOTZ_FONT_DIR "/usr/share/consolefonts" CACHE PATH "Where the console fonts live")
set(SHOOTZ_FONT_8X16 "${SHOOTZ_FONT_DIR}/default8x16.psf.gz")
set(SHOOTZ_FONT_8X8 "${SHOOTZ_FONT_DIR}/cp850-8x8.psf.gz")
foreach(font IN ITEMS "${SHOOTZ_FONT_8X16}" "${SHOOTZ_FONT_8X8}")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Font ${font} is missing: install the Debian package console-data (sudo apt-get install console-data)")
  endif()
endforeach()

if(EMSCRIPTEN)
  # The converter runs on the build machine, so the browser build compiles
  # it with the machine's own compiler.
  find_program(SHOOTZ_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(SHOOTZ_FONTGEN "${CMAKE_BINARY_DIR}/host/shootz_fontgen")
  set(SHOOTZ_FONTGEN_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/tools/fontgen/fontgen.cpp")
  add_custom_command(
    OUTPUT "${SHOOTZ_FONTGEN}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
    COMMAND "${SHOOTZ_HOST_CXX}" -std=c++20 -O1 "${SHOOTZ_FONTGEN_SOURCE}" -lz -o "${SHOOTZ_FONTGEN}"
    DEPENDS "${SHOOTZ_FONTGEN_SOURCE}"
    COMMENT "Building the font converter for this machine")
else()
  add_executable(shootz_fontgen tools/fontgen/fontgen.cpp)
  target_link_libraries(shootz_fontgen PRIVATE ZLIB::ZLIB)
  set(SHOOTZ_FONTGEN shootz_fontgen)
endif()

set(SHOOTZ_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_data.cpp")
add_custom_command(
  OUTPUT "${SHOOTZ_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND "${SHOOTZ_FONTGEN}" "${SHOOTZ_FONT_8X8}" "${SHOOTZ_FONT_8X16}" "${SHOOTZ_FONT_SOURCE}"
  DEPENDS "${SHOOTZ_FONTGEN}" "${SHOOTZ_FONT_8X8}" "${SHOOTZ_FONT_8X16}"
  COMMENT "Converting the code page 437 console fonts")
