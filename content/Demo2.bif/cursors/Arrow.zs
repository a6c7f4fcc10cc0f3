# Cursor 1 is the pointer the mouse sprite starts with.
cursor 1 Arrow {
    picture "art/cursor.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 1
    LinesHeight 1
    OffsetX 1
    OffsetY 1
}
