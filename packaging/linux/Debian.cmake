# What a Debian package carries besides the programs and the desktop's files,
# made as debhelper makes it: the changelog (from CHANGELOG.md, which also
# gives the release date and the AppStream release notes), the copyright
# file and the manual pages, compressed with gzip -9n; and the programs
# stripped of the sections that name the compiler. Included by
# packaging/CMakeLists.txt, which sets package, programs, bindir,
# QUENOR_MAINTAINER and QUENOR_HOMEPAGE.

include(${PROJECT_SOURCE_DIR}/cmake/QuenorChangelog.cmake)
quenor_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${package} "${QUENOR_MAINTAINER}"
                 DATE QUENOR_RELEASE_DATE
                 DEBIAN debian_changelog
                 APPSTREAM QUENOR_APPSTREAM_RELEASES)

set(debian ${CMAKE_CURRENT_BINARY_DIR}/debian)
# Rewritten only when its text changes, so that it is not compressed anew
# at every configuration.
file(WRITE ${debian}/changelog.new "${debian_changelog}")
configure_file(${debian}/changelog.new ${debian}/changelog COPYONLY)
configure_file(linux/copyright.in ${debian}/copyright @ONLY)
configure_file(linux/quenor.1.in ${debian}/quenor.1 @ONLY)

set(documents ${debian}/changelog ${debian}/quenor.1)
set(sources linux/quenor.1.in)
if(TARGET quenor-emulator)
    # Its options and their texts come from its own --help (leaks are not
    # looked for when a sanitizer build runs it).
    add_custom_command(
        OUTPUT ${debian}/quenor-emulator.1
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quenor-emulator>
                -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/linux/quenor-emulator.1.in
                -DOUTPUT=${debian}/quenor-emulator.1
                -DQUENOR_RELEASE_DATE=${QUENOR_RELEASE_DATE} -DPROJECT_VERSION=${PROJECT_VERSION}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/linux/ManPage.cmake
        DEPENDS quenor-emulator linux/quenor-emulator.1.in linux/ManPage.cmake
                ${PROJECT_SOURCE_DIR}/cmake/QuenorListText.cmake
        COMMENT "Writing the manual page of quenor-emulator from its --help"
        VERBATIM)
    list(APPEND documents ${debian}/quenor-emulator.1)
    list(APPEND sources linux/quenor-emulator.1.in linux/ManPage.cmake)
endif()

find_program(QUENOR_GZIP gzip REQUIRED)
set(compressed "")
foreach(document IN LISTS documents)
    add_custom_command(OUTPUT ${document}.gz
                       COMMAND ${QUENOR_GZIP} -9nkf ${document}
                       DEPENDS ${document}
                       VERBATIM)
    list(APPEND compressed ${document}.gz)
endforeach()
add_custom_target(quenor_debian_documents ALL DEPENDS ${compressed} SOURCES ${sources})

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${package})
install(FILES ${debian}/copyright DESTINATION ${docdir})
install(FILES ${debian}/changelog.gz DESTINATION ${docdir})
list(FILTER compressed INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A stripping install (cpack with CPACK_STRIP_FILES, cmake --install --strip)
# also removes the .comment and .note sections, as dh_strip does.
foreach(program IN LISTS programs)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bindir}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()
