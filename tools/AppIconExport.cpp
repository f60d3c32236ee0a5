// Build-time tool: draws the desktop icon at one size into a PNG file, for the install tree.
//   korvan_app_icon SIZE FILE
#include "content/AppIcon.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), size).ec != std::errc() || size < 16 ||
        size > 1024) {
        std::fprintf(stderr, "usage: korvan_app_icon SIZE FILE (SIZE from 16 to 1024 px)\n");
        return 2;
    }
    std::string error;
    if (!Korvan::Content::AppIcon::Draw(size).SavePng(argv[2], error)) {
        std::fprintf(stderr, "korvan_app_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
