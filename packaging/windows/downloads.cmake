# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Included by the top-level CMakeLists.txt for Windows builds.
# What a Windows user downloads, made by the "downloads" target into
# downloads/: the portable .zip and the installer (scripts/package-windows).
find_program(MAKENSIS makensis REQUIRED)
set(TONMIRA_DOWNLOADS ${CMAKE_BINARY_DIR}/downloads)
set(name tonmira-${PROJECT_VERSION}-windows-x86_64)
set(TONMIRA_ZIP ${TONMIRA_DOWNLOADS}/${name}.zip )
set(TONMIRA_SETUP ${TONMIRA_DOWNLOADS}/${name}-setup.exe )
set(inputs ${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_CURRENT_LIST_DIR}/tonmira.nsi
    ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt ${PROJECT_SOURCE_DIR}/debian/changelog)

# The third-party notices, from the linker's map of this very .exe: what it
# contains, with the licence texts beside it (packaging.windows.notices).
set(TONMIRA_NOTICES ${CMAKE_BINARY_DIR}/notices)
add_custom_command(
    OUTPUT ${TONMIRA_NOTICES}/THIRD-PARTY-NOTICES.txt
    COMMAND ${PACKAGING} packaging.windows.notices write ${PROJECT_BINARY_DIR}/tonmira.map ${TONMIRA_TOOLKIT}
        ${PROJECT_BINARY_DIR} ${TONMIRA_NOTICES}
    DEPENDS tonmira ${PACKAGING_SOURCES}
    VERBATIM)

add_custom_command(
    OUTPUT ${TONMIRA_DOWNLOADS}/${name}.zip ${TONMIRA_DOWNLOADS}/${name}-setup.exe
    COMMAND ${PACKAGING} packaging.windows.downloads ${PROJECT_VERSION} $<TARGET_FILE:tonmira> ${TONMIRA_ICON}
        ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt ${CMAKE_CURRENT_LIST_DIR}/README.txt
        ${TONMIRA_NOTICES} ${CMAKE_CURRENT_LIST_DIR}/tonmira.nsi ${TONMIRA_DOWNLOADS}
    DEPENDS tonmira ${PACKAGING_SOURCES} ${inputs} ${TONMIRA_ICON} ${TONMIRA_NOTICES}/THIRD-PARTY-NOTICES.txt
    VERBATIM)

# A bill of materials for each download (SPDX 2.3): its files with their
# hashes, and the components of the .exe, from the same data as the notices.
set(TONMIRA_SBOMS ${TONMIRA_ZIP}.spdx.json ${TONMIRA_SETUP}.spdx.json)
add_custom_command(
    OUTPUT ${TONMIRA_SBOMS}
    COMMAND ${PACKAGING} packaging.sbom windows ${PROJECT_VERSION} ${PROJECT_BINARY_DIR}/tonmira.map
        ${TONMIRA_TOOLKIT} ${PROJECT_BINARY_DIR} ${TONMIRA_ZIP} ${TONMIRA_SETUP}
    DEPENDS ${TONMIRA_ZIP} ${TONMIRA_SETUP} ${PACKAGING_SOURCES}
    VERBATIM)
add_custom_target(downloads ALL DEPENDS ${TONMIRA_ZIP} ${TONMIRA_SBOMS})
