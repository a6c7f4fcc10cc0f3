#include "game/app/game_flow.h"

#include "engine/kernel/gp_kernel.h"
#include "game/app/main_window.h"

namespace zorbrix {

GameFlow::GameFlow(TDlg_Zorbrix& window) : window_(window) {
    window_.OnKernelCreated = [this](TDlg_Zorbrix&) { Bind(); };
}

void GameFlow::Bind() {}

}  // namespace zorbrix
