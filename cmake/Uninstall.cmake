# make uninstall: removes every file the last install wrote, as its manifest
# lists them, and nothing else. The manifest holds the paths without DESTDIR:
# give the same DESTDIR as to the install.
#
#   DESTDIR=... cmake -DMANIFEST=build/install_manifest.txt -P cmake/Uninstall.cmake
if(NOT DEFINED MANIFEST)
  message(FATAL_ERROR "usage: cmake -DMANIFEST=FILE -P Uninstall.cmake")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (it is written by make install)")
endif()
file(STRINGS "${MANIFEST}" SHOOTZ_INSTALLED)
foreach(listed IN LISTS SHOOTZ_INSTALLED)
  set(installed "$ENV{DESTDIR}${listed}")
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing ${installed}")
    file(REMOVE "${installed}")
    if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
      message(FATAL_ERROR "Cannot remove ${installed}")
    endif()
  else()
    message(STATUS "Already gone: ${installed}")
  endif()
endforeach()
