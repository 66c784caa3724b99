# Installing on Windows: the component Quenor is Quenor.exe with the Qt and MinGW
# DLLs and the Qt plugins it loads, and CPack's NSIS generator makes the installer
# Quenor-2.0.2-win64.exe of it; the component Lanzo (left out of the installer) is
# Lanzo.exe with what it loads, for the Lanzo folder of the installation disc
# (scripts/make-disc.sh). The DLLs are listed here, since windeployqt does not run
# in a cross build.

# Installs target into the top of the install folder with the Qt modules and
# plugins it loads, and the compiler's runtime DLLs beside them.
function(quenor_install_windows_program target component)
    cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "" "MODULES;PLUGINS" ${ARGN})
    set(exclude "")
    if(ARG_EXCLUDE_FROM_ALL)
        set(exclude EXCLUDE_FROM_ALL)
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION . COMPONENT ${component} ${exclude})
    foreach(module IN LISTS ARG_MODULES)
        install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION . COMPONENT ${component}
                ${exclude})
    endforeach()
    # Each plugin in the folder of its kind beside the program, where Qt looks.
    foreach(plugin IN LISTS ARG_PLUGINS)
        get_target_property(kind Qt6::${plugin} QT_PLUGIN_TYPE)
        install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${kind} COMPONENT ${component}
                ${exclude})
    endforeach()
    if(MINGW)
        # A Qt built with the same compiler keeps them (stripped) beside its own DLLs;
        # else the compiler knows where they are.
        get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
        get_filename_component(qt_bin "${qt_core}" DIRECTORY)
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            set(path "${qt_bin}/${dll}")
            if(NOT EXISTS "${path}")
                execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            endif()
            if(NOT IS_ABSOLUTE "${path}")
                message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
            endif()
            install(FILES ${path} DESTINATION . COMPONENT ${component} ${exclude})
        endforeach()
    else()
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT ${component})
        include(InstallRequiredSystemLibraries)
    endif()
endfunction()

# Logos in jpg and gif come through Qt's image plugins; bmp and png Qt reads itself.
quenor_install_windows_program(quenor Quenor
    MODULES Core Gui Widgets PrintSupport SerialPort
    PLUGINS QWindowsIntegrationPlugin QWindowsVistaStylePlugin QGifPlugin QJpegPlugin QICOPlugin)
# Lanzo's photograph is a JPEG.
quenor_install_windows_program(lanzo Lanzo EXCLUDE_FROM_ALL
    MODULES Core Gui Widgets
    PLUGINS QWindowsIntegrationPlugin QWindowsVistaStylePlugin QJpegPlugin)

# The installer: Quenor-2.0.2-win64.exe, into Program Files\Quenor by default, with a
# Start menu entry that carries the program's icon and an entry in Apps and Features
# (with the same icon) whose uninstaller removes what it installed. /S installs and
# uninstalls silently; the user's Quenor.ini in %APPDATA%\Quenor stays.
set(CPACK_GENERATOR NSIS)
set(CPACK_MONOLITHIC_INSTALL ON) # one installer of everything not left out of it
set(CPACK_PACKAGE_FILE_NAME Quenor-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quenor)
set(CPACK_PACKAGE_EXECUTABLES Quenor Quenor)
set(CPACK_NSIS_PACKAGE_NAME Quenor)
set(CPACK_NSIS_DISPLAY_NAME "Quenor ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME Quenor.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/quenor.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/quenor.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN Quenor.exe)
# A 64-bit installer, like the program it installs: it needs no 32-bit part of
# Windows (nor of Wine, whose Debian packages leave it out unless asked).
set(CPACK_NSIS_DEFINES "Unicode true\n  Target amd64-unicode")
