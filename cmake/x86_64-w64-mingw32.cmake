# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 of the POSIX-threads
# variant (std::thread and std::mutex need it), called by its -posix names so
# the system's alternatives do not matter; ctest runs the programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# A Qt for Windows installed elsewhere (the cache of scripts/windows.sh) is
# searched as a second root; try_compile projects get the setting too.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ILVOR_WINDOWS_QT_DIR)
if(ILVOR_WINDOWS_QT_DIR)
    list(APPEND CMAKE_FIND_ROOT_PATH "${ILVOR_WINDOWS_QT_DIR}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
