# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The toolkit for Windows, as scripts/toolkit configures Debian's qt6-base
# source (an initial cache, cmake -C): static and optimised, with only what
# a widgets program and its QtTest suites use. Changing anything here makes
# scripts/toolkit build a new toolkit beside the old one.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(QT_QMAKE_TARGET_MKSPEC win32-g++ CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")

# Modules and libraries the program does not use. OpenGL stays: the windows
# platform plugin does not build without it (it asks whether GL is software).
foreach(feature network sql xml dbus printsupport concurrent vulkan icu zstd jpeg gif ico pkg_config)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()
# The libraries the toolkit bundles, so that the program needs no DLL.
foreach(library zlib pcre2 png freetype harfbuzz)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
# Debian's source removes the wintab headers that tablet events need.
set(FEATURE_tabletevent OFF CACHE BOOL "")
# The windows platform plugin's font database needs DirectWrite.
set(FEATURE_direct2d ON CACHE BOOL "")
