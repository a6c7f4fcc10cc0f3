/*
 * Produces the demo's whole set of pictures and tunes under one output folder. The drawing
 * functions return images, which two local helpers encode as PNG or JPEG; the composing functions
 * return MIDI bytes, which are written directly. Every write goes through writeAssetFile, and its
 * result is folded into one flag that becomes the return value. The sections run one after
 * another: forms, shared pack sprites, backgrounds and music.
 */
#include "tools/artgen/demo_assets.h"

#include <string>
#include <vector>

#include "platform/graphics/jpeg.h"
#include "platform/graphics/png.h"
#include "tools/artgen/asset_file.h"
#include "tools/artgen/form_art.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/midi_tune.h"
#include "tools/artgen/pack_sprites.h"
#include "tools/artgen/sprites.h"

namespace fs = std::filesystem;

namespace zorbrix::artgen {

namespace {

// A prize capsule: its picture file, colour and sign. Good prizes are green and blue, bad ones
// red and purple.
struct PrizeArt {
    // A bare name; the loop that draws the prizes adds the folder and the png helper adds the
    // extension. Names must differ, since a later file replaces an earlier one of the same name.
    const char* file;
    float hue;
    const char* sign;
};

// Hues in degrees as hsv takes them: 150 lies in the green part of the wheel, 205 in the blue, 355
// just short of red and 285 in the purple.
constexpr float kGood = 150, kBlue = 205, kBad = 355, kPurple = 285;

// The order of the rows carries no meaning here, because each row is saved under its own name. The
// plain numbers 28 and 48 are orange and yellow hues outside the four named ones.
const PrizeArt kPrizes[] = {
    {"prize_wide", kGood, "<>"},    {"prize_multi", kBlue, "3"},     {"prize_gun", kBlue, "G"},
    {"prize_pierce", kPurple, "P"}, {"prize_fly", kBlue, "F"},       {"prize_power", kGood, "+"},
    {"prize_blast", 28, "B"},       {"prize_catch", kGood, "C"},     {"prize_guard", kBlue, "=="},
    {"prize_freeze", kBad, "*"},    {"prize_purge", kGood, "X"},     {"prize_quake", 28, "Q"},
    {"prize_zap", kGood, "Z"},      {"prize_narrow", kBad, "><"},    {"prize_mirror", kPurple, "<-"},
    {"prize_flip", kPurple, "V"},   {"prize_fast", kBad, ">>"},      {"prize_slow", kBlue, "S"},
    {"prize_twist", kPurple, "T"},  {"prize_shake", 28, "!"},        {"prize_bonus", 48, "100"},
    {"prize_monster", kBad, "M"},   {"prize_skull", kBad, "-1"},     {"prize_reverse", kPurple, "R"},
    {"prize_exit", 48, "E"},        {"prize_treasure", kGood, "6+"}, {"prize_calm", kBlue, "-"},
    {"prize_rocket", kBad, "!!"},   {"prize_surprise", kBlue, "?"},  {"prize_barrier", kBlue, "_"},
    {"prize_bounty", 48, "4*"},     {"prize_pest", kBad, "O"},       {"prize_spin", kPurple, "@"},
    {"prize_strip", kBad, "/"},
};

}  // namespace

// Carries on after a failed write, so one run attempts every file and each failure gets its own
// message on stderr. False means that at least one file could not be written.
bool writeDemoAssets(const fs::path& out) {
    bool ok = true;
    auto png = [&](const std::string& name, const platform::Image& img) {
        // The write stands before && on purpose: with ok first, the short circuit would skip every
        // write after the first failure. The capture by reference lets all calls share the one
        // flag.
        ok = writeAssetFile(out / (name + ".png"), platform::encodePng(img)) && ok;
    };
    // Used for full pictures such as menus and backgrounds. JPEG is lossy and would not keep an
    // exact colour key like the pure black of Canvas::ToSprite, so pictures that need one must go
    // through png.
    auto jpg = [&](const std::string& name, const platform::Image& img, int quality) {
        ok = writeAssetFile(out / (name + ".jpg"), platform::encodeJpeg(img, quality)) && ok;
    };

    // --- forms ---
    platform::Image space = spaceField(800, 600, 11, 20, kPlainNebula);
    // The space picture is drawn once and passed to all seven menu pictures, so they share one
    // backdrop. Read as left, top, width and height, the box is centred on the 800 pixels: 270 +
    // 260 leaves 270 on the right.
    jpg("art/demo/menu_main", menuOver(space, "ZORBRIX", {{270, 130, 260, 440}}), 90);
    jpg("art/demo/menu_newgame", menuOver(space, "NEW GAME", {{40, 120, 340, 400}, {420, 120, 340, 400}}),
        90);
    jpg("art/demo/menu_help", menuOver(space, "HELP", {{40, 120, 340, 380}, {420, 120, 340, 380}}), 90);
    jpg("art/demo/menu_options", menuOver(space, "OPTIONS", {{40, 120, 340, 380}, {420, 120, 340, 380}}), 90);
    jpg("art/demo/menu_credits", menuOver(space, "CREDITS", {{120, 120, 560, 380}}), 90);
    jpg("art/demo/menu_load", menuOver(space, "LOAD GAME", {{30, 110, 740, 400}}), 90);
    jpg("art/demo/menu_save", menuOver(space, "SAVE GAME", {{30, 110, 740, 400}}), 90);
    // A different seed and shift set the title screen apart from the menus. It gets no caption and
    // no boxes; the word ZORBRIX is saved separately as title_word.
    platform::Image dark = spaceField(800, 600, 3, -30, kPlainNebula);
    jpg("art/demo/title", menuOver(dark, "", {}), 88);
    png("art/demo/title_word", logoPicture("ZORBRIX", 640, 200, 195));
    png("art/demo/logo_pellor", logoPicture("PELLOR", 400, 160, 30));
    png("art/demo/logo_orvane", logoPicture("ORVANE", 400, 160, 280));
    // File name and caption are listed apart because they often differ, as in b_done with OK or
    // b_reset with DEFAULTS. A button added here gets the common 200 by 40 size.
    const std::pair<const char*, const char*> buttons[] = {
        {"b_newgame", "NEW GAME"}, {"b_load", "LOAD"},         {"b_save", "SAVE"},
        {"b_options", "OPTIONS"},  {"b_help", "HELP"},         {"b_credits", "CREDITS"},
        {"b_about", "ABOUT"},      {"b_scores", "TOP SCORES"}, {"b_update", "UPDATE"},
        {"b_exit", "EXIT"},        {"b_start", "START"},       {"b_back", "BACK"},
        {"b_reset", "DEFAULTS"},   {"b_internet", "INTERNET"}, {"b_done", "OK"},
        {"b_more", "MORE HELP"},   {"b_close", "CLOSE"},       {"b_web", "ORVANE"}};
    for (const auto& [file, caption] : buttons) {
        // The std::string is needed because file is a plain char pointer, and two of those cannot
        // be joined with +.
        png(std::string("art/demo/") + file, buttonStrip(caption, 200, 40));
    }
    // These two stay out of the table because they are 150 wide instead of 200.
    png("art/demo/b_ok", buttonStrip("OK", 150, 40));
    png("art/demo/b_cancel", buttonStrip("CANCEL", 150, 40));
    png("art/demo/checkbox", checkBoxStrip(24));
    png("art/demo/edit_field", buttonStrip("", 300, 28));
    // The number is both the argument that picks the sign and the file suffix, giving
    // option_sign_0 to option_sign_3.
    for (int k = 0; k < 4; ++k) {
        png("art/demo/option_sign_" + std::to_string(k), optionSign(k, 24));
    }
    png("art/demo/trackbar", trackBarStrip(16));
    png("art/demo/grid_subject", gridRowStrip(300, 28, 10));
    png("art/demo/grid_keys", keyGridStrip(105, 34));
    png("art/demo/grid_help", keyGridStrip(130, 30));
    png("art/demo/dialog", dialogPanel(440, 280));
    png("art/demo/pause", captionPanel("PAUSE", 300, 100));
    png("art/demo/msg_info", messageIcon(0, 96));
    png("art/demo/msg_question", messageIcon(1, 96));
    png("art/demo/msg_warning", messageIcon(2, 96));
    // Made by the same call as medal_10 below, so a change to that medal also changes this icon.
    png("art/demo/msg_life", medalPicture(10, 96));
    // Medals and ranks are numbered from 1, unlike the option signs and cursors, which start at 0.
    for (int i = 1; i <= 10; ++i) {
        png("art/demo/medal_" + std::to_string(i), medalPicture(i, 96));
    }
    for (int i = 1; i <= 19; ++i) {
        png("art/demo/rank_" + std::to_string(i), rankPicture(i, 96));
    }
    png("art/demo/save_default", emptySlot(160, 120));
    png("art/demo/win_box", windowedBox(380, 290, ""));
    png("art/demo/win_ok", windowButton("OK", 110, 30));
    png("art/demo/win_cancel", windowButton("CANCEL", 110, 30));
    // The options dialog's client area.
    png("art/demo/win_option", windowedBox(535, 447, "INTERNET"));
    png("art/demo/win_option_ok", windowButton("OK", 110, 30));
    png("art/demo/win_option_cancel", windowButton("CANCEL", 110, 30));
    // Uses the seed and shift of the menu backdrop at 160 by 120, the same size as the empty save
    // slot.
    jpg("art/demo/preview_bif", menuOver(spaceField(160, 120, 11, 20, kPlainNebula), "", {{20, 20, 120, 80}}),
        90);
    for (int k = 0; k < 4; ++k) {
        png("art/demo/cursor_" + std::to_string(k), cursorPicture(k));
    }

    // --- level packs: sprites shared by every pack ---
    png("art/pack/paddle", chromePaddle(5, 4, 64, 16, 20));
    png("art/pack/guard", chromePaddle(1, 2, 96, 0, 14));
    // The five balls differ only in their first two values; the shared 3 and 16 should change
    // together in all of them if the balls are to stay alike in form.
    png("art/pack/ball_main", glowingBall(190, 0.35f, 3, 16));
    png("art/pack/ball_blast", glowingBall(28, 0.9f, 3, 16));
    png("art/pack/ball_pierce", glowingBall(275, 0.7f, 3, 16));
    png("art/pack/ball_fast", glowingBall(0, 0.85f, 3, 16));
    png("art/pack/ball_exit", glowingBall(48, 0.9f, 3, 16));
    png("art/pack/brick_red", gemBrick(355, 1));
    png("art/pack/brick_orange", gemBrick(25, 2));
    png("art/pack/brick_yellow", gemBrick(50, 3));
    png("art/pack/brick_green", gemBrick(140, 4));
    png("art/pack/brick_blue", gemBrick(215, 5));
    png("art/pack/brick_crystal", gemBrick(300, 1));
    png("art/pack/brick_steel", steelBrick());
    png("art/pack/brick_bomb", bombBrick());
    png("art/pack/brick_ghost", ghostBrick(180, 4));
    png("art/pack/breaker", breakerCrystal(170, 4));
    png("art/pack/breaker_red", breakerCrystal(350, 4));
    png("art/pack/monster_blob", friendlyBlob(290, 4, 32));
    png("art/pack/monster_pest", friendlyBlob(100, 4, 32));
    png("art/pack/monster_eye", eyeMonster(10, 8, 32));
    png("art/pack/monster_spinner", spinnerMonster(55, 8, 32));
    png("art/pack/monster_vortex", vortexMonster(265, 8, 40));
    png("art/pack/monster_builder", droneMonster(30, 4, 32));
    png("art/pack/monster_drone", droneMonster(200, 4, 32));
    png("art/pack/shot_laser", laserBolt(190, 8, 16, 2));
    png("art/pack/shot_twin", laserBolt(140, 8, 16, 2));
    png("art/pack/shot_pierce", laserBolt(48, 12, 24, 2));
    png("art/pack/shard_gem", shardStrip(200, 8, 12));
    png("art/pack/shard_fire", shardStrip(25, 8, 12));
    for (const PrizeArt& p : kPrizes) {
        // Only hue and sign vary between prizes; 0.75 and 4 are the same for the whole table.
        png(std::string("art/pack/") + p.file, iconCapsule(p.hue, 0.75f, p.sign, 4));
    }
    // The array has eight elements with the closing zero, and the loop takes only the first seven.
    const char letters[] = "ZORBRIX";
    for (int i = 0; i < 7; ++i) {
        // The files are numbered by position and not named by letter, because R occurs twice, at 2
        // and 4, and the second would replace the first. The string constructor turns the single
        // character into a one-letter sign.
        png("art/pack/letter_" + std::to_string(i), iconCapsule(45, 0.85f, std::string(1, letters[i]), 4));
    }
    png("art/pack/fx_burst", burstStrip(28, 8, 48));
    png("art/pack/fx_burst_blue", burstStrip(200, 8, 48));
    png("art/pack/fx_blast", burstStrip(15, 8, 96));
    png("art/pack/fx_ring", ringStrip(190, 6, 32));
    png("art/pack/fx_spark", burstStrip(50, 4, 16));
    png("art/pack/fx_barrier", barrierStrip(4, 64, 10));
    // The three auras share 4, 160 and 40 and differ only in hue.
    png("art/pack/fx_fly", auraStrip(200, 4, 160, 40));
    png("art/pack/fx_catch", auraStrip(140, 4, 160, 40));
    png("art/pack/fx_slow", auraStrip(230, 4, 160, 40));
    png("art/pack/fx_muzzle", ringStrip(55, 3, 16));

    // --- backgrounds: three per pack, each pack in its own look ---
    const char* packs[] = {"nebula", "crystal", "foundry"};
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 3; ++k) {
            // The steps of 37 and 7 give all nine pictures different seeds: 101, 108 and 115 for
            // the first pack, 138, 145 and 152 for the second, 175, 182 and 189 for the third.
            unsigned seed = static_cast<unsigned>(101 + 37 * p + 7 * k);
            // Each pack has its own range of shifts: -40, 0 and 40 for nebula, 60, 90 and 120 for
            // crystal, -120, -95 and -70 for foundry.
            float shift = p == 0 ? -40.0f + 40.0f * k : p == 1 ? 60.0f + 30.0f * k : -120.0f + 25.0f * k;
            // k counts from 0 but the files from 1, so the first picture is bg_nebula_1.jpg.
            jpg("art/pack/bg_" + std::string(packs[p]) + "_" + std::to_string(k + 1),
                spaceField(576, 512, seed, shift, p), 86);
        }
    }

    // --- music ---
    ThemeSpec menu{"Zorbrix Menu Theme", 112, {}, {}};
    // The two empty lists in the initialiser are filled here and below. Verse and bridge have
    // eight entries each in all five themes.
    menu.verse = {{57, true}, {53, false}, {48, false}, {55, false},
                  {57, true}, {53, false}, {52, false}, {52, false}};
    menu.bridge = {{50, true}, {53, false}, {48, false}, {55, false},
                   {50, true}, {52, false}, {53, false}, {52, false}};
    menu.leadProgram = 81;
    menu.padProgram = 88;
    // The tune is already a finished byte stream, so it bypasses the image helpers but keeps the
    // same order of write and flag.
    ok = writeAssetFile(out / "music" / "menu_theme.mid", composeTheme(menu)) && ok;
    ThemeSpec nebula{"Nebula Drift", 124, {}, {}};
    nebula.verse = {{50, true}, {46, false}, {53, false}, {48, false},
                    {50, true}, {46, false}, {48, false}, {45, false}};
    nebula.bridge = {{46, false}, {48, false}, {50, true},  {50, true},
                     {46, false}, {48, false}, {45, false}, {45, false}};
    // The only option set for this theme; the remaining fields keep what ThemeSpec gives them by
    // default.
    nebula.motifShift = 1;
    ok = writeAssetFile(out / "music" / "nebula_theme.mid", composeTheme(nebula)) && ok;
    ThemeSpec crystal{"Crystal Caverns", 118, {}, {}};
    crystal.verse = {{52, true}, {48, false}, {55, false}, {50, false},
                     {52, true}, {48, false}, {50, false}, {47, false}};
    crystal.bridge = {{45, true}, {48, false}, {50, false}, {52, true},
                      {45, true}, {47, false}, {48, false}, {47, false}};
    crystal.leadProgram = 98;
    crystal.padProgram = 91;
    crystal.motifShift = 2;
    // Only this theme sets openHats.
    crystal.openHats = true;
    ok = writeAssetFile(out / "music" / "crystal_theme.mid", composeTheme(crystal)) && ok;
    ThemeSpec foundry{"Star Foundry", 132, {}, {}};
    foundry.verse = {{45, true}, {45, true}, {48, false}, {43, false},
                     {45, true}, {45, true}, {41, false}, {40, false}};
    foundry.bridge = {{41, false}, {43, false}, {45, true},  {48, false},
                      {41, false}, {43, false}, {40, false}, {40, false}};
    foundry.bassProgram = 39;
    foundry.leadProgram = 84;
    // Only this theme sets walkingBass, while fourOnFloor and bass program 39 are shared with the
    // furnace theme below.
    foundry.walkingBass = true;
    foundry.fourOnFloor = true;
    ok = writeAssetFile(out / "music" / "foundry_theme.mid", composeTheme(foundry)) && ok;
    // A tune without backgrounds of its own: the list of packs above has no furnace entry.
    ThemeSpec furnace{"Furnace Core", 138, {}, {}};
    furnace.verse = {{47, true}, {43, false}, {45, false}, {42, false},
                     {47, true}, {43, false}, {45, false}, {46, false}};
    furnace.bridge = {{40, true}, {43, false}, {45, false}, {47, true},
                      {40, true}, {43, false}, {42, false}, {46, false}};
    furnace.bassProgram = 39;
    furnace.leadProgram = 87;
    furnace.fourOnFloor = true;
    furnace.motifShift = 3;
    ok = writeAssetFile(out / "music" / "furnace_theme.mid", composeTheme(furnace)) && ok;
    // The two jingles differ in title and flag: true for the completed level, false for the lost
    // game.
    ok = writeAssetFile(out / "music" / "level_complete.mid", composeJingle("Level Complete", true)) && ok;
    ok = writeAssetFile(out / "music" / "game_over.mid", composeJingle("Game Over", false)) && ok;
    return ok;
}

}  // namespace zorbrix::artgen
