// zorbrix-artgen OUTDIR: writes the starter and demo content's generated pictures, sounds and music.
// The output depends only on this program, so a content build is reproducible.
#include <cstdio>
#include <cstring>

#include "tools/artgen/demo_assets.h"
#include "tools/artgen/starter_assets.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "usage: zorbrix-artgen OUTDIR\n"
            "Writes the content's pictures (art/), sound effects (sound/) and music (music/)\n"
            "into OUTDIR, the same bytes on every run.\n");
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: zorbrix-artgen OUTDIR (or --help)\n");
        return 2;
    }
    bool ok = zorbrix::artgen::writeStarterAssets(argv[1]);
    ok = zorbrix::artgen::writeDemoAssets(argv[1]) && ok;
    return ok ? 0 : 1;
}
