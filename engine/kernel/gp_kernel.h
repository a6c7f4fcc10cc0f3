#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/gp_structure.h"
#include "engine/kernel/hud_stage.h"
#include "engine/kernel/kernel_services.h"
#include "engine/kernel/move_requests.h"
#include "engine/kernel/sprite_pool.h"
#include "engine/sprite/definition_context.h"
#include "engine/sprite/dx_register.h"
#include "engine/sprite/picture_lookup.h"
#include "engine/stream/data_fields.h"
#include "platform/video/gp_timer.h"
// The sound state is the sound subsystem's record; the kernel only holds it.
#include "engine/kernel/sound_state.h"

namespace zorbrix {

class TGPResource;
class TLevelStream;

namespace platform {
class InputState;
class TimerEnvironment;
}  // namespace platform

// What a tick moves and draws.
enum TConditionKernel : std::uint8_t {
    ck_Play = 0,           // the game runs
    ck_EndLife = 1,        // a life is lost; EndLifeDelay counts down
    ck_Designer = 2,       // not used by the game
    ck_Interface = 3,      // a form over the frozen game
    ck_MainInterface = 4,  // a full-screen menu; the game is not drawn
    ck_EndGames = 5,       // the game is over
};

// Where a frame's drawing starts: the whole frame, after the map's background and the first
// nation's objects (already drawn), or after the standing layer (the rest of the world).
enum class TFrameStart : std::uint8_t { Whole, AfterStanding };

class TStaticLayer;

// The kernel's links to the platform, given at creation.
struct TKernelDevices {
    IKernelDisplay* Display = nullptr;          // the drawing component; not owned, may be absent in tests
    platform::InputState* Input = nullptr;      // may be absent
    std::unique_ptr<ISoundDevice> SoundDevice;  // may be absent; owned by the kernel
    // The frame timer's clock; the steady clock when absent. Headless runs pass a
    // back-to-back environment.
    std::unique_ptr<platform::TimerEnvironment> TimerEnvironment;
    // The game's "IntervalTimer"; negative is a range error.
    std::int32_t IntervalTimer = 22;
    std::uint32_t RandomSeed = 0;
};

using TCreateGamesEvent = std::function<void(TGPKernel& sender, const std::string& name)>;
using TSortNationEvent = std::function<void(TListNation& sender)>;
using TKernelKeyEvent = std::function<void(TGPStructure* sender, std::int32_t& key, std::uint32_t shift)>;
// Value (may be changed), Sender, kind: 0 horizontal velocity, 1 vertical, 4 speed.
using TCheckVelocityEvent = std::function<void(double& value, TGPStructure& sender, std::int32_t xy)>;
using TConditionKernelEvent = std::function<void(TGPKernel& sender, TConditionKernel value)>;
// A mover's hit on an obstacle, delivered while move requests are resolved.
using THitRule = std::function<void(TGPStructure& obstacle, TGPStructure& mover)>;
// Makes a brand-new game object of the class for the nation (it must bind its game-object side).
using TObjectFactory = std::function<std::unique_ptr<TGPStructure>(TGPNation& nation, std::int32_t idClass)>;

// Shift state bit that KeyDown treats as "exactly Shift".
inline constexpr std::uint32_t kShiftState = 1;
// A key a handler has used up.
inline constexpr std::int32_t kKeyUsed = 266;

// The engine's centre: owns every entity of a run and runs the game one tick at a time.
class TGPKernel : public TGPStructure {
public:
    explicit TGPKernel(TKernelDevices devices);
    ~TGPKernel() override;

    // The one kernel of the process, or nullptr.
    static TGPKernel* Current();

    // Gives the nations their sort keys from their first objects, sorts them, enables the
    // timer with Tick as its handler.
    void Start();
    // One timer event, in this order: input, world, forms, the end-of-life count, the frame,
    // the command line (also after an error), the sound device's deferred settings.
    void Tick();
    void PollInput();
    void MoveWorld();
    void MoveForms();
    void ProcessMoveRequests();
    void Draw() override;
    // The frame from Start on (the static layer draws the standing part itself); Hud, when
    // given, draws the status display.
    void DrawFrame(TFrameStart start, IHudPainter* hud = nullptr);
    void RunCommands();
    // With the static layer (the default) a frame keeps the background and the bricks composed
    // and draws only what moves; without it every frame is drawn whole. Both give the same
    // frame.
    void SetStaticLayer(bool enabled);
    bool StaticLayerEnabled() const { return staticLayer_ != nullptr; }
    TStaticLayer* StaticLayer() const { return staticLayer_.get(); }
    // The last frame came from the layer, so the layer's Changed() says what it changed.
    bool LastFrameLayered() const { return layeredFrame_; }
    // The layer is composed afresh at the next frame (a level, map or picture set went).
    void ForgetStaticLayer();
    // Releases the current level (the kernel's ClearChildren).
    void ClearChildren() override;
    void ReleaseLevel() { ClearChildren(); }

