// Build-time tool: draws the UI's icons into the file a windowed start reads instead of drawing
// them, for the build tree and the install tree.
//   korvan_icon_bake FILE
#include "content/IconPictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvan_icon_bake FILE\n");
        return 2;
    }
    std::string error;
    if (!Korvan::Content::IconPictures::Draw().Save(argv[1], error)) {
        std::fprintf(stderr, "korvan_icon_bake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
