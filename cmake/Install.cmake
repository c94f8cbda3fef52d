# What `cmake --install` installs: the module, the reference host, the headers, a CMake package and a pkg-config file.
#
# A program links the host and loads the module by its path, or links both and calls the exports directly.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

target_include_directories(quern_headers INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(quern INTERFACE quern_headers)
set_target_properties(quern_headers PROPERTIES EXPORT_NAME headers)

install(TARGETS quern quern_host quern_headers EXPORT Quern)
install(DIRECTORY include/quern host/include/quern TYPE INCLUDE)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quern)
install(EXPORT Quern NAMESPACE Quern:: FILE QuernConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(QuernConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuernConfigVersion.cmake DESTINATION ${package_dir})

# Paths relative to the file itself, so that it holds under any --prefix.
file(RELATIVE_PATH pkgconfig_to_includedir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/quern.pc.in quern.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quern.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
