# Installing and packaging: the executable (the default content is embedded in it), a
# desktop entry, an icon and the package's documents; `cpack -G DEB` in the build folder
# makes a Debian package. Both strip the executable: `cmake --install build --strip`, and
# CPack always (the debug information is most of its size).
include(GNUInstallDirs)
install(TARGETS windcharge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windcharge.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windcharge.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian keeps a package's copyright and its changelog (compressed, reproducibly) in
# /usr/share/doc/PACKAGE.
set(WC_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/windcharge)
set(WC_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${WC_CHANGELOG_GZ}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${WC_CHANGELOG_GZ}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(wc_changelog ALL DEPENDS ${WC_CHANGELOG_GZ})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${WC_CHANGELOG_GZ} DESTINATION ${WC_DOC_DIR})

set(CPACK_PACKAGE_NAME windcharge)
set(CPACK_PACKAGE_VENDOR "Windcharge")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "An idle-and-merge game: windmills, charging stations and cars")
# The long description under the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Buy windmills, stand them on the slots of a level and drag one onto another
of the same level to merge them into a stronger one. The windmills fill a
chain of charging stations, and every car that charges at a full station
pays you; currency buys more windmills, income upgrades and, in the end,
the next level.")
set(CPACK_PACKAGE_CONTACT "Windcharge developers <dev@windcharge.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY windcharge)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries come from the binary's own needs; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
