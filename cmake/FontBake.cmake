# The font's glyph pictures, made once here instead of at every start (most of a windowed start):
# build/<preset>/built-assets/fonts/DejaVuSans.glyphs, read by the game run from the build tree
# and installed beside the font. A start whose font does not match the file makes its own.
set(KORVAN_BUILT_ASSETS ${CMAKE_BINARY_DIR}/built-assets)
if(EMSCRIPTEN)
    # The page has no build tree to look in; it makes the pictures at its start.
    target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="/built-assets")
    return()
endif()
target_compile_definitions(korvan_engine PRIVATE KORVAN_BUILT_ASSETS="${KORVAN_BUILT_ASSETS}")

add_executable(korvan_font_bake tools/FontBake.cpp)
target_link_libraries(korvan_font_bake PRIVATE korvan_engine)
set(KORVAN_FONT_GLYPHS ${KORVAN_BUILT_ASSETS}/fonts/DejaVuSans.glyphs)
add_custom_command(OUTPUT ${KORVAN_FONT_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVAN_BUILT_ASSETS}/fonts
    COMMAND korvan_font_bake ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf ${KORVAN_FONT_GLYPHS}
    DEPENDS korvan_font_bake ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf
    COMMENT "Making the font's glyph pictures" VERBATIM)
add_custom_target(korvan_font_glyphs ALL DEPENDS ${KORVAN_FONT_GLYPHS})
