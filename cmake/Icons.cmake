# The game's icon, made at build time from player 1's figure by the game's own
# drawing code: PNGs in the hicolor theme's layout for the desktop, and a C++
# source with the window's icon. Nothing generated is committed.
set(SHOOTZ_ICON_SIZES 16 22 24 32 48 64 128 256)
set(SHOOTZ_WINDOW_ICON_SIZE 64)
set(SHOOTZ_ICON_DIR "${CMAKE_BINARY_DIR}/icons/hicolor")
set(SHOOTZ_WINDOW_ICON_SOURCE "${CMAKE_BINARY_DIR}/generated/window_icon_pixels.cpp")

file(GLOB SHOOTZ_ICONGEN_SOURCES CONFIGURE_DEPENDS tools/icongen/*.cpp)
add_executable(shootz_icongen ${SHOOTZ_ICONGEN_SOURCES})
target_include_directories(shootz_icongen PRIVATE tools)
target_link_libraries(shootz_icongen PRIVATE shootz_headless PNG::PNG)

set(SHOOTZ_ICON_FILES)
foreach(size IN LISTS SHOOTZ_ICON_SIZES)
  list(APPEND SHOOTZ_ICON_FILES "${SHOOTZ_ICON_DIR}/${size}x${size}/apps/spronglehopper.png")
endforeach()
add_custom_command(
  OUTPUT ${SHOOTZ_ICON_FILES} "${SHOOTZ_WINDOW_ICON_SOURCE}"
  COMMAND shootz_icongen "${SHOOTZ_ICON_DIR}" "${SHOOTZ_WINDOW_ICON_SOURCE}" ${SHOOTZ_WINDOW_ICON_SIZE} ${SHOOTZ_ICON_SIZES}
  DEPENDS shootz_icongen
  COMMENT "Drawing the game's icon from player 1's figure")
# One target owns the drawing: whatever uses the icons depends on it, so a
# parallel build never runs the generator twice at once.
add_custom_target(shootz_icons DEPENDS ${SHOOTZ_ICON_FILES} "${SHOOTZ_WINDOW_ICON_SOURCE}")
