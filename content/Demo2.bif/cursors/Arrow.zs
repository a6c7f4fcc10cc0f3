# Mouse pointers. Cursor 1 is the pointer the mouse sprite starts with; 2 shows over objects,
# 4 over phantoms that ask for it, 8 over a save slot where a click does nothing and 9 over a
# slot where a click saves or loads.
cursor 1 Arrow {
    picture "art/demo/cursor_0.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 1
    OffsetY 1
}

cursor 2 Target {
    picture "art/demo/cursor_1.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 16
    OffsetY 16
}

cursor 4 Spot {
    picture "art/demo/cursor_1.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 16
    OffsetY 16
}

cursor 8 Nothing {
    picture "art/demo/cursor_2.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 16
    OffsetY 16
}

cursor 9 Act {
    picture "art/demo/cursor_3.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 16
    OffsetY 16
}
