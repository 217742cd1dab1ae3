# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The web (WebAssembly), built with Debian's emscripten. Used twice: to build
# the toolkit itself from Debian's qt6-base source (scripts/toolkit), and to
# build Tonmira against that toolkit, whose folder TONMIRA_TOOLKIT names.
#
# The toolkit's CMake files expect Google's emsdk layout: they read
# $EMSDK/.emscripten and run $EMSDK/upstream/emscripten/emcc. scripts/toolkit
# makes such a folder, pointing into Debian's emscripten, inside the toolkit
# (emsdk/); EMSDK is set to it here for configuring the program.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TONMIRA_TOOLKIT)
set(emscripten_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's JavaScript tools need Debian's acorn, which a Node.js from
# elsewhere does not look for; the compiler and linker get the path at build
# time too.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

if(TONMIRA_TOOLKIT)
    set(ENV{EMSDK} ${TONMIRA_TOOLKIT}/emsdk)
    set(QT_CHAINLOAD_TOOLCHAIN_FILE ${emscripten_toolchain})
    include(${TONMIRA_TOOLKIT}/lib/cmake/Qt6/qt.toolchain.cmake)
else()
    include(${emscripten_toolchain})
    # Debian's own moc, rcc and uic, of the same Qt version, do the host's part.
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
