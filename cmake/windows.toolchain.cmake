# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Windows on x86-64, cross-built on Debian with MinGW-w64 (posix threads,
# which the toolkit's std::thread needs). Used twice: to build the toolkit
# itself from Debian's qt6-base source (scripts/toolkit), and to build
# Tonmira against that toolkit, whose folder TONMIRA_TOOLKIT names.
# Programs built here run under Wine, each in a desktop session and a Wine
# prefix of its own (tests/harness/wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# Windows 7 SP1 is the oldest the program runs on: its headers declare
# nothing newer, so a newer function can only be reached through a lookup
# at run time, never imported by accident (tests/windows/check_imports.py
# checks the result). The toolkit's options say the same.
set(windows_7 "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_C_FLAGS_INIT ${windows_7})
set(CMAKE_CXX_FLAGS_INIT ${windows_7})
set(CMAKE_RC_FLAGS_INIT ${windows_7})

# Qt's moc, rcc and uic of the toolkit's own version do the host's part:
# those scripts/toolkit built beside it (host/) where the host's Qt is
# another version, otherwise Debian's own. The toolkit's own build names
# them itself.
if(NOT QT_HOST_PATH)
    if(TONMIRA_TOOLKIT AND EXISTS ${TONMIRA_TOOLKIT}/host/lib/cmake)
        set(QT_HOST_PATH ${TONMIRA_TOOLKIT}/host)
        set(QT_HOST_PATH_CMAKE_DIR ${TONMIRA_TOOLKIT}/host/lib/cmake)
    else()
        set(QT_HOST_PATH /usr)
        set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
    endif()
endif()

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TONMIRA_TOOLKIT)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${TONMIRA_TOOLKIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(TONMIRA_TOOLKIT)
    list(APPEND CMAKE_PREFIX_PATH ${TONMIRA_TOOLKIT})
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/harness/wine)
