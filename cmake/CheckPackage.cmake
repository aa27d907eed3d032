# The Debian package holds what an installation needs: cmake -DBUILD=<build folder>
# -DWORK=<scratch folder> -P CheckPackage.cmake builds the package into WORK (never installing
# it) and checks its files, its links to the desktop and its dependencies.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${WORK}/zavok2010_*_amd64.deb ${WORK}/zavok2010_*_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one zavok2010_<version>_<arch>.deb in ${WORK}, found: ${debs}")
endif()
list(GET debs 0 deb)

execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${deb}")
endif()
foreach(wanted
        "-rwxr-xr-x .* ./usr/bin/zavok2010\n"
        "-rwxr-xr-x .* ./usr/bin/zavok2010-cli\n"
        " ./usr/share/applications/zavok2010.desktop\n"
        " ./usr/share/mime/packages/zavok2010-zvk.xml\n"
        " ./usr/share/icons/hicolor/256x256/apps/zavok2010.png\n"
        " ./usr/share/icons/hicolor/48x48/apps/zavok2010.png\n"
        " ./usr/share/doc/zavok2010/Manual.pdf\n")
    if(NOT listing MATCHES "${wanted}")
        message(FATAL_ERROR "the package lacks ${wanted}\n${listing}")
    endif()
endforeach()
# Nothing outside /usr: the data goes to each user's own folder.
string(REGEX MATCHALL " \\./[^\n]*" paths "${listing}")
foreach(path IN LISTS paths)
    if(NOT path MATCHES "^ \\./(usr/.*)?$")
        message(FATAL_ERROR "the package writes outside /usr: ${path}")
    endif()
endforeach()

# The desktop entry starts the program on a .zvk, and the type names *.zvk.
execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb} OUTPUT_FILE ${WORK}/files.tar)
file(ARCHIVE_EXTRACT INPUT ${WORK}/files.tar DESTINATION ${WORK}/files)
file(READ ${WORK}/files/usr/share/applications/zavok2010.desktop desktop)
foreach(wanted "\nExec=zavok2010 %f\n" "\nIcon=zavok2010\n" "\nMimeType=application/x-zavok2010-zvk;\n")
    string(FIND "${desktop}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks ${wanted}")
    endif()
endforeach()
# The installed programs are stripped (the build's own copies keep their debug data).
foreach(program zavok2010 zavok2010-cli)
    execute_process(COMMAND readelf -S --wide ${WORK}/files/usr/bin/${program} OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.debug_info")
        message(FATAL_ERROR "${program} in the package carries debug data: is CPACK_STRIP_FILES set?")
    endif()
endforeach()
file(READ ${WORK}/files/usr/share/mime/packages/zavok2010-zvk.xml mime)
if(NOT mime MATCHES "type=\"application/x-zavok2010-zvk\"" OR NOT mime MATCHES "<glob pattern=\"\\*\\.zvk\"/>")
    message(FATAL_ERROR "the .zvk type is not declared:\n${mime}")
endif()
file(READ ${WORK}/files/usr/share/doc/zavok2010/Manual.pdf head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d") # "%PDF-"
    message(FATAL_ERROR "Manual.pdf is not a PDF")
endif()

execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
foreach(wanted libqt6widgets6 libqt6network6 qt6-qpa-plugins)
    string(FIND "${depends}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not depend on ${wanted}: ${depends}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
