# The player's paddle: columns are the five widths (64 to 128 px), rows pulse the core. The
# guns it cycles through come in upgrade order; the charged shot (8) is last.
class 1 Paddle {
    definition {
        DefaultSlide 1
        Toughness 256
        MinSpeed 0
        MaxSpeed 30
        MaxSpeedUp 1.5
        MaxDamage 1
        IDWeapon "2\n3\n4\n8"
        SizeWeapon 4
        CurrentWeapon 0
        AddParamInt1 500
        ProcessingEvents True
        MDName "Paddle.cpc"
    }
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
        picture "art/pack/paddle.png"
        Ord_Default 1
        Type_Ord_Default 11
        StyleAniSprite swOnce
    }
    state Quietness {
        picture "art/pack/paddle.png"
    }
    state Move {
        picture "art/pack/paddle.png"
        Type_Ord_Default 3
        StyleAniSprite swSize
        IncSize 16
    }
}

# The ball guard: a second, narrower paddle along the floor that lives for its class clock.
class 2 Guard {
    definition {
        DefaultSlide 1
        Toughness 256
        MinSpeed 0
        MaxSpeed 12
        MaxDamage 1
        AddParamInt1 900
    }
    slide {
        PatternWidth 96
        PatternHeight 14
        LinesWidth 1
        LinesHeight 2
        BaseLeft 0
        BaseTop 0
        BaseRight 96
        BaseBottom 14
        HTicksPerChange 10
    }
    state Birth {
        picture "art/pack/guard.png"
        Ord_Default 1
        Type_Ord_Default 8
    }
    state Quietness {
        picture "art/pack/guard.png"
    }
    state Move {
        picture "art/pack/guard.png"
    }
}
