# The "Crystal Caverns" level pack: header, game record, music and backgrounds. Classes, effects,
# status display, weapons, scripts, sounds and game constants come from PackCommon.
pack {
    title "Crystal Caverns"
    preview "Crystal"
    TypeIG 989898
    PixSetName "Crystal.pix"
    UseInterfaceScript False
    Field 34 48 576 512
    panel 1
    panel 2
}

music "Crystal.mid"

element 1 Crystal_Grotto {
    picture "art/pack/bg_crystal_1.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 2 Crystal_Prism {
    picture "art/pack/bg_crystal_2.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 3 Crystal_Geode {
    picture "art/pack/bg_crystal_3.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}
