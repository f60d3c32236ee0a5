# cmake -DOUT=FILE -DSOURCES="A;B;..." -P IconsKey.cmake: writes the icons' key, a hash of the code
# that draws them, so that pictures baked by another build's drawing code are refused.
set(text "")
foreach(source IN LISTS SOURCES)
    file(READ ${source} part)
    string(APPEND text "${part}")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING ${hash} 0 16 hash)
file(WRITE ${OUT} "// Made by the build (cmake/IconsKey.cmake) from the icons' drawing code.\n#pragma once\n#define KORVAN_ICONS_KEY 0x${hash}ull\n")
