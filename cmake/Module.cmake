# The module, and the domains that it is made of.

add_library(quern_headers INTERFACE)
target_include_directories(quern_headers INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)

# For code that sees the inside: "frame/memory.h", "entry/entry.h", "platform/simd.h".
add_library(quern_internals INTERFACE)
target_include_directories(quern_internals INTERFACE ${PROJECT_SOURCE_DIR}/core/source ${PROJECT_SOURCE_DIR})
target_link_libraries(quern_internals INTERFACE quern_headers)

if(QUERN_RELOCATABLE)
  # A partial link. Whatever is hidden or mangled then becomes local, which leaves the exports.
  add_executable(quern)
  set_target_properties(quern PROPERTIES SUFFIX .o)
  target_link_options(quern PRIVATE -r -nostdlib LINKER:--force-group-allocation)
  add_custom_command(TARGET quern POST_BUILD VERBATIM
                     COMMAND ${CMAKE_OBJCOPY} --localize-hidden --wildcard --localize-symbol=_Z* $<TARGET_FILE:quern>)
else()
  add_library(quern SHARED)
  target_link_options(quern PRIVATE LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
  set_target_properties(quern PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
endif()

# quern_add_domain(<name> [USES <lower domain>...] [SOURCES <file>...] [LIBRARIES <library>...])
#
# Compiles the cores and the entry points of a domain, and any further sources, into the module. The same objects make
# the archive quern_<name>, through which tests and benchmarks can reach a core.
function(quern_add_domain name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;SOURCES;LIBRARIES")
  file(GLOB sources CONFIGURE_DEPENDS *.cpp ${PROJECT_SOURCE_DIR}/entry/${name}/*.cpp)
  list(TRANSFORM arg_USES PREPEND quern_)
  if(NOT sources)
    add_library(quern_${name} INTERFACE)
    target_link_libraries(quern_${name} INTERFACE quern_internals ${arg_USES} ${arg_LIBRARIES})
    return()
  endif()

  add_library(quern_${name}_objects OBJECT ${sources} ${arg_SOURCES})
  target_compile_options(quern_${name}_objects PRIVATE -fno-exceptions -fno-rtti)
  target_link_libraries(quern_${name}_objects PUBLIC quern_internals ${arg_LIBRARIES})
  target_link_libraries(quern PRIVATE quern_${name}_objects)

  add_library(quern_${name} STATIC $<TARGET_OBJECTS:quern_${name}_objects>)
  target_link_libraries(quern_${name} PUBLIC quern_internals ${arg_USES} ${arg_LIBRARIES})
endfunction()

foreach(domain IN LISTS QUERN_DOMAINS)
  add_subdirectory(core/source/${domain})
endforeach()
