# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The toolkit for the web, as scripts/toolkit configures Debian's qt6-base
# source (an initial cache, cmake -C): static and optimised, single-threaded
# (no cross-origin isolation needed to serve it), with only what a widgets
# program and its QtTest suites use. Changing anything here makes
# scripts/toolkit build a new toolkit beside the old one.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(QT_QMAKE_TARGET_MKSPEC wasm-emscripten CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(FEATURE_thread OFF CACHE BOOL "")

# Modules and libraries the program does not use. OpenGL stays: widgets are
# drawn through WebGL, and the web backing store is built only with it.
foreach(feature network sql xml dbus printsupport concurrent icu zstd openssl jpeg gif ico fontconfig glib
                pkg_config)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()
# The libraries the toolkit bundles.
foreach(library zlib pcre2 png freetype harfbuzz)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
