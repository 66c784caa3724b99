# quenor_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# Builds one QTest executable and registers it with CTest. Every test runs
# headless (offscreen platform) with its own HOME (under Wine, its own Wine
# prefix), so that no test reaches the settings or files of the user who runs it.
function(quenor_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(home "${CMAKE_CURRENT_BINARY_DIR}/${name}.home")
    file(MAKE_DIRECTORY "${home}")
    set(environment "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config")
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        list(APPEND environment "WINEPREFIX=${home}/wine")
    elseif(WIN32)
        # The offscreen platform has no system fonts on Windows; it gets Windows' own.
        file(TO_CMAKE_PATH "$ENV{SystemRoot}/Fonts" fonts)
        list(APPEND environment "QT_QPA_FONTDIR=${fonts}")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# quenor_skip_test(<name> <reason>)
#
# Registers a test program that cannot run on the system built for (it needs
# a Unix pseudo-terminal, say) as a skipped test that prints why, so that
# CTest names it among the tests that did not run rather than leaving it out.
function(quenor_skip_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${name} skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
endfunction()
