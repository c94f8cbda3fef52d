# Where the complex Bessel and Airy functions come from: an installed AMOS, or else the stand-in in platform/amos.
# Sets amos_libraries and amos_sources, of which one is empty.

set(QUERN_AMOS_LIBRARY "" CACHE FILEPATH "A library that holds AMOS (TOMS 644); empty to look for one")

set(amos_libraries ${QUERN_AMOS_LIBRARY})
if(NOT amos_libraries AND NOT CMAKE_CROSSCOMPILING AND NOT QUERN_RELOCATABLE)
  find_library(installed_amos NAMES openspecfun amos NO_CACHE)
  if(installed_amos)
    set(amos_libraries ${installed_amos})
  endif()
endif()

if(amos_libraries)
  message(STATUS "AMOS: ${amos_libraries}")
  set(amos_sources "")
else()
  message(STATUS "AMOS: the stand-in")
  file(GLOB amos_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/amos/*.cpp)
endif()
