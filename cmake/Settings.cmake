# Compile settings shared by every target of the project.
add_library(zavok_settings INTERFACE)
target_compile_features(zavok_settings INTERFACE cxx_std_20)
target_compile_options(zavok_settings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(zavok_settings INTERFACE
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    QT_NO_CAST_FROM_BYTEARRAY
    ZAVOK_VERSION="1.0138")
