# The font's glyph pictures, made once here instead of at every start (most of a windowed start):
# build/<preset>/built-assets/fonts/DejaVuSans.glyphs, read by the game run from the build tree,
# installed beside the font and preloaded beside it into the page. A start whose font does not
# match the file makes its own.
set(KORVAN_BUILT_ASSETS ${CMAKE_BINARY_DIR}/built-assets)
set(KORVAN_FONT_GLYPHS ${KORVAN_BUILT_ASSETS}/fonts/DejaVuSans.glyphs)

korvan_bake_tool(korvan_font_bake tools/FontBake.cpp korvan_engine bake)
if(EMSCRIPTEN)
    # The page finds the file beside its font; it has no build tree.
    target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="/built-assets")
else()
    target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="${KORVAN_BUILT_ASSETS}")
endif()
add_custom_command(OUTPUT ${KORVAN_FONT_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVAN_BUILT_ASSETS}/fonts
    COMMAND ${bake} ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf ${KORVAN_FONT_GLYPHS}
    DEPENDS korvan_font_bake ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf
    COMMENT "Making the font's glyph pictures" VERBATIM)
add_custom_target(korvan_font_glyphs ALL DEPENDS ${KORVAN_FONT_GLYPHS})
