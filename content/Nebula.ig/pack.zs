# The "Nebula Drift" level pack: header, game record, music and backgrounds. Classes, effects,
# status display, weapons, scripts, sounds and game constants come from PackCommon.
pack {
    title "Nebula Drift"
    preview "Nebula"
    TypeIG 787878
    PixSetName "Nebula.pix"
    UseInterfaceScript False
    Field 34 48 576 512
    panel 1
    panel 2
}

music "Nebula.mid"

element 1 Nebula_Drift {
    picture "art/pack/bg_nebula_1.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 2 Nebula_Haze {
    picture "art/pack/bg_nebula_2.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 3 Nebula_Glow {
    picture "art/pack/bg_nebula_3.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}
