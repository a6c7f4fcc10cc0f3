# The pest: a green blob that a hit only stuns (it sits out in its Work state); only the
# blast and pass-through balls or a purge remove it.
class 3 Pest {
    definition {
        DefaultSlide 1
        Toughness 3
        PriceForDeath 150
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/monster_pest.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_pest.png"
        HTicksPerChange 16
    }
    state Move {
        picture "art/pack/monster_pest.png"
        Ord_Default 1
        Type_Ord_Default 7
    }
}

# A friendly blob that drifts about the field; it squashes, stretches and blinks.
class 32 Blob {
    definition {
        DefaultSlide 1
        Toughness 2
        PriceForDeath 100
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/monster_blob.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_blob.png"
    }
    state Move {
        picture "art/pack/monster_blob.png"
        Ord_Default 1
        Type_Ord_Default 7
    }
}

# A hunter: an eye that steers towards the ball.
class 33 Eye {
    definition {
        DefaultSlide 1
        Toughness 2
        PriceForDeath 150
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 8
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 6
    }
    state Birth {
        picture "art/pack/monster_eye.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_eye.png"
    }
    state Move {
        picture "art/pack/monster_eye.png"
        Ord_Default 1
        Type_Ord_Default 9
    }
}

# A spinner: wanders while it turns.
class 34 Spinner {
    definition {
        DefaultSlide 4
        Toughness 3
        PriceForDeath 150
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 8
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 4
    }
    state Birth {
        picture "art/pack/monster_spinner.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_spinner.png"
    }
    state Move {
        picture "art/pack/monster_spinner.png"
        Ord_Default 1
        Type_Ord_Default 10
    }
}

# A vortex: a slow spiral that bends the path of every ball passing near it.
class 35 Vortex {
    definition {
        DefaultSlide 4
        Toughness 4
        PriceForDeath 200
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        AddParamInt1 2
        AddParamInt2 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 40
        PatternHeight 40
        LinesWidth 1
        LinesHeight 8
        BaseLeft 4
        BaseTop 4
        BaseRight 36
        BaseBottom 36
        HTicksPerChange 5
    }
    state Birth {
        picture "art/pack/monster_vortex.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_vortex.png"
    }
    state Move {
        picture "art/pack/monster_vortex.png"
        Ord_Default 1
        Type_Ord_Default 14
    }
}

# The builder: appears, lays a row of red bricks to its right and leaves.
class 36 Builder {
    definition {
        DefaultSlide 1
        Toughness 2
        PriceForDeath 100
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        AddParamInt1 12
        AddParamInt2 1
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/monster_builder.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_builder.png"
    }
    state Move {
        picture "art/pack/monster_builder.png"
        Ord_Default 1
        Type_Ord_Default 12
    }
}

# A drone that wanders for half a minute and then powers down.
class 37 Drone {
    definition {
        DefaultSlide 1
        Toughness 1
        PriceForDeath 80
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        AddParamInt4 1300
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/monster_drone.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_drone.png"
    }
    state Move {
        picture "art/pack/monster_drone.png"
        Ord_Default 1
        Type_Ord_Default 7
    }
}

# A red-rimmed hunter that speeds up every ball it touches.
class 100 Warp_Eye {
    definition {
        DefaultSlide 1
        Toughness 3
        PriceForDeath 200
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        AddParamInt1 5
        ProcessingEvents True
        MDName "Monster.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 8
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 5
    }
    state Birth {
        picture "art/pack/monster_eye.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Work {
        picture "art/pack/monster_eye.png"
    }
    state Move {
        picture "art/pack/monster_eye.png"
        Ord_Default 1
        Type_Ord_Default 9
    }
}
