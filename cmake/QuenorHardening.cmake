# Release builds on Linux are hardened as Debian hardens its packages: with
# the flags dpkg-buildflags gives when every hardening feature is asked for
# (stack protector, _FORTIFY_SOURCE, format checks, full RELRO with -z now)
# and as position-independent executables. Debug, sanitizer and fuzz builds
# and the Windows build keep their own flags.

if(UNIX AND NOT APPLE AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT QUENOR_SANITIZE
   AND NOT QUENOR_FUZZ)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()

    find_program(QUENOR_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT QUENOR_DPKG_BUILDFLAGS)
        # scripts/check-package.sh refuses a package made so.
        message(WARNING "dpkg-buildflags (dpkg-dev) not found: the release build is not hardened")
        return()
    endif()
    # Run in the source folder, whose path dpkg-buildflags maps to "." in the
    # debugging information, for builds that do not depend on where they ran.
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${QUENOR_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
    endforeach()
endif()
