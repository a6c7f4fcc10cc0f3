/*
 * Runs a game from opening its pack to play, in answer to the kernel's create, next, last and
 * destroy events. StartNewGame fixes the difficulty and asks the kernel for the game; the handler
 * bound in BindKernel then runs CreateGames, which opens the pack, builds the status display and
 * resets the fields. Only after that can StartLevel build a level, whose callbacks come back
 * through BindLevelHooks. The steps share created_, assembly_, levelIndex_ and chargeBar_, so
 * BindKernel has to come before the first game.
 */
#include "game/app/game_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/placement.h"
#include "engine/level/level_assembly.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/object/object_settings.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/rule_support.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/level_records.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/app/game_rules.h"
#include "game/app/hud_script.h"
#include "gui/gp_hud.h"
#include "platform/graphics/surface16.h"

namespace zorbrix {

using namespace roles;
using namespace object_kind;

using rule_support::ObjectOf;

namespace {

constexpr std::int32_t kMessageFirstLevel = 3;
constexpr std::int32_t kMessageLevel = 4;

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

GameSetup::GameSetup(TGPKernel& kernel, TGameValues& values, GameRules& rules, GameSetupHooks hooks)
    : kernel_(kernel), values_(values), rules_(rules), hooks_(std::move(hooks)) {}

GameSetup::~GameSetup() = default;

// The handlers capture this object, so it must live as long as the kernel can raise these events.
void GameSetup::BindKernel() {
    kernel_.OnGPCreateGames = [this](TGPKernel&, const std::string& name) { CreateGames(name); };
    kernel_.OnGPNextLevel = [this](TGPStructure&) { NextLevel(); };
    kernel_.OnGPLastLevel = [this](TGPStructure&) { LastLevel(); };
    kernel_.OnDestroyGames = [this](TGPStructure&) { DestroyGames(); };
    ObjectSettingsOf(&kernel_).GameValues = &values_;
}

// Each early return comes before assembly_, the music list, the title and the fields are touched,
// so a refused pack leaves the previous ones in place. Only the file name is stored ahead of the
// checks.
void GameSetup::CreateGames(const std::string& fileName) {
    packFile_ = fileName;
    const std::string shortName = std::filesystem::path(fileName).filename().string();
    if (Upper(std::filesystem::path(fileName).extension().string()) != ".IG") {
        // Plain level files are not offered by the new-game form; a pack is required.
        if (hooks_.FatalError) {
            hooks_.FatalError(0, shortName);
        }
        return;
    }
    std::unique_ptr<TGPResource> archive;
    // An exception while opening becomes a null archive, so the one test below covers a failed
    // open, a bad read status and a pack without its subject item. The null test has to stay first
    // there.
    try {
        archive = std::make_unique<TGPResource>(fileName, FileMode::fmShareDenyNone);
    } catch (const std::exception&) {
        archive.reset();
    }
    if (!archive || archive->ReadStatus() != 0 || !archive->SeekItem("Subjects", "Subject")) {
        if (hooks_.FatalError) {
            hooks_.FatalError(0, shortName);
        }
        return;
    }
    // The list is read here because OpenPack takes over the archive and leaves this pointer null.
    std::vector<std::string> music;
    archive->ReadStringList("Strings", "MIDI_List", music);
    auto assembly = std::make_unique<TLevelAssembly>(kernel_, values_);
    try {
        assembly->OpenPack(std::move(archive), fileName);
    } catch (const ELevelPackError& e) {
        if (hooks_.Report) {
            hooks_.Report("Level pack", e.what());
        }
        if (hooks_.FatalError) {
            hooks_.FatalError(3, shortName);
        }
        return;
    }
    BindLevelHooks(*assembly);
    // The kernel now reads the new pack's class names: the last pack's assembly can go.
    assembly_ = std::move(assembly);
    musicList_ = std::move(music);
    packTitle_ = kernel_.LevelStream()->Header().Title();
    const TRecordInterfaceGame game = *assembly_->GameRecord();
    ReadConstants(*kernel_.LevelArchive());
    if (TGPMap* map = kernel_.Map()) {
        map->OnGPSetKind = [this](TGPStructure& sender, std::int32_t change) {
            rules_.RaiseBarrier(sender, change);
        };
    }

    std::vector<std::string> script;
    if (TGPResource* pack = kernel_.LevelArchive(); pack != nullptr) {
        const std::string text = pack->ReadString("Strings", "Script_Interface");
        std::size_t start = 0;
        // Splits at line feeds and drops a carriage return before them: "a\r\nb" gives "a" and
        // "b". Empty lines are kept, but a closing line feed adds none, since start then equals
        // the text's size.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            script.push_back(std::move(line));
            start = end + 1;
        }
    }
    // The script needs both the record's flag and at least one line; otherwise the built-in
    // display is used. One list serves all panels, because each panel removes the lines it takes.
    // This branch does not set chargeBar_, so a scripted bar gets its maximum from the script.
    if (game.UseInterfaceScript && !script.empty()) {
        for (const THierarchyOfInterface& entry : game.Panels) {
            TGPPanel& panel = CreateHudWidget<TGPPanel>(&kernel_, entry.IDClass);
            BuildScriptedPanel(panel, entry.IDClass, script,
                               hooks_.PlayerName ? hooks_.PlayerName() : std::string(), hooks_.Report);
        }
    } else {
        BuildStatusDisplay(game);
    }

