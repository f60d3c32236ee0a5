# The font's glyph pictures, made once here instead of at every start (most of a windowed start):
# build/<preset>/built-assets/fonts/DejaVuSans.glyphs, read by the game run from the build tree,
# installed beside the font and preloaded beside it into the page. A start whose font does not
# match the file makes its own.
set(KORVAN_BUILT_ASSETS ${CMAKE_BINARY_DIR}/built-assets)
set(KORVAN_FONT_GLYPHS ${KORVAN_BUILT_ASSETS}/fonts/DejaVuSans.glyphs)

add_executable(korvan_font_bake tools/FontBake.cpp)
target_link_libraries(korvan_font_bake PRIVATE korvan_engine)
if(EMSCRIPTEN)
    # The browser build's tool runs under node, on the real files.
    target_sources(korvan_font_bake PRIVATE web/StbImplementations.cpp)
    target_link_libraries(korvan_font_bake PRIVATE PkgConfig::STB)
    target_link_options(korvan_font_bake PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
        -sWASM_ASYNC_COMPILATION=0)  # this node's fetch takes no file path
    # The page finds the file beside its font; it has no build tree.
    target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="/built-assets")
    # node alone: the emulator's flags are for threads, which this node refuses.
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
    set(bake ${node} $<TARGET_FILE:korvan_font_bake>)
else()
    target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="${KORVAN_BUILT_ASSETS}")
    set(bake korvan_font_bake)
endif()
add_custom_command(OUTPUT ${KORVAN_FONT_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVAN_BUILT_ASSETS}/fonts
    COMMAND ${bake} ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf ${KORVAN_FONT_GLYPHS}
    DEPENDS korvan_font_bake ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf
    COMMENT "Making the font's glyph pictures" VERBATIM)
add_custom_target(korvan_font_glyphs ALL DEPENDS ${KORVAN_FONT_GLYPHS})
