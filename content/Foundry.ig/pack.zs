# The "Star Foundry" level pack: header, game record, music and backgrounds. Classes, effects,
# status display, weapons, scripts, sounds and game constants come from PackCommon.
pack {
    title "Star Foundry"
    preview "Foundry"
    TypeIG 787878
    PixSetName "Foundry.pix"
    UseInterfaceScript False
    Field 34 48 576 512
    panel 1
    panel 2
}

music "Foundry.mid"
music "Furnace.mid"

element 1 Foundry_Forge {
    picture "art/pack/bg_foundry_1.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 2 Foundry_Anvil {
    picture "art/pack/bg_foundry_2.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}

element 3 Foundry_Core {
    picture "art/pack/bg_foundry_3.jpg"
    PatternWidth 576
    PatternHeight 512
    LinesWidth 1
    LinesHeight 1
}
