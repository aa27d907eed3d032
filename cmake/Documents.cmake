# The documents the program carries (":/documents/<name>.pdf"): the user manual and the
# legislation, written in Markdown under docs/ and turned into PDF at build time by zavok-pdf,
# Qt's own PDF writer.

add_executable(zavok-pdf ${PROJECT_SOURCE_DIR}/tools/pdf_writer/main.cpp)
target_link_libraries(zavok-pdf PRIVATE Qt6::Gui)

# zavok_documents(TARGET) makes the PDFs and compiles them into TARGET's resources.
function(zavok_documents target)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/documents)
    file(MAKE_DIRECTORY ${out})
    set(pdfs)
    # name, source, title
    set(docs
        "Manual|manual/manual.md|Zavok 2010 - Manual de utilizare"
        "Pop1|legislatie/Pop1.md|HG 175/2007"
        "Pop2|legislatie/Pop2.md|Ordinul 344/2007"
        "Pop3|legislatie/Pop3.md|Ordinul 431/2008"
        "Pop4|legislatie/Pop4.md|OG 28/2008"
        "Pop5|legislatie/Pop5.md|Legea 98/2009"
        "Pop6|legislatie/Pop6.md|HG 1632/29.12.2009"
        "Pop7|legislatie/Pop7.md|Ordinul 153/06.07.2010")
    file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/img/*.png)
    foreach(entry IN LISTS docs)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 source)
        list(GET parts 2 title)
        add_custom_command(
            OUTPUT ${out}/${name}.pdf
            COMMAND zavok-pdf ${PROJECT_SOURCE_DIR}/docs/${source} ${out}/${name}.pdf "${title}"
            DEPENDS zavok-pdf ${PROJECT_SOURCE_DIR}/docs/${source} ${pictures}
            COMMENT "Writing ${name}.pdf"
            VERBATIM)
        list(APPEND pdfs ${out}/${name}.pdf)
    endforeach()
    set_source_files_properties(${pdfs} PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} "zavok_documents" PREFIX "/documents" BASE ${out} FILES ${pdfs})
    set(ZAVOK_MANUAL_PDF ${out}/Manual.pdf CACHE INTERNAL "the manual, for the package")
endfunction()
