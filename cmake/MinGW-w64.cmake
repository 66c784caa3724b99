# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (posix threads)
# against a Qt for Windows built with the same compiler (a prefix with bin/*.dll,
# lib/cmake/Qt6 and plugins/). The prefix comes from the cache variable
# QUENOR_WINDOWS_QT or, when that is not set, the environment variable of the
# same name. Qt's moc, rcc and uic run on the build machine: they are the build
# machine's own Qt of the same version, found under QT_HOST_PATH (/usr unless
# set).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT QUENOR_WINDOWS_QT AND DEFINED ENV{QUENOR_WINDOWS_QT})
    set(QUENOR_WINDOWS_QT "$ENV{QUENOR_WINDOWS_QT}")
endif()
if(NOT QUENOR_WINDOWS_QT)
    message(FATAL_ERROR "Set QUENOR_WINDOWS_QT (cache or environment) to the prefix of a Qt "
                        "for Windows built with MinGW-w64.")
endif()
get_filename_component(QUENOR_WINDOWS_QT "${QUENOR_WINDOWS_QT}" ABSOLUTE)
set(QUENOR_WINDOWS_QT "${QUENOR_WINDOWS_QT}" CACHE PATH "Prefix of the Qt for Windows" FORCE)
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUENOR_WINDOWS_QT)

# Libraries, headers and packages come from the Qt prefix and the compiler's own
# root only; programs run during the build are the build machine's.
set(CMAKE_FIND_ROOT_PATH "${QUENOR_WINDOWS_QT}" /usr/x86_64-w64-mingw32)
list(PREPEND CMAKE_PREFIX_PATH "${QUENOR_WINDOWS_QT}/lib/cmake")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of the build machine's Qt (moc, rcc, uic)")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    # Debian keeps CMake packages under the multiarch folder.
    file(GLOB host_cmake_dirs "${QT_HOST_PATH}/lib/*/cmake/Qt6CoreTools")
    if(host_cmake_dirs)
        list(GET host_cmake_dirs 0 host_cmake_dir)
        get_filename_component(host_cmake_dir "${host_cmake_dir}" DIRECTORY)
    else()
        set(host_cmake_dir "${QT_HOST_PATH}/lib/cmake")
    endif()
    set(QT_HOST_PATH_CMAKE_DIR "${host_cmake_dir}" CACHE PATH
        "CMake packages of the build machine's Qt")
endif()
