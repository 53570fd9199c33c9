# What `cmake --install` gives. No installed file names the prefix, so an install can be moved.

include(CMakePackageConfigHelpers)

get_property(libraries GLOBAL PROPERTY KAVREL_LIBRARIES)
install(TARGETS ${libraries} EXPORT KavrelUtility LIBRARY FILE_SET HEADERS
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KavrelUtility)
install(EXPORT KavrelUtility NAMESPACE Kavrel:: FILE KavrelUtilityConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(KavrelUtilityConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KavrelUtilityConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH pc_to_include ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
list(REVERSE libraries)
list(JOIN libraries " -l" pc_libraries)
configure_file(cmake/kavrel-utility.pc.in kavrel-utility.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kavrel-utility.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
