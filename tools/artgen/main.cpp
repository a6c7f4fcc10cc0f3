// zorbrix-artgen OUTDIR: writes the starter content's generated pictures, sounds and music.
// The output depends only on this program, so a content build is reproducible.
#include <cstdio>

#include "tools/artgen/starter_assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorbrix-artgen OUTDIR\n");
        return 2;
    }
    return zorbrix::artgen::writeStarterAssets(argv[1]) ? 0 : 1;
}