    // Condition and events.
    void SetCondition(TConditionKernel value);
    void CreateGames(const std::string& fileName);
    void DestroyGames();
    void EndLife();
    void NewLife();
    void LastLevel();
    void EndGames();
    void NextLevel(TGPStructure& sender);

    // Forms.
    TGPStructure* ShowForm(std::string_view name, TGPStructure* caller);
    TGPStructure* PopupForm(std::string_view name, TGPStructure* parameter);
    TGPStructure* HideForm(std::string_view name);
    void SetFocusControl(TGPStructure* control);
    void CenterCursorOn(TGPStructure& target);
    void SetCursorClass(std::int32_t idClass);

    // Entities.
    // The first nation with SortKey Key, else a new one (fires OnGPSortNation).
    TGPNation& NationByKey(std::uint32_t key);
    // Kind 1 phantom, 2 object, 3 weapon from its pool; nullptr for other kinds or when the
    // pool has none to give.
    TGPStructure* NewSprite(std::int32_t kind, TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom);
    // Back into the pool of the kind (1, 2, 3); OnPUSH fires for every kind.
    void ReleaseSprite(std::int32_t kind, TGPStructure& sprite);
    // A sprite that died: released now, or, while the world moves (the nations' and map's pass
    // and the move requests), marked and released once the pass is over, so that nothing in the
    // pass meets a pooled or reused sprite.
    void ReleaseDead(std::int32_t kind, TGPStructure& sprite);
    // The sprite died in the current pass and waits for its release.
    bool Dying(const TGPStructure& sprite) const;
    // Whether Structure is still an entity of this kernel (itself, its map, a nation or one of
    // its objects, a pooled or live sprite, an extra, the mouse, a widget at any depth) with the serial it
    // had when it was named. Structure is not read unless the kernel holds it.
    bool StillHolds(const TGPStructure* structure, std::uint64_t serial) const;
    void SetPool(std::int32_t kind, std::unique_ptr<TSpritePool> pool);
    TSpritePool* Pool(std::int32_t kind) const;
    // The kind of the pool that owns the sprite (1, 2, 3), or 0.
    std::int32_t KindOf(const TGPStructure& sprite) const;
    void SetObjectFactory(TObjectFactory factory) { objectFactory_ = std::move(factory); }
    const TObjectFactory& ObjectFactory() const { return objectFactory_; }
    void SetMap(std::unique_ptr<TGPMap> map);
    // Ignored for nullptr or the current stream; merges its fonts into FontList.
    void SetLevelStream(std::unique_ptr<TLevelStream> stream);
    void SetLevelArchive(std::unique_ptr<TGPResource> archive);
    void SetContentArchive(TGPResource* archive) { contentArchive_ = archive; }

    // Input.
    void KeyDown(TGPStructure* sender, std::int32_t& key, std::uint32_t shift);
    void PollCursor();
    void SetMouseX(std::int32_t x);
    void SetMouseY(std::int32_t y);

    // Music.
    void CreateMusic(std::unique_ptr<IMusicPlayer> player);
    void ContinueMusic();
    void SetMusicAutoPlay(bool value);
    void SetMusicRepeat(bool value);
    bool PlayMusicFile(const std::string& fileName, bool loop, std::int32_t position);

    void SetActivateHooks(TGPTimer::Handler activate, TGPTimer::Handler deactivate);

    std::int32_t SurfaceWidth() const;
    std::int32_t SurfaceHeight() const;

    // A digest of the world (nations' objects with positions, velocities, kind flags, hit
    // points and states, the map's shake, the data fields; not the random generator's state)
    // and a printable line of it.
    std::uint64_t StateDigest() const;
    std::string DigestLine() const;
    std::uint64_t TickCount() const { return ticks_; }

    // Accessors.
    IKernelDisplay* Display() const { return display_; }
    platform::Surface16* Surface() const;
    platform::InputState* Input() const { return input_; }
    ISoundDevice* SoundDevice() const { return soundDevice_.get(); }
    TGPTimer& Timer() { return *timer_; }
    TListNation& Nations() { return nations_; }
    const TListNation& Nations() const { return nations_; }
    TGPMap* Map() const { return map_.get(); }
    TLevelStream* LevelStream() const { return levelStream_.get(); }
    TGPResource* LevelArchive() const { return levelArchive_.get(); }
    TGPResource* ContentArchive() const { return contentArchive_; }
    TGPData& Data() { return data_; }
    const TGPData& Data() const { return data_; }
    std::vector<std::string>& FontList() { return fontList_; }
    TListAskMove& MoveRequests() { return moveRequests_; }
    // The command line and the rules' pools (engine/rules installs them; see RulesOf there).
    void SetRules(std::unique_ptr<IKernelRules> rules) { rules_ = std::move(rules); }
    IKernelRules* Rules() const { return rules_.get(); }
    TGPRandom& KernelRandom() { return random_; }
    TSoundState& SoundState() { return soundState_; }
    IMusicPlayer* Music() const { return music_.get(); }
    TDXRegisterPanel& PanelImages() { return *panelImages_; }
    TDXRegisterEffects& EffectImages() { return *effectImages_; }
    TDXRegisterForms& FormImages() { return *formImages_; }
    // Where definitions and loose pictures come from: the level pack, the content archive, the
    // class-name tables and the resource folder.
    DefinitionContext Definitions() const;
    PictureSource Pictures(const DefinitionContext& definitions) const;
    void SetClassNames(ClassNameTables names) { classNames_ = names; }
    void SetResourceDir(std::string dir) { resourceDir_ = std::move(dir); }
    const std::string& ResourceDir() const { return resourceDir_; }

