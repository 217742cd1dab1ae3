# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Included by the top-level CMakeLists.txt for Windows builds.
# The program's Windows resources: the icon, drawn at build time from the
# same drawings as the freedesktop icon (hand-tuned ones for 16, 24 and 32
# px, the scalable one for 48 and 256), the version information and the
# manifest.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icons ${PROJECT_SOURCE_DIR}/data/icons)
set(pngs)
foreach(size 16 24 32 48 256)
    if(EXISTS ${icons}/${size}.svg)
        set(drawing ${icons}/${size}.svg)
    else()
        set(drawing ${icons}/scalable.svg)
    endif()
    set(png ${CMAKE_BINARY_DIR}/windows/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${drawing}
        DEPENDS ${drawing} VERBATIM)
    list(APPEND pngs ${png})
endforeach()
# The 256 px image is stored as PNG, as Windows expects; the rest as bitmaps.
list(POP_BACK pngs large)
set(TONMIRA_ICON ${CMAKE_BINARY_DIR}/windows/tonmira.ico)
add_custom_command(OUTPUT ${TONMIRA_ICON}
    COMMAND ${ICOTOOL} --create --output ${TONMIRA_ICON} ${pngs} --raw=${large}
    DEPENDS ${pngs} ${large} VERBATIM)

set(TONMIRA_MANIFEST ${CMAKE_BINARY_DIR}/windows/tonmira.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tonmira.manifest.in ${TONMIRA_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tonmira.rc.in ${CMAKE_BINARY_DIR}/windows/tonmira.rc @ONLY)
target_sources(tonmira PRIVATE ${CMAKE_BINARY_DIR}/windows/tonmira.rc)
# windres does not see that the resource script includes the icon.
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/tonmira.rc PROPERTIES
    OBJECT_DEPENDS "${TONMIRA_ICON};${TONMIRA_MANIFEST}")
