# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The web page, part of the plain build wherever Debian's clang and lld for
# WebAssembly are installed (scripts/setup's web group): the folder
# tonmira-VERSION-web/, ready for any static web server, and beside it
# tonmira-VERSION-web.nginx.conf, which serves it with nginx, and
# tonmira-VERSION-web.spdx.json, its bill of materials. The rules are
# the same C++ as the desktop's, compiled for a bare wasm32 with no runtime
# of any kind, exported as plain C functions, stripped, shrunk by binaryen,
# and turned by binaryen's wasm2js into the JavaScript the page falls back
# on without WebAssembly. Nothing of it names a build folder, so two builds
# give the same bytes.

# The release's default clang and lld, by their unversioned names.
find_program(TONMIRA_WASM_CXX clang++)
find_program(TONMIRA_WASM_LD wasm-ld)
find_program(TONMIRA_WASM_OPT wasm-opt)
find_program(TONMIRA_WASM2JS wasm2js)
find_program(TONMIRA_RSVG rsvg-convert)
# Node.js and Debian's acorn check the scripts' level of JavaScript.
find_program(TONMIRA_NODE node)
set(TONMIRA_ACORN /usr/share/nodejs/acorn/dist/acorn.js)
set(TONMIRA_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The Chinese font the web page carries, cut down to its characters")
execute_process(COMMAND /usr/bin/python3 -c "import fontTools.subset, brotli"
    RESULT_VARIABLE web_python_status OUTPUT_QUIET ERROR_QUIET)
set(TONMIRA_WEB_DIR ${CMAKE_BINARY_DIR}/tonmira-${PROJECT_VERSION}-web)
set(TONMIRA_WEB_NGINX ${TONMIRA_WEB_DIR}.nginx.conf)

# The export glue compiles natively too, for the static analysis.
add_library(tonmira_web_exports OBJECT src/web/exports.cpp)
target_link_libraries(tonmira_web_exports PRIVATE tonmira_rules)
# What the page's markup is written from: the window's texts, the scales and
# the opening state, printed by the same C++ the window is built of.
add_executable(web_page_facts src/web/page_facts.cpp)
target_link_libraries(web_page_facts PRIVATE tonmira_rules)

if(NOT TONMIRA_WASM_CXX OR NOT TONMIRA_WASM_LD OR NOT TONMIRA_WASM_OPT OR NOT TONMIRA_WASM2JS OR NOT TONMIRA_RSVG
   OR NOT TONMIRA_NODE OR NOT EXISTS ${TONMIRA_ACORN}
   OR NOT web_python_status EQUAL 0 OR NOT EXISTS ${TONMIRA_CJK_FONT})
    message(STATUS "Not building the web page: scripts/setup web installs what it needs")
    set(TONMIRA_WEB_DIR "")
    set(TONMIRA_WEB_NGINX "")
    return()
endif()

set(web_rules ${PROJECT_SOURCE_DIR}/src/rules)
set(web_linked ${CMAKE_BINARY_DIR}/web/tonmira-linked.wasm)
set(web_wasm ${CMAKE_BINARY_DIR}/web/tonmira.wasm)
set(web_asm_js ${CMAKE_BINARY_DIR}/web/tonmira.asm.js)
set(web_exports tonmira_opening tonmira_choose tonmira_press_lock)
list(TRANSFORM web_exports PREPEND -Wl,--export=)
add_custom_command(OUTPUT ${web_linked}
    COMMAND ${TONMIRA_WASM_CXX} --target=wasm32-wasi -std=c++17 -Oz -flto -fno-exceptions -fno-rtti
        -nostdlib -Wall -Wextra -Werror -I${web_rules}
        -Wl,--no-entry ${web_exports} -Wl,--strip-all
        -Wl,-z,stack-size=4096 -Wl,--initial-memory=65536 -Wl,--max-memory=65536
        -o ${web_linked} ${PROJECT_SOURCE_DIR}/src/web/exports.cpp
    DEPENDS src/web/exports.cpp ${web_rules}/calculator.h ${web_rules}/circle.h ${web_rules}/scales.h
    COMMENT "Compiling the rules to WebAssembly"
    VERBATIM)
add_custom_command(OUTPUT ${web_wasm} ${web_asm_js}
    COMMAND ${TONMIRA_WASM_OPT} -Oz --strip-debug --strip-producers -o ${web_wasm} ${web_linked}
    COMMAND ${TONMIRA_WASM2JS} -Oz -o ${web_asm_js} ${web_wasm}
    DEPENDS ${web_linked}
    COMMENT "Shrinking the rules' WebAssembly, and making JavaScript of it"
    VERBATIM)

set(web_stamp ${CMAKE_BINARY_DIR}/web/page.stamp)
set(web_sources index.html.in page.js rules.js watchdog.js tonmira.css sw.js.in make_page.py check_syntax.mjs)
list(TRANSFORM web_sources PREPEND ${PROJECT_SOURCE_DIR}/src/web/)
# The page is made first, then what goes with it: its licences and notices
# inside the folder, and its nginx configuration beside it (packaging.web).
add_custom_command(OUTPUT ${web_stamp}
    COMMAND /usr/bin/python3 -B ${PROJECT_SOURCE_DIR}/src/web/make_page.py ${PROJECT_SOURCE_DIR} ${web_wasm}
        ${web_asm_js} $<TARGET_FILE:web_page_facts> ${TONMIRA_CJK_FONT} ${PROJECT_VERSION} ${TONMIRA_WEB_DIR}
    COMMAND ${TONMIRA_NODE} ${PROJECT_SOURCE_DIR}/src/web/check_syntax.mjs ${TONMIRA_WEB_DIR}/index.html
        ${TONMIRA_WEB_DIR}/sw.js
    COMMAND ${PACKAGING} packaging.web.notices ${PROJECT_VERSION} ${TONMIRA_WEB_DIR} ${TONMIRA_CJK_FONT}
    COMMAND ${PACKAGING} packaging.web.nginx ${TONMIRA_WEB_DIR} ${TONMIRA_WEB_NGINX}
    COMMAND ${CMAKE_COMMAND} -E touch ${web_stamp}
    DEPENDS ${web_wasm} ${web_asm_js} web_page_facts ${web_sources} ${TONMIRA_CJK_FONT} ${PACKAGING_SOURCES}
        LICENSES/GPL-3.0-or-later.txt data/icons/scalable.svg
    COMMENT "Making ${TONMIRA_WEB_DIR}"
    VERBATIM)
# The folder's bill of materials (SPDX 2.3), beside it.
set(TONMIRA_WEB_SBOM ${TONMIRA_WEB_DIR}.spdx.json)
add_custom_command(OUTPUT ${TONMIRA_WEB_SBOM}
    COMMAND ${PACKAGING} packaging.sbom web ${PROJECT_VERSION} ${TONMIRA_WEB_DIR} ${TONMIRA_CJK_FONT}
    DEPENDS ${web_stamp} ${PACKAGING_SOURCES}
    VERBATIM)
add_custom_target(web ALL DEPENDS ${web_stamp} ${TONMIRA_WEB_SBOM})
