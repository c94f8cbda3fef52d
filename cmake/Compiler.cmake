# The compiler's settings for everything in the project.

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "The kind of build" FORCE)
endif()

# The few assertions guard against wrong numbers, so they stay in every build.
add_compile_options(-UNDEBUG -Wall -Wextra -Wpedantic -Wshadow -Wvla)
if(QUERN_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# A multiply-add is fused where the source says std::fma and nowhere else, so that all targets round alike.
add_compile_options(-ffp-contract=off -fno-math-errno)

# Without FMA instructions std::fma is a call, and many times slower.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND NOT QUERN_BASELINE AND NOT CMAKE_CROSSCOMPILING)
  include(CheckCSourceRuns)
  check_c_source_runs([[
    int main(void) {
      return !(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2"));
    }]] QUERN_MACHINE_HAS_X86_64_V3)
  if(QUERN_MACHINE_HAS_X86_64_V3)
    add_compile_options(-march=x86-64-v3)
  endif()
endif()

# GCC binds inline variables in a way of its own, which could not be made local in the relocatable object.
if(QUERN_RELOCATABLE AND CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  add_compile_options(-fno-gnu-unique)
endif()

if(QUERN_SANITIZE)
  add_compile_options(-fsanitize=${QUERN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${QUERN_SANITIZE})
endif()
