# A Windows build made on Linux runs its programs under Wine: CTest starts every test
# program through scripts/wine-run.sh, which finds Qt's DLLs beside Qt6Core.dll and
# gives each test program a Wine prefix of its own (see quenor_add_test).
if(WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(QUENOR_WINE wine)
    if(QUENOR_WINE)
        get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
        get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${qt_bin}
            ${CMAKE_BINARY_DIR}/wine-template)
    endif()
endif()

# The Linux quenor-emulator that serves the Windows tests of the serial path under
# Wine (tst_comport); without it those tests are not registered.
set(QUENOR_HOST_EMULATOR "" CACHE FILEPATH
    "quenor-emulator built for the build machine, for the Windows serial tests under Wine")
