# Installing and packaging: the executable (the default content is embedded in it), a
# desktop entry and an icon; `cpack -G DEB` in the build folder makes a Debian package.
include(GNUInstallDirs)
install(TARGETS windcharge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windcharge.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windcharge.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME windcharge)
set(CPACK_PACKAGE_VENDOR "Windcharge")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "An idle-and-merge game: windmills, charging stations and cars")
set(CPACK_PACKAGE_CONTACT "Windcharge developers <dev@windcharge.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY windcharge)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries come from the binary's own needs; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
