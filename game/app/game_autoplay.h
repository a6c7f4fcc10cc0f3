#pragma once

#include <cstdint>
#include <string>

#include "engine/rules/autopilot.h"

namespace zorbrix {

class TDlg_Zorbrix;
class GameFlow;

// `zorbrix --autoplay PACK`: the game plays itself for measurements. The intro is skipped as a
// player would skip it, the main menu starts a game of PACK at difficulty 1 at its first level,
// the autopilot steers the paddle through the key table while a level runs, and every level
// message is answered with Enter, so the game goes on from level to level until it ends.
class GameAutoplay {
public:
    // Hooks itself into the window's AfterTick (which must be free).
    GameAutoplay(TDlg_Zorbrix& window, GameFlow& flow, std::string packFile);

private:
    void AfterTick();
    void Press(int key);

    TDlg_Zorbrix& window_;
    GameFlow& flow_;
    std::string packFile_;
    TAutopilot pilot_;
    bool started_ = false;
    bool steering_ = false;
    int releaseKey_ = 0;
    int pause_ = 0;
};

}  // namespace zorbrix
