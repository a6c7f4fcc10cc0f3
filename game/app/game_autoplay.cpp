/*
 * Plays a pack unattended by reacting to the kernel's state after each tick. The window calls
 * AfterTick, which lets the pilot feed key events into the input journal while the condition is
 * ck_Play, and otherwise answers the visible form by name. Forms are answered through Press, whose
 * countdown in pause_ spaces the key-down, the key-up and the next answer.
 */
#include "game/app/game_autoplay.h"

#include <utility>

#include "engine/kernel/gp_kernel.h"
#include "game/app/game_flow.h"
#include "game/app/game_setup.h"
#include "game/app/main_window.h"
#include "platform/video/input_journal.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {

namespace {

// Ticks a pressed key is held, and the ticks before the next press: forms act on a key once,
// when it goes down, and a form that just opened gets a moment before it is answered.
constexpr int kHoldTicks = 2;
constexpr int kPauseTicks = 10;
constexpr std::int32_t kDifficulty = 1;

std::string VisibleFormName(const TGPKernel& kernel) {
    const TGPStructure* form = kernel.ActiveForm;
    return form != nullptr && form->Visible ? form->Name : std::string();
}

}  // namespace

GameAutoplay::GameAutoplay(TDlg_Zorbrix& window, GameFlow& flow, std::string packFile)
    : window_(window), flow_(flow), packFile_(std::move(packFile)) {
    window_.AfterTick = [this](TDlg_Zorbrix&) { AfterTick(); };
}

void GameAutoplay::Press(int key) {
    window_.Journal().Submit(platform::InputEvent::KeyDown(key, 0, static_cast<std::uint32_t>(key)));
    releaseKey_ = key;
    pause_ = kHoldTicks + kPauseTicks;
}

void GameAutoplay::AfterTick() {
    TGPKernel* kernel = window_.Kernel();
    if (kernel == nullptr) {
        return;
    }
    platform::InputJournal& journal = window_.Journal();
    if (pause_ > 0) {
        // Press sets the countdown to 12: the second call after it reaches 10 and sends the
        // key-up, and the twelfth reaches 0, when a form may be answered again.
        --pause_;
        if (releaseKey_ != 0 && pause_ == kPauseTicks) {
            journal.Submit(platform::InputEvent::KeyUp(releaseKey_));
            releaseKey_ = 0;
        }
    }
    if (kernel->Condition == ck_Play) {
        if (!steering_) {
            pilot_.Attach(*kernel);
            steering_ = true;
        }
        for (const platform::InputEvent& e : pilot_.Produce()) {
            journal.Submit(e);
        }
        return;
    }
    // Play has just ended, so the pilot's releasing events are submitted before it is detached;
    // otherwise a steering key could stay down in the menus.
    if (steering_) {
        for (const platform::InputEvent& e : pilot_.Release()) {
            journal.Submit(e);
        }
        pilot_.Detach();
        steering_ = false;
    }
    if (pause_ > 0) {
        return;
    }
    const std::string form = VisibleFormName(*kernel);
    if (form == "Zorbrix_Logo" || form == "Zorbrix2_Logo_") {
        Press(platform::vk::Space);
    } else if (form == "MainPanel" && kernel->Condition == ck_MainInterface) {
        // The main panel shows up twice: first to start the game, then as the sign that it has
        // ended.
        if (started_) {
            window_.Close();  // the game is over
            return;
        }
        started_ = true;
        kernel->HideForm("MainPanel");
        if (GameSetup* setup = flow_.Setup()) {
            setup->StartNewGame(kDifficulty, packFile_);
        }
    } else if (form == "MessageBox") {
        Press(platform::vk::Return);
    }
}

}  // namespace zorbrix
