# The UI's icons, drawn once here instead of at every windowed start (a fifth of the game's own
# start-up): build/<preset>/built-assets/icons.sprites, read by the game run from the build tree,
# installed beside the assets and preloaded into the page. The key is a hash of the drawing code,
# so a file drawn by other code is refused and the game draws its own.
set(KORVAN_ICON_SPRITES ${KORVAN_BUILT_ASSETS}/icons.sprites)
set(icons_key ${CMAKE_BINARY_DIR}/generated/generated/IconsKey.h)
set(icons_drawing
    ${CMAKE_SOURCE_DIR}/src/content/IconPictures.cpp
    ${CMAKE_SOURCE_DIR}/src/content/Icons.h
    ${CMAKE_SOURCE_DIR}/src/engine/render/IconCanvas.cpp
    ${CMAKE_SOURCE_DIR}/src/engine/render/IconCanvas.h)
add_custom_command(OUTPUT ${icons_key}
    COMMAND ${CMAKE_COMMAND} -DOUT=${icons_key} "-DSOURCES=${icons_drawing}" -P ${CMAKE_SOURCE_DIR}/cmake/IconsKey.cmake
    DEPENDS ${icons_drawing} ${CMAKE_SOURCE_DIR}/cmake/IconsKey.cmake
    COMMENT "Hashing the icons' drawing code" VERBATIM)
target_sources(korvan_content PRIVATE ${icons_key})
target_include_directories(korvan_content PRIVATE ${CMAKE_BINARY_DIR}/generated)

korvan_bake_tool(korvan_icon_bake tools/IconBake.cpp korvan_content icon_bake)
add_custom_command(OUTPUT ${KORVAN_ICON_SPRITES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVAN_BUILT_ASSETS}
    COMMAND ${icon_bake} ${KORVAN_ICON_SPRITES}
    DEPENDS korvan_icon_bake
    COMMENT "Drawing the icons" VERBATIM)
add_custom_target(korvan_icon_sprites ALL DEPENDS ${KORVAN_ICON_SPRITES})
