# Compile settings shared by every target of the project.
add_library(zavok_settings INTERFACE)
target_compile_features(zavok_settings INTERFACE cxx_std_20)
target_compile_options(zavok_settings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(zavok_settings INTERFACE
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    QT_NO_CAST_FROM_BYTEARRAY
    ZAVOK_VERSION="1.0138")

# Qt's automoc scans a target's sources again only when a file it scanned
# before changes, so the moc of a source file added to an existing build
# would be missing. When a target's list of sources changes, its last scan
# is forgotten and the next build scans again.
function(zavok_moc_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary_dir ${target} BINARY_DIR)
    string(SHA1 digest "${sources}")
    set(scan "${binary_dir}/${target}_autogen")
    set(before "")
    if(EXISTS "${scan}/sources.sha1")
        file(READ "${scan}/sources.sha1" before)
    endif()
    if(NOT before STREQUAL digest)
        file(REMOVE "${scan}/timestamp")
        file(WRITE "${scan}/sources.sha1" "${digest}")
    endif()
endfunction()
