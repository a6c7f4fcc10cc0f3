// Reads any bytes as a level stream, builds each of its first levels into a kernel (every
// placement made into an object of its group's nation and applied to it), runs ticks with move
// requests between the objects, and releases the level.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/kernel/placement.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/stream_errors.h"
#include "world_fixture.h"

namespace {

using namespace zorbrix;

// The fixture's objects only log their draws, so the back surface is kept small and made once:
// making and clearing an 800 x 600 one for every tick of every input was most of the run.
class SmallDisplay : public IKernelDisplay {
public:
    platform::Surface16& BackSurface() override { return surface; }
    void Flip() override {}
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override { x = y = 0; }
    void SetCursorPosition(std::int32_t, std::int32_t) override {}

    platform::Surface16 surface{32, 24};
};

// The fixture world's kernel, pools and map around the small display.
struct SmallWorld {
    SmallWorld() {
        static SmallDisplay display;
        TKernelDevices devices;
        devices.Display = &display;
        devices.RandomSeed = 1;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        kernel->SetPool(sk_Object, std::make_unique<testing::FixtureObjectPool>());
        kernel->SetPool(sk_Phantom, std::make_unique<testing::FixtureChildPool>(nullptr));
        kernel->SetObjectFactory(
            [](TGPNation& nation, std::int32_t idClass) -> std::unique_ptr<TGPStructure> {
                return std::make_unique<testing::FixtureObject>(nation, idClass, nullptr);
            });
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        kernel->SetRules(std::make_unique<testing::FixtureRules>());
    }
    std::unique_ptr<TGPKernel> kernel;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMissionStream stream("fuzz.lvl", std::vector<std::uint8_t>(data, data + size));
    TStreamHeader header = TStreamHeader::Make(2);
    std::unique_ptr<TLevelStream> levels;
    try {
        levels = std::make_unique<TLevelStream>("fuzz.lvl", FileMode::fmOpenRead, header, &stream);
    } catch (const EFLReadTextures&) {
        return 0;
    }
    if (levels->ErrorCode() != 0 || levels->GameRecord() == nullptr) {
        return 0;
    }
    SmallWorld world;
    TGPKernel& kernel = *world.kernel;
    const TRecordInterfaceGame& game = *levels->GameRecord();
    kernel.Map()->SetGeometry(0, game.FieldLeft, game.FieldTop, game.FieldWidth / 64, game.FieldHeight / 64,
                              game.FieldWidth / 64, game.FieldHeight / 64, 64);
    for (std::int32_t i = 0; i < levels->LevelCount() && i < 3; ++i) {
        std::unique_ptr<TStructureOfLevel_1> level;
        try {
            level = levels->LoadLevel(i);
        } catch (const EReadError&) {
            continue;
        }
        std::vector<TGPStructure*> made;
        for (std::size_t g = 0; g < level->Groups.Count() && made.size() < 2000; ++g) {
            TStructurNation_1& group = level->Groups.Group(g);
            TGPNation& nation = kernel.NationByKey(static_cast<std::uint32_t>(group.Key));
            for (const auto& placement : group.Placements) {
                TGPStructure* object = nation.NewObject(placement->X, placement->Y, placement->IDClass,
                                                        (placement->Weight & 1) != 0);
                if (object == nullptr) {
                    continue;
                }
                try {
                    SendObject(*placement, *object);
                } catch (const EDebug&) {
                }
                AttachObject(placement, *object);
                made.push_back(object);
            }
        }
        for (std::size_t k = 1; k < made.size(); k += 2) {
            kernel.MoveRequests().Add(made[k - 1], made[k], TGPRect{}, TGPRect{});
        }
        kernel.Start();
        for (int t = 0; t < 4; ++t) {
            kernel.Tick();
        }
        (void)kernel.StateDigest();
        kernel.ReleaseLevel();
    }
    return 0;
}
