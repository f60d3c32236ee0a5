// Build-time tool: makes a font's glyph pictures (distance fields and small-size pictures) into the
// file a start reads instead of making them, for the build tree and the install tree.
//   korvan_font_bake FONT FILE
#include "engine/core/Files.h"
#include "engine/render/GlyphPictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using Korvan::Engine::Files;
    using Korvan::Engine::GlyphPictures;
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvan_font_bake FONT FILE\n");
        return 2;
    }
    std::string bytes, error;
    const Files::ReadStatus status = Files::ReadAll(argv[1], bytes, error);
    if (status != Files::ReadStatus::Ok) {
        std::fprintf(stderr, "korvan_font_bake: %s: %s\n", argv[1], status == Files::ReadStatus::Missing ? "no such file" : error.c_str());
        return 1;
    }
    GlyphPictures pictures;
    if (!GlyphPictures::Make(bytes, pictures, error) || !pictures.Save(argv[2], error)) {
        std::fprintf(stderr, "korvan_font_bake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
