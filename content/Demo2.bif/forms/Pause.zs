# Shown while the game is paused; Escape resumes.
form Pause {
    Paint "Pause"
    PatternWidth 300
    PatternHeight 100
    Transparent True
    Alignment gaCenter
    Condition ck_Interface
    Cursor -1
    Visible False
    OnDXKeyDown On_Link_DXKeyDown
}
