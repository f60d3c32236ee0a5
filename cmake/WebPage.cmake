# The page: build/web/index.html with index.js, index.wasm and the assets preloaded as index.data.
add_executable(korvan web/WebMain.cpp web/WebScriptRunner.cpp web/StbImplementations.cpp)
target_link_libraries(korvan PRIVATE korvan_console korvan_content korvan_menu korvan_rewards korvan_game
    korvan_common korvan_engine CLI11::CLI11 nlohmann_json::nlohmann_json PkgConfig::STB SDL2::SDL2)
target_include_directories(korvan PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/web)
target_compile_definitions(korvan PRIVATE KORVAN_VERSION="${PROJECT_VERSION}")
set_target_properties(korvan PROPERTIES OUTPUT_NAME index SUFFIX .html)

set(shell ${CMAKE_SOURCE_DIR}/web/shell.html)
set(page_js ${CMAKE_SOURCE_DIR}/web/page.js)
target_link_options(korvan PRIVATE
    --shell-file ${shell}
    --pre-js ${page_js}
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
    # SHELL: so that CMake keeps the second --preload-file rather than folding it into the first.
    "SHELL:--preload-file ${KORVAN_FONT_GLYPHS}@/assets/fonts/DejaVuSans.glyphs"
    "SHELL:--preload-file ${KORVAN_ICON_SPRITES}@/assets/icons.sprites"
    -lidbfs.js
    -sENVIRONMENT=web,node
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    # SDL's JavaScript calls these, as emscripten's own SDL port links them (from a file: a $ in
    # a flag does not survive the build tool and the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json
    # Debian's emscripten calls htmlmin with a broken command line; the page is small anyway.
    -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_korvan_console
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency)
set_property(TARGET korvan APPEND PROPERTY LINK_DEPENDS ${shell} ${page_js})
# The assets are packed at link time: a changed asset repacks them.
file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET korvan APPEND PROPERTY LINK_DEPENDS ${assets} ${KORVAN_FONT_GLYPHS} ${KORVAN_ICON_SPRITES})
add_dependencies(korvan korvan_font_glyphs korvan_icon_sprites)
