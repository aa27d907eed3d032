# The Debian package (./zavok package): the program and the command-line tool in /usr/bin, the
# desktop entry, the icon, the .zvk file type and the manual. The program keeps its data in the
# user's folder (~/.local/share/Zavok2010), since /usr/bin is not writable.

include(GNUInstallDirs)
install(TARGETS zavok2010 zavok2010-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zavok2010.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zavok2010-zvk.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/zavok2010-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zavok2010.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/zavok2010.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZAVOK_MANUAL_PDF} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zavok2010)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavok2010)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registrul agricol electronic 2010-2014 pentru primarii")
set(CPACK_PACKAGE_CONTACT "Zavok 2010 <suport@zavok.ro>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Councils download the package over slow lines: the installed programs carry no debug data.
set(CPACK_STRIP_FILES ON)
# The libraries it links, as Debian names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windowing plugins Qt needs to show a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The desktop learns the new entry, file type and icon.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
