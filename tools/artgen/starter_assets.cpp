/*
 * Generates the whole starter set of pictures, sounds and music and writes it below one output
 * folder, in art, sound and music. Each item is drawn or synthesised in memory, encoded and handed
 * to writeAssetFile, and the results are gathered in a single flag. A failed write does not stop
 * the run; the function returns true only if every write succeeded.
 */
#include "tools/artgen/starter_assets.h"

#include <string>
#include <vector>

#include "platform/graphics/jpeg.h"
#include "platform/graphics/png.h"
#include "tools/artgen/asset_file.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/midi_tune.h"
#include "tools/artgen/sound_synth.h"
#include "tools/artgen/sprites.h"

namespace fs = std::filesystem;

namespace zorbrix::artgen {

bool writeStarterAssets(const fs::path& out) {
    bool ok = true;
    auto png = [&](const char* name, const platform::Image& img) {
        // The write stands before && ok on purpose: the other way round, one failure would
        // short-circuit and skip all later files. The same order is kept in the direct calls
        // below.
        ok = writeAssetFile(out / "art" / (std::string(name) + ".png"), platform::encodePng(img)) && ok;
    };
    png("paddle", chromePaddle(5, 4, 64, 16, 20));
    png("ball_main", glowingBall(190, 0.35f, 3, 16));
    png("brick_red", gemBrick(355, 1));
    png("brick_blue", gemBrick(215, 2));
    png("brick_green", gemBrick(140, 3));
    png("brick_steel", steelBrick());
    png("prize_wide", prizeCapsule(135, 0, 4));
    png("prize_multi", prizeCapsule(205, 1, 4));
    png("monster_blob", friendlyBlob(290, 4, 32));
    png("cursor", pointer());
    // Backgrounds can go out as JPEG, but the keyed sprites need PNG, because lossy coding would
    // disturb the pure black that marks transparency.
    ok = writeAssetFile(out / "art" / "space.jpg", platform::encodeJpeg(deepSpace(576, 512, 2026, 0), 88)) &&
         ok;
    ok = writeAssetFile(out / "art" / "space_teal.jpg",
                        platform::encodeJpeg(deepSpace(576, 512, 7, -60), 88)) &&
         ok;
    // Four numbers describe one panel. The count passed as the last argument has to agree with the
    // array: 1 for these four, 2 for the arrays of eight below.
    const int mainPanels[] = {280, 190, 240, 260};
    ok = writeAssetFile(out / "art" / "menu_main.jpg",
                        platform::encodeJpeg(menuBackground(800, 600, "ZORBRIX", mainPanels, 1), 90)) &&
         ok;
    const int newGamePanels[] = {40, 130, 340, 360, 420, 130, 340, 360};
    ok = writeAssetFile(out / "art" / "menu_newgame.jpg",
                        platform::encodeJpeg(menuBackground(800, 600, "NEW GAME", newGamePanels, 2), 90)) &&
         ok;
    const int twoPanels[] = {40, 130, 340, 360, 420, 130, 340, 360};
    ok = writeAssetFile(out / "art" / "menu_help.jpg",
                        platform::encodeJpeg(menuBackground(800, 600, "HELP", twoPanels, 2), 90)) &&
         ok;
    ok = writeAssetFile(out / "art" / "menu_options.jpg",
                        platform::encodeJpeg(menuBackground(800, 600, "OPTIONS", twoPanels, 2), 90)) &&
         ok;
    png("dialog", dialogPanel(400, 260));
    png("pause", captionPanel("PAUSE", 300, 100));
    png("trackbar", trackBarStrip(16));
    const std::pair<const char*, const char*> buttons[] = {
        {"button_newgame", "NEW GAME"}, {"button_options", "OPTIONS"}, {"button_help", "HELP"},
        {"button_scores", "SCORES"},    {"button_exit", "EXIT"},       {"button_start", "START"},
        {"button_back", "BACK"},        {"button_reset", "RESET"},     {"button_internet", "INTERNET"},
        {"button_done", "OK"}};
    for (const auto& [file, caption] : buttons) {
        png(file, buttonStrip(caption, 200, 40));
    }
    png("button_ok", buttonStrip("OK", 150, 40));
    png("button_cancel", buttonStrip("CANCEL", 150, 40));
    png("checkbox", checkBoxStrip(24));
    png("message_info", messageIcon(0, 96));
    png("message_question", messageIcon(1, 96));
    png("message_warning", messageIcon(2, 96));
    png("hud_status", hudPanel(190, 520));
    png("hud_lives", hudPanel(300, 46));
    png("icon_player", hudIcon(0, 24));
    png("icon_score", hudIcon(1, 24));
    // The life icon is a one-frame paddle of 28 by 10 pixels; with a single column the step has no
    // effect.
    png("icon_life", chromePaddle(1, 1, 28, 0, 10));
    png("letters", letterStrip("ZORBRIX", 24));
    png("charge_bar", chargeBar(150, 12, 11));
    for (int d = 1; d <= 3; ++d) {
        // The temporary string lives until the call ends, so the pointer stays valid while png
        // builds the path.
        png(("difficulty_" + std::to_string(d)).c_str(), difficultyStars(d, 24));
    }
    // Each name both selects the sound and becomes its file name, so renaming an effect also
    // renames its file.
    for (const std::string& name : soundNames()) {
        ok = writeAssetFile(out / "sound" / (name + ".wav"), encodeWave(synthesize(name))) && ok;
    }
    ok = writeAssetFile(out / "music" / "starter_theme.mid", starterTheme()) && ok;
    return ok;
}

}  // namespace zorbrix::artgen
