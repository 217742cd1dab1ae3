# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The toolkit for Windows, as scripts/toolkit configures Debian's qt6-base
# source (an initial cache, cmake -C): static, built for size, with only what
# a widgets program and its QtTest suites use. Changing anything here makes
# scripts/toolkit build a new toolkit beside the old one.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(QT_QMAKE_TARGET_MKSPEC win32-g++ CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")

# -Os in place of -O2: the program is one small dialog, and the toolkit's
# code is most of what a player downloads and loads. Qt already compiles a
# static build with a section per function and links with --gc-sections.
set(FEATURE_optimize_size ON CACHE BOOL "")

# Nothing of the machine that built it: a relocatable toolkit embeds no
# install prefix (a static program takes its own folder as the prefix), and
# the source and build folders, which lie in the builder's home, are named
# from the work folder (TONMIRA_TOOLKIT_WORK, given by scripts/toolkit) on.
# And built for Windows 7 SP1, as the program is
# (cmake/windows.toolchain.cmake, whose flags these replace): what Qt uses
# of newer Windows it looks up at run time (patches/qt6-base/).
set(FEATURE_relocatable ON CACHE BOOL "")
set(CMAKE_C_FLAGS "-ffile-prefix-map=${TONMIRA_TOOLKIT_WORK}=. -D_WIN32_WINNT=0x0601 -DWINVER=0x0601" CACHE STRING "")
set(CMAKE_CXX_FLAGS "-ffile-prefix-map=${TONMIRA_TOOLKIT_WORK}=. -D_WIN32_WINNT=0x0601 -DWINVER=0x0601" CACHE STRING "")

# Modules and libraries the program does not use. OpenGL stays: the windows
# platform plugin does not build without it (it asks whether GL is software).
# FreeType is only an optional font engine there (fontengine=freetype); the
# window's text goes through Windows' own font engine.
foreach(feature network sql xml dbus printsupport concurrent vulkan icu zstd jpeg gif ico pkg_config
        freetype)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()
# The libraries the toolkit bundles, so that the program needs no DLL.
foreach(library zlib pcre2 png harfbuzz)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
# Debian's source removes the wintab headers that tablet events need.
set(FEATURE_tabletevent OFF CACHE BOOL "")
# The windows platform plugin's font database needs DirectWrite.
set(FEATURE_direct2d ON CACHE BOOL "")

# Classes that neither the dialog nor its tests use, but that a static
# program still carries because other code names them behind these switches
# (a style drawing a spin box, an event reaching a graphics scene). What
# stays: the dialog, labels, buttons, the combo box with its list view and
# line edit, menus, tooltips, the Windows, Windows Vista and Fusion styles,
# and accessibility. Some stay because Qt 6.4.2's own code uses them
# whatever is switched off: the main window (the tool bar's header, in its
# compatibility code), the file system model (in the widgets' header of all
# headers), and spin boxes, the input dialog, tree and table views and
# command link buttons (in the Windows Vista style).
foreach(feature
        # widgets and dialogs
        graphicsview style_stylesheet filedialog fontdialog colordialog progressdialog errormessage
        wizard calendarwidget datetimeedit mdiarea fontcombobox keysequenceedit treewidget
        columnview listwidget undoview dial lcdnumber splitter splashscreen toolbox
        datawidgetmapper scroller
        # documents, images and models
        textmarkdownreader textmarkdownwriter textodfwriter pdf movie systemtrayicon undocommand
        imageformat_ppm imageformat_xbm
        # the core's MIME database and XML streams, and gestures
        mimetype xmlstream gestures)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()
