# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The web build's own glue: the Chinese font, cut down to the window's texts,
# and the page. The build leaves a folder ready to serve,
# tonmira-VERSION-web/, holding index.html, the program and its loader.

# The characters come from the form's texts and the scales' names; editing
# either makes the subset again.
set(TONMIRA_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The Chinese font the web build cuts down and carries")
set(web_font ${CMAKE_CURRENT_BINARY_DIR}/fonts/tonmira-cjk.ttf)
set(web_texts ${PROJECT_SOURCE_DIR}/src/form/dialogform.cpp ${PROJECT_SOURCE_DIR}/src/rules/scales.h)
add_custom_command(OUTPUT ${web_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
    COMMAND ${PROJECT_SOURCE_DIR}/src/web/subset_font.py ${TONMIRA_CJK_FONT} ${web_font} ${web_texts}
    DEPENDS ${PROJECT_SOURCE_DIR}/src/web/subset_font.py ${TONMIRA_CJK_FONT} ${web_texts}
    COMMENT "Cutting the Chinese font down to the window's characters")
qt_add_resources(tonmira web_font PREFIX /fonts BASE ${CMAKE_CURRENT_BINARY_DIR}/fonts FILES ${web_font})
target_sources(tonmira PRIVATE src/web/webglue.cpp src/web/webglue.h)
# The page sets the toolkit's environment (its scale on a small screen)
# through the runtime's ENV, which the toolkit's own list of exports lacks;
# a second EXPORTED_RUNTIME_METHODS would replace that list, so this adds to
# it (emscripten calls the setting deprecated, and says so at the link).
target_link_options(tonmira PRIVATE "SHELL:-s EXTRA_EXPORTED_RUNTIME_METHODS=ENV")

# The room the window needs, in CSS pixels: the toolkit centres the client
# area (437×341) and draws a 4-pixel border round it and, above it, a title
# bar that takes 26 pixels with its border; as much is kept free below.
set(WINDOW_WIDTH 445)
set(WINDOW_HEIGHT 393)
set(TONMIRA_WEB_DIR ${CMAKE_BINARY_DIR}/tonmira-${PROJECT_VERSION}-web)
configure_file(src/web/index.html.in ${CMAKE_CURRENT_BINARY_DIR}/index.html @ONLY)
add_custom_command(TARGET tonmira POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TONMIRA_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TONMIRA_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/index.html
        $<TARGET_FILE_DIR:tonmira>/tonmira.js $<TARGET_FILE_DIR:tonmira>/tonmira.wasm
        $<TARGET_FILE_DIR:tonmira>/qtloader.js ${TONMIRA_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/icons/scalable.svg ${TONMIRA_WEB_DIR}/tonmira.svg
    COMMENT "Making ${TONMIRA_WEB_DIR}")
