# Map elements: the backgrounds of the levels (opaque JPEG, the size of the field).
element 1 Space {
    picture "art/space.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 2 Nebula {
    picture "art/space_teal.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}
