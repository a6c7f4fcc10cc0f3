#pragma once

namespace zorbrix {

class TDlg_Zorbrix;

// The game's own flow on the main window's kernel: it binds the kernel's events to the game's
// handlers when the kernel is created.
class GameFlow {
public:
    explicit GameFlow(TDlg_Zorbrix& window);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    TDlg_Zorbrix& Window() { return window_; }

private:
    void Bind();

    TDlg_Zorbrix& window_;
};

}  // namespace zorbrix