    TGPData& data = kernel_.Data();
    TGPFieldVariables& f = GameFields();
    data.AddField(nullptr, TGPFieldType::ftArray, f.fd_Medals);
    data.AddField(nullptr, TGPFieldType::ftInteger, f.fd_Rank);
    for (TGPField** field : {&f.fd_Level, &f.fd_Count, &f.fd_Life, &f.fd_Count_1}) {
        if (*field == nullptr) {
            data.AddField(nullptr, TGPFieldType::ftInteger, *field);
        }
    }
    if (f.fd_Prizes == nullptr) {
        data.AddField(nullptr, TGPFieldType::ftArray, f.fd_Prizes);
    }
    // StartNewGame makes and sets this field before it asks for the game, so its value is kept. A
    // game created another way takes difficulty_, which is 1 until a new game changes it.
    if (f.fd_Difficulty == nullptr) {
        data.AddField(nullptr, TGPFieldType::ftInteger, f.fd_Difficulty);
        SetValue(f.fd_Difficulty, difficulty_);
    }
    SetValue(f.fd_Level, 0);
    SetValue(f.fd_Life, kInitialLives);
    SetValue(f.fd_Count, 0);
    SetValue(f.fd_Count_1, 0);
    SetValue(f.fd_Rank, 1);
    // Set last, because StartNewGame reads it to tell whether the creation went through.
    created_ = true;
}

// Makes one panel per entry and fills it by class; a class other than 1, 2 or 3 stays an empty
// panel. The widgets get the address of a field variable, which matters because CreateGames adds
// missing fields only after this method returns.
void GameSetup::BuildStatusDisplay(const TRecordInterfaceGame& game) {
    TGPFieldVariables& f = GameFields();
    auto text = [](TGPText& t, std::int32_t left, std::int32_t top, TGPAlignment alignment,
                   std::int32_t width, std::int32_t height, std::uint8_t size) {
        t.Left = left;
        t.Top = top;
        t.Alignment = alignment;
        t.PatternWidth = width;
        t.PatternHeight = height;
        if (t.Font) {
            t.Font->Size = size;
        }
    };
    auto icon = [](TGPIcon& i, std::int32_t left, std::int32_t top) {
        i.Left = left;
        i.Top = top;
        i.FlagChange = false;
    };
    for (const THierarchyOfInterface& entry : game.Panels) {
        TGPPanel& panel = CreateHudWidget<TGPPanel>(&kernel_, entry.IDClass);
        switch (entry.IDClass) {
            case 1: {
                auto& level = CreateHudWidget<TGPDataText>(&panel, &f.fd_Level, TGPFieldType::ftInteger, 1);
                text(level, 29, 122, gaCenter, 157, 20, 18);
                level.TxtFormat = "Level %D";
                // The field holds a zero-based index, so the offset makes the first level read
                // "Level 1".
                level.Offset = 1;
                auto& player = CreateHudWidget<TGPText>(&panel, 1);
                // Without the internet library the name stands alone, larger and lower.
                text(player, 29, 55, gaCenter, 157, 40, 25);
                player.Text = hooks_.PlayerName ? hooks_.PlayerName() : std::string();
                icon(CreateHudWidget<TGPIcon>(&panel, nullptr, TGPFieldType::ftNo, 2), 25, 50);
                icon(CreateHudWidget<TGPIcon>(&panel, nullptr, TGPFieldType::ftNo, 27), 25, 185);
                auto& score = CreateHudWidget<TGPDataText>(&panel, &f.fd_Count, TGPFieldType::ftInteger, 1);
                text(score, 50, 185, gaRightJustify, 130, 20, 18);
                score.TxtFormat = "%D";
                auto& letters =
                    CreateHudWidget<TGPCountArray>(&panel, &f.fd_Prizes, TGPFieldType::ftArray, 19);
                letters.Left = 30;
                letters.Top = 416;
                auto& charge =
                    CreateHudWidget<TGPProgress>(&panel, &f.fd_Count_1, TGPFieldType::ftInteger, 17);
                charge.Left = 21;
                charge.Top = 469;
                // The bar starts hidden with only its minimum set. Its maximum differs by level,
                // so StartLevel sets it through chargeBar_, which does not own the widget.
                charge.Visible = false;
                charge.MinValue = 0;
                chargeBar_ = &charge;
                auto& difficulty =
                    CreateHudWidget<TGPIcon>(&panel, &f.fd_Difficulty, TGPFieldType::ftInteger, 23);
                icon(difficulty, 43, 333);
                difficulty.SetIconClasses({23, 24, 25});
                break;
            }
            case 3:
                icon(CreateHudWidget<TGPIcon>(&panel, nullptr, TGPFieldType::ftNo, 26), 220, 3);
                break;
            case 2: {
                auto& lives = CreateHudWidget<TGPCount>(&panel, &f.fd_Life, TGPFieldType::ftInteger, 18);
                lives.Left = 18;
                lives.Top = 16;
                lives.FlagChange = false;
                lives.MinValue = 0;
                lives.MaxValue = 24;
                break;
            }
            default:
                break;
        }
    }
}

// An item the pack lacks leaves its constant unchanged and is not reported.
void GameSetup::ReadConstants(TGPResource& archive) {
    auto integer = [&](const char* item, std::int32_t& value) {
        if (archive.FindItem("Default", item) != nullptr) {
            value = archive.ReadInteger("Default", item);
        }
    };
    integer("AverageFactor", constants_.AverageFactor);
    integer("SizeLevel", constants_.SizeLevel);
    integer("MinCountForTopList", constants_.MinCountForTopList);
    integer("IntervalTimer", constants_.IntervalTimer);
    integer("SKB", constants_.SKB);
    integer("SS", constants_.SS);
    integer("SGCB", constants_.SGCB);
    integer("CCP", constants_.CCP);
    integer("SA", constants_.SA);
    integer("FH", constants_.FH);
    integer("UF", constants_.UF);
    integer("TL", constants_.TL);
    // One buffer serves both tables, as each fills 24 bytes: 3 rows of 2 integers of 4 bytes, then
    // 3 doubles of 8 bytes.
    std::array<std::uint8_t, 24> buffer{};
    if (archive.ReadBuffer("Default", "SpeedDifficulty", buffer)) {
        for (std::size_t d = 0; d < 3; ++d) {
            for (std::size_t k = 0; k < 2; ++k) {
                std::int32_t v = 0;
                // The integers lie row by row in the machine's byte order. For the third
                // difficulty's paddle limit, d = 2 and k = 1 give (2 * 2 + 1) * 4 = 20, the start
                // of the last four bytes.
                std::memcpy(&v, buffer.data() + (d * 2 + k) * 4, 4);
                constants_.SpeedDifficulty[d][k] = v;
            }
        }
    }
    if (archive.ReadBuffer("Default", "SuperSpeedup", buffer)) {
        for (std::size_t d = 0; d < 3; ++d) {
            std::memcpy(&constants_.SuperSpeedup[d], buffer.data() + d * 8, 8);
        }
    }
}

// The order matters. The difficulty field is set first, so CreateGames finds and keeps it. The
// limits are looked up after creation, because the pack can replace the constants.
// beforeFirstLevel runs after the fields are reset, so what it restores is not wiped; StartLevel
// still writes fd_Level and fd_Count_1 after it, so a restored level has to come in as startLevel.
void GameSetup::StartNewGame(std::int32_t difficulty, const std::string& packFile, std::int32_t startLevel,
                             const std::function<void()>& beforeFirstLevel) {
    difficulty_ = difficulty;
    TGPFieldVariables& f = GameFields();
    if (f.fd_Difficulty == nullptr) {
        kernel_.Data().AddField(nullptr, TGPFieldType::ftInteger, f.fd_Difficulty);
    }
    SetValue(f.fd_Difficulty, difficulty);
    kernel_.CreateGames(packFile);
    if (!created_) {
        return;
    }
    values_.LivesWon = 0;
    // The range test keeps the index inside the table. With the default constants, difficulty 2
    // reads row 1, {12, 30}: 12 for balls and 30 for the paddle.
    if (difficulty >= 1 && difficulty <= 3) {
        const auto& limits = constants_.SpeedDifficulty[static_cast<std::size_t>(difficulty - 1)];
        rules_.BallSpeedLimit = limits[0];
        rules_.PaddleSpeedLimit = limits[1];
    } else {
        rules_.BallSpeedLimit = 5;
        rules_.PaddleSpeedLimit = 20;
    }
    values_.SpeedDifficulty = rules_.BallSpeedLimit;
    values_.PaddleSpeedLimit = rules_.PaddleSpeedLimit;
    ObjectSettingsOf(&kernel_).SuperSpeedup = constants_.SuperSpeedup;
    if (beforeFirstLevel) {
        beforeFirstLevel();
    }
    StartLevel(startLevel, false);
}

// Clears what the last level left, builds the new one, passes its settings on and starts play. The
// quiet flag holds back only the level message. Without an assembly the method stops after the
// first two hooks.
void GameSetup::StartLevel(std::int32_t index, bool quiet) {
    if (hooks_.LevelStarting) {
        hooks_.LevelStarting();
    }
    if (hooks_.ReturnToGame) {
        hooks_.ReturnToGame(ck_Interface);
    }
    if (!assembly_) {
        return;
    }
    if (TGPMap* map = kernel_.Map()) {
        map->KindFlags &= ~kBarrierUp;
    }
    // Cleared before the build, because the group hook sets it again for a level that has this
    // group. A level without one must not keep a pointer into the level before.
    rules_.MonsterGroup = nullptr;
    rules_.ResetForLevel();
    // The frame outside the field and the panels is not drawn again: the menu's picture goes.
    if (platform::Surface16* surface = kernel_.Surface()) {
        surface->Fill(0);
    }
    assembly_->SetDifficulty(difficulty_);
    const TLevelStarted started = assembly_->StartLevel(index);
    const TStructureOfLevel_1& level = *assembly_->Level();
    // The index the assembly reports is kept, not the one asked for; the level field, the message
    // and NextLevel all go by it.
    levelIndex_ = started.Index;
    rules_.PaddleLine = level.PaddleLine != 0 ? level.PaddleLine : TGameValues::kDefaultFloorLine;
    values_.FloorLine = rules_.PaddleLine;
    rules_.BarrierDuration = level.BarrierTicks;
    SetValue(GameFields().fd_Count_1, 0);
    SetValue(GameFields().fd_Level, levelIndex_);
    if (chargeBar_ != nullptr) {
        chargeBar_->SetMaxValue(level.ChargeMax);
    }
    // The list must not be empty, as the draw needs a bound above 0 to yield an index. Each level
    // start draws anew, so a track can repeat.
    if (!musicList_.empty()) {
        const auto pick = static_cast<std::size_t>(
            kernel_.KernelRandom().Next(static_cast<std::int32_t>(musicList_.size())));
        kernel_.PlayMusicFile(musicList_[pick], false, 0);
    }
    kernel_.OnPUSH = [this](TGPStructure& sprite) { rules_.BrickReleased(sprite); };
    rules_.GameRunning = true;
    if (hooks_.LevelStarted) {
        hooks_.LevelStarted();
    }
    if (!quiet && hooks_.LevelMessage) {
        if (levelIndex_ == 0) {
            hooks_.LevelMessage(kMessageFirstLevel, {packTitle_, level.LevelName});
        } else {
            hooks_.LevelMessage(kMessageLevel, {level.LevelName});
        }
    }
}

const TStructureOfLevel_1* GameSetup::Level() const {
    return assembly_ ? assembly_->Level() : nullptr;
}

// OnLevelObject is looked up at each call, so it may be empty, or be set or replaced after the
// pack is open. The flag that comes with a ball is dropped, because one handler serves balls,
// bricks and monsters.
void GameSetup::BindLevelHooks(TLevelAssembly& assembly) {
    auto bind = [this](TGPStructure& object) {
        if (OnLevelObject) {
            OnLevelObject(object);
        }
    };
    assembly.Hooks.Ball = [bind](TGPStructure& ball, bool) { bind(ball); };
    assembly.Hooks.Brick = bind;
    assembly.Hooks.Monster = bind;
    assembly.Hooks.Group = [this](TGPNation& nation, std::int64_t key) {
        // Objects the level makes later (drops, random monsters, new balls) take their group's
        // placement settings.
        nation.OnNewObject = [this](TGPNation& sender, TGPStructure& object) {
            ApplyLevelPlacement(sender, object);
        };
        if (key == kNationMonsters) {
            rules_.MonsterGroup = &nation;
        }
    };
}

void GameSetup::ApplyLevelPlacement(TGPNation& nation, TGPStructure& object) {
    const TStructureOfLevel_1* level = Level();
    if (level == nullptr) {
        return;
    }
    const std::int32_t c = object.IDClass;
    for (std::size_t g = 0; g < level->Groups.Count(); ++g) {
        const TStructurNation_1& group = level->Groups.Group(g);
        if (static_cast<std::uint32_t>(group.Key) != nation.SortKey) {
            continue;
        }
        for (const std::shared_ptr<TGPGObj_1>& p : group.Placements) {
            // Letters count as one class here: a single placed letter sets up any letter made
            // later. An exact match further down does not win, since the first letter placement
            // ends the search.
            if (p->IDClass == c || (IsLetter(p->IDClass) && IsLetter(c))) {
                SendObject(*p, object);
                return;
            }
        }
    }
    if (IGameObject* o = object.GameObject(); o != nullptr && o->Placement()) {
        SendObject(*o->Placement(), object);
    }
}

// LevelFinished has to be asked before StartLevel, while levelIndex_ still names the finished
// level: with index 4 the hook gets 4, and then level 5 is started.
void GameSetup::NextLevel() {
    if (TGPObject* paddle = ObjectOf(kernel_.Player)) {
        paddle->KindFlags &= ~0x800000u;
    }
    const bool bonusShown = hooks_.LevelFinished && hooks_.LevelFinished(levelIndex_);
    StartLevel(levelIndex_ + 1, bonusShown);
}

// Jumps to the highest index unless the game is there already. With 20 levels and index 5, 20
// differs from 6 and level 19 starts; at index 19 both sides are 20 and nothing is built. An index
// of -1 also blocks the jump.
void GameSetup::LastLevel() {
    if (TGPObject* paddle = ObjectOf(kernel_.Player)) {
        paddle->KindFlags &= ~0x800000u;
    }
    TLevelStream* stream = kernel_.LevelStream();
    if (stream != nullptr && stream->LevelCount() != levelIndex_ + 1 && levelIndex_ != -1) {
        SetValue(GameFields().fd_Level, stream->LevelCount() - 1);
        StartLevel(stream->LevelCount() - 1, false);
    }
    // Released after the jump, because building the last level may still need the stream; it
    // happens without a jump too.
    if (stream != nullptr) {
        stream->ReleaseFile();
    }
}

// OnPUSH is off while the children are cleared, so that removing sprites cannot reach
// BrickReleased, and is put back afterwards. The monster group, charge bar and player pointers are
// dropped so that they do not outlast the cleared objects. assembly_ stays until the next pack
// replaces it.
void GameSetup::DestroyGames() {
    kernel_.OnPUSH = nullptr;
    if (kernel_.LevelArchive() != nullptr) {
        kernel_.ClearChildren();
    }
    kernel_.OnPUSH = [this](TGPStructure& sprite) { rules_.BrickReleased(sprite); };
    rules_.GameRunning = false;
    rules_.MonsterGroup = nullptr;
    created_ = false;
    chargeBar_ = nullptr;
    kernel_.Player = nullptr;
}

}  // namespace zorbrix
