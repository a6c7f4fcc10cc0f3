# A friendly blob that drifts about the field; it squashes, stretches and blinks.
class 32 Blob {
    picture "art/monster_blob.png"
    definition {
        DefaultSlide 1
        Toughness 2
        PriceForDeath 100
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 6
        BaseRight 28
        BaseBottom 30
        HTicksPerChange 8
    }
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 7
    }
}
