# The program is built in layers, one static library each, from the bottom
# up: a layer links only the layer right below it, and so reaches every
# layer under it and none above. A layer's windows (its ui/ folder) form a
# second library that links the layer and the window library below.
#
# zavok_layer(NAME [ON LOWER]
#             [SOURCES files...]        the layer's logic, its folder's root (QtCore only)
#             [UI_SOURCES files...]     its windows, ui/ (QtWidgets)
#             [LIBS ...] [PRIVATE_LIBS ...])
#
# Files are listed one by one, relative to the layer's folder. A layer with
# nothing listed yet is an empty link in the chain, so a layer above still
# reaches those below; listing its first files makes it a library.
#
# Every .cpp and .h in the folder must be listed: configuring stops on one
# that is not, so that a file added is never left out of the build.

function(zavok_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ON" "SOURCES;UI_SOURCES;LIBS;PRIVATE_LIBS")
    set(lib zavok_${name})
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})

    # Every file of the folder is in one of the lists, in the right one.
    file(GLOB on_disk CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp ${folder}/*.h)
    file(GLOB ui_on_disk CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/ui/*.cpp ${folder}/ui/*.h)
    foreach(file IN LISTS on_disk)
        if(NOT file IN_LIST arg_SOURCES)
            message(FATAL_ERROR "src/${name}/${file} is not listed in SOURCES of src/${name}/CMakeLists.txt")
        endif()
    endforeach()
    foreach(file IN LISTS ui_on_disk)
        if(NOT file IN_LIST arg_UI_SOURCES)
            message(FATAL_ERROR "src/${name}/${file} is not listed in UI_SOURCES of src/${name}/CMakeLists.txt")
        endif()
    endforeach()
    foreach(file IN LISTS arg_SOURCES)
        if(file MATCHES "^ui/")
            message(FATAL_ERROR "src/${name}/${file}: windows belong in UI_SOURCES")
        endif()
    endforeach()

    if(arg_ON AND NOT TARGET zavok_${arg_ON})
        message(FATAL_ERROR "layer ${name} is on ${arg_ON}, which is not built before it")
    endif()
    set(lower)
    if(arg_ON)
        set(lower zavok_${arg_ON})
    endif()

    if(arg_SOURCES)
        add_library(${lib} STATIC ${arg_SOURCES})
        zavok_moc_follows_sources(${lib})
        target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${lib} PUBLIC zavok_settings Qt6::Core ${lower} ${arg_LIBS}
                                     PRIVATE ${arg_PRIVATE_LIBS})
    else()
        add_library(${lib} INTERFACE)
        target_link_libraries(${lib} INTERFACE ${lower})
    endif()

    # The window libraries start with the first layer that has windows;
    # from there on every layer has one, so that they too form one line.
    set(lower_ui)
    if(arg_ON AND TARGET zavok_${arg_ON}_ui)
        set(lower_ui zavok_${arg_ON}_ui)
    endif()
    if(arg_UI_SOURCES)
        add_library(${lib}_ui STATIC ${arg_UI_SOURCES})
        zavok_moc_follows_sources(${lib}_ui)
        target_link_libraries(${lib}_ui PUBLIC ${lib} ${lower_ui} Qt6::Widgets)
    elseif(lower_ui)
        add_library(${lib}_ui INTERFACE)
        target_link_libraries(${lib}_ui INTERFACE ${lib} ${lower_ui})
    endif()

    set_property(GLOBAL APPEND PROPERTY ZAVOK_LAYERS ${name})
endfunction()
