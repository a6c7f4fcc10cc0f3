# The player's paddle. Columns are the five widths (64 to 128 pixels), rows pulse the core.
class 1 Paddle {
    picture "art/paddle.png"
    definition {
        DefaultSlide 1
        Toughness 256
        MinSpeed 0
        MaxSpeed 30
        MaxSpeedUp 1.5
        MaxDamage 1
    }
    # what every state shares: the frame grid and the box of the narrowest paddle
    slide {
        PatternWidth 128
        PatternHeight 20
        LinesWidth 5
        LinesHeight 4
        BaseLeft 32
        BaseTop 0
        BaseRight 96
        BaseBottom 20
        HTicksPerChange 6
    }
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
        StyleAniSprite swOnce
    }
    state Move {
        Type_Ord_Default 3
        StyleAniSprite swSize
        IncSize 8
    }
}
