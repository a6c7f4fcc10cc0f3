// zorbrix-artgen OUTDIR: writes the starter content's generated pictures, sounds and music.
// The output depends only on this program, so a content build is reproducible.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artgen/midi_tune.h"
#include "tools/artgen/png_writer.h"
#include "tools/artgen/sound_synth.h"
#include "tools/artgen/sprites.h"
#include "platform/graphics/jpeg.h"

namespace fs = std::filesystem;
using namespace zorbrix;

namespace {

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "zorbrix-artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorbrix-artgen OUTDIR\n");
        return 2;
    }
    fs::path out = argv[1];
    bool ok = true;
    auto png = [&](const char* name, const platform::Image& img) {
        ok = writeFile(out / "art" / (std::string(name) + ".png"), artgen::encodePngRgb(img)) && ok;
    };
    png("paddle", artgen::chromePaddle(5, 4, 64, 16, 20));
    png("ball_main", artgen::glowingBall(190, 0.35f, 3, 16));
    png("brick_red", artgen::gemBrick(355, 1));
    png("brick_blue", artgen::gemBrick(215, 2));
    png("brick_green", artgen::gemBrick(140, 3));
    png("brick_steel", artgen::steelBrick());
    png("prize_wide", artgen::prizeCapsule(135, 0, 4));
    png("prize_multi", artgen::prizeCapsule(205, 1, 4));
    png("monster_blob", artgen::friendlyBlob(290, 4, 32));
    png("cursor", artgen::pointer());
    ok = writeFile(out / "art" / "space.jpg", platform::encodeJpeg(artgen::deepSpace(576, 512, 2026, 0), 88)) && ok;
    ok = writeFile(out / "art" / "space_teal.jpg", platform::encodeJpeg(artgen::deepSpace(576, 512, 7, -60), 88)) && ok;
    for (const std::string& name : artgen::soundNames()) {
        ok = writeFile(out / "sound" / (name + ".wav"), artgen::encodeWave(artgen::synthesize(name))) && ok;
    }
    ok = writeFile(out / "music" / "starter_theme.mid", artgen::starterTheme()) && ok;
    return ok ? 0 : 1;
}
