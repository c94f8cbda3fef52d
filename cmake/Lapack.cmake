# quern_lapack: any implementation of LAPACK and CBLAS. BLA_VENDOR chooses among several.

add_library(quern_lapack INTERFACE)
if(QUERN_RELOCATABLE)
  return()
endif()

find_package(LAPACK REQUIRED)
target_link_libraries(quern_lapack INTERFACE LAPACK::LAPACK)

# Most BLAS libraries hold their C interface; some have it in a library of its own.
include(CheckFunctionExists)
set(CMAKE_REQUIRED_LIBRARIES LAPACK::LAPACK)
check_function_exists(cblas_dgemm QUERN_BLAS_HAS_CBLAS)
unset(CMAKE_REQUIRED_LIBRARIES)
if(NOT QUERN_BLAS_HAS_CBLAS)
  find_library(QUERN_CBLAS_LIBRARY cblas REQUIRED)
  target_link_libraries(quern_lapack INTERFACE ${QUERN_CBLAS_LIBRARY})
endif()