    // Kernel-owned structures drawn after the nations (absent until the first one).
    TGPStructure& AddExtra(std::unique_ptr<TGPStructure> extra);
    void SetMouse(std::unique_ptr<TGPStructure> mouse) { mouse_ = std::move(mouse); }
    TGPStructure* Mouse() const { return mouse_.get(); }

    // Fields.
    bool Paused = false;
    std::uint8_t FrameSkip = 0;
    std::uint8_t FrameSkipCounter = 0;
    std::uint32_t TransparentColor = 0;  // 0x00RRGGBB
    TConditionKernel Condition = ck_Play;
    std::int32_t EndLifeDelay = 0;
    TGPStructure* Player = nullptr;
    TGPStructure* FocusControl = nullptr;
    TGPStructure* ActiveForm = nullptr;
    std::int32_t MouseX = 0;
    std::int32_t MouseY = 0;
    std::int32_t PreviousMouseX = 0;
    std::int32_t PreviousMouseY = 0;
    std::int32_t MouseDeltaX = 0;
    std::int32_t MouseDeltaY = 0;
    std::int32_t MapMouseX = 0;
    std::int32_t MapMouseY = 0;
    std::int32_t ScreenOriginX = 0;
    std::int32_t ScreenOriginY = 0;
    // 2 lets widgets track the mouse; 1 and 4 (objects and HUD panels) stay off.
    std::uint8_t MouseTracking = 2;
    // Whether objects test the pointer while they draw (mouse tracking value 1).
    bool PointerTest() const { return (MouseTracking & 1) != 0; }
    // Call points of later rules: the hit a ball deals while its requests are resolved, and
    // the player of sound requests.
    THitRule HitRule;
    std::unique_ptr<ISoundRequests> SoundRequests;

    // Events.
    TCreateGamesEvent OnGPCreateGames;
    TNotifyEvent OnDestroyGames;
    TNotifyEvent OnDraw;
    TNotifyEvent OnGPNextLevel;
    TNotifyEvent OnGPLastLevel;
    TNotifyEvent OnGPNewLife;
    TNotifyEvent OnGPEndLife;
    TSortNationEvent OnGPSortNation;
    TKernelKeyEvent OnGPKeyDown;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPUSH;
    TCheckVelocityEvent OnCheckVelocity;
    TConditionKernelEvent OnConditionEvent;

private:
    void DrawForms();
    void SweepDead();
    void MergeFonts(std::vector<std::string>& fonts);

    IKernelDisplay* display_ = nullptr;
    platform::InputState* input_ = nullptr;
    std::unique_ptr<ISoundDevice> soundDevice_;
    TGPRandom random_;
    std::unique_ptr<TGPTimer> timer_;
    std::unique_ptr<TDXRegisterPanel> panelImages_;
    std::unique_ptr<TDXRegisterEffects> effectImages_;
    std::unique_ptr<TDXRegisterForms> formImages_;
    TSoundState soundState_;
    std::unique_ptr<IMusicPlayer> music_;
    TGPResource* contentArchive_ = nullptr;
    std::unique_ptr<TGPResource> levelArchive_;
    ClassNameTables classNames_;
    std::string resourceDir_;
    // Pools first: every sprite they own must outlive the lists below that name it, and they
    // are emptied by hand before those lists go.
    std::array<std::unique_ptr<TSpritePool>, 3> pools_;
    TObjectFactory objectFactory_;
    TListNation nations_;
    std::unique_ptr<TGPMap> map_;
    std::unique_ptr<std::vector<std::unique_ptr<TGPStructure>>> extras_;
    std::unique_ptr<TGPStructure> mouse_;
    std::unique_ptr<TLevelStream> levelStream_;
    TGPData data_;
    std::vector<std::string> fontList_;
    TListAskMove moveRequests_;
    std::unique_ptr<IKernelRules> rules_;
    // Sprites that died during the current pass, with their pool kinds, in order of death.
    std::vector<std::pair<std::int32_t, TGPStructure*>> dead_;
    bool inPass_ = false;
    // The hit lists of collision replies, reused so that resolving requests allocates nothing.
    TMoveData hitsA_;
    TMoveData hitsB_;
    bool suppressPush_ = false;
    std::uint64_t ticks_ = 0;
    std::unique_ptr<TStaticLayer> staticLayer_;
    // The last frame was drawn from the layer: its changes are known.
    bool layeredFrame_ = false;
};

}  // namespace zorbrix
